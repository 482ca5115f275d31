/*
 * Collects the dangers of a chart database as points, lines and areas of a metric plane, and
 * measures how near a path comes to them. GatherChartObstacles runs the danger search over the
 * rectangle, decodes the results into Danger records and passes them through Geos, which cuts away
 * what finer cells cover. The coverages must be loaded before the first danger, because Geos keeps
 * the union it builds for a scale. PathClearance needs just the finished Obstacles and puts them
 * in a tree of its own. Both GEOS helpers own a context and free their geometries before it.
 */
#include "engine/controls/RouteObstacles.h"

#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoMetrics.h"
#include "engine/IGeoObject.h"
#include "engine/ISafetyNavigation.h"
#include "engine/core/SafetyNavigation.h"
#include "engine/store/MetricsBlob.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

namespace routegrid {

namespace {

constexpr double kA = 6378137.0;             // WGS-84 semi-major axis
constexpr double kE = 0.0818191908426214957; // WGS-84 first eccentricity
constexpr double kDegree = std::numbers::pi / 180.0;

// Isometric latitude on the ellipsoid: 0 at the equator, odd in phi, and growing without bound
// towards the poles. Callers must therefore keep phi away from 90 degrees.
double Isometric(double phi)
{
    const double s = std::sin(phi);
    return std::atanh(s) - kE * std::atanh(kE * s);
}

} // namespace

LocalPlane::LocalPlane(GeoPoint reference) : refLon_(reference.lon)
{
    const double phi0 = nrm2deg(reference.lat) * kDegree;
    lon0_ = nrm2deg(reference.lon) * kDegree;
    psi0_ = Isometric(phi0);
    const double s = std::sin(phi0);
    // Radius of the reference parallel. At latitude 60 it is about 3,197,100 m per radian, or 55.8
    // km per degree of longitude, against 111.3 km at the equator. ToXY and ToGeo use the same
    // factor for x and y, which keeps angles true.
    k_ = kA * std::cos(phi0) / std::sqrt(1.0 - kE * kE * s * s);
}

// The reference point maps to (0, 0), x grows eastwards and y northwards. Scale is exact at the
// reference latitude only, so distances drift as the plane extends north or south of it.
XY LocalPlane::ToXY(GeoPoint p) const
{
    // Longitudes the short way round from the reference.
    const std::int32_t dlon =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lon) - static_cast<std::uint32_t>(refLon_));
    // The difference above is taken unsigned because it may wrap: from 2000000000 to -2000000000
    // it gives 294967296, a short step east, where a signed subtraction would overflow.
    const double lambda = nrm2deg(dlon) * kDegree;
    // At 90 degrees Isometric would be infinite, so latitudes beyond 89 are drawn in to 89. Such
    // points do not come back unchanged from ToGeo.
    const double phi = std::clamp(nrm2deg(p.lat), -89.0, 89.0) * kDegree;
    return {k_ * lambda, k_ * (Isometric(phi) - psi0_)};
}

// Inverse of ToXY. Latitude has no closed form on the ellipsoid, so it starts from the spherical
// answer and is refined by iteration.
GeoPoint LocalPlane::ToGeo(XY p) const
{
    const double psi = p.y / k_ + psi0_;
    double phi = std::asin(std::tanh(psi));
    // Each round puts the last phi into the eccentricity term and shrinks the error by a factor of
    // about 150 or more, the inverse of kE squared. Six rounds bring it down to the rounding of a
    // double.
    for (int k = 0; k < 6; ++k)
        phi = std::asin(std::tanh(psi + kE * std::atanh(kE * std::sin(phi))));
    // One turn is taken off or added past the date line: a reference at 179 degrees and a point 2
    // degrees east give 181, which becomes -179. A point more than one turn out is not brought
    // back.
    const double lon = (lon0_ + p.x / k_) / kDegree;
    return {deg2nrm(lon > 180.0 ? lon - 360.0 : (lon < -180.0 ? lon + 360.0 : lon)), deg2nrm(phi / kDegree)};
}

namespace {

constexpr std::int32_t kEdgeReversed = 0x01; // edge word: traversed from its last point to its first

} // namespace

std::uint32_t CompilationScale(IGeoDataSet* dataset)
{
    SAFEARRAY* info = nullptr;
    std::uint32_t scale = 0;
    // The scale is the 32-bit word at byte 16, so the record needs at least 20 bytes. memcpy is
    // used because a byte buffer promises no alignment for a wider read.
    if (SUCCEEDED(dataset->GetInfo(&info)) && info && info->data.size() >= 20)
        std::memcpy(&scale, info->data.data() + 16, 4);
    if (info)
        SafeArrayDestroy(info);
    return scale;
}

// Edges are appended in ring order. With edges A-B and C-B, the second marked reversed, the run is
// A B, then B C; the repeated B is dropped and A is added at the end, giving A B C A. An empty
// ring stays empty.
std::vector<GeoPoint> RingPoints(const ce::MetricsRing& ring)
{
    std::vector<GeoPoint> points;
    for (const ce::MetricsEdge& e : ring.edges) {
        // A copy, since the reversal must not change the ring of the caller.
        std::vector<GeoPoint> run = e.points;
        if (e.word & kEdgeReversed)
            std::reverse(run.begin(), run.end());
        for (const GeoPoint& p : run)
            if (points.empty() || !(points.back() == p))
                points.push_back(p);
    }
    if (!points.empty() && !(points.front() == points.back()))
        points.push_back(points.front());
    return points;
}

namespace {

std::vector<XY> Chain(const LocalPlane& plane, const std::vector<GeoPoint>& points)
{
    std::vector<XY> out;
    out.reserve(points.size());
    for (const GeoPoint& p : points)
        out.push_back(plane.ToXY(p));
    return out;
}

std::vector<XY> RingChain(const LocalPlane& plane, const ce::MetricsRing& ring)
{
    return Chain(plane, RingPoints(ring));
}

// One danger object as chains and points of the plane.
struct Danger {
    std::uint32_t scale = 0; // compilation scale of its cell
    std::vector<XY> points;
    std::vector<std::vector<XY>> lines;
    std::vector<std::vector<std::vector<XY>>> areas; // closed rings
};

// Sorts one decoded geometry into the points, lines or areas of out by its type. Other types add
// nothing.
void ReadGeometryRouteObstacles(const ce::MetricsGeometry& g, const LocalPlane& plane, double safetyDepth,
                                Danger* out)
{
    switch (g.type) {
    case kGeoMetricsNode:
        out->points.push_back(plane.ToXY(g.node.position));
        break;
    case kGeoMetricsLine:
        // The direction flag of an edge is ignored here: a line is an obstacle whichever way it
        // runs, and the edges stay separate polylines.
        for (const ce::MetricsEdge& e : g.edges)
            out->lines.push_back(Chain(plane, e.points));
        break;
    case kGeoMetricsArea:
        for (const ce::MetricsFace& face : g.faces) {
            std::vector<std::vector<XY>> rings;
            // A closed triangle has four points, its first one repeated, so a shorter chain
            // encloses nothing and is left out.
            for (const ce::MetricsRing& ring : face.rings)
                if (std::vector<XY> chain = RingChain(plane, ring); chain.size() >= 4)
                    rings.push_back(std::move(chain));
            if (!rings.empty())
                out->areas.push_back(std::move(rings));
        }
        break;
    case kGeoMetricsPoints3D:
        for (const GeoPoint3D& p : g.pointSet.points)
            if (p.z < safetyDepth)
                out->points.push_back(plane.ToXY({p.lon, p.lat}));
        break;
    default:
        break;
    }
}

// GEOS geometries of the plane, freed with their context.
class Geos {
public:
    Geos() : ctx_(GEOS_init_r()) {}
    ~Geos()
    {
        // The prepared geometry refers to the geometry it was made from, so it goes first, and the
        // context that made both goes last. Entries may hold nulls for scales with nothing finer.
        for (auto& [scale, g] : finer_) {
            if (g.second)
                GEOSPreparedGeom_destroy_r(ctx_, g.second);
            if (g.first)
                GEOSGeom_destroy_r(ctx_, g.first);
        }
        for (auto& c : coverage_)
            GEOSGeom_destroy_r(ctx_, c.second);
        GEOS_finish_r(ctx_);
    }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    // A dataset's coverage (the kDataSetPropertyCoverage layout) at its scale.
    void AddCoverage(std::uint32_t scale, const SAFEARRAY* a, const LocalPlane& plane)
    {
        if (!a || a->data.size() < 8)
            return;
        // The array is read as 32-bit words; bytes left over after the last full word are ignored.
        const std::size_t n = a->data.size() / 4;
        std::vector<std::int32_t> w(n);
        std::memcpy(w.data(), a->data.data(), n * 4);
        // Word 0 is skipped and word 1 is the polygon count. Each polygon then gives its number of
        // inner rings, the point count and coordinate pairs of its outer ring, and a count with
        // pairs for each inner ring. A triangle with one triangular hole takes 17 words: 2 + 1 +
        // (1 + 6) + (1 + 6).
        std::size_t k = 1;
        // Reads count points from k on and leaves k behind them. The bound check stops it at the
        // end of the words when the count promises more than there is.
        const auto take = [&](std::int32_t count) -> GEOSGeometry* {
            std::vector<XY> ring;
            for (std::int32_t i = 0; i < count && k + 1 < n; ++i, k += 2)
                ring.push_back(plane.ToXY({w[k], w[k + 1]}));
            return Polygon(ring);
        };
        const std::int32_t polygons = k < n ? w[k++] : 0;
        for (std::int32_t p = 0; p < polygons && k + 1 < n; ++p) {
            const std::int32_t inner = w[k++];
            GEOSGeometry* g = take(w[k++]);
            for (std::int32_t r = 0; r < inner && k < n; ++r) {
                GEOSGeometry* hole = take(w[k++]);
                // Combine takes both geometries, so neither g nor hole may be freed or used
                // through the old pointers afterwards.
                g = Combine(g, hole, GEOSDifference_r);
            }
            if (g)
                coverage_.emplace_back(scale, g);
        }
    }

    // The part of the danger outside the coverage of cells finer than its own.
    void AddOutsideFiner(Danger& d, Obstacles* out)
    {
        const auto& [finer, prepared] = Finer(d.scale);
        // No coverage is finer than this scale, so the danger goes over whole, without any GEOS
        // work.
        if (!prepared) {
            Append(d, out);
            return;
        }
        for (const XY& p : d.points) {
            GEOSGeometry* g = GEOSGeom_createPointFromXY_r(ctx_, p.x, p.y);
            // Anything but a clear yes keeps the point, so a GEOS error leaves the obstacle in. A
            // point on the edge of the finer coverage intersects it and is dropped.
            if (g && GEOSPreparedIntersects_r(ctx_, prepared, g) != 1)
                out->points.push_back(p);
            if (g)
                GEOSGeom_destroy_r(ctx_, g);
        }
        for (const auto& line : d.lines)
            Clip(Line(line), finer, prepared, out);
        for (const auto& rings : d.areas) {
            GEOSGeometry* area = nullptr;
            // Symmetric difference gives the even-odd rule whatever the order of the rings: a 100
            // m square with a 20 m square inside leaves 10000 - 400 = 9600 square metres, and an
            // island within the hole is added again.
            for (const auto& ring : rings)
                area = Combine(area, Polygon(ring), GEOSSymDifference_r);
            Clip(area, finer, prepared, out);
        }
    }

private:
    using Operation = GEOSGeometry* (*)(GEOSContextHandle_t, const GEOSGeometry*, const GEOSGeometry*);

    // Moves the lines and areas out of d, so the danger is used up by this call.
    static void Append(Danger& d, Obstacles* out)
    {
        out->points.insert(out->points.end(), d.points.begin(), d.points.end());
        for (auto& l : d.lines)
            out->lines.push_back(std::move(l));
        for (auto& a : d.areas)
            out->areas.push_back(std::move(a));
    }

    // Cuts the finer coverage out of g (taken) and appends what is left.
    void Clip(GEOSGeometry* g, const GEOSGeometry* finer, const GEOSPreparedGeometry* prepared,
              Obstacles* out)
    {
        if (!g)
            return;
        // The prepared test is much cheaper than a cut, so the difference is computed just for
        // dangers that really meet the finer coverage.
        if (GEOSPreparedIntersects_r(ctx_, prepared, g) == 1) {
            GEOSGeometry* rest = GEOSDifference_r(ctx_, g, finer);
            if (rest) { // GEOS could not cut: the whole danger stays
                GEOSGeom_destroy_r(ctx_, g);
                g = rest;
            }
        }
        Collect(g, out);
        GEOSGeom_destroy_r(ctx_, g);
    }

    // Breaks a geometry down into obstacles. A cut can return several parts: a line crossing a
    // finer cell comes back as a multi-line of two pieces, and the default branch visits them one
    // by one.
    void Collect(const GEOSGeometry* g, Obstacles* out)
    {
        switch (GEOSGeomTypeId_r(ctx_, g)) {
        case GEOS_POINT: {
            double x = 0, y = 0;
            if (GEOSGeomGetX_r(ctx_, g, &x) == 1 && GEOSGeomGetY_r(ctx_, g, &y) == 1)
                out->points.push_back({x, y});
            break;
        }
        case GEOS_LINESTRING:
        case GEOS_LINEARRING:
            out->lines.push_back(Points(g));
            break;
        case GEOS_POLYGON: {
            // The outer ring and the holes become chains of one area, which the even-odd test of
            // InsideArea reads correctly together.
            std::vector<std::vector<XY>> rings{Points(GEOSGetExteriorRing_r(ctx_, g))};
            const int holes = GEOSGetNumInteriorRings_r(ctx_, g);
            for (int i = 0; i < holes; ++i)
                rings.push_back(Points(GEOSGetInteriorRingN_r(ctx_, g, i)));
            out->areas.push_back(std::move(rings));
            break;
        }
        default: {
            const int parts = GEOSGetNumGeometries_r(ctx_, g);
            for (int i = 0; i < parts; ++i) {
                const GEOSGeometry* part = GEOSGetGeometryN_r(ctx_, g, i);
                // GEOS returns a simple geometry itself as its part 0, so without the comparison
                // an unhandled simple type would recurse forever.
                if (part && part != g)
                    Collect(part, out);
            }
            break;
        }
        }
    }

    std::vector<XY> Points(const GEOSGeometry* g)
    {
        std::vector<XY> out;
        // The sequence still belongs to g and must not be destroyed here.
        const GEOSCoordSequence* s = g ? GEOSGeom_getCoordSeq_r(ctx_, g) : nullptr;
        unsigned size = 0;
        if (!s || GEOSCoordSeq_getSize_r(ctx_, s, &size) != 1)
            return out;
        for (unsigned i = 0; i < size; ++i) {
            XY p;
            GEOSCoordSeq_getXY_r(ctx_, s, i, &p.x, &p.y);
            out.push_back(p);
        }
        return out;
    }

    GEOSCoordSequence* Sequence(const std::vector<XY>& points)
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(points.size()), 2);
        for (std::size_t k = 0; s && k < points.size(); ++k)
            GEOSCoordSeq_setXY_r(ctx_, s, static_cast<unsigned>(k), points[k].x, points[k].y);
        return s;
    }
    GEOSGeometry* Line(const std::vector<XY>& points)
    {
        if (points.size() < 2)
            return nullptr;
        GEOSCoordSequence* s = Sequence(points);
        // The line string takes over the sequence, so only the geometry has to be freed.
        return s ? GEOSGeom_createLineString_r(ctx_, s) : nullptr;
    }
    // A valid polygon of one ring (closed here when it is not), null for fewer than three points.
    GEOSGeometry* Polygon(std::vector<XY> ring)
    {
        if (ring.size() < 3)
            return nullptr;
        if (ring.front().x != ring.back().x || ring.front().y != ring.back().y)
            ring.push_back(ring.front());
        // Three points of which the last repeats the first pass the test above but enclose
        // nothing, and GEOS demands at least four points in a ring.
        if (ring.size() < 4)
            return nullptr;
        GEOSCoordSequence* s = Sequence(ring);
        GEOSGeometry* shell = s ? GEOSGeom_createLinearRing_r(ctx_, s) : nullptr;
        GEOSGeometry* polygon = shell ? GEOSGeom_createPolygon_r(ctx_, shell, nullptr, 0) : nullptr;
        // Overlay operations fail on self-crossing rings, so these are repaired first. A bow-tie
        // turns into two triangles, which means the result may be a multi-polygon.
        if (polygon && GEOSisValid_r(ctx_, polygon) != 1) {
            GEOSGeometry* valid = GEOSMakeValid_r(ctx_, polygon);
            GEOSGeom_destroy_r(ctx_, polygon);
            polygon = valid;
        }
        return polygon;
    }
    // op(a, b), both taken; the one given when the other is null, a when GEOS fails.
    GEOSGeometry* Combine(GEOSGeometry* a, GEOSGeometry* b, Operation op)
    {
        if (!a || !b)
            return a ? a : b;
        GEOSGeometry* r = op(ctx_, a, b);
        GEOSGeom_destroy_r(ctx_, b);
        if (!r)
            return a;
        GEOSGeom_destroy_r(ctx_, a);
        return r;
    }

    // Union of the coverages with a smaller scale than the given one, built on first use and kept,
    // nulls included. With coverages at 10000 and 50000, a danger at 50000 is cut by the first
    // only and one at 10000 by none. Coverage added after the first call for a scale would not be
    // seen by it.
    const std::pair<GEOSGeometry*, const GEOSPreparedGeometry*>& Finer(std::uint32_t scale)
    {
        auto it = finer_.find(scale);
        if (it != finer_.end())
            return it->second;
        std::vector<GEOSGeometry*> parts;
        for (const auto& [s, g] : coverage_)
            if (s < scale)
                parts.push_back(GEOSGeom_clone_r(ctx_, g));
        GEOSGeometry* all = nullptr;
        if (!parts.empty()) {
            GEOSGeometry* collection = GEOSGeom_createCollection_r(
                ctx_, GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size()));
            all = collection ? GEOSUnaryUnion_r(ctx_, collection) : nullptr;
            if (collection)
                GEOSGeom_destroy_r(ctx_, collection);
        }
        const GEOSPreparedGeometry* prepared = all ? GEOSPrepare_r(ctx_, all) : nullptr;
        // Map entries stay in place when others are added, so the returned reference remains good
        // for the life of this object.
        return finer_.emplace(scale, std::make_pair(all, prepared)).first->second;
    }

    GEOSContextHandle_t ctx_;
    std::vector<std::pair<std::uint32_t, GEOSGeometry*>> coverage_;
    std::map<std::uint32_t, std::pair<GEOSGeometry*, const GEOSPreparedGeometry*>> finer_;
};

} // namespace

HRESULT GatherChartObstacles(IGeoDatabase* database, const LocalPlane& plane, XY low, XY high,
                             double safetyContour, Obstacles* out)
{
    if (!database || !out)
        return E_POINTER;
    RegisterChartEngineClasses();
    RefPtr<ISafetyNavigation2> navigation;
    RefPtr<ISafetyContourCM93v3> contour;
    HRESULT hr = CoCreateInstance(CLSID_SafetyNavigation, &navigation);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_SafetyContour, &contour);
    if (FAILED(hr))
        return hr;
    RefPtr<IGeoDatabaseQueryFilter> filter = contour.As<IGeoDatabaseQueryFilter>();
    if (!filter)
        return E_NOINTERFACE;
    if (FAILED(hr = navigation->SetQueryFilter(filter.Get())))
        return hr;
    contour->SetContourParameter(kContourParamEnable, Variant::I4(1));
    // The depth is given to the contour object both directly and as a parameter, and all of it
    // before the search starts.
    contour->SetSafetyContour(safetyContour);
    contour->SetContourParameter(kContourParamDepth, Variant::R8(safetyContour));
    TGeoPolygone area;
    // Five corners, the first repeated to close the ring, counter-clockwise from the south-west.
    for (const XY& corner : {low, XY{high.x, low.y}, high, XY{low.x, high.y}, low})
        area.points.push_back(plane.ToGeo(corner));
    if (FAILED(hr = navigation->SetSearchArea(&area)) || FAILED(hr = navigation->AttachDatabase(database)))
        return hr;
    RefPtr<IEnumSafetyResults> results;
    // Success without a result list is turned into E_FAIL, so the caller cannot take it for an
    // area without dangers.
    if (FAILED(hr = navigation->GetDangerResults(results.Put())) || !results)
        return FAILED(hr) ? hr : E_FAIL;

    // Where cells of several scales overlap, a danger counts only outside the coverage of the finer cells,
    // as the danger search itself judges it.
    Geos geos;
    // Scales by dataset, so that the record is not read again for each danger. If the iterator
    // cannot be had, no coverage is known and dangers stay whole.
    std::map<GUID, std::uint32_t> scales;
    RefPtr<IGeoDataSetIterator> datasets;
    if (SUCCEEDED(navigation->GetDataSetIterator(datasets.Put())) && datasets) {
        IGeoDataSet* raw = nullptr;
        while (datasets->NextDataSets(1, &raw, nullptr) == S_OK) {
            RefPtr<IGeoDataSet> ds = RefPtr<IGeoDataSet>::Attach(raw);
            GUID key;
            Variant coverage;
            if (FAILED(ds->GetIdentifier(&key)))
                continue;
            const std::uint32_t scale = CompilationScale(ds.Get());
            scales[key] = scale;
            if (SUCCEEDED(ds->GetProperty(kDataSetPropertyCoverage, &coverage)) && (coverage.vt & VT_ARRAY))
                geos.AddCoverage(scale, coverage.parray, plane);
        }
    }

    ISafetyResult* raw = nullptr;
    while (results->Next(1, &raw, nullptr) == S_OK) {
        RefPtr<ISafetyResult> result = RefPtr<ISafetyResult>::Attach(raw);
        RefPtr<IGeoObject> object;
        SAFEARRAY* blob = nullptr;
        std::int32_t classCode = 0;
        // The blob is asked for last, so a failed earlier test leaves nothing to free.
        if (FAILED(result->GetObject(object.Put())) || !object || FAILED(object->GetClassCode(&classCode)) ||
            ce::IsSpecialAreaClass(classCode) || FAILED(object->GetMetricsBlob(&blob)) || !blob)
            continue;
        ce::MetricsGeometry g;
        Danger danger;
        const bool read = ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g);
        // Freed before the result is looked at, so that both outcomes release it.
        SafeArrayDestroy(blob);
        if (!read)
            continue;
        RefPtr<IGeoDataSet> ds;
        GUID key;
        if (SUCCEEDED(object->GetDataSet(ds.Put())) && ds && SUCCEEDED(ds->GetIdentifier(&key))) {
            const auto it = scales.find(key);
            // A dataset the iterator did not list is asked directly. Without any dataset the scale
            // stays 0, nothing counts as finer, and the danger is kept whole.
            danger.scale = it != scales.end() ? it->second : CompilationScale(ds.Get());
        }
        ReadGeometryRouteObstacles(g, plane, safetyContour, &danger);
        geos.AddOutsideFiner(danger, out);
    }
    navigation->ResetSearch();
    return S_OK;
}

namespace {

// A GEOS context with the obstacles as lines and points in a tree, freed together.
class ObstacleTree {
public:
    // ctx_ must be declared before tree_, since members are built in that order and the tree needs
    // the context. Areas enter as their outlines, so the tree knows nothing of what lies inside
    // them. All insertions happen here, because an STR tree accepts none after its first query.
    explicit ObstacleTree(const Obstacles& o) : ctx_(GEOS_init_r()), tree_(GEOSSTRtree_create_r(ctx_, 10))
    {
        for (const XY& p : o.points)
            Add(GEOSGeom_createPointFromXY_r(ctx_, p.x, p.y));
        for (const auto& line : o.lines)
            Add(Line(line));
        for (const auto& area : o.areas)
            for (const auto& chain : area)
                Add(Line(chain));
    }
    ~ObstacleTree()
    {
        // The tree holds bare pointers to the items, so it goes before them.
        GEOSSTRtree_destroy_r(ctx_, tree_);
        for (GEOSGeometry* g : items_)
            GEOSGeom_destroy_r(ctx_, g);
        GEOS_finish_r(ctx_);
    }
    ObstacleTree(const ObstacleTree&) = delete;
    ObstacleTree& operator=(const ObstacleTree&) = delete;

    // Least distance from the segment to the obstacles near it, at most `within`.
    double Distance(XY a, XY b, double within)
    {
        GEOSGeometry* segment = Line({a, b});
        // Anything nearer than within has an envelope that meets this box, so the tree query
        // misses none. For a segment from (0, 0) to (100, 0) and 50 m, the box runs from (-50,
        // -50) to (150, 50). A point at (149, 49) is found too, but lies 69 m off and leaves the
        // result at 50.
        GEOSGeometry* box =
            GEOSGeom_createRectangle_r(ctx_, std::min(a.x, b.x) - within, std::min(a.y, b.y) - within,
                                       std::max(a.x, b.x) + within, std::max(a.y, b.y) + within);
        double best = within;
        if (segment && box) {
            std::vector<const GEOSGeometry*> near;
            GEOSSTRtree_query_r(
                ctx_, tree_, box,
                [](void* item, void* user) {
                    static_cast<std::vector<const GEOSGeometry*>*>(user)->push_back(
                        static_cast<const GEOSGeometry*>(item));
                },
                &near);
            for (const GEOSGeometry* g : near) {
                double d = 0.0;
                if (GEOSDistance_r(ctx_, segment, g, &d) == 1)
                    best = std::min(best, d);
            }
        } else {
            // Without the segment or box nothing can be measured, and the answer is the worst
            // case, not a free path.
            best = 0.0;
        }
        for (GEOSGeometry* g : {segment, box})
            if (g)
                GEOSGeom_destroy_r(ctx_, g);
        return best;
    }

private:
    GEOSGeometry* Line(const std::vector<XY>& points)
    {
        // A chain of one point still counts, as a point; an empty one gives null, which Add passes
        // over.
        if (points.size() < 2)
            return points.empty() ? nullptr : GEOSGeom_createPointFromXY_r(ctx_, points[0].x, points[0].y);
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(points.size()), 2);
        if (!s)
            return nullptr;
        for (std::size_t k = 0; k < points.size(); ++k)
            GEOSCoordSeq_setXY_r(ctx_, s, static_cast<unsigned>(k), points[k].x, points[k].y);
        return GEOSGeom_createLineString_r(ctx_, s);
    }
    void Add(GEOSGeometry* g)
    {
        if (!g)
            return;
        items_.push_back(g);
        GEOSSTRtree_insert_r(ctx_, tree_, g, g);
    }

    GEOSContextHandle_t ctx_;
    GEOSSTRtree* tree_;
    std::vector<GEOSGeometry*> items_;
};

} // namespace

double PathClearance(const Obstacles& obstacles, const std::vector<XY>& path, double within)
{
    if (path.empty())
        return within;
    // Only the first point needs this test. A path that starts outside and enters an area must
    // cross its outline, which the tree reports as distance 0.
    for (const auto& area : obstacles.areas)
        if (InsideArea(area, path.front()))
            return 0.0;
    ObstacleTree tree(obstacles);
    double best = within;
    if (path.size() == 1)
        return tree.Distance(path[0], path[0], within);
    for (std::size_t k = 1; k < path.size(); ++k)
        best = std::min(best, tree.Distance(path[k - 1], path[k], within));
    return best;
}

} // namespace routegrid
