// Where a cell's depth areas meet areas of another depth, land or unsurveyed ground: the lines along which
// the safety contour runs whatever contour objects a scale shows (contours carry a scale minimum, depth
// areas do not).
#pragma once

#include "engine/RenderFeature.h"
#include "platform/geodesy/GeoTypes.h"

#include <vector>

namespace ce {

// One run of shared area edges with the same two sides.
struct DepthBoundary {
    double shallow = 0.0; // DRVAL1 of the shallower side; minus infinity for land and unsurveyed areas
    double deep = 0.0;    // DRVAL1 of the deeper side
    std::vector<GeoPoint> points;
    std::vector<double> isometric; // isometric latitudes of the points
    GeoRect bounds{};
};

// The boundaries between the depth areas (DEPARE, DRGARE), land areas and unsurveyed areas of one cell,
// found from the edges their rings share. Edges at the cell's border or against other objects are none.
std::vector<DepthBoundary> FindDepthBoundaries(const std::vector<RenderFeature>& features);

// Whether the boundary lies where the safe and unsafe sides of the displayed safety contour meet.
inline bool IsSafetyContourBoundary(const DepthBoundary& b, double displayedContour)
{
    return b.shallow < displayedContour && displayedContour <= b.deep;
}

} // namespace ce
