// Line generalisation: Douglas-Peucker thinning of a polyline or closed ring within a tolerance.
#pragma once

#include <cstdint>
#include <memory>

// A planar point; both axes in the same unit as the tolerance.
struct DPPoint {
    double x = 0.0;
    double y = 0.0;
};
static_assert(sizeof(DPPoint) == 16);

// Thins `count` points to those needed to stay within `tolerance` (a point exactly at the tolerance is
// not needed). A run whose first and last points are equal is a closed ring: it is split between its
// lowest and highest point and comes back closed by a copy of its first output point. Split points may
// be moved sideways within the tolerance when that spares further points. Returns the kept points
// (null for an empty input) and their number in *keptCount.
std::unique_ptr<DPPoint[]> DouglasPeuckerReduce(const DPPoint* points, std::int32_t count,
                                                std::int32_t* keptCount, double tolerance);
