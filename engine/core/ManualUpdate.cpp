// Recording, committing and rejecting manual updates.
#include "engine/core/ManualUpdate.h"

#include "engine/IGeoObject.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/UpdateRecords.h"
#include "engine/store/ObjectId.h"

#include <QDateTime>

namespace ce {

namespace {

// Manual-update objects are numbered by the store's own counter, under agency 0 (no producer's) and a
// subdivision of their own.
constexpr std::uint16_t kManualUpdateAgency = 0;
constexpr std::uint16_t kManualUpdateSubdivision = 0x4D55;

// The attributes given, over `base` (a value of VT_EMPTY takes the attribute away).
BlobAttributes MergedAttributes(const std::map<std::int32_t, Variant>& base, const GeoAttributeArrays* given)
{
    // Works on a copy, so the feature's own attributes stay as they are. With base {1: a, 2: b}
    // and given {2: VT_EMPTY, 3: c} the result is {1: a, 3: c}. Null arrays leave the base
    // unchanged, and a code given twice takes its last value.
    std::map<std::int32_t, Variant> merged = base;
    if (given && given->codes && given->values)
        for (std::uint32_t i = 0; i < given->count; ++i) {
            if (given->values[i].vt == VT_EMPTY)
                merged.erase(given->codes[i]);
            else
                merged[given->codes[i]] = given->values[i];
        }
    BlobAttributes out;
    for (auto& [code, value] : merged)
        out.push_back({code, value});
    return out;
}

// What an update may still do to an object as the kept updates left it: a deleted object is only hidden or
// shown, a hidden one only shown, and only a hidden one is shown.
bool Accepts(std::int32_t operation, std::uint32_t flags)
{
    // The deleted and locked bits count here only together with the manual-update bit, so such a
    // bit without it does not block an update.
    const bool byUpdate = (flags & kObjectStatusManualUpdate) != 0;
    const bool deleted = byUpdate && (flags & kObjectStatusDeleted) != 0;
    const bool hidden = byUpdate && (flags & kObjectStatusLocked) != 0;
    switch (operation) {
    case kUpdateHide:
        return !hidden;
    case kUpdateShow:
        // The removed bit is enough by itself, without the manual-update bit, so an object marked
        // that way can be shown too.
        return hidden || (flags & kObjectStatusRemoved) != 0;
    default:
        // Covers deleting and changing attributes or geometry. An object with the manual-update
        // and deleted bits is refused here but may still be hidden.
        return !deleted && !hidden;
    }
}

} // namespace

HRESULT CreateManualUpdate(REFIID iid, void** out)
{
    return ManualUpdate::CreateInstance(iid, out);
}

HRESULT CreateManualUpdateFor(IGeoDatabase* database, void** out)
{
    RefPtr<ManualUpdate> updates(new ManualUpdate);
    updates->Attach(database, 0);
    *out = static_cast<IManualUpdate*>(updates.Detach());
    // Detach has passed the reference on to the caller, who must release it.
    return S_OK;
}

std::shared_ptr<const DatabaseState> EngineStateOf(IUnknown* database)
{
    const RefPtr<GeoDatabase> db = EngineDatabaseOf(database);
    return db ? db->State() : nullptr;
}

// Takes mutex_, which is not recursive, so callers must fetch the state before they lock; doing it
// the other way round would deadlock.
std::shared_ptr<const DatabaseState> ManualUpdate::State() const
{
    std::lock_guard lock(mutex_);
    return EngineStateOf(database_.Get());
}

// Passes the request on to the attached database, or answers E_NOINTERFACE when there is none. The
// reference is copied under the lock and queried outside it, so the database's code never runs
// while mutex_ is held.
HRESULT ManualUpdate::QueryOtherInterface(REFIID iid, void** out)
{
    RefPtr<IGeoDatabase> db;
    {
        std::lock_guard lock(mutex_);
        db = database_;
    }
    return db ? db->QueryInterface(iid, out) : E_NOINTERFACE;
}

// Replaces the database and drops what was pending, since those records took their ids and issue
// numbers from the former one. The options argument is not read, and options_ keeps its value.
HRESULT ManualUpdate::Attach(IGeoDatabase* database, std::int32_t)
{
    std::lock_guard lock(mutex_);
    database_ = RefPtr<IGeoDatabase>(database);
    pending_.clear();
    pendingRelations_.clear();
    return S_OK;
}

// Checks the request against the current state, builds a complete record and queues it; nothing
// reaches the store before CommitUpdates. The object is looked up in the state's cell and pending_
// is not consulted, so earlier updates still waiting there do not affect the checks.
HRESULT ManualUpdate::UpdateObject(const GUID* datasetKey, const GUID* objectId, std::int32_t operation,
                                   std::int32_t classCode, const GeoAttributeArrays* attributes, std::int32_t,
                                   SAFEARRAY* metrics, GUID* updateId)
{
    // Relies on kUpdateAdd being the lowest operation code and kUpdateShow the highest; a new
    // operation has to fit between them or move this range.
    if (operation < kUpdateAdd || operation > kUpdateShow)
        return E_INVALIDARG;
    if (!objectId && !datasetKey)
        return E_POINTER;
    const auto state = State();
    if (!state || !state->manualUpdates)
        return E_UNEXPECTED;
    try {
        // A given dataset key wins; otherwise the dataset is read from the object id, which is why
        // one of the two must be present.
        const GUID key = datasetKey ? DatasetKeyOf(*datasetKey) : DatasetKeyOf(*objectId);
        const CatalogueEntry* entry = state->catalogue->Find(key);
        if (!entry)
            return E_INVALIDARG;
        const std::shared_ptr<const CellData> cell = state->Cell(key);
        if (!cell)
            return E_FAIL;
        ManualUpdateRecord r;
        r.operation = operation;
        // The issue the update was made on. StandingOf compares both numbers later to tell whether
        // the cell has changed since.
        r.edition = entry->row.edition;
        r.cellUpdate = entry->row.updateNumber;
        std::map<std::int32_t, Variant> base;
        if (operation == kUpdateAdd) {
            if (!metrics || metrics->data.empty() || classCode <= 0)
                return E_INVALIDARG;
            r.objl = classCode;
            r.updateId = MakeObjectGuid(kManualUpdateAgency, state->manualUpdates->NextSerial(),
                                        kManualUpdateSubdivision, entry->row.cell);
            // An added object has no id in the cell, so the update's id becomes the object's id
            // too. Later updates and relations find the object by it.
            r.objectId = r.updateId;
        } else {
            // A missing object id is treated like an unknown one, because every operation except
            // adding needs an object present in the cell.
            const std::int64_t index = objectId ? cell->IndexOf(*objectId) : -1;
            if (index < 0)
                return E_INVALIDARG;
            const RenderFeature& f = cell->features[static_cast<std::size_t>(index)];
            if (!Accepts(operation, cell->infos[static_cast<std::size_t>(index)].flags))
                return E_ACCESSDENIED;
            r.objl = f.objl;
            r.objectId = *objectId;
            r.updateId = MakeObjectGuid(kManualUpdateAgency, state->manualUpdates->NextSerial(),
                                        kManualUpdateSubdivision, entry->row.cell);
            // An attribute update stores the full resulting set, because TakeAttributes replaces
            // the whole map when the record is applied. For an object {A: 1, B: 2} and a given B =
            // 5, the record holds {A: 1, B: 5}; without the base, A would be lost. Other
            // operations store only what was given.
            if (operation == kUpdateAttributes)
                base = f.attributes;
            if (operation == kUpdateGeometry) {
                if (!metrics || metrics->data.empty())
                    return E_INVALIDARG;
            }
        }
        // A trial decode: a damaged blob is refused here, while the caller can still be told.
        // ApplyManualUpdate returns nothing and would just leave such an added object out. Metrics
        // passed with other operations are ignored.
        if (metrics && (operation == kUpdateAdd || operation == kUpdateGeometry)) {
            MetricsGeometry check;
            if (!DecodeMetrics(metrics->data.data(), metrics->data.size(), &check))
                return E_INVALIDARG;
            r.metrics = metrics->data;
        }
        BlobAttributes merged = MergedAttributes(base, attributes);
        // Every update says when it was made.
        const bool dated =
            std::any_of(merged.begin(), merged.end(), [](const BlobAttribute& a) { return a.code == 45001; });
        // Milliseconds over 86400000 give days since 1 January 1970, and 25569 is that day's
        // number in the VT_DATE count. Noon on 2 January 1970 is 129600000 ms, so 1.5 + 25569 =
        // 25570.5, in UTC.
        if (!dated)
            merged.push_back(
                {45001,
                 Variant::Date(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 25569.0)});
        r.attributes = EncodeAttributeList(merged);
        if (updateId)
            *updateId = r.updateId;
        // Locked only for the append, so decoding and lookups do not hold up other callers.
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(r));
        return S_OK;
    } catch (...) {
        // No exception may cross the COM interface, so failures thrown above become a result code.
        return E_UNEXPECTED;
    }
}

// A part's update related to the update of its object; both made in this session or kept already. Relations
// naming no update (hide and show return none) are accepted without effect.
HRESULT ManualUpdate::AddRelation(const GUID*, const GUID* parentId, const GUID* childId, std::int32_t,
                                  std::int32_t)
{
    if (!parentId || !childId || *parentId == GUID{} || *childId == GUID{} || *parentId == *childId)
        return S_FALSE;
    // Fetched before the lock below, since State() locks the same mutex.
    const auto state = State();
    if (!state || !state->manualUpdates)
        return E_UNEXPECTED;
    std::lock_guard lock(mutex_);
    // Both ids are update ids, not object ids, and may name a pending or a stored update. The
    // store is asked only when pending_ has no match.
    const auto known = [&](const GUID& id) {
        return std::any_of(pending_.begin(), pending_.end(),
                           [&](const ManualUpdateRecord& r) { return r.updateId == id; }) ||
               state->manualUpdates->HasUpdate(id);
    };
    if (!known(*parentId) || !known(*childId))
        return S_FALSE;
    pendingRelations_.push_back({*parentId, *childId});
    return S_OK;
}

// Splits the pending lists by dataset, leaves the rest queued and appends the chosen part to the
// store. A null key chooses everything. The split happens under the lock, the store's work outside
// it.
HRESULT ManualUpdate::CommitUpdates(const GUID* datasetKey)
{
    const auto state = State();
    if (!state || !state->manualUpdates)
        return E_UNEXPECTED;
    std::vector<ManualUpdateRecord> committing, kept;
    std::vector<ManualUpdateRelation> relating, keptRelations;
    {
        std::lock_guard lock(mutex_);
        for (ManualUpdateRecord& r : pending_)
            (!datasetKey || DatasetKeyOf(r.objectId) == DatasetKeyOf(*datasetKey) ? committing : kept)
                .push_back(std::move(r));
        pending_ = std::move(kept);
        // A relation goes with its child's dataset. The update id was made from the cell name, so
        // the dataset can be read from the id without looking up the record.
        for (const ManualUpdateRelation& rel : pendingRelations_)
            (!datasetKey || DatasetKeyOf(rel.childUpdate) == DatasetKeyOf(*datasetKey) ? relating
                                                                                       : keptRelations)
                .push_back(rel);
        pendingRelations_ = std::move(keptRelations);
    }
    if (committing.empty() && relating.empty())
        return S_FALSE;
    return state->manualUpdates->Append(committing, relating) ? S_OK : E_FAIL;
}

// Works on the store alone, so updates still pending are not affected. An unknown kind, or one
// lacking the id or key it needs, gives E_INVALIDARG.
HRESULT ManualUpdate::RejectUpdates(std::int32_t kind, const GUID* datasetKey, const GUID* updateId)
{
    const auto state = State();
    if (!state || !state->manualUpdates)
        return E_UNEXPECTED;
    if (kind == kRejectOne)
        return updateId && state->manualUpdates->Remove(*updateId) ? S_OK : E_INVALIDARG;
    // A negative count means failure; zero removed updates is still success.
    if (kind == kRejectAllOfDataSet && datasetKey)
        return state->manualUpdates->RemoveCell(CellNameOf(*datasetKey)) >= 0 ? S_OK : E_FAIL;
    return E_INVALIDARG;
}

HRESULT ManualUpdate::EnumUpdatedDataSets(IGeoDataSetIterator** iterator)
{
    RefPtr<IGeoDatabase> db;
    {
        std::lock_guard lock(mutex_);
        db = database_;
    }
    return EnumUpdatedDataSetsOf(db.Get(), iterator);
}

HRESULT ManualUpdate::EnumUpdateObjects(const GUID* datasetKey, IGeoObjectIterator** iterator)
{
    if (!datasetKey) {
        // The out pointer is cleared even on failure, so a caller cannot go on with a stale
        // iterator.
        if (iterator)
            *iterator = nullptr;
        return E_POINTER;
    }
    RefPtr<IGeoDatabase> db;
    {
        std::lock_guard lock(mutex_);
        db = database_;
    }
    return EnumUpdateObjectsOf(db.Get(), *datasetKey, iterator);
}

HRESULT ManualUpdate::GetOptions(std::uint32_t* options)
{
    if (!options)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *options = options_;
    return S_OK;
}

HRESULT ManualUpdate::SetOptions(std::uint32_t options)
{
    std::lock_guard lock(mutex_);
    options_ = options;
    return S_OK;
}

} // namespace ce
