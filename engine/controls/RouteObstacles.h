// What a generated route must keep clear of, taken from the chart database by the engine's own danger
// search (so a generated route and the route check judge the same objects), in a local plane.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/controls/RouteGrid.h"
#include "platform/com/HResult.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <vector>

struct IGeoDataSet;

namespace ce {
struct MetricsRing;
}

namespace routegrid {

// The compilation scale of the dataset's record; 0 when unreadable.
std::uint32_t CompilationScale(IGeoDataSet* dataset);
// A ring's edges joined in their direction, closed.
std::vector<GeoPoint> RingPoints(const ce::MetricsRing& ring);

// A Mercator plane on the WGS-84 ellipsoid, true to scale at the reference latitude, metres; rhumb lines
// are straight in it.
class LocalPlane {
public:
    explicit LocalPlane(GeoPoint reference);
    XY ToXY(GeoPoint p) const;
    GeoPoint ToGeo(XY p) const;

private:
    double lon0_ = 0.0; // radians
    double psi0_ = 0.0; // isometric latitude of the reference
    double k_ = 1.0;    // metres per radian of longitude at the reference latitude
    std::int32_t refLon_ = 0;
};

// The dangers of the database inside the rectangle (plane coordinates) for a search at the given safety
// contour: land and structures, areas and contours shallower than the contour, soundings shallower, rocks,
// wrecks and obstructions. Special areas (cables, caution, anchorages) are crossed as the route check
// reports them: for what they mean, not as dangers. Appended to out.
HRESULT GatherChartObstacles(IGeoDatabase* database, const LocalPlane& plane, XY low, XY high,
                             double safetyContour, Obstacles* out);

// Least distance from the path to any obstacle, metres, looked at only within `within` of the path (the
// result is at most `within`); 0 when the path starts inside an area or touches an obstacle.
double PathClearance(const Obstacles& obstacles, const std::vector<XY>& path, double within);

} // namespace routegrid
