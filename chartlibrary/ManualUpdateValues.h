// Attribute values of manual updates as the operator types and reads them.
#pragma once

#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace manualupdates {

// The value of typed text for an attribute: integers for enumerations and integers, "1,3" for lists,
// numbers, dates as CCYYMMDD, otherwise text. Empty text gives VT_EMPTY (the attribute is taken away);
// nullopt for text that is not a value of the attribute.
std::optional<Variant> ValueFromText(std::int32_t attributeCode, const QString& text);
// The value as the operator types it (the inverse of ValueFromText).
QString EditText(const Variant& value);
// The value for display: enumerations with their meaning.
QString DisplayText(std::int32_t attributeCode, const Variant& value);

} // namespace manualupdates
