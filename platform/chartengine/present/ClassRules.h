// Look-up rules of the further chart classes: land features and landmarks, seabed and sea areas, cables and
// pipelines, mooring facilities and daymarks, radio and pilot services, limits and meta objects.
#pragma once

#include "platform/chartengine/RenderFeature.h"
#include "platform/chartengine/present/Symbolisation.h"

#include <vector>

namespace present {

// Appends the instructions of a feature of one of these classes; false when the class is none of them
// (a class that has a rule but draws nothing for this geometry answers true with nothing appended).
bool SymboliseFurtherClass(const RenderFeature& feature, const DisplaySettings& settings,
                           std::vector<Instruction>& out);

} // namespace present
