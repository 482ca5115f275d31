// Thin RAII layer over the reentrant GEOS C API, with the few helpers the generator needs.
#pragma once

#include <geos_c.h>

#include <memory>
#include <vector>

namespace demochart {

struct XY {
    double x = 0;
    double y = 0;
};

// The calling thread's GEOS handle; created on first use.
GEOSContextHandle_t GeosHandle();

struct GeomDeleter {
    void operator()(GEOSGeometry* g) const;
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

struct PreparedDeleter {
    void operator()(const GEOSPreparedGeometry* g) const;
};
using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

// Takes ownership of a GEOS result; throws std::runtime_error when GEOS returned null.
Geom Own(GEOSGeometry* g);

Geom MakePoint(double x, double y);
Geom MakePoint3D(double x, double y, double z);
Geom MakeLine(const std::vector<XY>& points);
// Closes the ring when the last point differs from the first.
Geom MakePolygon(const std::vector<XY>& ring);
Geom MakeRectangle(double west, double south, double east, double north);
// Takes ownership of the parts.
Geom MakeCollection(int type, std::vector<Geom> parts);
Geom Clone(const GEOSGeometry* g);

Geom Union(const GEOSGeometry* a, const GEOSGeometry* b);
Geom Difference(const GEOSGeometry* a, const GEOSGeometry* b);
Geom Intersection(const GEOSGeometry* a, const GEOSGeometry* b);
Geom Buffer(const GEOSGeometry* g, double distance);
Geom Boundary(const GEOSGeometry* g);
Geom LineMerge(const GEOSGeometry* g);
Geom PointOnSurface(const GEOSGeometry* g);
double Distance(const GEOSGeometry* a, const GEOSGeometry* b);
double Area(const GEOSGeometry* g);
bool IsEmpty(const GEOSGeometry* g);
Prepared Prepare(const GEOSGeometry* g);
bool PreparedContains(const Prepared& p, double x, double y);

// Parts of a collection (the geometry itself when it is not one); the pointers stay owned by g.
std::vector<const GEOSGeometry*> Parts(const GEOSGeometry* g);
// Coordinates of a point, line string or linear ring.
std::vector<XY> Coords(const GEOSGeometry* g);
// Exterior ring followed by the interior rings of a polygon.
std::vector<const GEOSGeometry*> Rings(const GEOSGeometry* polygon);

// Maps every coordinate through f(x, y) (used for metres <-> degrees).
template <typename F> Geom TransformXY(const GEOSGeometry* g, F f)
{
    auto callback = [](double* x, double* y, void* data) -> int {
        (*static_cast<F*>(data))(*x, *y);
        return 1;
    };
    return Own(GEOSGeom_transformXY_r(GeosHandle(), g, callback, &f));
}

} // namespace demochart
