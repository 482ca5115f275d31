// A decoded cell with the operator's manual updates laid over it: added objects joined, changed objects
// with their new values or positions, deleted and hidden objects marked. The stored cell is not touched.
#pragma once

#include "engine/core/CellData.h"
#include "engine/store/ManualUpdateStore.h"

#include <memory>

namespace ce {

// The cell as the updates of the store leave it; the cell itself when the store holds none for it.
// Updates whose object is no longer in the cell are left out.
std::shared_ptr<const CellData> WithManualUpdates(std::shared_ptr<const CellData> cell,
                                                  const ManualUpdateStore* store, IUnknown* database);

// One update laid over a cell (the updates before it laid already); relations between parts are not.
void ApplyManualUpdate(CellData* cell, const ManualUpdateRecord& record, IUnknown* database);

// How an update stands against the cell as it is now: made on this issue of the cell, made on an older
// edition or update (a newer one was imported since; the operator should check it), or made on an object
// the cell no longer holds (then it is not shown).
enum class ManualUpdateStanding { Current, OlderIssue, ObjectGone };
ManualUpdateStanding StandingOf(const ManualUpdateRecord& record, std::int32_t edition, std::int32_t update,
                                const CellData& cell);

} // namespace ce
