/*
 * Decodes an object's geometry and tests its stored points, one after another, against the zone
 * polygon, stopping at the first one inside. The lines between the points are not tested. The
 * output point is written only on a hit, so a false result leaves the caller's value as it was.
 */
#include "safety/IntersectObject.h"

#include "chartengine/DecodedGeometry.h"
#include "chartengine/ViewGeometry.h"
#include "common/ScreenTypes.h"
#include "platform/chartengine/IGeoObject.h"
#include "platform/com/SafeArray.h"

#include <vector>

bool IntersectObjectWithPolygon(const TGeoPolygone* zone, IGeoObject* object, double depthLimit,
                                GeoPoint* point)
{
    if (!zone || zone->count() < 2 || !object || !point)
        return false;
    SAFEARRAY* blob = nullptr;
    if (FAILED(object->GetMetricsBlob(&blob)) || !blob)
        return false;
    geo_metrics_t geometry;
    const HRESULT hr = geometry.assign(blob->data.data(), blob->data.size());
    // The array belongs to this function and is freed before the result is looked at, so a failed
    // decode does not leak it.
    SafeArrayDestroy(blob);
    if (FAILED(hr))
        return false;

    std::vector<TPoint> polygon;
    for (const GeoPoint& p : zone->points)
        polygon.push_back({p.lon, p.lat});
    // The one place that writes the result; every test below goes through it.
    const auto inside = [&](std::int32_t x, std::int32_t y) {
        if (!PointInPolygon(x, y, polygon.data(), static_cast<std::int32_t>(polygon.size())))
            return false;
        *point = {x, y};
        return true;
    };
    const auto edgeInside = [&](const geo_metrics_t::edge_t& e) {
        if (inside(e.start.x, e.start.y) || inside(e.end.x, e.end.y))
            return true;
        for (const auto& p : e.points)
            if (inside(p.x, p.y))
                return true;
        return false;
    };
    if (geometry.node && inside(geometry.node->x, geometry.node->y))
        return true;
    if (geometry.ring)
        for (const auto& e : geometry.ring->edges)
            if (edgeInside(e))
                return true;
    for (const auto& face : geometry.faces)
        for (const auto& ring : face.rings)
            for (const auto& e : ring.edges)
                if (edgeInside(e))
                    return true;
    // Soundings come last and are the only points with a depth condition: with a limit of 10, a z
    // of 10 counts and 11 does not.
    if (geometry.multipoint)
        for (const auto& p : geometry.multipoint->points)
            if (p.z <= depthLimit && inside(p.x, p.y))
                return true;
    return false;
}
