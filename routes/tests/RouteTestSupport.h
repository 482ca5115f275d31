// Routes built from degree positions, and conversions done independently of the code under test.
#pragma once

#include "state/RouteRecords.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace routetest {

struct Waypoint {
    double lat = 0.0;
    double lon = 0.0;
    int turnRadius = 0; // hundredths of NM, 0 the route default
    int speed = 0;      // tenths of a knot, 0 the route default
    int lane = 0;
};

inline std::int32_t ToEngine(double degrees)
{
    const double units = std::round(degrees / 90.0 * 1073741824.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(units)));
}

inline double ToDegrees(std::int32_t units)
{
    return units * 90.0 / 1073741824.0;
}

inline GeoPoint PointOf(double lat, double lon)
{
    return GeoPoint{ToEngine(lon), ToEngine(lat)};
}

// Longitude difference folded into -180..180.
inline double LonDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// A stored, ready route (id 1, mode 1) with the given defaults.
inline void MakeRoute(R_typ& route, const std::vector<Waypoint>& points, int defaultSpeed = 100,
                      int defaultLane = 10, int defaultRadius = 20)
{
    ClearRoute(route);
    route.id = 1;
    route.mode = kRouteReady;
    route.inUse = 1;
    route.defaultSpeed = static_cast<std::int16_t>(defaultSpeed);
    route.defaultLane = static_cast<std::int16_t>(defaultLane);
    route.defaultTurnRadius = static_cast<std::int16_t>(defaultRadius);
    route.count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        WP_typ& w = route.wp[i];
        w.lon = ToEngine(points[i].lon);
        w.lat = ToEngine(points[i].lat);
        w.turnRadius = static_cast<std::uint16_t>(points[i].turnRadius);
        w.speed = static_cast<std::uint16_t>(points[i].speed);
        w.lane = static_cast<std::uint16_t>(points[i].lane);
        w.number = static_cast<std::uint16_t>(i);
        w.sourceId = 1;
    }
}

} // namespace routetest
