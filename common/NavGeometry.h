// Navigation geometry on engine positions and screen points: rhumb lines, CPA/TCPA, intersections,
// crossing and clipping tests, and small angle and integer helpers.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <numbers>
#include <vector>

// Degrees to radians.
inline constexpr double kDegToRad = std::numbers::pi / 180.0;

// A point in radians: longitude (x), latitude (y).
struct RadPoint {
    double x = 0.0;
    double y = 0.0;
};

// A position with its course over ground (degrees) and speed over ground (knots).
struct MovingPosition {
    GeoPoint position;
    float cog = 0.0f;
    float sog = 0.0f;
};

// Results of IntersectSegments and IntersectGeoSegments. ua is the parameter of the meeting point
// along the first segment (0 at its start, 1 at its end), ub the same along the second.
enum SegmentIntersection : int {
    kSegmentsMeet = 1,            // 0 <= ua <= 1 and 0 <= ub <= 1
    kBeyondFirstEnd = 2,          // ua > 1, ub in [0, 1]
    kBeforeFirstStart = 3,        // ua < 0, ub in [0, 1]
    kBeyondSecondEnd = 4,         // ua in [0, 1], ub > 1
    kBeforeSecondStart = 5,       // ua in [0, 1], ub < 0
    kBeyondBothEnds = 6,          // ua > 1, ub > 1
    kBeyondFirstBeforeSecond = 7, // ua > 1, ub < 0
    kBeforeFirstBeyondSecond = 8, // ua < 0, ub > 1
    kBeforeBothStarts = 9,        // ua < 0, ub < 0
    kLinesParallel = -1,          // parallel and distinct
    kLinesCollinear = -2,
};

// Rhumb-line distance (NM) and bearing (degrees, 0..360) from `from` to `to`; 0 and 0 for equal points.
void RhumbBearingDistance(double& distance, double& bearing, const GeoPoint& from, const GeoPoint& to);
// The same rounded to float, bit for bit, mostly from the quicker estimate of the geodesy.
void RhumbBearingDistance(float& distance, float& bearing, const GeoPoint& from, const GeoPoint& to);

// Steps along the rhumb line from legStart to legEnd. Start with stepOrigin = legStart and
// position = legEnd and call while the result is true: each true result leaves the next intermediate
// point in position and the point before it in stepOrigin. The last call returns false with
// position = legEnd (or unchanged when the leg was shorter than one step) and remaining = 0.
bool StepAlongRhumbLine(const GeoPoint& legStart, const GeoPoint& legEnd, GeoPoint& stepOrigin,
                        GeoPoint& position, double& azimuth, double step, double& remaining);

// Closest point of approach of two moving positions: TCPA in minutes (negative when they draw
// apart), CPA in NM.
void ComputeCpaTcpa(const MovingPosition& own, const MovingPosition& target, float& tcpa, float& cpa);

// Intersection of the screen segments (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4); a SegmentIntersection
// code. For codes 1..9 the meeting point of the two lines goes to `point` when it is given.
int IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TPoint* point);

// The same on engine positions (longitude, latitude pairs), across the antimeridian.
int IntersectGeoSegments(std::int32_t lon1, std::int32_t lat1, std::int32_t lon2, std::int32_t lat2,
                         std::int32_t lon3, std::int32_t lat3, std::int32_t lon4, std::int32_t lat4,
                         GeoPoint* point);

// Points where the segment (x1,y1)-(x2,y2) meets the circle; a tangent within `tolerance` gives one
// point. Points before the start or beyond the end count only when allowed. Entry before exit.
bool IntersectSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double radius,
                            double tolerance, std::vector<TPoint>* points, bool allowBeforeStart,
                            bool allowBeyondEnd);

// Points where two circles meet; two points closer than minSeparation become their midpoint.
bool IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, double minSeparation,
                      std::vector<TPoint>& points);

// Sign (-1, 0, +1) of the cross product (b - a) x (c - a).
int OrientationSign(const TPoint& a, const TPoint& b, const TPoint& c);

// True when segment a-b crosses segment c-d; touching counts, collinear overlap does not.
bool SegmentsCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d);

// True when p, q, r turn counter-clockwise (strictly).
bool IsCounterClockwise(double px, double py, double qx, double qy, double rx, double ry);

// Crossing test on radian points (quick rejections first, then the exact intersection).
bool RadSegmentsCross(const RadPoint& a, const RadPoint& b, const RadPoint& c, const RadPoint& d);

// Crossing test on engine positions, across the antimeridian.
bool GeoSegmentsCross(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d);

// True when segment a-b crosses a side of the rectangle with opposite corners c and d.
bool GeoSegmentCrossesRect(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d);

// True when segment a-b crosses the circle with centre c through d (one end inside, one outside,
// or the segment passing through it).
bool GeoSegmentCrossesCircle(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d);

// Where the unbounded line p1-p2 crosses the sides of the quadrilateral q1..q4 (corners excluded);
// at most two points, in side order. With snapToEnd a point before p2 (ua < 1) is p2 itself.
int ClipGeoLineToQuad(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& q1, const GeoPoint& q2,
                      const GeoPoint& q3, const GeoPoint& q4, GeoPoint* first, GeoPoint* second,
                      bool snapToEnd);

// a - b in degrees, normalised to [-180, 180).
double NormalizeAngleDiff(const double& a, const double& b);

// An angle in degrees folded into 0..360 by the remainder of a division by 360.
double Norm360(double degrees);

// value limited to [minimum, maximum]; maximum wins when the bounds are crossed.
int ClampInt(int value, int minimum, int maximum);
