// Relations of manual updates over a decoded cell.
#include "engine/core/ManualUpdateRelations.h"

#include "engine/IGeoObject.h"

#include <algorithm>
#include <map>

namespace ce {

namespace {

// Turns relations between updates into relations between the objects those updates concern, then
// removes every relation that touches an object deleted by an update. It expects a cell copy with
// all the records already applied, because it reads object positions and status bits from that
// copy.
constexpr std::int32_t kMasterOfSlave = 2; // the parent is the master, as a buoy of its light

bool DeletedByUpdate(const CellData& cell, const GUID& id)
{
    // An object absent from the cell counts as not deleted, so relations naming it are kept.
    const std::int64_t index = cell.IndexOf(id);
    if (index < 0)
        return false;
    const std::uint32_t flags = cell.infos[static_cast<std::size_t>(index)].flags;
    return (flags & kObjectStatusManualUpdate) && (flags & kObjectStatusDeleted);
}

} // namespace

void ApplyManualUpdateRelations(CellData* cell, const std::vector<ManualUpdateRecord>& records,
                                const std::vector<ManualUpdateRelation>& relations)
{
    if (!cell)
        return;
    // Relations name updates while the cell's rows name objects. Several updates of one object
    // lead to the same object id.
    std::map<GUID, GUID> objectOf;
    for (const ManualUpdateRecord& r : records)
        objectOf[r.updateId] = r.objectId;
    for (const ManualUpdateRelation& rel : relations) {
        const auto parent = objectOf.find(rel.parentUpdate);
        const auto child = objectOf.find(rel.childUpdate);
        if (parent == objectOf.end() || child == objectOf.end() || cell->IndexOf(parent->second) < 0 ||
            cell->IndexOf(child->second) < 0)
            continue;
        const GUID p = parent->second, c = child->second;
        // Two relations can lead to the same pair, or the cell may already hold it; the pair is
        // then not added again.
        const bool known =
            std::any_of(cell->relations.begin(), cell->relations.end(),
                        [&](const RelationRow& row) { return row.parent == p && row.child == c; });
        if (!known)
            cell->relations.push_back({p, c, kMasterOfSlave});
    }
    // Comes last, so relations just added are dropped too if either end was deleted.
    cell->relations.erase(std::remove_if(cell->relations.begin(), cell->relations.end(),
                                         [&](const RelationRow& row) {
                                             return DeletedByUpdate(*cell, row.parent) ||
                                                    DeletedByUpdate(*cell, row.child);
                                         }),
                          cell->relations.end());
}

} // namespace ce
