/*
 * Merges the coverage of several datasets into as few polygons as their union needs. The polygons
 * are gathered, turned into GEOS geometries with longitudes unwrapped around one common reference,
 * united in a single call and converted back to integer coordinates. If GEOS cannot start, the
 * union fails or nothing usable comes out, the gathered polygons are returned unmerged. GEOS
 * geometries are raw pointers here and are freed by hand before the context goes.
 */
#include "engine/core/CoverageUnion.h"

#include "engine/core/GeosPolygon.h"

#include <geos_c.h>

#include <cmath>
#include <cstdint>

namespace ce {

namespace {

// Returns copies, which the caller may move from without touching the catalogue. A dataset without
// coverage polygons is represented by its bounds, as one open ring of four corners.
std::vector<CoveragePolygon> PolygonsOf(const CatalogueEntry& e)
{
    if (!e.coverage.empty())
        return e.coverage;
    const GeoRect& b = e.coverageBounds;
    return {{{{b.west, b.south}, {b.east, b.south}, {b.east, b.north}, {b.west, b.north}}}};
}

class Geos {
public:
    Geos() : ctx_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(ctx_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    GEOSContextHandle_t Get() const { return ctx_; }

private:
    GEOSContextHandle_t ctx_;
};

// Longitudes unwrapped around a reference, so that coverage across 180 degrees stays one piece.
double UnwrapCoverageUnion(std::int32_t lon, std::int32_t ref)
{
    // The result may leave the 32-bit range, hence the double: with reference 2147483600,
    // longitude -2147483600 becomes 2147483696.
    return double(ref) + double(std::int32_t(std::uint32_t(lon) - std::uint32_t(ref)));
}

GEOSGeometry* Ring(GEOSContextHandle_t ctx, const std::vector<GeoPoint>& ring, std::int32_t ref)
{
    const bool closed = ring.front() == ring.back();
    const unsigned n = static_cast<unsigned>(ring.size() + (closed ? 0 : 1));
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, n, 2);
    if (!s)
        return nullptr;
    for (unsigned i = 0; i < n; ++i) {
        // For an open ring the last index wraps to point 0, which closes it as GEOS requires.
        const GeoPoint& p = ring[i % ring.size()];
        GEOSCoordSeq_setXY_r(ctx, s, i, UnwrapCoverageUnion(p.lon, ref), p.lat);
    }
    return GEOSGeom_createLinearRing_r(ctx, s);
}

GEOSGeometry* Polygon(GEOSContextHandle_t ctx, const CoveragePolygon& polygon, std::int32_t ref)
{
    return GeosPolygon(
        ctx, polygon, [&](const std::vector<GeoPoint>& ring) { return Ring(ctx, ring, ref); }, true);
}

std::vector<GeoPoint> RingPoints(GEOSContextHandle_t ctx, const GEOSGeometry* ring)
{
    std::vector<GeoPoint> out;
    const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(ctx, ring);
    unsigned n = 0;
    // An unreadable ring comes back empty; as an outer ring it makes AddPolygons drop the polygon.
    if (!s || !GEOSCoordSeq_getSize_r(ctx, s, &n))
        return out;
    for (unsigned i = 0; i + 1 < n; ++i) { // the closing point repeats the first
        double x = 0.0, y = 0.0;
        GEOSCoordSeq_getXY_r(ctx, s, i, &x, &y);
        // Undoes the unwrapping: the cast to unsigned cuts modulo 2^32, so 2147483696 becomes
        // -2147483600 again. Latitudes were not shifted and need no such step.
        out.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(std::llround(x))),
                       static_cast<std::int32_t>(std::llround(y))});
    }
    return out;
}

// Walks nested collections recursively and keeps only polygons, outer ring first and holes after
// it. The rings and parts read here still belong to g and must not be destroyed.
void AddPolygons(GEOSContextHandle_t ctx, const GEOSGeometry* g, std::vector<CoveragePolygon>* out)
{
    const int type = GEOSGeomTypeId_r(ctx, g);
    if (type == GEOS_POLYGON) {
        CoveragePolygon polygon;
        polygon.push_back(RingPoints(ctx, GEOSGetExteriorRing_r(ctx, g)));
        const int holes = GEOSGetNumInteriorRings_r(ctx, g);
        for (int i = 0; i < holes; ++i)
            polygon.push_back(RingPoints(ctx, GEOSGetInteriorRingN_r(ctx, g, i)));
        if (polygon[0].size() >= 3)
            out->push_back(std::move(polygon));
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(ctx, g);
        for (int i = 0; i < n; ++i)
            AddPolygons(ctx, GEOSGetGeometryN_r(ctx, g, i), out);
    }
}

} // namespace

std::vector<CoveragePolygon> CoverageUnion(const std::vector<const CatalogueEntry*>& datasets)
{
    std::vector<CoveragePolygon> all;
    for (const CatalogueEntry* e : datasets)
        for (CoveragePolygon& p : PolygonsOf(*e))
            all.push_back(std::move(p));
    if (all.size() <= 1)
        return all;
    Geos geos;
    GEOSContextHandle_t ctx = geos.Get();
    if (!ctx)
        return all;
    // All polygons must share this reference, or neighbours on both sides of 180 degrees would lie
    // far apart and not merge.
    const std::int32_t ref = all[0][0].empty() ? 0 : all[0][0][0].lon;
    std::vector<GEOSGeometry*> parts;
    for (const CoveragePolygon& p : all)
        if (GEOSGeometry* g = Polygon(ctx, p, ref))
            parts.push_back(g);
    GEOSGeometry* collection = GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                           static_cast<unsigned>(parts.size()));
    // A collection that was made owns its parts, and destroying it frees them too. Without one
    // they are still ours and are freed singly.
    if (!collection) {
        for (GEOSGeometry* g : parts)
            GEOSGeom_destroy_r(ctx, g);
        return all;
    }
    // The union is a new geometry, so the collection can be destroyed straight after it, whether
    // or not the union succeeded.
    GEOSGeometry* merged = GEOSUnaryUnion_r(ctx, collection);
    GEOSGeom_destroy_r(ctx, collection);
    if (!merged)
        return all;
    std::vector<CoveragePolygon> out;
    AddPolygons(ctx, merged, &out);
    GEOSGeom_destroy_r(ctx, merged);
    return out.empty() ? all : out;
}

} // namespace ce
