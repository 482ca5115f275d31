// A chart object of an open database.
#include "engine/core/GeoObject.h"

#include "engine/HandOut.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoProjection.h"
#include "engine/core/GeoDataSet.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/Iterators.h"
#include "engine/present/Clip.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "platform/com/NewObjectOut.h"
#include "platform/com/QuerySelf.h"
#include "platform/geodesy/MapMetrics.h"

#include <algorithm>

#include <cstring>

namespace ce {

namespace {

// The geometry stored for a feature, as a manual update left it; empty for a feature without geometry.
Bytes StoredMetrics(const DatabaseState& state, const RenderFeature& feature)
{
    // A feature of type kGeoMetricsNone returns here before the store is touched, so objects
    // without geometry cost no database lookup.
    if (feature.geometry == kGeoMetricsNone)
        return {};
    std::optional<FeatureRow> row = state.store->FeatureByGuid(feature.guid);
    // A manual update outranks the stored row: when LatestMetrics has a blob for this GUID, the
    // row read above is dropped. Without one, the row's own metrics are returned, and a GUID with
    // no row gives empty bytes.
    if (state.manualUpdates)
        if (std::optional<Bytes> metrics = state.manualUpdates->LatestMetrics(feature.guid))
            return std::move(*metrics);
    return row ? std::move(row->metrics) : Bytes{};
}

// Walks the attribute map of one feature in ascending order of code, making a new GeoAttribute for
// each step. The index is not checked here; GeoObject::EnumAttributes passes the one that
// GeoObject::Make has already tested against the cell.
class AttributeEnum final : public ComObject<AttributeEnum, IEnumGeoAttributes> {
public:
    explicit AttributeEnum(std::shared_ptr<const CellData> cell, std::uint32_t index)
        : cell_(std::move(cell)), attributes_(cell_->features[index].attributes), it_(attributes_.begin())
    {
    }

    HRESULT Next(ULONG count, IGeoAttribute** attributes, ULONG* fetched) override
    {
        if (!attributes && count > 0)
            return E_POINTER;
        if (!fetched && count > 1)
            return E_POINTER;
        ULONG n = 0;
        try {
            // The iterator and n advance only after an attribute has been stored in the caller's
            // array. If making one fails or throws, n still counts exactly the delivered ones, and
            // the next call starts again at the attribute that was not delivered.
            for (; n < count && it_ != attributes_.end(); ++n, ++it_) {
                RefPtr<GeoAttribute> a = MakeComObject<GeoAttribute>(it_->first, it_->second);
                if (!a)
                    break;
                attributes[n] = a.Detach();
            }
        } catch (...) {
        }
        if (fetched)
            *fetched = n;
        // A count of 0 gives S_OK. With three attributes, Next(2) gives two and S_OK, and a second
        // Next(2) gives one and S_FALSE.
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT Reset() override
    {
        it_ = attributes_.begin();
        return S_OK;
    }

private:
    const std::shared_ptr<const CellData> cell_; // keeps the attributes alive
    // Refers into the cell, so cell_ has to stay declared before it: members are initialised in
    // order of declaration, and this one is bound through cell_.
    const std::map<std::int32_t, Variant>& attributes_;
    std::map<std::int32_t, Variant>::const_iterator it_;
};

// Copies the value in the machine's own byte order, which works at any alignment. The buffer is
// not grown, so offset + 4 must lie within out; PutRect needs 16 bytes from its offset.
void PutWord(std::vector<std::uint8_t>& out, std::size_t offset, std::int32_t value)
{
    std::memcpy(out.data() + offset, &value, sizeof value);
}

void PutRect(std::vector<std::uint8_t>& out, std::size_t offset, const GeoRect& r)
{
    PutWord(out, offset, r.west);
    PutWord(out, offset + 4, r.south);
    PutWord(out, offset + 8, r.east);
    PutWord(out, offset + 12, r.north);
}

} // namespace

// Decodes the blob, then fills a zeroed block of fixed minimum size: a flag, the geometry type and
// the overall box for every type, followed by fields that depend on the type. Fields that do not
// apply stay zero. A blob that cannot be decoded, or whose bounds cannot be found, gives an empty
// vector rather than a block of zeros.
std::vector<std::uint8_t> GeometryDescriptionOf(const std::uint8_t* metrics, std::size_t size)
{
    MetricsGeometry g;
    if (!metrics || !DecodeMetrics(metrics, size, &g))
        return {};
    GeoRect box;
    if (!GeometryBounds(g, &box))
        return {};
    std::vector<std::uint8_t> out(kGeometryDescriptionMinSize, 0);
    PutWord(out, kGeometryDescriptionBoxFlag, 1);
    PutWord(out, kGeometryDescriptionKind, g.type);
    PutRect(out, kGeometryDescriptionBox, box);
    switch (g.type) {
    case kGeoMetricsNode:
        PutWord(out, kGeometryDescriptionPoint, g.node.position.lon);
        PutWord(out, kGeometryDescriptionPoint + 4, g.node.position.lat);
        break;
    case kGeoMetricsPoints3D:
        // Soundings have no single position, so the two corners of the overall box are written
        // instead: west and south in the point field, east and north in the first half of the line
        // box field.
        PutWord(out, kGeometryDescriptionPoint, box.west);
        PutWord(out, kGeometryDescriptionPoint + 4, box.south);
        PutWord(out, kGeometryDescriptionLineBox, box.east);
        PutWord(out, kGeometryDescriptionLineBox + 4, box.north);
        break;
    case kGeoMetricsLine:
        // Only the first edge's box goes here, not that of the whole line, which the overall box
        // above already covers.
        if (!g.edges.empty())
            PutRect(out, kGeometryDescriptionLineBox, g.edges.front().bounds);
        break;
    case kGeoMetricsArea:
        // Takes the first face whose first ring has an edge and writes the box of that edge. Faces
        // with no rings, or with an empty first ring, are passed over; if none qualifies, the area
        // box stays zero.
        for (const MetricsFace& face : g.faces)
            if (!face.rings.empty() && !face.rings.front().edges.empty()) {
                PutRect(out, kGeometryDescriptionAreaBox, face.rings.front().edges.front().bounds);
                break;
            }
        break;
    default:
        break;
    }
    return out;
}

GeoObject::GeoObject(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
                     std::shared_ptr<const CellData> cell, std::uint32_t index)
    : database_(std::move(database)), state_(std::move(state)), cell_(std::move(cell)), index_(index)
{
}

RefPtr<IGeoObject> GeoObject::Make(const RefPtr<GeoDatabase>& database,
                                   const std::shared_ptr<const DatabaseState>& state,
                                   const std::shared_ptr<const CellData>& cell, std::uint32_t index)
{
    // The one place where the index is checked. The constructor takes it as given, and Feature()
    // and Info() index the cell's vectors directly, so objects should be made through here.
    // Callers must expect null for a missing cell or an index past the end.
    if (!cell || index >= cell->features.size())
        return nullptr;
    return RefPtr<IGeoObject>(MakeComObject<GeoObject>(database, state, cell, index));
}

HRESULT GeoObject::QueryOtherInterface(REFIID iid, void** out)
{
    return QuerySelf(this, iid, IID_GeoObjectImplementation, out);
}

HRESULT GeoObject::GetGuid(GUID* guid)
{
    if (!guid)
        return E_POINTER;
    *guid = Feature().guid;
    return S_OK;
}

// Searches the cell's relations for one of kind 2 that has this object as child, and hands out its
// parent as a new object on the same snapshot. A parent that IndexOf does not find in this cell is
// passed over and the search goes on, so the first parent found wins. S_FALSE means there is none.
HRESULT GeoObject::GetMaster(IGeoObject** master)
{
    return HandOut(master, [&] {
        const GUID& me = Feature().guid;
        for (const RelationRow& r : cell_->relations) {
            if (r.kind != 2 || !(r.child == me))
                continue;
            const std::int64_t index = cell_->IndexOf(r.parent);
            if (index < 0)
                continue;
            RefPtr<IGeoObject> o = Make(database_, state_, cell_, static_cast<std::uint32_t>(index));
            return DetachInto(o, master);
        }
        return S_FALSE;
    });
}

HRESULT GeoObject::GetClassCode(std::int32_t* code)
{
    if (!code)
        return E_POINTER;
    *code = Feature().objl;
    return S_OK;
}

HRESULT GeoObject::GetGeometryType(std::int32_t* type)
{
    if (!type)
        return E_POINTER;
    *type = Feature().geometry;
    return S_OK;
}

// Uses find, so asking for an absent code adds nothing to the shared map. An absent code reaches
// HandOutAttribute as null and comes back as E_FAIL.
HRESULT GeoObject::GetAttribute(std::int32_t code, IGeoAttribute** attribute)
{
    const auto& attributes = Feature().attributes;
    const auto it = attributes.find(code);
    return HandOutAttribute(attribute, code, it == attributes.end() ? nullptr : &it->second);
}

HRESULT GeoObject::EnumAttributes(IEnumGeoAttributes** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    // An object without attributes answers E_NOINTERFACE with a null enumerator, not an empty
    // enumerator, so callers have to treat this failure as "no attributes".
    if (Feature().attributes.empty())
        return E_NOINTERFACE;
    RefPtr<AttributeEnum> e = MakeComObject<AttributeEnum>(cell_, index_);
    return DetachInto(e, enumerator);
}

// Collects the related objects up front, so the enumerator walks a fixed list. An object without
// relations still gets an enumerator, one that yields nothing.
HRESULT GeoObject::EnumRelations(IEnumGeoObjectRelations** relations)
{
    return HandOut(relations, [&] {
        // Parts and members (this object as parent), and peers.
        const GUID& me = Feature().guid;
        std::vector<RefPtr<IGeoObject>> related;
        for (const RelationRow& r : cell_->relations) {
            const GUID* other = nullptr;
            // As parent, this object reports its children whatever the kind of relation. As child,
            // it reports the other side only for kind 3, the peers. A child in a relation of kind
            // 2 therefore does not find its parent here but through GetMaster.
            if (r.parent == me)
                other = &r.child;
            else if (r.child == me && r.kind == 3)
                other = &r.parent;
            if (!other)
                continue;
            const std::int64_t index = cell_->IndexOf(*other);
            if (index >= 0)
                if (RefPtr<IGeoObject> o = Make(database_, state_, cell_, static_cast<std::uint32_t>(index)))
                    related.push_back(std::move(o));
        }
        RefPtr<ObjectRelations> e = MakeComObject<ObjectRelations>(std::move(related));
        return DetachInto(e, relations);
    });
}

HRESULT GeoObject::GetProperty(std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    // Cleared before the switch, so an unknown property number returns E_INVALIDARG with an empty
    // value instead of what the caller had in it.
    value->Clear();
    try {
        switch (n) {
        case kObjectPropertyStatus:
            *value = Variant::UI4(Info().flags);
            return S_OK;
        case kObjectPropertyGuidText:
            *value = Variant::Bstr(QString::fromStdString(Feature().guid.ToString()).toStdU16String());
            return S_OK;
        case kObjectPropertyPreviousUpdate:
            *value = Variant::UI4(Info().previousUpdate);
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    } catch (...) {
        value->Clear();
        return E_UNEXPECTED;
    }
}

HRESULT GeoObject::GetDataSet(IGeoDataSet** dataset)
{
    return HandOut(dataset, [&] {
        // Looks the cell up in the catalogue of the state this object was made from, not in
        // whatever state the database has now. S_FALSE means that this catalogue has no entry for
        // the cell's key.
        const CatalogueEntry* entry = state_->catalogue->Find(cell_->key);
        if (!entry)
            return S_FALSE;
        RefPtr<GeoDataSet> ds = MakeComObject<GeoDataSet>(database_, state_, entry, cell_->key, std::nullopt);
        return DetachInto(ds, dataset);
    });
}

HRESULT GeoObject::GetMetricsBlob(SAFEARRAY** blob)
{
    return HandOut(blob, [&] {
        const Bytes metrics = StoredMetrics(*state_, Feature());
        return HandOutBytes(blob, metrics.data(), metrics.size());
    });
}

// Reads the bytes through StoredMetrics just as GetMetricsBlob does, so the blob and its
// description agree after a manual update.
HRESULT GeoObject::GetGeometryDescription(SAFEARRAY** description)
{
    return HandOut(description, [&] {
        const Bytes metrics = StoredMetrics(*state_, Feature());
        const std::vector<std::uint8_t> bytes = GeometryDescriptionOf(metrics.data(), metrics.size());
        return HandOutBytes(description, bytes.data(), bytes.size());
    });
}

// Projects the decoded geometry of the feature, clips it to the rectangle and writes integer
// points to *out. Unlike GetMetricsBlob, it works on the cell's feature and does not consult
// StoredMetrics. S_FALSE means there is nothing to show, and *out is then left cleared.
HRESULT GeoObject::GetScreenMetrics(IGeoProjection* projection, const GeoRect* clip, TMapMetrics* out)
{
    if (!projection || !clip || !out)
        return E_POINTER;
    TMapMetrics__clear(out);
    try {
        const RenderFeature& f = Feature();
        // The clip rectangle is compared with projected coordinates, not with degrees. Its corners
        // are sorted first because its sides may come in either order: south 600 and north 0
        // become a range from 0 to 600.
        const QRectF rect(QPointF(std::min(clip->west, clip->east), std::min(clip->south, clip->north)),
                          QPointF(std::max(clip->west, clip->east), std::max(clip->south, clip->north)));
        // Projects a whole list in one call. Returns false for an empty list or a failed
        // projection, and the callers then leave out that part only. On failure `projected` keeps
        // its former content, so it must not be read.
        const auto project = [&](const std::vector<GeoPoint>& points, QPolygonF* projected) {
            std::vector<TMSPoint> p(points.size());
            if (points.empty() ||
                FAILED(projection->GeoToProj(points.data(), p.data(), static_cast<std::int32_t>(p.size()))))
                return false;
            projected->clear();
            for (const TMSPoint& q : p)
                projected->push_back(QPointF(q.x, q.y));
            return true;
        };
        // Truncated toward zero, as every projected coordinate of the system.
        const auto toPoint = [](const QPointF& p) {
            // For example, 10.9 becomes 10 and -10.9 becomes -10.
            return TMSPoint{static_cast<std::int32_t>(p.x()), static_cast<std::int32_t>(p.y())};
        };
        // Appends one part: its point count to polylines and its points to the common list. The
        // parts are told apart only by these counts, so both must be written together. Two pieces
        // of 3 and 2 points give counts 3 and 2 and five points in a row.
        const auto addPart = [&](const QPolygonF& part) {
            out->polylines.push_back({static_cast<std::int32_t>(part.size()), 0});
            for (const QPointF& p : part)
                out->points.push_back(toPoint(p));
        };
        QPolygonF projected;
        switch (f.geometry) {
        case kGeoMetricsNode:
            if (f.points.empty() || !project({f.points.front()}, &projected) || !rect.contains(projected[0]))
                return S_FALSE;
            TMapMetrics__init(out, kMetricsPoint);
            out->points.push_back(toPoint(projected[0]));
            break;
        case kGeoMetricsLine:
            TMapMetrics__init(out, kMetricsLine);
            // Clipping can cut one part into several pieces where it leaves the rectangle and
            // comes back, and each piece becomes a polyline of its own. Pieces of fewer than two
            // points draw no line and are dropped.
            for (const auto& part : f.parts)
                if (project(part, &projected))
                    for (const QPolygonF& piece : present::ClipPolyline(projected, rect))
                        if (piece.size() >= 2)
                            addPart(piece);
            break;
        case kGeoMetricsArea:
            TMapMetrics__init(out, kMetricsArea);
            for (const auto& ring : f.parts)
                if (project(ring, &projected)) {
                    // Each ring is clipped on its own and stays one part. A ring left with fewer
                    // than three points encloses nothing and is dropped.
                    const QPolygonF piece = present::ClipPolygon(projected, rect);
                    if (piece.size() >= 3)
                        addPart(piece);
                }
            break;
        case kGeoMetricsPoints3D: {
            TMapMetrics__init(out, kMetrics3DPoints);
            // Soundings are projected one at a time, so that each depth stays with its own
            // position when others fail to project or fall outside the rectangle.
            for (const GeoPoint3D& s : f.soundings)
                if (project({GeoPoint{s.lon, s.lat}}, &projected) && rect.contains(projected[0])) {
                    const TMSPoint p = toPoint(projected[0]);
                    out->points3D.push_back({p.x, p.y, s.z});
                }
            break;
        }
        default:
            return S_FALSE;
        }
        // Has to run after all points are in place, as it works on the finished metrics. If it
        // reports a nonzero result, the metrics are cleared again, so the caller does not see them
        // half filled.
        if (TMapMetrics__calcCover(out) != 0) {
            TMapMetrics__clear(out);
            return S_FALSE;
        }
        return S_OK;
    } catch (...) {
        TMapMetrics__clear(out);
        return E_UNEXPECTED;
    }
}

// Copies the value into the new attribute, so the attribute does not depend on the cell that the
// value came from.
HRESULT HandOutAttribute(IGeoAttribute** out, std::int32_t code, const Variant* value)
{
    return HandOut(out, [&] {
        if (!value)
            return E_FAIL;
        RefPtr<GeoAttribute> a = MakeComObject<GeoAttribute>(code, *value);
        return DetachInto(a, out);
    });
}

HRESULT GeoAttribute::GetCode(std::int32_t* code)
{
    if (!code)
        return E_POINTER;
    *code = code_;
    return S_OK;
}

HRESULT GeoAttribute::GetValue(Variant* value)
{
    if (!value)
        return E_POINTER;
    try {
        *value = value_;
        return S_OK;
    } catch (...) {
        value->Clear();
        return E_UNEXPECTED;
    }
}

} // namespace ce
