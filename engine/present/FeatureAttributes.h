// Reading attribute values of a render feature whatever VARIANT form they come in.
#pragma once

#include "engine/RenderFeature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace present {

// A number from any numeric value, the first element of a numeric array, or a text holding a decimal number
// ("12.5"); nothing when absent or unreadable.
std::optional<double> AttrNumber(const RenderFeature& feature, std::int32_t code);
// AttrNumber truncated to an integer.
std::optional<std::int32_t> AttrInt(const RenderFeature& feature, std::int32_t code);
// A list value: the elements of a numeric array, a text of comma-separated numbers ("1,3"), or one number.
// Elements that are not numbers are skipped.
std::vector<std::int32_t> AttrList(const RenderFeature& feature, std::int32_t code);
// A text value; numbers are not converted. Empty when absent.
std::u16string AttrText(const RenderFeature& feature, std::int32_t code);
bool HasAttr(const RenderFeature& feature, std::int32_t code);

} // namespace present
