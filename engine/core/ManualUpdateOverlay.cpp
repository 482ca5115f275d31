// Laying manual updates over a decoded cell.
#include "engine/core/ManualUpdateOverlay.h"

#include "engine/IGeoObject.h"
#include "engine/IManualUpdate.h"
#include "engine/core/ManualUpdateRelations.h"
#include "engine/present/ManualUpdateMarking.h"

namespace ce {

namespace {

// Geometry of a record's metrics blob put into the feature; false when the blob is damaged.
bool TakeGeometry(const ManualUpdateRecord& r, RenderFeature* f, CellFeatureInfo* info)
{
    // The blob is decoded twice: g supplies bounds and primitive, the row made from it supplies
    // the drawable shape. Both must succeed before the feature is touched, so a damaged blob
    // leaves it as it was.
    MetricsGeometry g;
    if (!DecodeMetrics(r.metrics.data(), r.metrics.size(), &g))
        return false;
    FeatureRow row;
    row.guid = f->guid;
    row.objl = f->objl;
    row.metrics = r.metrics;
    RenderFeature shaped;
    if (!DecodeRenderFeature(row, &shaped))
        return false;
    f->geometry = shaped.geometry;
    f->points = std::move(shaped.points);
    f->parts = std::move(shaped.parts);
    f->soundings = std::move(shaped.soundings);
    // This described the parts just replaced, so it must not stay beside the new ones.
    f->partIsometric.clear();
    info->hasBounds = GeometryBounds(g, &info->bounds);
    // A node gives 1 and a line gives 2; every other type counts as 3.
    info->primitive = g.type == kGeoMetricsNode ? 1 : g.type == kGeoMetricsLine ? 2 : 3;
    return true;
}

// Replaces the whole map instead of merging, so the record must carry the full set, as
// UpdateObject prepares it. An undecodable list leaves the attributes unchanged.
void TakeAttributes(const ManualUpdateRecord& r, RenderFeature* f)
{
    BlobAttributes attributes;
    if (!DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
        return;
    f->attributes.clear();
    for (BlobAttribute& a : attributes)
        if (a.value.vt != VT_EMPTY)
            f->attributes[a.code] = std::move(a.value);
}

std::uint32_t StatusOf(std::int32_t operation)
{
    switch (operation) {
    case kUpdateAdd:
        return kObjectStatusAdded;
    case kUpdateDelete:
        return kObjectStatusDeleted;
    case kUpdateGeometry:
        return kObjectStatusChanged;
    case kUpdateHide:
        // Two bits together mean hidden, and kUpdateShow clears the same two; keep both places in
        // step.
        return kObjectStatusLocked | kObjectStatusRemoved;
    default:
        return kObjectStatusModified;
    }
}

} // namespace

// Adds an object or changes one in place. Records must come in the order they were made, because
// an update may concern an object that an earlier record added. Records whose object is missing
// are skipped.
void ApplyManualUpdate(CellData* out, const ManualUpdateRecord& r, IUnknown* database)
{
    if (r.operation == kUpdateAdd) {
        // A record applied twice must not add its object a second time.
        if (out->byGuid.count(r.updateId))
            return;
        RenderFeature f;
        f.objl = r.objl;
        f.guid = r.updateId;
        f.database = database;
        f.dataset = out->key;
        CellFeatureInfo info;
        if (!TakeGeometry(r, &f, &info))
            return;
        TakeAttributes(r, &f);
        info.flags = kObjectStatusManualUpdate | kObjectStatusAdded;
        f.attributes[present::kManualUpdateMarkAttribute] = Variant::I4(kUpdateAdd);
        // The index is taken before the push, so with 10 features the new one gets index 10.
        // Features and infos must grow together, since one index serves both.
        out->byGuid.emplace(f.guid, static_cast<std::uint32_t>(out->features.size()));
        out->features.push_back(std::move(f));
        out->infos.push_back(info);
        return;
    }
    const std::int64_t index = out->IndexOf(r.objectId);
    if (index < 0)
        return;
    RenderFeature& f = out->features[static_cast<std::size_t>(index)];
    CellFeatureInfo& info = out->infos[static_cast<std::size_t>(index)];
    const std::uint32_t wasAdded = info.flags & kObjectStatusAdded;
    switch (r.operation) {
    case kUpdateAttributes:
        TakeAttributes(r, &f);
        break;
    case kUpdateGeometry:
        TakeGeometry(r, &f, &info);
        break;
    case kUpdateShow:
        // Only the hiding bits go. An object that was deleted and then hidden is therefore still
        // marked deleted once it is shown.
        info.flags &= ~(kObjectStatusLocked | kObjectStatusRemoved);
        break;
    default:
        break;
    }
    info.flags = (r.operation == kUpdateShow ? info.flags : (info.flags | StatusOf(r.operation))) |
                 kObjectStatusManualUpdate | wasAdded;
    // Set after TakeAttributes, which empties the map and would wipe the mark. A later update
    // overwrites it, so it names the last operation.
    f.attributes[present::kManualUpdateMarkAttribute] = Variant::I4(r.operation);
}

std::shared_ptr<const CellData> WithManualUpdates(std::shared_ptr<const CellData> cell,
                                                  const ManualUpdateStore* store, IUnknown* database)
{
    if (!cell || !store)
        return cell;
    const std::vector<ManualUpdateRecord> records = store->Records(cell->cell);
    if (records.empty())
        return cell;
    // Decoded cells are shared as const, so the updates go onto a copy, made only when there are
    // records to apply.
    auto out = std::make_shared<CellData>(*cell);
    for (const ManualUpdateRecord& r : records)
        ApplyManualUpdate(out.get(), r, database);
    // Runs after all records, because it needs the added objects in place and the final deleted
    // bits.
    ApplyManualUpdateRelations(out.get(), records, store->Relations(cell->cell));
    return out;
}

ManualUpdateStanding StandingOf(const ManualUpdateRecord& record, std::int32_t edition, std::int32_t update,
                                const CellData& cell)
{
    // Tested first, since a missing object matters more than an old issue. An added object never
    // came from the cell, so its absence there says nothing.
    if (record.operation != kUpdateAdd && cell.IndexOf(record.objectId) < 0)
        return ManualUpdateStanding::ObjectGone;
    // Any difference counts, not just a lower number: a record made on edition 3, update 4 is an
    // OlderIssue against edition 3, update 5.
    if (record.edition != edition || record.cellUpdate != update)
        return ManualUpdateStanding::OlderIssue;
    return ManualUpdateStanding::Current;
}

} // namespace ce
