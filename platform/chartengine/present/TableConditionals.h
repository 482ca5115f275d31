// The conditional procedures the look-up tables name (CS), run by the engine's own code for them.
#pragma once

#include "platform/chartengine/RenderFeature.h"
#include "platform/chartengine/present/Symbolisation.h"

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

} // namespace present
