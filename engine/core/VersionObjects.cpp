// Objects of stored cell versions from the update records and the replaced object states.
#include "engine/core/VersionObjects.h"

#include "engine/IGeoObject.h"
#include "engine/store/ObjectId.h"

#include <algorithm>
#include <map>
#include <set>

namespace ce {

namespace {

// What the store recorded for one cell, gathered up front so that the functions below can look up
// replaced states in memory. DecodeVersionCell and ObjectAtVersion each build a fresh one per
// call.
struct CellHistory {
    std::vector<FeatureVersionRow> changes; // by update
    // Per object the updates that touched it, ascending, with their operation.
    std::map<GUID, std::vector<std::pair<std::int32_t, std::int32_t>>> touched;
    std::map<std::pair<GUID, std::int32_t>, FeatureRow> replaced; // by object and the update that replaced it
};

CellHistory HistoryOf(const ChartStore& store, const std::string& cell)
{
    CellHistory h;
    h.changes = store.FeatureVersionsOfCell(cell);
    for (const FeatureVersionRow& c : h.changes)
        h.touched[c.guid].emplace_back(c.updateNumber, c.operation);
    // The key is a copy of the identifier, complete before the feature is moved into the map.
    for (ReplacedFeatureRow& r : store.ReplacedFeaturesOfCell(cell))
        h.replaced.emplace(std::pair{r.feature.guid, r.updateNumber}, std::move(r.feature));
    return h;
}

// The state update `n` replaced.
std::optional<FeatureRow> ReplacedBy(const CellHistory& h, const GUID& object, std::int32_t n)
{
    const auto it = h.replaced.find({object, n});
    return it == h.replaced.end() ? std::nullopt : std::optional(it->second);
}

// The state after update `n`: what the next update that touched it replaced, else the object as it is now.
std::optional<FeatureRow> StateAt(const ChartStore& store, const CellHistory& h, const GUID& object,
                                  std::int32_t n)
{
    // The first update later than n decides, so the list has to be ascending. For an object
    // changed by updates 2 and 5, n = 3 gives the state that 5 replaced, which is the one 2 left;
    // n = 5 finds no later update and takes the present state. If the next update inserted the
    // object, it was not there at n.
    if (const auto it = h.touched.find(object); it != h.touched.end())
        for (const auto& [update, operation] : it->second)
            if (update > n)
                return operation == kFeatureInserted ? std::nullopt : ReplacedBy(h, object, update);
    return store.FeatureByGuid(object);
}

} // namespace

std::shared_ptr<const CellData> DecodeVersionCell(const ChartStore& store, const DatasetVersionRow& version,
                                                  IUnknown* database)
{
    try {
        const CellHistory h = HistoryOf(store, version.cell);
        std::vector<FeatureRow> rows;
        std::map<GUID, std::uint32_t> previous; // the last change before this update
        std::set<GUID> done;
        for (const FeatureVersionRow& c : h.changes) {
            // Later rows overwrite earlier ones, so for version 4 and changes in updates 1 and 3
            // the previous update is 3.
            if (c.updateNumber < version.updateNumber) {
                previous[c.guid] = static_cast<std::uint32_t>(c.updateNumber);
                continue;
            }
            // The rows come by update, so the first later one ends the loop. A base version, with
            // number 0 or below, stops here too and leaves `rows` empty.
            if (c.updateNumber > version.updateNumber || version.updateNumber <= 0)
                break;
            // An object listed twice in one update is taken from its first row only.
            if (!done.insert(c.guid).second)
                continue;
            // A deletion leaves no state behind it, so the object is shown as the update found it.
            std::optional<FeatureRow> row = c.operation == kFeatureDeleted
                                                ? ReplacedBy(h, c.guid, c.updateNumber)
                                                : StateAt(store, h, c.guid, c.updateNumber);
            // Without a kept state the object is left out, and the rest of the version still
            // decodes.
            if (!row)
                continue;
            row->flags = c.operation == kFeatureDeleted    ? kObjectStatusDeleted
                         : c.operation == kFeatureModified ? kObjectStatusChanged
                                                           : kObjectStatusAdded;
            const auto p = previous.find(c.guid);
            row->previousUpdate = p == previous.end() ? 0u : p->second;
            rows.push_back(std::move(*row));
        }
        return DecodeFeatureRows(version.key, rows, database);
    } catch (...) {
        return nullptr;
    }
}

std::optional<FeatureRow> ObjectAtVersion(const ChartStore& store, const DatasetVersionRow& version,
                                          const GUID& object)
{
    try {
        if (CellNameOf(object) != version.cell)
            return std::nullopt;
        // A negative update number counts as 0, the base edition, for which each update numbered 1
        // or more is a later one.
        std::optional<FeatureRow> row =
            StateAt(store, HistoryOf(store, version.cell), object, std::max(version.updateNumber, 0));
        if (row) {
            row->flags = 0;
            row->previousUpdate = 0;
        }
        return row;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace ce
