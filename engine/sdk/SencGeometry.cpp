/*
 * Turns chart geometry into reference-counted SDK geometry objects and reads rectangles back out
 * of them. Stored edges, rings and coverage words are first gathered into runs of integer points,
 * which become lines, point sets or closed rings, and these are nested into polygons and
 * multi-part collections. The factory functions return an object that already carries one count
 * for the caller, or null when no points are left to show. A collection takes over the counts of
 * the members passed to it, so a caller must not release them afterwards.
 */
#include "engine/sdk/SencGeometry.h"

#include "engine/sdk/SdkRefPtr.h"

#include <algorithm>
#include <cstring>

namespace chartsdk {

namespace {

using namespace sdk::geometry;
using sdk::GeoIntPoint;
using sdk::GeoIntPoint3D;

// Holds one run that has no setter after construction, so a geometry can give the same object to
// several callers.
class Points : public sdk::ComponentImpl<IPointCollection> {
public:
    explicit Points(GeoRun points) : points_(std::move(points)) {}
    SDKResult GetCount(std::uint32_t* count) override
    {
        if (!count)
            return sdkr::kNullPointer;
        *count = static_cast<std::uint32_t>(points_.size());
        return sdkr::kOk;
    }
    SDKResult GetPoints(std::uint32_t first, std::uint32_t count, std::int32_t format, void* buffer) override
    {
        if (!buffer)
            return sdkr::kNullPointer;
        // The sum is made in 64 bits because it could wrap in 32: first 4294967295 with count 2
        // would become 1 and pass the check.
        if (static_cast<std::uint64_t>(first) + count > points_.size())
            return sdkr::kOutOfRange;
        if (format == kPointsGeoInt) {
            std::memcpy(buffer, points_.data() + first, count * sizeof(GeoIntPoint));
            return sdkr::kOk;
        }
        if (format != kPointsGeoInt3D)
            return sdkr::kNotSupported;
        auto* out = static_cast<GeoIntPoint3D*>(buffer);
        // The run holds only x and y, so the 3D format is filled with a z of 0.0 for every point.
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = {points_[first + i].x, points_[first + i].y, 0.0};
        return sdkr::kOk;
    }
    const GeoRun& Run() const { return points_; }

private:
    GeoRun points_;
};

// Geometries with their own points (point sets, lines, rectangles), answering IGeometry and `More`.
template <class... More>
class RunGeometryOf : public sdk::ComponentImpl<IGeometry, More...> {
public:
    RunGeometryOf(std::uint32_t type, GeoRun points) : type_(type), points_(new Points(std::move(points))) {}
    SDKResult GetGeometryType(std::uint32_t* type) override
    {
        if (!type)
            return sdkr::kNullPointer;
        *type = type_;
        return sdkr::kOk;
    }
    // The format argument is ignored here; the caller chooses the layout later, in GetPoints. What
    // is handed out is the geometry's own Points object, not a copy of the run.
    SDKResult GetPointCollection(std::int32_t, IPointCollection** points) override
    {
        if (!points)
            return sdkr::kNullPointer;
        return sdk::HandOver(points_.Get(), points);
    }

private:
    std::uint32_t type_;
    sdk::SDKRefPtr<Points> points_;
};
using RunGeometry = RunGeometryOf<>;

// Keeps its position twice: as a run of one point for GetPointCollection, and as p_ for GetCoords.
class PointGeometry : public RunGeometryOf<IPoint> {
public:
    explicit PointGeometry(GeoIntPoint p) : RunGeometryOf<IPoint>(kGeometryPoint, {p}), p_(p) {}
    SDKResult GetCoords(std::int32_t format, std::int32_t* x, std::int32_t* y) override
    {
        if (!x || !y)
            return sdkr::kNullPointer;
        if (format != kCoordsEngineUnits)
            return sdkr::kNotSupported;
        *x = p_.x;
        *y = p_.y;
        return sdkr::kOk;
    }

private:
    GeoIntPoint p_;
};

class Collection : public sdk::ComponentImpl<IGeometry, IGeometryCollection> {
public:
    Collection(std::uint32_t type, std::vector<IGeometry*> members) : type_(type)
    {
        // Each pointer arrives with one count owned by the caller. The reference pointer adds its
        // own, so the Release leaves exactly one, which ends with the collection.
        for (IGeometry* m : members) {
            members_.emplace_back(m);
            if (m)
                m->Release(); // the holder keeps the one count handed over
        }
    }
    SDKResult GetGeometryType(std::uint32_t* type) override
    {
        if (!type)
            return sdkr::kNullPointer;
        *type = type_;
        return sdkr::kOk;
    }
    // A collection has no single run of points; callers must walk its members. RectangleOf
    // therefore gives false for polygons and other collections.
    SDKResult GetPointCollection(std::int32_t, IPointCollection** points) override
    {
        if (points)
            *points = nullptr;
        return sdkr::kNotImplemented;
    }
    SDKResult GetGeometryCount(std::uint32_t* count) override
    {
        if (!count)
            return sdkr::kNullPointer;
        *count = static_cast<std::uint32_t>(members_.size());
        return sdkr::kOk;
    }
    SDKResult GetGeometry(std::uint32_t index, IGeometry** member) override
    {
        if (!member)
            return sdkr::kNullPointer;
        *member = nullptr;
        // The output was set to null beforehand, so an index past the end leaves no stale pointer
        // with the caller.
        if (index >= members_.size())
            return sdkr::kOutOfRange;
        return sdk::HandOver(members_[index].Get(), member);
    }

private:
    std::uint32_t type_;
    std::vector<sdk::SDKRefPtr<IGeometry>> members_;
};

// Shared by Envelope and Rectangle. All checks come before the first write, so a failed call
// leaves the four outputs as they were.
SDKResult EnvelopeCoords(const GeoRect& r, std::int32_t format, std::int32_t* xmin, std::int32_t* ymin,
                         std::int32_t* xmax, std::int32_t* ymax)
{
    if (!xmin || !ymin || !xmax || !ymax)
        return sdkr::kNullPointer;
    if (format != kCoordsEngineUnits)
        return sdkr::kNotSupported;
    *xmin = r.west;
    *ymin = r.south;
    *xmax = r.east;
    *ymax = r.north;
    return sdkr::kOk;
}

class Envelope : public sdk::ComponentImpl<IEnvelope> {
public:
    explicit Envelope(const GeoRect& r) : r_(r) {}
    SDKResult GetCoords(std::int32_t format, std::int32_t* xmin, std::int32_t* ymin, std::int32_t* xmax,
                        std::int32_t* ymax) override
    {
        return EnvelopeCoords(r_, format, xmin, ymin, xmax, ymax);
    }

private:
    GeoRect r_;
};

// A closed ring that also gives its envelope.
class Rectangle : public RunGeometryOf<IEnvelope> {
public:
    // The ring runs from the south-west corner through south-east, north-east and north-west and
    // repeats its first corner, so it has five points.
    explicit Rectangle(const GeoRect& r)
        : RunGeometryOf<IEnvelope>(kGeometryEnvelopeShape, {{r.west, r.south},
                                                            {r.east, r.south},
                                                            {r.east, r.north},
                                                            {r.west, r.north},
                                                            {r.west, r.south}}),
          r_(r)
    {
    }
    SDKResult GetCoords(std::int32_t format, std::int32_t* xmin, std::int32_t* ymin, std::int32_t* xmax,
                        std::int32_t* ymax) override
    {
        return EnvelopeCoords(r_, format, xmin, ymin, xmax, ymax);
    }

private:
    GeoRect r_;
};

// Converts to IGeometry first, as the made class may have several interface bases, then adds the
// count that the caller will own.
template <class T>
IGeometry* Counted(T* made)
{
    IGeometry* g = made;
    g->AddRef();
    return g;
}

// Drops a point equal to the last one in the run, also inside a single edge. Edges A-B and B-C
// give A, B, C instead of A, B, B, C.
void Append(GeoRun& run, const std::vector<GeoPoint>& points)
{
    for (const GeoPoint& p : points) {
        if (!run.empty() && run.back().x == p.lon && run.back().y == p.lat)
            continue; // edges meet at their shared node
        run.push_back({p.lon, p.lat});
    }
}

// Edges in stored order, joined where one ends where the next begins.
std::vector<GeoRun> JoinedEdges(const std::vector<ce::MetricsEdge>& edges)
{
    std::vector<GeoRun> runs;
    for (const ce::MetricsEdge& e : edges) {
        if (e.points.empty())
            continue;
        const GeoPoint& start = e.points.front();
        // The last run always has a point here, since empty edges are skipped and Append puts at
        // least one point into a new run. Edges are never reversed: (0,0)-(1,0), (1,0)-(1,1),
        // (5,5)-(6,5) give one run of three points and one of two.
        if (runs.empty() || runs.back().back().x != start.lon || runs.back().back().y != start.lat)
            runs.emplace_back();
        Append(runs.back(), e.points);
    }
    return runs;
}

IGeometry* PolygonOfRings(const std::vector<ce::MetricsRing>& rings)
{
    std::vector<GeoRun> out;
    for (const ce::MetricsRing& ring : rings) {
        GeoRun run;
        for (const ce::MetricsEdge& e : ring.edges)
            Append(run, e.points);
        // Shorter runs enclose no area and are dropped. The size is taken after repeated points
        // are removed and before NewPolygonGeometry closes the ring.
        if (run.size() >= 3)
            out.push_back(std::move(run));
    }
    return NewPolygonGeometry(std::move(out));
}

} // namespace

IGeometry* NewPointGeometry(GeoIntPoint point) { return Counted(new PointGeometry(point)); }

IGeometry* NewPointSetGeometry(GeoRun points)
{
    return points.empty() ? nullptr : Counted(new RunGeometry(kGeometryMultiPoint, std::move(points)));
}

IGeometry* NewLineGeometry(GeoRun points)
{
    return points.empty() ? nullptr : Counted(new RunGeometry(kGeometryLine, std::move(points)));
}

// Ring order is kept, empty rings are skipped and open ones are closed: A, B, C becomes A, B, C,
// A. A ring that already ends at its first point stays unchanged.
IGeometry* NewPolygonGeometry(std::vector<GeoRun> rings)
{
    std::vector<IGeometry*> members;
    for (GeoRun& ring : rings) {
        if (ring.empty())
            continue;
        if (ring.front().x != ring.back().x || ring.front().y != ring.back().y)
            ring.push_back(ring.front());
        members.push_back(NewLineGeometry(std::move(ring)));
    }
    return members.empty() ? nullptr : Counted(new Collection(kGeometryPolygon, std::move(members)));
}

// Takes over one count of every member. Nulls are removed first, so callers can pass on the result
// of the other factories unchecked and an index never meets a gap.
IGeometry* NewCollectionGeometry(std::uint32_t type, std::vector<IGeometry*> members)
{
    members.erase(std::remove(members.begin(), members.end(), nullptr), members.end());
    return members.empty() ? nullptr : Counted(new Collection(type, std::move(members)));
}

IGeometry* NewRectangleGeometry(const GeoRect& rect) { return Counted(new Rectangle(rect)); }

// Adds the count by hand because Envelope is not an IGeometry and so cannot go through Counted.
IEnvelope* NewEnvelope(const GeoRect& rect)
{
    auto* made = new Envelope(rect);
    made->AddRef();
    return made;
}

IGeometry* GeometryOfMetrics(const ce::MetricsGeometry& m)
{
    switch (m.type) {
    case kGeoMetricsNode: return NewPointGeometry({m.node.position.lon, m.node.position.lat});
    // Lines come back as a multi-line even when all edges join into a single run, so readers must
    // expect a collection.
    case kGeoMetricsLine: {
        std::vector<IGeometry*> lines;
        for (GeoRun& run : JoinedEdges(m.edges))
            lines.push_back(NewLineGeometry(std::move(run)));
        return NewCollectionGeometry(kGeometryMultiLine, std::move(lines));
    }
    case kGeoMetricsArea: {
        // A single face gives a plain polygon; only several faces are wrapped in a multi-polygon.
        // Without faces the result is null.
        if (m.faces.size() == 1)
            return PolygonOfRings(m.faces.front().rings);
        std::vector<IGeometry*> polygons;
        for (const ce::MetricsFace& f : m.faces)
            polygons.push_back(PolygonOfRings(f.rings));
        return NewCollectionGeometry(kGeometryMultiPolygon, std::move(polygons));
    }
    case kGeoMetricsPoints3D: {
        GeoRun run;
        for (const auto& p : m.pointSet.points)
            run.push_back({p.lon, p.lat});
        return NewPointSetGeometry(std::move(run));
    }
    default: return nullptr;
    }
}

// The words 0, 1, 0, 3 and then six coordinates mean one polygon, no inner rings and three outer
// points; its ring is closed to four points. The result is a multi-polygon even for one polygon,
// and null if none could be read.
IGeometry* GeometryOfCoverage(const std::vector<std::int32_t>& w)
{
    // Unused word, polygon count; per polygon: inner ring count, outer point count, points, then per
    // inner ring its point count and points.
    std::size_t at = 1;
    // Every count is read through this, so the position never passes the end of the words, and an
    // empty vector fails at the first read.
    const auto take = [&](std::int32_t* v) {
        if (at >= w.size())
            return false;
        *v = w[at++];
        return true;
    };
    const auto ring = [&](GeoRun* run) {
        std::int32_t n = 0;
        // Compares the count with the number of whole pairs left instead of doubling it, which
        // could overflow. With 10 words and the position at 4, at most 3 points fit. After this
        // check the loop can index without further tests.
        if (!take(&n) || n < 0 || static_cast<std::size_t>(n) > (w.size() - at) / 2)
            return false;
        for (std::int32_t i = 0; i < n; ++i, at += 2)
            run->push_back({w[at], w[at + 1]});
        return true;
    };
    std::int32_t polygons = 0;
    if (!take(&polygons) || polygons < 0)
        return nullptr;
    std::vector<IGeometry*> out;
    for (std::int32_t p = 0; p < polygons; ++p) {
        std::int32_t inner = 0;
        std::vector<GeoRun> rings(1);
        bool ok = take(&inner) && inner >= 0 && ring(&rings[0]);
        for (std::int32_t i = 0; ok && i < inner; ++i) {
            rings.emplace_back();
            ok = ring(&rings.back());
        }
        // Once a ring cannot be read, the start of the next polygon is unknown, so reading stops.
        // The polygons completed before it are kept.
        if (!ok)
            break;
        out.push_back(NewPolygonGeometry(std::move(rings)));
    }
    return NewCollectionGeometry(kGeometryMultiPolygon, std::move(out));
}

// Asks for an envelope first, which gives the stored rectangle directly; otherwise the bounds are
// computed from the geometry's points. False means that neither was available or that there were
// no points.
bool RectangleOf(IGeometry* geometry, GeoRect* out)
{
    if (!geometry || !out)
        return false;
    sdk::SDKRefPtr<IEnvelope> envelope;
    if (geometry->QueryInterface(SDKInterfaceID::Of(IEnvelope::kInterfaceName), envelope.VoidAddress()) ==
            sdkr::kOk &&
        envelope.Get())
        return envelope->GetCoords(kCoordsEngineUnits, &out->west, &out->south, &out->east, &out->north) ==
               sdkr::kOk;
    sdk::SDKRefPtr<IPointCollection> points;
    std::uint32_t n = 0;
    if (geometry->GetPointCollection(0, points.Address()) != sdkr::kOk || !points.Get() ||
        points->GetCount(&n) != sdkr::kOk || n == 0)
        return false;
    std::vector<GeoIntPoint> run(n);
    if (points->GetPoints(0, n, kPointsGeoInt, run.data()) != sdkr::kOk)
        return false;
    std::vector<GeoPoint> geo;
    // Copied point by point because the bounds function takes GeoPoint, with x as longitude and y
    // as latitude.
    for (const GeoIntPoint& p : run)
        geo.push_back({p.x, p.y});
    *out = ce::PointRunBounds(geo.data(), geo.size());
    return true;
}

// The angle is signed, so the degrees run from -180 to just under 180; 1073741824 gives 90.
// Multiplying by 360.0 makes the product floating point, where an integer product would overflow.
std::int32_t EngineUnitsOfSdkAngle(std::int32_t angle)
{
    // 2^32/360 SDK units a degree, 2^30/90 engine units a degree: engine = angle * 2^30/90 * 360/2^32.
    const double degrees = angle * 360.0 / 4294967296.0;
    return sdk::DegreesToEngineUnits(degrees);
}

} // namespace chartsdk
