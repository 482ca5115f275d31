// Relations between chart objects as manual updates leave them: a part added to an object, or changed with
// it, is related to it; a part or object deleted by an update is related to nothing any more. The stored
// cell's own relations are not touched: this works on the decoded copy the updates are laid over.
#pragma once

#include "engine/core/CellData.h"
#include "engine/store/ManualUpdateStore.h"

#include <vector>

namespace ce {

// `cell` holds the updates of `records` already; relations naming updates not among them are left out.
void ApplyManualUpdateRelations(CellData* cell, const std::vector<ManualUpdateRecord>& records,
                                const std::vector<ManualUpdateRelation>& relations);

} // namespace ce
