// Small computations of the chart views and panels: quadrant and point-in-polygon tests, the even-odd test
// over rings, the speed components of the docking display, and dates handed to the engine.
#pragma once

#include "common/ScreenTypes.h"

#include <cstdint>

// The quadrant of (dx, dy) around the origin (y upwards): 0 to 3, stepping 2, 1, 0, 3 counter-clockwise;
// -1 for (0, 0).
std::int32_t QuadrantOf(std::int32_t dx, std::int32_t dy);

// Gives the next vertex of a polygon; false when there is none.
using PolygonVertexSource = bool (*)(void* data, std::int32_t* x, std::int32_t* y);

// 0 when the point lies outside the polygon the source gives, 1 on a vertex, 2 on an edge, otherwise twice
// the sum of the quadrant steps (-8 or 8 inside once, by the ring's direction). The ring is closed back to
// its first vertex unless the source gave it closed.
std::int32_t PointInPolygonByCallback(std::int32_t x, std::int32_t y, PolygonVertexSource next, void* data);
// True when the point is inside, on a vertex or on an edge of the polygon.
bool PointInPolygon(std::int32_t x, std::int32_t y, const TPoint* points, std::int32_t count);

// True when the point is inside the rings (one after the other in `points`, each closed by repeating its
// first point) by the even-odd rule.
bool PointInRings(std::int32_t ringCount, const std::int32_t* ringSizes, const TPoint* points, std::int32_t x,
                  std::int32_t y);

struct SpeedComponents {
    double forwardTransverse = 0.0; // knots, at the forward point
    double aftTransverse = 0.0;     // knots, at the aft point
    double longitudinal = 0.0;      // knots
};
// From course and speed over ground (degrees, knots), the previous and the current heading (degrees) and
// the distance L (metres) of the forward and aft points from the turning point: the turn between two
// updates adds L x turn sideways at the forward point and takes it off at the aft point.
SpeedComponents ComputeSpeedComponents(double courseOverGround, double speedOverGround,
                                       double previousHeading, double heading, double length);

// An automation date (days since 30 December 1899) brought to millisecond resolution, as a round trip
// through a calendar time gives it; the input unchanged outside the calendar range.
double NormaliseVariantDate(double date);
