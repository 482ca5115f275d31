// The hand-over between the route check worker and the view's result lists: the worker packs an area's
// reference list into exchange slot A of the view's route check record, with the leg index in slot B, and
// the merge reads them from there.
#pragma once

#include "chartengine/ZoneDangerObjects.h"

#include <cstdint>

class MapView;

// Files the references packed in slot A (an array, or a variant by reference holding one) under the leg
// index of slot B (its 32-bit value, whatever the slot's type) and `piece` into the view's two result lists,
// under the view's result list lock. The references' databases are taken out of the array. Nothing for other
// kinds than kMergeContourList and kMergeDangerList, without a route check record, or when slot A holds no
// array.
void MergeRouteCheckResults(MapView* view, std::int32_t kind, std::int32_t piece,
                            const ZoneDangerObjects* zone);
