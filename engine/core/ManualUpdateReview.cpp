// The manual updates of a period and the previous versions of the objects they changed: each cell with such
// updates is decoded as imported and the updates are laid over it one by one, so that an object is taken
// as it stood just before the first update of the period that changed it.
#include "engine/core/ManualUpdateReview.h"

#include "engine/IManualUpdate.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoObject.h"
#include "engine/core/ManualUpdateOverlay.h"
#include "engine/store/ObjectId.h"

#include <algorithm>
#include <map>
#include <set>

namespace ce {

namespace {

constexpr std::int32_t kUpdateDateCode = 45001;

std::optional<double> DateOf(const ManualUpdateRecord& r)
{
    BlobAttributes attributes;
    if (DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
        for (const BlobAttribute& a : attributes)
            if (a.code == kUpdateDateCode && a.value.vt == VT_DATE)
                return a.value.date;
    return std::nullopt;
}

// One feature of a cell on its own, so that it outlives later updates of the cell.
std::shared_ptr<const CellData> FeatureAlone(const CellData& cell, std::size_t index)
{
    auto one = std::make_shared<CellData>();
    one->key = cell.key;
    one->cell = cell.cell;
    one->features.push_back(cell.features[index]);
    one->infos.push_back(cell.infos[index]);
    one->byGuid.emplace(cell.features[index].guid, 0);
    one->contourDepths = cell.contourDepths;
    return one;
}

} // namespace

ManualUpdateReview ReviewManualUpdates(IGeoDatabase* database, double from, std::optional<double> end)
{
    ManualUpdateReview out;
    const RefPtr<GeoDatabase> db = EngineDatabaseOf(database);
    if (!db)
        return out;
    const auto state = db->State();
    if (!state || !state->manualUpdates || !state->store || !state->catalogue)
        return out;
    const auto within = [&](const ManualUpdateRecord& r) {
        const std::optional<double> date = DateOf(r);
        return date && *date >= from && (!end || *date < *end);
    };
    for (const std::string& name : state->manualUpdates->Cells()) {
        const GUID key = MakeDatasetKey(name);
        if (!state->catalogue->Find(key))
            continue;
        const std::vector<ManualUpdateRecord> records = state->manualUpdates->Records(name);
        if (std::none_of(records.begin(), records.end(), within))
            continue;
        const std::shared_ptr<const CellData> imported = DecodeCell(*state->store, key, state->identity);
        if (!imported)
            continue;
        CellData cell = *imported;
        std::map<GUID, std::size_t> listed; // object -> its entry in out.updated
        std::set<GUID> before;              // objects whose previous version is taken
        for (const ManualUpdateRecord& r : records) {
            const bool counts = within(r) && r.operation >= kUpdateAdd && r.operation <= kUpdateGeometry;
            const GUID id = r.operation == kUpdateAdd ? r.updateId : r.objectId;
            if (counts && r.operation != kUpdateAdd) {
                if (const auto it = listed.find(id); it != listed.end()) {
                    out.updated[it->second].superseded = true;
                } else if (before.insert(id).second) {
                    const std::int64_t index = cell.IndexOf(id);
                    if (index >= 0)
                        if (RefPtr<IGeoObject> o = GeoObject::Make(
                                db, state, FeatureAlone(cell, static_cast<std::size_t>(index)), 0))
                            out.previous.push_back(o);
                }
            }
            ApplyManualUpdate(&cell, r, state->identity);
            if (counts && r.operation != kUpdateDelete && !listed.count(id)) {
                RefPtr<IGeoObject> now;
                if (database->GetObject(id, now.Put()) == S_OK && now) {
                    listed.emplace(id, out.updated.size());
                    out.updated.push_back({now, false});
                }
            }
        }
    }
    // An object deleted later in the period is gone: only its previous version shows.
    out.updated.erase(std::remove_if(out.updated.begin(), out.updated.end(),
                                     [](const ManualUpdateReview::Updated& u) {
                                         Variant status;
                                         return u.object->GetProperty(kObjectPropertyStatus, &status) ==
                                                    S_OK &&
                                                status.vt == VT_UI4 && (status.ulVal & kObjectStatusDeleted);
                                     }),
                      out.updated.end());
    return out;
}

} // namespace ce
