// Presentation library: projects features through the draw context, applies the rules and queues the result.
#include "engine/present/PresentationLibrary.h"
#include "engine/present/ReviewHighlight.h"

#include "engine/IGeoInfo.h"
#include "engine/IGeoInfoRecorder.h"
#include "engine/IGeoProjection.h"
#include "engine/core/QueryDraw.h"
#include "engine/present/Clip.h"
#include "engine/present/DatasetKey.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/GeometryMemo.h"
#include "engine/present/HazardDepthMemo.h"
#include "engine/present/LibrarySprites.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/ProcedureContext.h"
#include "engine/present/S57Codes.h"
#include "engine/present/TablePortrayal.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace present {

namespace {

// Stands in when the constructor is given no positive resolution; it comes to 4.9 pixels per
// millimetre.
constexpr std::int32_t kDefaultPixelsPerMetre = 4900;

// Positions to logical coordinates through the context.
class Projector {
public:
    // The context is held by reference and must outlive the projector. The frame is sought only
    // when no toLogical function is given, since that function takes precedence over the
    // projection throughout the class.
    explicit Projector(const GeoDrawContext& context)
        : context_(context), frame_(context.toLogical ? std::nullopt : ProjectionFrame(context.projection))
    {
    }

    bool Usable() const { return static_cast<bool>(context_.toLogical) || context_.projection != nullptr; }

    // Projects the points that can be shown; false when none can. `isometric`, when not null, holds the
    // isometric latitudes of the points. *thinned tells whether the points were thinned out already (as
    // ThinOut by half a unit does).
    bool Project(const std::vector<GeoPoint>& points, QPolygonF* out, const std::vector<double>* isometric,
                 bool* thinned) const
    {
        *thinned = false;
        // Callers pass the same polygon for part after part, so what the previous part left must
        // go first.
        out->clear();
        if (points.empty())
            return false;
        // Four ways in order of preference: the context's whole-line function, its point function,
        // this engine's own projection worked out here, and any other projection through its
        // interface. The point function may refuse single points, which are left out, so the
        // result can be shorter than the input and indexes need not match.
        if (context_.toLogical && context_.lineToLogical) {
            return context_.lineToLogical(points, isometric, out) && !out->isEmpty();
        } else if (context_.toLogical) {
            for (const GeoPoint& p : points) {
                QPointF q;
                if (context_.toLogical(p, &q))
                    out->push_back(q);
            }
        } else if (frame_) {
            // This engine's projection: the points as its GeoToProj gives them, without a call per line
            // and with the isometric latitudes the cell keeps.
            // The points come out in whole units, so the thinning out is dropping a point the same as the
            // one before (the first and the last point stay): done here on the way.
            const std::size_t n = points.size();
            // Sized for every point and cut to `count` at the end, so the loop writes in place
            // without growing the polygon.
            out->resize(static_cast<qsizetype>(n));
            QPointF* q = out->data();
            // The kept latitudes are used only when there is one for each point; otherwise each is
            // worked out from the latitude, with the same outcome but more arithmetic.
            const bool kept = isometric && isometric->size() == n;
            const auto at = [&](std::size_t i) {
                return ProjectedPoint(*frame_, points[i].lon,
                                      kept ? (*isometric)[i] : projmath::IsometricOfLat(points[i].lat));
            };
            TMSPoint last = at(0);
            q[0] = QPointF(last.x, last.y);
            std::size_t count = 1;
            for (std::size_t i = 1; i < n; ++i) {
                const TMSPoint p = at(i);
                // Compares with the last point written, not the last one read. Points at (10,10),
                // (10,10), (11,10), (11,10) give three: the second is dropped, while the fourth
                // stays because it is the last, which keeps the end of a line and the closing
                // point of a ring.
                if (i + 1 < n && p.x == last.x && p.y == last.y)
                    continue;
                q[count++] = QPointF(p.x, p.y);
                last = p;
            }
            out->resize(static_cast<qsizetype>(count));
            *thinned = true;
        } else if (context_.projection) {
            // One call projects the whole line, and if it fails the whole part is given up, unlike
            // the point function above, which loses single points.
            std::vector<TMSPoint> projected(points.size());
            if (FAILED(context_.projection->GeoToProj(points.data(), projected.data(),
                                                      static_cast<std::int32_t>(points.size()))))
                return false;
            out->reserve(static_cast<qsizetype>(projected.size()));
            for (const TMSPoint& p : projected)
                out->push_back(QPointF(p.x, p.y));
        }
        return !out->isEmpty();
    }

    // Every sounding in one go where the context maps whole lines; false when it does not or when not
    // every point could be mapped.
    bool ProjectAll(const std::vector<GeoPoint3D>& soundings, std::vector<QPointF>* out) const
    {
        // False is no error here: the caller then projects the soundings one by one, and `out` has
        // not been touched.
        if (!context_.toLogical || !context_.lineToLogical || soundings.empty())
            return false;
        std::vector<GeoPoint> points;
        points.reserve(soundings.size());
        for (const GeoPoint3D& s : soundings)
            points.push_back({s.lon, s.lat});
        QPolygonF mapped;
        // Soundings are matched to their results by index. Had the line function left one out, all
        // after it would take the position of another sounding, so a differing count is refused.
        if (!context_.lineToLogical(points, nullptr, &mapped) ||
            mapped.size() != static_cast<qsizetype>(points.size()))
            return false;
        out->assign(mapped.begin(), mapped.end());
        return true;
    }

    bool Project(const GeoPoint& point, QPointF* out) const
    {
        // `out` is to be used only when this returns true.
        if (context_.toLogical)
            return context_.toLogical(point, out);
        TMSPoint projected{};
        if (!context_.projection || FAILED(context_.projection->GeoToProj(&point, &projected, 1)))
            return false;
        *out = QPointF(projected.x, projected.y);
        return true;
    }

private:
    const GeoDrawContext& context_;
    const std::optional<projmath::MercatorFrame> frame_;
};

// A point inside the area near the centre of its bounding box: the centre when the area holds it, else
// the middle of the stretch inside the area (even-odd) of the line across the centre that lies nearest to
// it. One pass over the edges.
QPointF InsidePoint(const QPainterPath& area)
{
    const QRectF box = area.boundingRect();
    const QPointF centre = box.center();
    std::vector<double> crossings;
    QPointF start, previous;
    // Records where an edge crosses the horizontal line through the centre. An end exactly on the
    // line counts as not above it, so a corner where the outline passes through is counted once,
    // and a horizontal edge not at all, which also rules out division by zero. The edge (0,0) to
    // (10,20) with the centre at y = 5 crosses at 0 + 10 * 5 / 20 = 2.5.
    const auto edge = [&](QPointF a, QPointF b) {
        if ((a.y() > centre.y()) != (b.y() > centre.y()))
            crossings.push_back(a.x() + (b.x() - a.x()) * (centre.y() - a.y()) / (b.y() - a.y()));
    };
    for (int i = 0; i < area.elementCount(); ++i) {
        const QPainterPath::Element e = area.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            // A new subpath starts, so the one before is closed back to its start. Where it was
            // closed already, this edge has no length and adds no crossing.
            if (i > 0)
                edge(previous, start);
            start = p;
        } else {
            edge(previous, p);
        }
        previous = p;
    }
    if (area.elementCount() > 0)
        edge(previous, start);
    // Once sorted, the crossings pair up by the even-odd rule: the area lies between the first and
    // second, the third and fourth, and so on. Holes need no treatment of their own.
    std::sort(crossings.begin(), crossings.end());
    // The fallback when no stretch has any width is the first corner of the path, which at least
    // lies on the outline.
    QPointF best = area.elementCount() > 0 ? QPointF(area.elementAt(0).x, area.elementAt(0).y) : centre;
    double bestDistance = -1.0;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const double left = crossings[i], right = crossings[i + 1];
        if (left <= centre.x() && centre.x() <= right && right > left)
            return centre;
        // With crossings 0, 10, 25, 40 and the centre at 20, the first stretch is 10 away and the
        // second 5, so the place is the middle of the second, 32.5. At equal distances the left
        // one stays.
        const double d = std::min(std::fabs(left - centre.x()), std::fabs(right - centre.x()));
        if (right > left && (bestDistance < 0.0 || d < bestDistance)) {
            best = QPointF((left + right) / 2.0, centre.y());
            bestDistance = d;
        }
    }
    return best;
}

// Null unless there is one list for each part, because the lists are picked by the index of the
// part; the projector then works the latitudes out itself.
const std::vector<double>* Isometric(const RenderFeature& f, std::size_t part)
{
    return f.partIsometric.size() == f.parts.size() ? &f.partIsometric[part] : nullptr;
}

// Points nearer than this to the one before (logical units, about pixels) are left out.
constexpr double kThinOutPixels = 0.5;

// Lines and rings are thinned out and clipped to `clip` (logical coordinates) unless it is null. The place
// of a line or area (searched for inside an area) only when `wantPlace`.
ProjectedGeometry Project(const RenderFeature& f, const Projector& projector, const QRectF& clip,
                          bool wantPlace)
{
    ProjectedGeometry g;
    // Recorded even if no place turns up. BuildItems can then tell geometry for which nobody asked
    // for a place from geometry that has none, and does not search the latter again.
    g.placeSought = wantPlace;
    // All rings of an area go into one path, and with this rule a ring inside another cuts a hole
    // instead of being filled over.
    g.path.setFillRule(Qt::OddEvenFill);
    QPolygonF poly;
    switch (f.geometry) {
    case kGeoMetricsNode:
        if (!f.points.empty())
            g.hasPlace = projector.Project(f.points.front(), &g.place);
        break;
    case kGeoMetricsLine:
        for (std::size_t k = 0; k < f.parts.size(); ++k) {
            bool thinned = false;
            if (!projector.Project(f.parts[k], &poly, Isometric(f, k), &thinned) || poly.size() < 2)
                continue;
            // Points that came through this engine's projection have been thinned already, so a
            // second pass is spared.
            if (!thinned)
                ThinOut(poly, kThinOutPixels);
            if (clip.isNull()) {
                g.path.addPolygon(poly);
                continue;
            }
            // A line that leaves the clip rectangle and comes back turns into several pieces, each
            // a subpath of its own, so nothing is drawn along the edge between them.
            for (const QPolygonF& piece : ClipPolyline(poly, clip))
                g.path.addPolygon(piece);
        }
        if (!g.path.isEmpty() && wantPlace) {
            // Measured on the clipped path, so the place of a long line depends on the stretch
            // near the picture, not on its whole course.
            g.place = g.path.pointAtPercent(0.5);
            g.hasPlace = true;
        }
        break;
    case kGeoMetricsArea:
        for (std::size_t k = 0; k < f.parts.size(); ++k) {
            // After the projector's own thinning, the count is taken from the source ring, as
            // duplicates are already missing from `poly`. A ring of five points that falls onto
            // two units passes here and is dropped by the size test further down.
            bool thinned = false;
            // (at least three points before thinning out)
            if (projector.Project(f.parts[k], &poly, Isometric(f, k), &thinned) &&
                (thinned ? static_cast<qsizetype>(f.parts[k].size()) : poly.size()) >= 3) {
                if (!thinned)
                    ThinOut(poly, kThinOutPixels);
                if (!clip.isNull())
                    poly = ClipPolygon(poly, clip);
                // Thinning and clipping can both leave less than a triangle, for instance when the
                // ring lies wholly outside the clip rectangle.
                if (poly.size() < 3)
                    continue;
                g.path.addPolygon(poly);
                g.path.closeSubpath();
            }
        }
        if (!g.path.isEmpty() && wantPlace) {
            g.place = InsidePoint(g.path);
            g.hasPlace = true;
        }
        break;
    case kGeoMetricsPoints3D:
        // Both lists run parallel to the feature's soundings, since an instruction names its
        // sounding by index. A sounding that cannot be mapped keeps its slot and is marked as not
        // shown.
        g.soundings.resize(f.soundings.size());
        g.soundingShown.resize(f.soundings.size(), false);
        if (projector.ProjectAll(f.soundings, &g.soundings)) {
            g.soundingShown.assign(f.soundings.size(), true);
            break;
        }
        for (std::size_t i = 0; i < f.soundings.size(); ++i)
            g.soundingShown[i] =
                projector.Project(GeoPoint{f.soundings[i].lon, f.soundings[i].lat}, &g.soundings[i]);
        break;
    default:
        break;
    }
    return g;
}

bool RingContains(const std::vector<GeoPoint>& ring, GeoPoint p)
{
    // Counts the edges crossed by a ray from the point towards greater longitudes; an odd number
    // means inside. An empty ring never enters the loop, so the wrapped start value of `j` is not
    // used.
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        // Widened to 64 bits because the products below multiply two coordinate differences and
        // may not fit in 32.
        const std::int64_t xi = ring[i].lon, yi = ring[i].lat, xj = ring[j].lon, yj = ring[j].lat;
        if ((yi > p.lat) != (yj > p.lat)) {
            // x of the edge at p.lat, compared without division
            const std::int64_t lhs = (p.lon - xi) * (yj - yi);
            const std::int64_t rhs = (xj - xi) * (static_cast<std::int64_t>(p.lat) - yi);
            // Multiplying out by yj - yi turns the comparison round when that is negative, hence
            // the two cases. For the edge from i = (0,0) to j = (10,20) and the point (1,10), lhs
            // = 1 * 20 = 20 and rhs = 10 * 10 = 100, so the point lies left of the crossing at x =
            // 5 and the edge counts.
            if ((yj > yi) ? lhs < rhs : lhs > rhs)
                inside = !inside;
        }
    }
    return inside;
}

bool AreaContains(const RenderFeature& area, GeoPoint p)
{
    // Each ring that holds the point flips the answer, so a point in the outer ring and also in a
    // hole is flipped twice and counts as outside. This works without knowing which ring is the
    // outer one.
    bool inside = false;
    for (const auto& ring : area.parts)
        if (ring.size() >= 3 && RingContains(ring, p))
            inside = !inside;
    return inside;
}

bool IsDepthArea(const RenderFeature& f)
{
    return (f.objl == s57::DEPARE || f.objl == s57::DRGARE) && f.geometry == kGeoMetricsArea;
}

// Points into the batch and is good only while BuildItems runs. The box allows most areas to be
// ruled out before their rings are walked.
struct DepthAreaRef {
    const RenderFeature* feature;
    GeoRect box;
    double drval1;
};

GeoRect Bounds(const RenderFeature& f)
{
    // Starts inside out so that the first point sets all four sides. An area without points keeps
    // this inverted box, and the box test in SurroundingDepth then rejects every position.
    GeoRect r{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    for (const auto& ring : f.parts)
        for (const GeoPoint& p : ring) {
            r.west = std::min(r.west, p.lon);
            r.east = std::max(r.east, p.lon);
            r.south = std::min(r.south, p.lat);
            r.north = std::max(r.north, p.lat);
        }
    return r;
}

// Where a hazard is: its point, or the first point of its geometry.
bool HazardPosition(const RenderFeature& f, GeoPoint* p)
{
    if (!f.points.empty()) {
        *p = f.points.front();
        return true;
    }
    for (const auto& part : f.parts)
        if (!part.empty()) {
            *p = part.front();
            return true;
        }
    return false;
}

// Shallowest DRVAL1 of the depth areas of the batch that hold the hazard; `areas` shallowest first.
std::optional<double> SurroundingDepth(const RenderFeature& f, const std::vector<DepthAreaRef>& areas)
{
    GeoPoint p;
    if (!HazardPosition(f, &p))
        return std::nullopt;
    // The first area that holds the point settles it, which gives the shallowest depth only
    // because BuildItems has sorted the list. The box test counts its borders as inside and leaves
    // the exact answer to the rings.
    for (const DepthAreaRef& a : areas) {
        if (p.lon < a.box.west || p.lon > a.box.east || p.lat < a.box.south || p.lat > a.box.north)
            continue;
        if (AreaContains(*a.feature, p))
            return a.drval1;
    }
    return std::nullopt;
}

bool FromDataset(const RenderFeature& f)
{
    return f.database != nullptr || !f.dataset.IsNull();
}

// The features as one batch for `use`; E_POINTER or E_INVALIDARG for an array that is none.
template <class Use> HRESULT AsBatch(const RenderFeature* features, std::int32_t count, Use use)
{
    // A null array with a count of zero is accepted as an empty batch.
    if (!features && count > 0)
        return E_POINTER;
    if (count < 0)
        return E_INVALIDARG;
    // These pointers live until `use` returns, so the batch must not be kept beyond the call.
    std::vector<const RenderFeature*> pointers(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        pointers[static_cast<std::size_t>(i)] = &features[i];
    FeatureBatch batch;
    batch.features = pointers.data();
    batch.count = count;
    return use(batch);
}

} // namespace

PresentationLibrary::PresentationLibrary(Style style, std::int32_t pixelsPerMetre)
    : style_(style), pxPerMm_((pixelsPerMetre > 0 ? pixelsPerMetre : kDefaultPixelsPerMetre) / 1000.0)
{
    // The portrayal tables and the text face are made ready when the library is loaded, at engine start, not
    // in the first picture.
    PortrayalLibrary::Builtin();
    PrepareTextFaces();
}

HRESULT PresentationLibrary::QueryDrawExt(IGeoDatabaseQuery* const* queries, std::int32_t count,
                                          GeoDrawContext* context, const GeoDispParams* params)
{
    // Callers work with HRESULTs, so an exception from the query or the drawing below ends here as
    // E_UNEXPECTED. The other entry points that may throw do the same.
    try {
        return ce::QueryDraw(*this, queries, count, context, params);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT PresentationLibrary::GetVisibleObjectsExt(IGeoDatabaseQuery* const* queries, std::int32_t count,
                                                  GeoDrawContext* context, const GeoDispParams* params,
                                                  IEnumVisibleObjects** objects)
{
    try {
        return ce::VisibleObjects(*this, queries, count, context, params, objects);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT PresentationLibrary::DrawObject(IGeoObject* object, GeoDrawContext* context,
                                        const GeoDispParams* params)
{
    try {
        return ce::DrawObject(*this, object, context, params);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT PresentationLibrary::BuildItems(const RenderFeature* features, std::int32_t count,
                                        const GeoDrawContext& context, const GeoDispParams* params,
                                        std::vector<DrawItem>* items)
{
    if (!items)
        return E_POINTER;
    return AsBatch(features, count,
                   [&](const FeatureBatch& batch) { return BuildItems(batch, context, params, items); });
}

// Works in two passes. The first gathers contour values and depth areas, since a feature's symbol
// can depend on others in the batch. The second takes each feature through portrayal, projection,
// the visibility test and one draw item per instruction, using kept results where the batch names
// an owner. Items are appended, so what the caller already had in the list stays; refused
// arguments leave it unchanged.
HRESULT PresentationLibrary::BuildItems(const FeatureBatch& batch, const GeoDrawContext& context,
                                        const GeoDispParams* params, std::vector<DrawItem>* items)
{
    const RenderFeature* const* features = batch.features;
    const std::int32_t count = batch.count;
    if (!items || (!features && count > 0))
        return E_POINTER;
    if (count < 0)
        return E_INVALIDARG;
    const Projector projector(context);
    if (!projector.Usable())
        return E_INVALIDARG;
    // Marks where the items of this call begin, as the list may already hold others.
    const std::size_t firstItem = items->size();

    // The paper chart style overrides the parameters here, before the settings serve as part of
    // the memo's key; a later change would store instructions under the wrong settings.
    DisplaySettings settings = DisplaySettings::FromParams(params);
    if (style_ == Style::PaperChart)
        settings.plainBoundaries = false;

    std::vector<std::uint16_t> indexMap;
    {
        // Copied under the lock and used without it, so a call to SetPaletteIndexMap from another
        // thread cannot change colours halfway through a picture, nor does it have to wait for
        // one.
        std::lock_guard lock(mapLock_);
        indexMap = indexMap_;
    }
    // The palette is used only when the token has an entry in the map and that entry lies within
    // the palette; anything else falls back to the colour scheme. With map[5] = 12, a palette of
    // 256 entries gives its entry 12, made opaque, while one of 10 entries gives the scheme's
    // colour for token 5.
    const auto colourOf = [&](ColourToken token) -> QRgb {
        if (context.palette && !indexMap.empty() && token >= 0 &&
            static_cast<std::size_t>(token) < indexMap.size() && indexMap[token] < context.paletteSize)
            return 0xFF000000u | context.palette[indexMap[token]];
        return S52Colour(settings.scheme, token);
    };
    // The library's drawings take every token's colour from one table of the picture.
    auto colourTable = std::make_shared<ColourTable>();
    for (std::int32_t t = 0; t < kColourTokenCount; ++t)
        (*colourTable)[static_cast<std::size_t>(t)] = colourOf(static_cast<ColourToken>(t));
    // Every item shares this one table through its pointer, so the table lives as long as the last
    // item that uses it, beyond the end of this call.
    const std::shared_ptr<const ColourTable> colours = std::move(colourTable);
    const PortrayalLibrary& tables = PortrayalLibrary::Builtin();

    // Contours each dataset offers, depth areas around hazards.
    std::map<DatasetKey, std::vector<double>> contours;
    std::vector<DepthAreaRef> depthAreas;
    std::vector<std::uint32_t> areaIndexes; // of the depth areas among the owner's features
    // Kept results are found by owner and by the feature's index within that owner. Without both,
    // everything is worked out afresh and nothing is stored.
    const bool keep = batch.owner && batch.ownerIndexes;
    for (std::int32_t i = 0; i < count; ++i) {
        const RenderFeature& f = *features[i];
        std::optional<double> value;
        // Both the contour lines and the shallow limits of the depth areas count as contours the
        // dataset offers.
        if (f.objl == s57::DEPCNT)
            value = AttrNumber(f, s57::VALDCO);
        else if (f.objl == s57::DEPARE || f.objl == s57::DRGARE)
            value = AttrNumber(f, s57::DRVAL1);
        // Contours handed in with the batch replace those gathered from its features, which may be
        // only part of the dataset. try_emplace then copies that list once for each dataset,
        // however many features follow.
        if (value && !batch.datasetContours)
            contours[{f.database, f.dataset}].push_back(*value);
        else if (batch.datasetContours)
            contours.try_emplace({f.database, f.dataset}, *batch.datasetContours);
        if (keep && IsDepthArea(f))
            areaIndexes.push_back(batch.ownerIndexes[i]);
    }
    // The depth areas searched for hazards, shallowest first: made when a hazard's depth is not kept.
    bool areasMade = false;
    const auto areas = [&]() -> const std::vector<DepthAreaRef>& {
        if (!areasMade) {
            for (std::int32_t i = 0; i < count; ++i)
                if (IsDepthArea(*features[i]))
                    depthAreas.push_back({features[i], Bounds(*features[i]),
                                          AttrNumber(*features[i], s57::DRVAL1).value_or(-1.0)});
            // An area without DRVAL1 counts as -1.0 and so comes ahead of those with positive
            // depths. The sort is stable, so areas of equal depth keep the order of the batch.
            std::stable_sort(
                depthAreas.begin(), depthAreas.end(),
                [](const DepthAreaRef& a, const DepthAreaRef& b) { return a.drval1 < b.drval1; });
            areasMade = true;
        }
        return depthAreas;
    };
    // The depth found for a hazard depends on which depth areas were there to search, so their
    // indexes go along with the owner.
    const std::shared_ptr<HazardDepthMemo::Depths> hazardDepths =
        keep ? hazardDepths_.For(batch.owner, areaIndexes) : nullptr;
    std::map<DatasetKey, double> shownContour;
    // Chosen for each dataset from its own values, so two datasets in one picture may show
    // different safety contours for the same setting.
    for (const auto& [key, values] : contours)
        shownContour[key] = SelectSafetyContour(values, settings.safetyContour);

    if (context.info) {
        // Recording is optional: an info object without this interface is passed over, and so are
        // datasets with no usable contour or with neither a database nor an identifier to record
        // it under.
        RefPtr<IGeoInfoRecorder> recorder;
        if (SUCCEEDED(context.info->QueryInterface(IID_IGeoInfoRecorder, recorder.PutVoid())) && recorder)
            for (const auto& [key, value] : shownContour)
                if (!std::isnan(value) && (key.database || !key.dataset.IsNull()))
                    recorder->RecordSafetyContour(key.database, key.dataset, value);
    }

    // Structures and light sectors that affect a feature may lie outside the batch, so a wider set
    // is searched when the batch brings one.
    const RenderFeature* const* around = batch.neighbours ? batch.neighbours : features;
    const std::int32_t aroundCount = batch.neighbours ? batch.neighbourCount : count;
    const FloatingStructures floating(around, aroundCount);
    const LightSectors sectors(around, aroundCount);
    const std::uint32_t displayScale = DisplayScale(context);
    // Features just outside the picture still count as visible, because their symbols can reach
    // into it. At 4.9 pixels per millimetre this margin is 196 and the one for clipping 260; the
    // latter must stay the larger, or cut edges would come into view.
    const QRectF picture = PictureRect(context, 40.0 * pxPerMm_);
    // Geometry is clipped a little outside the picture: the cut edges never show.
    const QRectF clip = PictureRect(context, 64.0 + 40.0 * pxPerMm_);
    // Paths are also made in device pixels, as the drawer paints them.
    const QSize device = PictureSize(context);
    const QTransform toDevice = LogicalToDevice(device);
    // This engine's projection, and its viewport where that turns the picture: the projected geometry is
    // kept for the next picture.
    std::optional<GeometryFrame> frame;
    // A mapping function cannot be compared from one picture to the next, so geometry is kept only
    // when there is none or when the batch states that it merely turns the picture.
    if ((!context.toLogical || batch.turnedByViewport) && ProjectionFrame(context.projection)) {
        // The key holds what the projected geometry depends on besides the feature, including the
        // clip rectangle, as the kept paths are already clipped.
        GeometryFrame key{{}, std::nullopt, clip, picture, device, context.drawer};
        if (batch.turnedByViewport)
            key.turn = ViewportRotation(context.viewport);
        // If the projection's parameters or the turn cannot be had, `frame` stays empty and the
        // geometry is made anew for this picture.
        if (SUCCEEDED(context.projection->GetInit(&key.projection)) && (!batch.turnedByViewport || key.turn))
            frame = key;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const RenderFeature& f = *features[i];
        FeatureContext fc;
        // A dataset that offered no contour values has no entry, and the field keeps its initial
        // value.
        if (const auto it = shownContour.find({f.database, f.dataset}); it != shownContour.end())
            fc.displayedSafetyContour = it->second;
        if (f.objl == s57::WRECKS || f.objl == s57::OBSTRN || f.objl == s57::UWTROC) {
            // Keep is also given the result when no depth area holds the hazard, so that the
            // search over all areas need not be repeated for it. The list of areas is made on the
            // first call of areas().
            const auto known = hazardDepths ? hazardDepths->Find(batch.ownerIndexes[i]) : std::nullopt;
            fc.surroundingDepth = known ? *known : SurroundingDepth(f, areas());
            if (hazardDepths && !known)
                hazardDepths->Keep(batch.ownerIndexes[i], fc.surroundingDepth);
        }
        // The context has to be complete before the memo is asked, since Find compares these
        // fields. That is why the structures and sectors are consulted even for a feature whose
        // instructions are kept.
        fc.displayScale = displayScale;
        fc.compilationScale = batch.compilationScale;
        fc.finestCompilationScale = batch.finestCompilationScale;
        fc.onFloatingStructure = floating.Carries(f);
        fc.sectorOverlapsAnother = sectors.OverlapsAnother(f);
        PortrayalMemo::Instructions portrayed =
            keep ? memo_.Find(batch.owner, batch.ownerIndexes[i], settings, fc) : nullptr;
        if (!portrayed) {
            portrayed = std::make_shared<const std::vector<Instruction>>(
                PortrayByTables(tables, f, settings, fc).instructions);
            if (keep)
                memo_.Keep(batch.owner, batch.ownerIndexes[i], settings, fc, portrayed);
        }
        const std::vector<Instruction>& instructions = *portrayed;
        // Leaves before the projection, so features without any symbol cost no geometry work.
        if (instructions.empty())
            continue;
        // Fills, patterns, coverage and lines are drawn from the path alone. Finding a place
        // inside an area takes a pass over all its edges, so it is done only if some instruction
        // needs an anchor.
        const bool wantPlace =
            std::any_of(instructions.begin(), instructions.end(), [](const Instruction& in) {
                return in.op != Op::AreaColour && in.op != Op::AreaPattern && in.op != Op::Coverage &&
                       in.op != Op::Line;
            });
        GeometryMemo::Kept kept =
            keep && frame ? geometry_.Find(*frame, batch.owner, batch.ownerIndexes[i]) : nullptr;
        // Kept geometry made without looking for a place is no use once a symbol or text needs
        // one, and is then made again. The other way round it serves as it is.
        if (!kept || (wantPlace && !kept->placeSought)) {
            ProjectedGeometry projected = Project(f, projector, clip, wantPlace);
            if (!device.isEmpty() && !projected.path.isEmpty())
                projected.device = toDevice.map(projected.path);
            // With or without the memo the result is held by a shared pointer, so the reference
            // taken below stays valid for this feature even if the memo lets go of it.
            kept = keep && frame
                       ? geometry_.Keep(*frame, batch.owner, batch.ownerIndexes[i], std::move(projected))
                       : std::make_shared<const ProjectedGeometry>(std::move(projected));
        }
        const ProjectedGeometry& g = *kept;
        // Without a picture rectangle nothing is left out. A feature with neither path nor place,
        // such as a group of soundings, cannot be judged here and passes.
        if (!picture.isNull()) {
            // (bounds grown by a unit: a straight horizontal or vertical line has an empty bounding box)
            const bool visible = !g.path.isEmpty()
                                     ? g.path.boundingRect().adjusted(-1, -1, 1, 1).intersects(picture)
                                 : g.hasPlace ? picture.contains(g.place)
                                              : true;
            if (!visible)
                continue;
        }
        // Viewing groups are tested here, on each picture and after the memo, so switching one on
        // or off leaves the kept instructions valid.
        for (const Instruction& in : instructions) {
            // The coverage is recorded whatever is shown of the dataset.
            if (in.op != Op::Coverage && context.viewingGroupShown &&
                !context.viewingGroupShown(in.viewingGroup))
                continue;
            DrawItem item;
            item.in = in;
            item.priority = DrawPriority(in, settings.radarOverlay);
            item.colour = colourOf(in.colour);
            item.colours = colours;
            item.pxPerMm = pxPerMm_;
            item.database = f.database;
            item.dataset = f.dataset;
            item.fromDataset = FromDataset(f);
            item.mask = batch.mask;
            // The index within this batch, not the one within the owner that the memos use.
            item.feature = i;
            item.objectClass = f.objl;
            switch (in.op) {
            case Op::AreaColour:
            case Op::AreaPattern:
            case Op::Coverage:
                // Inside this switch, `continue` goes on to the next instruction and drops the
                // item, whereas `break` leaves the switch and queues it.
                if (f.geometry != kGeoMetricsArea || g.path.isEmpty())
                    continue;
                item.path = g.path;
                item.devicePath = g.device;
                item.deviceSize = device;
                break;
            case Op::Line:
                if (g.path.isEmpty())
                    continue;
                item.path = g.path;
                item.devicePath = g.device;
                item.deviceSize = device;
                break;
            default:
                if (in.pointIndex >= 0) { // at one of the feature's soundings
                    const auto index = static_cast<std::size_t>(in.pointIndex);
                    // The index comes from the instruction, so it is checked against the soundings
                    // at hand; one that could not be mapped gets no item.
                    if (index >= g.soundings.size() || !g.soundingShown[index])
                        continue;
                    item.anchor = g.soundings[index];
                    break;
                }
                if (!g.hasPlace)
                    continue;
                item.anchor = g.place;
                // Text on a line or area also carries the bounds of the clipped path; for a point
                // feature there is no path and the extent is left as it was.
                if (in.op == Op::Text && !g.path.isEmpty())
                    item.objectExtent = g.path.boundingRect();
                break;
            }
            items->push_back(std::move(item));
        }
    }
    // Runs once all items are there and is given the start index, so that it can tell the items of
    // this call from earlier ones.
    ApplyReviewHighlight(params, items, firstItem);
    return S_OK;
}

HRESULT PresentationLibrary::DrawFeatures(const RenderFeature* features, std::int32_t count,
                                          GeoDrawContext* context, const GeoDispParams* params)
{
    if (!context)
        return E_POINTER;
    try {
        // The reference is held until the batch is done, so the drawer cannot go away while items
        // are being made for it.
        const RefPtr<GeoDraw> draw = GeoDraw::Of(context->drawer);
        if (!draw)
            return E_INVALIDARG;
        return AsBatch(features, count,
                       [&](const FeatureBatch& batch) { return DrawBatch(batch, *context, params, *draw); });
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT PresentationLibrary::DrawBatch(const FeatureBatch& batch, const GeoDrawContext& context,
                                       const GeoDispParams* params, GeoDraw& draw)
{
    // Items gather in a list of their own and reach the drawer only when all have been built, so a
    // failing batch queues nothing.
    std::vector<DrawItem> items;
    const HRESULT hr = BuildItems(batch, context, params, &items);
    if (FAILED(hr))
        return hr;
    draw.Add(std::move(items));
    return S_OK;
}

HRESULT PresentationLibrary::FillArea(QPainter* painter, const QPoint* points, std::int32_t count,
                                      std::int32_t fill, const GeoDispParams* params)
{
    if (!painter || !points)
        return E_POINTER;
    // Fewer than three points enclose no area, and only the two no-data fills are known here.
    if (count < 3 || (fill != kFillNoData && fill != kFillNoDataPattern))
        return E_INVALIDARG;
    try {
        const DisplaySettings settings = DisplaySettings::FromParams(params);
        const PortrayalLibrary& library = PortrayalLibrary::Builtin();
        const QPolygon polygon(QList<QPoint>(points, points + count));
        // This paints on the painter at once instead of queueing items, so the pen, brush and hint
        // it changes are put back by restore() for the caller.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        // A negative index means the library has no such pattern. The polygon is then drawn with
        // neither pen nor brush, so nothing appears and the call still succeeds.
        const std::int32_t hatch = library.FindSymbol(LibrarySymbol::Kind::Pattern, "NODATA03");
        if (fill == kFillNoData)
            painter->setBrush(QColor::fromRgba(S52Colour(settings.scheme, NODTA)));
        else if (hatch >= 0) { // the library's no-data pattern
            QImage tile;
            {
                // The tile is made on the first use of each scheme and then kept. The lock covers
                // making and copying it; QImage shares its pixels, so the copy is cheap and the
                // painting runs outside the lock.
                std::lock_guard lock(tileLock_);
                QImage& kept = noDataTiles_[settings.scheme];
                if (kept.isNull())
                    kept = LibraryPatternTile(library.Symbols()[static_cast<std::size_t>(hatch)], pxPerMm_,
                                              SchemeColours(library, settings.scheme));
                tile = kept;
            }
            painter->setBrush(QBrush(tile));
        } else
            painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(polygon);
        painter->restore();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT PresentationLibrary::GetName(std::u16string* name)
{
    if (!name)
        return E_POINTER;
    *name = style_ == Style::S52 ? u"S52" : u"CMap";
    return S_OK;
}

HRESULT PresentationLibrary::GetTopicId(std::u16string* topic)
{
    if (!topic)
        return E_POINTER;
    *topic = u"{00000000-0000-0000-0000-000000000000}";
    return S_OK;
}

HRESULT PresentationLibrary::GetColorCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = kColourTokenCount;
    return S_OK;
}

HRESULT PresentationLibrary::GetColors(std::int32_t scheme, std::int32_t count, tagCMColorEntry* colors)
{
    if (scheme < 0 || scheme >= kSchemeCount || count < 0)
        return E_INVALIDARG;
    if (count > 0 && !colors)
        return E_POINTER;
    for (std::int32_t i = 0; i < count; ++i) {
        // Entries past the last token are zeroed, so the caller's array is filled to the end;
        // S_FALSE then says that more were asked for than there are.
        if (i >= kColourTokenCount) {
            colors[i] = {};
            continue;
        }
        const QRgb c = S52Colour(scheme, static_cast<ColourToken>(i));
        // QRgb has red in the high colour byte, while these entries want it in the lowest. Red
        // 0x11, green 0x22, blue 0x33 becomes 0x00332211.
        colors[i].color = static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
                          (static_cast<std::uint32_t>(qBlue(c)) << 16);
        colors[i].word = 0;
    }
    return count > kColourTokenCount ? S_FALSE : S_OK;
}

HRESULT PresentationLibrary::SetPaletteIndexMap(std::int32_t count, const std::uint16_t* indexes)
{
    if (count < 0)
        return E_INVALIDARG;
    if (count > 0 && !indexes)
        return E_POINTER;
    try {
        std::lock_guard lock(mapLock_);
        // A count of zero empties the map, and BuildItems then goes back to the scheme's colours.
        // The indexes are stored unchecked, because the size of the palette is known only with the
        // context of a picture.
        indexMap_.assign(indexes, indexes + count);
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT PresentationLibrary::GetPaletteIndexMap(std::int32_t* count, std::uint16_t* indexes,
                                                std::int32_t capacity)
{
    if (!count)
        return E_POINTER;
    std::lock_guard lock(mapLock_);
    // An empty map is reported as each token standing for itself, at the full number of tokens.
    const bool identity = indexMap_.empty();
    const std::int32_t n = identity ? kColourTokenCount : static_cast<std::int32_t>(indexMap_.size());
    *count = n;
    // `count` gets the full size whatever fits, so a caller can first ask with null and then bring
    // a large enough array. With five entries and a capacity of three, three are written and the
    // count says five.
    if (indexes)
        for (std::int32_t i = 0; i < n && i < capacity; ++i)
            indexes[i] = identity ? static_cast<std::uint16_t>(i) : indexMap_[static_cast<std::size_t>(i)];
    return S_OK;
}

HRESULT PresentationLibrary::PutProperty(std::int32_t n, const Variant& value)
{
    if (n != kLibraryHighlight)
        return E_INVALIDARG;
    // Reduced to on or off: after a 5 is put, GetProperty gives 1.
    highlight_ = value.ToInt64(0) != 0;
    return S_OK;
}

HRESULT PresentationLibrary::GetProperty(std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    try {
        switch (n) {
        case kLibraryVersionText:
            *value = Variant::Bstr(u"corvi S-52 style 1.0");
            return S_OK;
        case kLibraryHighlight:
            *value = Variant::I4(highlight_ ? 1 : 0);
            return S_OK;
        default:
            // Clears the caller's variant, so that an old value in it is not taken for the answer.
            value->Clear();
            return E_INVALIDARG;
        }
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace present
