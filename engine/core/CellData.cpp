// Decoding of stored cells into render features, and the cache of decoded cells.
#include "engine/core/CellData.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"
#include "engine/render/ProjectionMath.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// S-57 meta object classes (M_ACCY .. M_VDAT) and the collections come before the geo objects.
bool IsMetaClass(std::int32_t objl)
{
    return objl >= 300 && objl < 400;
}

// The points of an edge in the order the feature travels it.
void AppendTravelled(const MetricsEdge& e, std::vector<GeoPoint>* path, bool skipFirst)
{
    if (e.points.empty())
        return;
    // The point left out is the node shared with the edge before it. It is the first one
    // travelled, so for a reversed edge it is the last one stored.
    const std::size_t skip = skipFirst ? 1 : 0;
    if (e.word & kEdgeReversed)
        path->insert(path->end(),
                     e.points.rbegin() + static_cast<std::ptrdiff_t>(std::min(skip, e.points.size())),
                     e.points.rend());
    else
        path->insert(path->end(),
                     e.points.begin() + static_cast<std::ptrdiff_t>(std::min(skip, e.points.size())),
                     e.points.end());
}

GeoPoint FirstTravelled(const MetricsEdge& e)
{
    // The edge must have points, since front() and back() of an empty vector are undefined;
    // DecodeFeature skips empty edges before calling this.
    return (e.word & kEdgeReversed) ? e.points.back() : e.points.front();
}

// Values kept per point of an edge (its isometric latitudes) in the order the feature travels it, as
// AppendTravelled takes its points.
void AppendTravelledValues(const MetricsEdge& e, const double* values, std::size_t n, std::vector<double>* out,
                           bool skipFirst)
{
    // Also covers the null pointer that EdgeIsometric::Of may return for an edge without points.
    if (n == 0)
        return;
    const std::size_t skip = std::min<std::size_t>(skipFirst ? 1 : 0, n);
    // With n = 3 and skip = 1 this pushes values[1] and then values[0]. Testing before the
    // decrement lets the unsigned index stop at 0 without wrapping.
    if (e.word & kEdgeReversed)
        for (std::size_t i = n - skip; i-- > 0;)
            out->push_back(values[i]);
    else
        out->insert(out->end(), values + skip, values + n);
}

// The isometric latitudes of the edges of a cell, each edge computed once: neighbouring areas, their
// contours and coastlines travel the same edges (the costly half of decoding a cell).
class EdgeIsometric {
public:
    // Of the edge's points in stored order: e.points.size() values, valid until the next call.
    const double* Of(const MetricsEdge& e)
    {
        // Edges without an identifier cannot be looked up again, so they are computed into the
        // scratch buffer each time.
        if (e.id.IsNull())
            return Computed(e.points);
        // Keeps the table at most half full, so the probing below always reaches a free slot and
        // ends. It must run before Slot, which needs a table that is not empty; the first call
        // makes 1024 slots.
        if (2 * (used_ + 1) > table_.size())
            Grow();
        std::size_t slot = Slot(e.id);
        while (table_[slot].count != 0) {
            const Kept& k = table_[slot];
            if (k.id == e.id) {
                // An identifier given to other points than before is not trusted.
                if (k.count == e.points.size() &&
                    std::equal(e.points.begin(), e.points.end(), points_.begin() + k.offset))
                    return values_.data() + k.offset;
                return Computed(e.points);
            }
            slot = (slot + 1) & (table_.size() - 1);
        }
        // An edge without points cannot be kept, as a count of 0 marks a free slot.
        if (e.points.empty())
            return nullptr;
        // The table holds offsets, not pointers, because both vectors may move when they grow. For
        // the same reason the returned pointer is good only until the next call.
        const std::size_t offset = points_.size();
        table_[slot] = {e.id, offset, e.points.size()};
        ++used_;
        points_.insert(points_.end(), e.points.begin(), e.points.end());
        for (const GeoPoint& p : e.points)
            values_.push_back(projmath::IsometricOfLat(p.lat));
        return values_.data() + offset;
    }

private:
    struct Kept {
        GUID id;
        std::size_t offset = 0;
        std::size_t count = 0; // 0: a free slot
    };

    // Maps an identifier to its first slot to probe. The mask works as a remainder only while the
    // table size is a power of two, which Grow keeps by starting at 1024 and doubling.
    std::size_t Slot(const GUID& g) const
    {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, &g, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
        const std::uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h >> 17) & (table_.size() - 1);
    }
    void Grow()
    {
        // After the swap table_ is the larger, empty table, so Slot already uses the new size.
        // Every entry has to be placed anew, and no identifiers are compared because the old table
        // held each one once.
        std::vector<Kept> old(std::max<std::size_t>(1024, 2 * table_.size()));
        old.swap(table_);
        for (const Kept& k : old)
            if (k.count != 0) {
                std::size_t slot = Slot(k.id);
                while (table_[slot].count != 0)
                    slot = (slot + 1) & (table_.size() - 1);
                table_[slot] = k;
            }
    }
    const double* Computed(const std::vector<GeoPoint>& points)
    {
        // One buffer serves all such edges, so the next call overwrites these values and the
        // caller must copy them first.
        scratch_.clear();
        for (const GeoPoint& p : points)
            scratch_.push_back(projmath::IsometricOfLat(p.lat));
        return scratch_.data();
    }

    std::vector<Kept> table_;
    std::size_t used_ = 0;
    std::vector<GeoPoint> points_; // of the kept edges, one after the other
    std::vector<double> values_;   // their isometric latitudes
    std::vector<double> scratch_;
};

// An estimate, not an exact size: the constants are flat allowances for what cannot be measured
// here.
std::size_t VariantBytes(const Variant& v)
{
    std::size_t n = sizeof(Variant) + 48; // map node
    if (v.vt == VT_BSTR)
        n += v.bstrVal.capacity() * sizeof(char16_t);
    else if ((v.vt & VT_ARRAY) && v.parray)
        n += sizeof(SAFEARRAY) + v.parray->data.size() + v.parray->strings.size() * 32;
    return n;
}

// These estimates add up to the cell's memoryBytes, which CellCache sets against its budget. A new
// field of a feature that holds much data should be counted here too.
std::size_t FeatureBytes(const RenderFeature& f)
{
    std::size_t n = sizeof(RenderFeature) + sizeof(CellFeatureInfo) + 64;
    n += f.points.capacity() * sizeof(GeoPoint);
    for (const auto& part : f.parts)
        n += sizeof(part) + part.capacity() * sizeof(GeoPoint);
    for (const auto& part : f.partIsometric)
        n += sizeof(part) + part.capacity() * sizeof(double);
    n += f.soundings.capacity() * sizeof(GeoPoint3D);
    for (const auto& [code, value] : f.attributes)
        n += VariantBytes(value);
    return n;
}

// The isometric latitudes of the lines and rings: the costly half of projecting a point, the same in every
// picture.
void KeepIsometric(RenderFeature* f)
{
    // Leaves one list for each part with one value for each point, the same shape that
    // DecodeFeature builds from shared edges.
    f->partIsometric.resize(f->parts.size());
    for (std::size_t i = 0; i < f->parts.size(); ++i) {
        std::vector<double>& out = f->partIsometric[i];
        out.reserve(f->parts[i].size());
        for (const GeoPoint& p : f->parts[i])
            out.push_back(projmath::IsometricOfLat(p.lat));
    }
}

} // namespace

std::int64_t CellData::IndexOf(const GUID& id) const
{
    const auto it = byGuid.find(id);
    return it == byGuid.end() ? -1 : static_cast<std::int64_t>(it->second);
}

namespace {

// The render form; with `edges`, the isometric latitudes of the parts too (else left empty).
bool DecodeFeature(const FeatureRow& row, RenderFeature* out, EdgeIsometric* edges)
{
    *out = RenderFeature{};
    out->objl = row.objl;
    out->guid = row.guid;
    // Damaged attributes make the result false but do not stop the decoding, so the geometry is
    // still read.
    bool ok = true;
    if (!row.attributes.empty()) {
        BlobAttributes attributes;
        if (DecodeAttributeList(row.attributes.data(), row.attributes.size(), &attributes)) {
            // Empty values are left out, so a missing attribute and an empty one look alike to
            // readers. Where a code comes twice, the last value that is not empty stays.
            for (BlobAttribute& a : attributes)
                if (a.value.vt != VT_EMPTY)
                    out->attributes[a.code] = std::move(a.value);
        } else {
            ok = false;
        }
    }
    if (row.metrics.empty())
        return ok;
    MetricsGeometry g;
    // The class, the identifier and any attributes read so far stay in out, although the result is
    // false.
    if (!DecodeMetrics(row.metrics.data(), row.metrics.size(), &g))
        return false;
    switch (g.type) {
    case kGeoMetricsNode:
        out->points = {g.node.position};
        break;
    case kGeoMetricsLine:
        // Edges that continue one another make one polyline, so dashes run on across nodes.
        for (const MetricsEdge& e : g.edges) {
            if (e.points.empty())
                continue;
            // Edges A-B and B-C become the one part A, B, C, with B taken once. If the second edge
            // began at D instead, it would start a new part.
            const bool continues = !out->parts.empty() && !out->parts.back().empty() &&
                                   out->parts.back().back() == FirstTravelled(e);
            if (!continues) {
                out->parts.emplace_back();
                if (edges)
                    out->partIsometric.emplace_back();
            }
            AppendTravelled(e, &out->parts.back(), continues);
            // Takes the same skip flag as the points above, so that value i of a part keeps
            // belonging to point i.
            if (edges)
                AppendTravelledValues(e, edges->Of(e), e.points.size(), &out->partIsometric.back(), continues);
        }
        break;
    case kGeoMetricsArea:
        for (const MetricsFace& face : g.faces)
            for (const MetricsRing& ring : face.rings) {
                std::vector<GeoPoint> path;
                std::vector<double> isometric;
                std::size_t points = 0;
                for (const MetricsEdge& e : ring.edges)
                    points += e.points.size();
                path.reserve(points);
                if (edges)
                    isometric.reserve(points);
                for (const MetricsEdge& e : ring.edges) {
                    // Unlike lines, rings are joined without comparing points: the first point of
                    // every later edge is taken to be the end of the one before. Edges A-B, B-C
                    // and C-A give A, B, C, A.
                    const bool skipFirst = !path.empty();
                    AppendTravelled(e, &path, skipFirst);
                    if (edges)
                        AppendTravelledValues(e, edges->Of(e), e.points.size(), &isometric, skipFirst);
                }
                // A path of fewer than three points bounds no area. Points and values are dropped
                // together, which keeps parts and partIsometric in step.
                if (path.size() >= 3) {
                    out->parts.push_back(std::move(path));
                    if (edges)
                        out->partIsometric.push_back(std::move(isometric));
                }
            }
        break;
    case kGeoMetricsPoints3D:
        out->soundings = std::move(g.pointSet.points);
        break;
    default:
        break;
    }
    out->geometry = g.type;
    return ok;
}

} // namespace

bool DecodeRenderFeature(const FeatureRow& row, RenderFeature* out)
{
    return DecodeFeature(row, out, nullptr);
}

namespace {

// The cell `key` of the rows `walk` hands over, in the cell's order; null when the walk fails.
std::shared_ptr<CellData>
DecodeRows(const GUID& key, IUnknown* database,
           const std::function<bool(const std::function<bool(const FeatureRow&)>&)>& walk)
{
    auto cell = std::make_shared<CellData>();
    cell->key = key;
    cell->cell = CellNameOf(key);
    // Two pairs of lists put the meta objects first while each group keeps the order of its rows.
    // A feature and its info always go to the same group, so that features[i] and infos[i] stay
    // together after the lists are joined.
    std::vector<RenderFeature> meta, geo;
    std::vector<CellFeatureInfo> metaInfo, geoInfo;
    // Lives for one cell, so edges shared between its features are computed once and the table is
    // gone when decoding ends.
    EdgeIsometric edges;
    const bool read = walk([&](const FeatureRow& row) {
        RenderFeature f;
        DecodeFeature(row, &f, &edges); // a damaged blob leaves what could be read
        if (f.partIsometric.size() != f.parts.size())
            KeepIsometric(&f);
        f.database = database;
        f.dataset = key;
        CellFeatureInfo info;
        info.bounds = row.bounds;
        // Bounds stored with the row count only if a geometry was decoded as well.
        info.hasBounds = row.hasBounds && f.geometry != kGeoMetricsNone;
        info.scamin = row.scamin;
        info.primitive = row.prim;
        info.flags = row.flags;
        info.previousUpdate = row.previousUpdate;
        // Worked out before f is moved away, as both pushes depend on it.
        const bool isMeta = IsMetaClass(f.objl);
        (isMeta ? meta : geo).push_back(std::move(f));
        (isMeta ? metaInfo : geoInfo).push_back(info);
        return true;
    });
    // A walk that fails part way gives no cell at all, not a partial one.
    if (!read)
        return nullptr;
    cell->features = std::move(meta);
    cell->features.insert(cell->features.end(), std::make_move_iterator(geo.begin()),
                          std::make_move_iterator(geo.end()));
    cell->infos = std::move(metaInfo);
    cell->infos.insert(cell->infos.end(), geoInfo.begin(), geoInfo.end());

    std::size_t bytes = sizeof(CellData);
    for (std::size_t i = 0; i < cell->features.size(); ++i) {
        const RenderFeature& f = cell->features[i];
        // Indices are given only after the lists are joined, since geo objects move up by the
        // number of meta objects: after 2 of those, the first geo object has index 2. If an
        // identifier comes twice, the first feature keeps it.
        cell->byGuid.emplace(f.guid, static_cast<std::uint32_t>(i));
        bytes += FeatureBytes(f) + 64;
        std::optional<double> depth;
        // Contours give their own depth and depth or dredged areas their DRVAL1, so the list holds
        // the depths at which a boundary can run in this cell. Features without the attribute add
        // nothing.
        if (f.objl == present::s57::DEPCNT)
            depth = present::AttrNumber(f, present::s57::VALDCO);
        else if (f.objl == present::s57::DEPARE || f.objl == present::s57::DRGARE)
            depth = present::AttrNumber(f, present::s57::DRVAL1);
        if (depth)
            cell->contourDepths.push_back(*depth);
    }
    // The sort must come first, because std::unique removes only neighbouring duplicates.
    std::sort(cell->contourDepths.begin(), cell->contourDepths.end());
    cell->contourDepths.erase(std::unique(cell->contourDepths.begin(), cell->contourDepths.end()),
                              cell->contourDepths.end());
    cell->depthBoundaries = FindDepthBoundaries(cell->features);
    for (const DepthBoundary& b : cell->depthBoundaries)
        bytes += sizeof b + b.points.size() * (sizeof(GeoPoint) + sizeof(double));
    cell->memoryBytes = bytes;
    return cell;
}

} // namespace

std::shared_ptr<const CellData> DecodeCell(const ChartStore& store, const GUID& key, IUnknown* database)
{
    // An exception here, from the store or from running out of memory, becomes null, the same
    // answer as a failed walk.
    try {
        auto cell = DecodeRows(key, database, [&](const std::function<bool(const FeatureRow&)>& visit) {
            return store.ForEachFeatureOfDataset(key, visit);
        });
        if (!cell)
            return nullptr;
        cell->relations = store.RelationsOfDataset(key);
        // The relations are read after DecodeRows has set its total, so their size is added here
        // to keep the cache's count complete.
        cell->memoryBytes += cell->relations.size() * sizeof(RelationRow);
        return cell;
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<const CellData> DecodeFeatureRows(const GUID& key, const std::vector<FeatureRow>& rows,
                                                  IUnknown* database)
{
    try {
        // The rows are at hand already, so the walk cannot fail and null comes only from an
        // exception. Relations stay empty on this path.
        return DecodeRows(key, database, [&](const std::function<bool(const FeatureRow&)>& visit) {
            for (const FeatureRow& row : rows)
                visit(row);
            return true;
        });
    } catch (...) {
        return nullptr;
    }
}

CellCache::CellCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

// The first caller for a key puts in a slot with an unfinished future and decodes; later callers
// find that slot and share its result, so one cell is not decoded twice at once. The loader must
// not ask for its own key, as it would wait for itself.
std::shared_ptr<const CellData> CellCache::Get(const GUID& key, const Loader& load)
{
    std::shared_future<std::shared_ptr<const CellData>> pending;
    std::promise<std::shared_ptr<const CellData>> promise;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = slots_.find(key); it != slots_.end()) {
            // Moves the key to the front as the most recently used. Splicing keeps the iterator
            // stored in the slot valid.
            lru_.splice(lru_.begin(), lru_, it->second.lru);
            pending = it->second.value;
        } else {
            Slot slot;
            slot.value = promise.get_future().share();
            lru_.push_front(key);
            slot.lru = lru_.begin();
            slots_.emplace(key, slot);
        }
    }
    // Waits outside the lock, so a slow decode holds up only those who want the same cell.
    if (pending.valid())
        return pending.get(); // decoded already, or by another thread right now

    std::shared_ptr<const CellData> cell;
    // The loader also runs without the lock. Its exceptions become null so that the promise is
    // always given a value and the waiting callers are released.
    try {
        cell = load();
    } catch (...) {
        cell = nullptr;
    }
    promise.set_value(cell);
    std::lock_guard lock(mutex_);
    const auto it = slots_.find(key);
    if (it == slots_.end())
        return cell; // cleared meanwhile
    // Removing the slot lets the next Get try again; those already waiting have received null.
    if (!cell) {
        lru_.erase(it->second.lru);
        slots_.erase(it);
        return cell;
    }
    it->second.ready = true;
    // The size is noted in the slot so that eviction later takes off exactly what was added here.
    it->second.bytes = cell->memoryBytes;
    bytes_ += cell->memoryBytes;
    EvictLocked(key);
    return cell;
}

std::shared_ptr<const CellData> CellCache::Peek(const GUID& key) const
{
    std::lock_guard lock(mutex_);
    const auto it = slots_.find(key);
    // Neither waits nor counts as a use, so the eviction order stays as it was. Ready is set only
    // after the promise has its value, so the get() below returns at once.
    if (it == slots_.end() || !it->second.ready)
        return nullptr;
    return it->second.value.get();
}

void CellCache::EvictLocked(const GUID& keep)
{
    // Least recently used first; cells being decoded and the one just added stay. Cells still in use by a
    // picture stay alive through their holders.
    auto it = lru_.end();
    // With a budget of 100, an old cell of 60 and a new one of 50 make 110; the old one goes and
    // 50 remain. A kept cell larger than the whole budget stays, and the loop then ends at the
    // front of the list.
    while (bytes_ > budget_ && it != lru_.begin()) {
        --it;
        const auto slot = slots_.find(*it);
        if (*it == keep || slot == slots_.end() || !slot->second.ready)
            continue;
        bytes_ -= slot->second.bytes;
        slots_.erase(slot);
        // erase returns the neighbour towards the old end, so the next decrement lands on the
        // entry just before the removed one and none is skipped.
        it = lru_.erase(it);
    }
}

void CellCache::Clear()
{
    // Declared outside the locked block, so the cells are released after the mutex is free and a
    // long clean-up does not block other threads.
    std::map<GUID, Slot> old;
    {
        std::lock_guard lock(mutex_);
        // Cells being decoded keep their promise; their result is simply not kept.
        old.swap(slots_);
        lru_.clear();
        bytes_ = 0;
    }
}

std::size_t CellCache::CachedBytes() const
{
    std::lock_guard lock(mutex_);
    // Cells still being decoded are not in this sum, as Get adds their size once they are
    // finished.
    return bytes_;
}

std::size_t CellCache::CachedCells() const
{
    std::lock_guard lock(mutex_);
    // Slots that are still waiting for their cell are left out.
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s.second.ready; }));
}

} // namespace ce
