// The conditional procedures the look-up tables name (CS), run by the engine's own code for them.
#pragma once

#include "platform/chartengine/RenderFeature.h"
#include "platform/chartengine/present/Symbolisation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace present {

// Appends what the procedure draws for the feature; false when the engine has no code for the procedure,
// or none for the feature's class.
bool RunConditionalProcedure(std::string_view procedure, const RenderFeature& feature,
                             const DisplaySettings& settings, const FeatureContext& context,
                             std::vector<Instruction>& out);

// Whether the engine has code for the procedure (whatever the class).
bool HasConditionalProcedure(std::string_view procedure);

// Procedures written for the tables answer symbology instructions ("SY(ENTRES51)"), drawn with the style of
// the row that called them; nothing when the procedure is not one of them.
std::optional<std::string> ConditionalSymbology(std::string_view procedure, const RenderFeature& feature);

// The symbol of an area's restrictions (RESTRN): entry, anchoring or fishing restricted, each alone or with
// further cautions or information, or minor restrictions; empty when the area has none.
std::string RestrictionSymbol(const std::vector<std::int32_t>& restrictions);

} // namespace present
