// The marking of objects touched by a manual update: the circle of a manually updated object, the stroke
// of a deleted one, drawn with the object's own symbols (a deleted object keeps only its stroke).
#pragma once

#include "engine/present/TablePortrayal.h"

#include <cstdint>

namespace present {

// Attribute a manual update writes into the objects it touched: the last operation (1 add, 2 delete,
// 3 attributes, 4 geometry, 5 hide, 6 show).
constexpr std::int32_t kManualUpdateMarkAttribute = 45005;

// The operation that last touched the feature, 0 when none did.
std::int32_t ManualUpdateOperation(const RenderFeature& feature);
// True when the update leaves only its marking (deleted) or nothing (hidden) of the object.
bool ManualUpdateTakesObjectAway(const RenderFeature& feature);
// Appends the marking of a feature a manual update touched; nothing for other features and hidden ones.
void AppendManualUpdateMarking(const PortrayalLibrary& library, const RenderFeature& feature,
                               const DisplaySettings& settings, const FeatureContext& context,
                               Portrayal& out);

} // namespace present
