// Thin RAII layer over the reentrant GEOS C API.
#include "devtools/demochart/Geos.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace demochart {

namespace {

// GEOS calls this with a printf-style format and its arguments; the newline is added here.
void GeosMessage(const char* fmt, ...)
{
    // GEOS notices and errors surface as null results; the text goes to stderr for the person running us.
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// Ties a GEOS context to the life of its owner. GeosHandle keeps one per thread, because a context
// must not be used by two threads at once.
struct HandleHolder {
    GEOSContextHandle_t handle = nullptr;
    HandleHolder()
    {
        handle = GEOS_init_r();
        GEOSContext_setErrorHandler_r(handle, GeosMessage);
    }
    ~HandleHolder() { GEOS_finish_r(handle); }
};

// Copies the points into a new sequence, which the caller hands straight to a GEOS constructor
// that takes ownership. With close set, a ring whose ends differ gets its first point again at the
// end: four rectangle corners give n = 5.
GEOSCoordSequence* MakeSequence(const std::vector<XY>& points, bool close)
{
    // The empty test must come before front() and back(), which are undefined on an empty vector.
    // The ends are compared exactly, without tolerance.
    const bool addClosing = close && !points.empty() &&
                            (points.front().x != points.back().x || points.front().y != points.back().y);
    const unsigned n = static_cast<unsigned>(points.size() + (addClosing ? 1 : 0));
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(GeosHandle(), n, 2);
    if (!seq)
        throw std::runtime_error("GEOS: cannot create a coordinate sequence");
    for (unsigned i = 0; i < points.size(); ++i)
        GEOSCoordSeq_setXY_r(GeosHandle(), seq, i, points[i].x, points[i].y);
    if (addClosing)
        GEOSCoordSeq_setXY_r(GeosHandle(), seq, n - 1, points.front().x, points.front().y);
    return seq;
}

} // namespace

GEOSContextHandle_t GeosHandle()
{
    thread_local HandleHolder holder;
    return holder.handle;
}

// The deleter stores no handle; it uses that of the thread on which the geometry is destroyed.
void GeomDeleter::operator()(GEOSGeometry* g) const
{
    if (g)
        GEOSGeom_destroy_r(GeosHandle(), g);
}

void PreparedDeleter::operator()(const GEOSPreparedGeometry* g) const
{
    if (g)
        GEOSPreparedGeom_destroy_r(GeosHandle(), g);
}

// Turns the null that GEOS returns on error into an exception, so callers can nest operations
// without checking each result.
Geom Own(GEOSGeometry* g)
{
    if (!g)
        throw std::runtime_error("GEOS operation failed");
    return Geom(g);
}

Geom MakePoint(double x, double y)
{
    return Own(GEOSGeom_createPointFromXY_r(GeosHandle(), x, y));
}

Geom MakePoint3D(double x, double y, double z)
{
    // Three dimensions are needed here to carry z; MakeSequence creates sequences of two.
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(GeosHandle(), 1, 3);
    if (!seq)
        throw std::runtime_error("GEOS: cannot create a coordinate sequence");
    GEOSCoordSeq_setXYZ_r(GeosHandle(), seq, 0, x, y, z);
    return Own(GEOSGeom_createPoint_r(GeosHandle(), seq));
}

Geom MakeLine(const std::vector<XY>& points)
{
    return Own(GEOSGeom_createLineString_r(GeosHandle(), MakeSequence(points, false)));
}

Geom MakePolygon(const std::vector<XY>& ring)
{
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(GeosHandle(), MakeSequence(ring, true));
    if (!shell)
        throw std::runtime_error("GEOS: invalid ring");
    // The polygon takes over the shell, so the shell is not freed here. It has no holes.
    return Own(GEOSGeom_createPolygon_r(GeosHandle(), shell, nullptr, 0));
}

Geom MakeRectangle(double west, double south, double east, double north)
{
    return MakePolygon({{west, south}, {west, north}, {east, north}, {east, south}});
}

Geom MakeCollection(int type, std::vector<Geom> parts)
{
    std::vector<GEOSGeometry*> raw;
    raw.reserve(parts.size());
    // The collection takes over the geometries but not the array of pointers, so each part is
    // released from its unique_ptr while raw frees itself.
    for (auto& p : parts)
        raw.push_back(p.release());
    return Own(
        GEOSGeom_createCollection_r(GeosHandle(), type, raw.data(), static_cast<unsigned>(raw.size())));
}

Geom Clone(const GEOSGeometry* g)
{
    return Own(GEOSGeom_clone_r(GeosHandle(), g));
}

Geom Union(const GEOSGeometry* a, const GEOSGeometry* b)
{
    return Own(GEOSUnion_r(GeosHandle(), a, b));
}

Geom Difference(const GEOSGeometry* a, const GEOSGeometry* b)
{
    return Own(GEOSDifference_r(GeosHandle(), a, b));
}

Geom Intersection(const GEOSGeometry* a, const GEOSGeometry* b)
{
    return Own(GEOSIntersection_r(GeosHandle(), a, b));
}

Geom Buffer(const GEOSGeometry* g, double distance)
{
    // Arcs are drawn with 16 segments per quarter circle. The last argument is the mitre limit,
    // which has no effect with round joins.
    return Own(
        GEOSBufferWithStyle_r(GeosHandle(), g, distance, 16, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5.0));
}

Geom Boundary(const GEOSGeometry* g)
{
    return Own(GEOSBoundary_r(GeosHandle(), g));
}

Geom LineMerge(const GEOSGeometry* g)
{
    return Own(GEOSLineMerge_r(GeosHandle(), g));
}

Geom PointOnSurface(const GEOSGeometry* g)
{
    return Own(GEOSPointOnSurface_r(GeosHandle(), g));
}

double Distance(const GEOSGeometry* a, const GEOSGeometry* b)
{
    double d = 0;
    // GEOS returns 0 on failure and writes the result through the pointer, so a failure cannot
    // pass for a distance of zero.
    if (!GEOSDistance_r(GeosHandle(), a, b, &d))
        throw std::runtime_error("GEOS distance failed");
    return d;
}

double Area(const GEOSGeometry* g)
{
    double a = 0;
    if (!GEOSArea_r(GeosHandle(), g, &a))
        throw std::runtime_error("GEOS area failed");
    return a;
}

bool IsEmpty(const GEOSGeometry* g)
{
    // GEOS answers 0, 1 or, on an exception, 2; comparing with 1 makes the last read as not empty.
    return GEOSisEmpty_r(GeosHandle(), g) == 1;
}

Prepared Prepare(const GEOSGeometry* g)
{
    // A prepared geometry refers to its source instead of copying it, so g must outlive the
    // result.
    const GEOSPreparedGeometry* p = GEOSPrepare_r(GeosHandle(), g);
    if (!p)
        throw std::runtime_error("GEOS prepare failed");
    return Prepared(p);
}

bool PreparedContains(const Prepared& p, double x, double y)
{
    Geom pt = MakePoint(x, y);
    // Contains is false for a point exactly on the boundary, so a point on the line between two
    // zones is in neither.
    return GEOSPreparedContains_r(GeosHandle(), p.get(), pt.get()) == 1;
}

std::vector<const GEOSGeometry*> Parts(const GEOSGeometry* g)
{
    std::vector<const GEOSGeometry*> out;
    const int n = GEOSGetNumGeometries_r(GeosHandle(), g);
    for (int i = 0; i < n; ++i)
        out.push_back(GEOSGetGeometryN_r(GeosHandle(), g, i));
    return out;
}

std::vector<XY> Coords(const GEOSGeometry* g)
{
    std::vector<XY> out;
    // Polygons and collections have no sequence of their own and give an empty vector; use Rings
    // or Parts first.
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(GeosHandle(), g);
    if (!seq)
        return out;
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(GeosHandle(), seq, &n);
    out.resize(n);
    for (unsigned i = 0; i < n; ++i)
        GEOSCoordSeq_getXY_r(GeosHandle(), seq, i, &out[i].x, &out[i].y);
    return out;
}

std::vector<const GEOSGeometry*> Rings(const GEOSGeometry* polygon)
{
    // The pointers belong to the polygon and must not be freed or used after it is gone.
    std::vector<const GEOSGeometry*> out;
    out.push_back(GEOSGetExteriorRing_r(GeosHandle(), polygon));
    const int holes = GEOSGetNumInteriorRings_r(GeosHandle(), polygon);
    for (int i = 0; i < holes; ++i)
        out.push_back(GEOSGetInteriorRingN_r(GeosHandle(), polygon, i));
    return out;
}

} // namespace demochart
