// Navigation geometry on engine positions and screen points.
#include "common/NavGeometry.h"

#include "common/NumericCasts.h"
#include "platform/geodesy/cmgbase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Longitudes near 180 degrees are moved one radian east (wrapping above pi) when the points lie on
// both sides of the zero meridian, so that segments across the antimeridian stay continuous.
// Returns whether the shift was applied.
bool ShiftAntimeridian(double* lons, int count)
{
    // Zero itself counts as not positive, so longitudes of 0 and 0.5 are a mixed set and get
    // shifted too.
    int positive = 0;
    for (int i = 0; i < count; ++i)
        if (lons[i] > 0.0)
            ++positive;
    // All on one side means no jump from pi to -pi between the points, so they stay as they are.
    if (positive < 1 || positive >= count)
        return false;
    // Points at 179 and -179 degrees are 3.124 and -3.124 rad; shifted they become -2.159 and
    // -2.124, 0.035 rad (2 degrees) apart instead of almost a full turn.
    for (int i = 0; i < count; ++i) {
        lons[i] += 1.0;
        if (lons[i] > kPi)
            lons[i] -= kTwoPi;
    }
    return true;
}

// The comparisons are strict, so a parameter of exactly 0 or 1 counts as on the segment and lines
// that meet in an end point give kSegmentsMeet. Callers drop a near-zero denominator before they
// divide, so ua and ub are real quotients here.
int ClassifyIntersection(double ua, double ub)
{
    if (ua > 1.0) {
        if (ub > 1.0)
            return kBeyondBothEnds;
        if (ub < 0.0)
            return kBeyondFirstBeforeSecond;
        return kBeyondFirstEnd;
    }
    if (ua < 0.0) {
        if (ub > 1.0)
            return kBeforeFirstBeyondSecond;
        if (ub < 0.0)
            return kBeforeBothStarts;
        return kBeforeFirstStart;
    }
    if (ub > 1.0)
        return kBeyondSecondEnd;
    if (ub < 0.0)
        return kBeforeSecondStart;
    return kSegmentsMeet;
}

RadPoint ToRad(const GeoPoint& p)
{
    return {nrm2rad(p.lon), nrm2rad(p.lat)};
}

GeoPoint ToNrm(const RadPoint& p)
{
    return {rad2nrm(p.x), rad2nrm(p.y)};
}

// Converts four engine points to radians and applies the antimeridian shift.
void ToShiftedRad(const GeoPoint* in, RadPoint* out)
{
    // The four longitudes are judged and moved as one set; shifting them pair by pair could leave
    // the two segments in different frames.
    double lons[4];
    for (int i = 0; i < 4; ++i) {
        out[i] = ToRad(in[i]);
        lons[i] = out[i].x;
    }
    ShiftAntimeridian(lons, 4);
    for (int i = 0; i < 4; ++i)
        out[i].x = lons[i];
}

double RhumbDistance(const GeoPoint& from, const GeoPoint& to)
{
    double distance = 0.0;
    RL_InvPosComputation(&from, &to, &distance, nullptr);
    return distance;
}

// Whether a point found on the segment line qualifies: after start and before end, or on the
// allowed side beyond the segment.
bool QualifiesOnSegment(double px, double py, double x1, double y1, double x2, double y2, double ux,
                        double uy, bool allowBeforeStart, bool allowBeyondEnd)
{
    // The signs of two dot products with the unit direction (ux, uy) tell on which side of each
    // end the point lies. Both tests are strict: a point exactly on the start needs
    // allowBeforeStart, one exactly on the end needs allowBeyondEnd.
    const bool afterStart = (px - x1) * ux + (py - y1) * uy > 0.0;
    const bool beforeEnd = (px - x2) * ux + (py - y2) * uy < 0.0;
    return (afterStart && beforeEnd) || (allowBeyondEnd && afterStart) || (allowBeforeStart && beforeEnd);
}

} // namespace

void RhumbBearingDistance(double& distance, double& bearing, const GeoPoint& from, const GeoPoint& to)
{
    // Two equal points have no direction, so the bearing is set to 0 here and the geodesy isn't
    // asked.
    if (from == to) {
        distance = 0.0;
        bearing = 0.0;
        return;
    }
    double azimuth = 0.0;
    RL_InvPosComputation(&from, &to, &distance, &azimuth);
    bearing = rad2deg(azimuth);
    // Western courses come out negative: -90 becomes 270.
    if (bearing < 0.0)
        bearing += 360.0;
}

namespace {

// The float both ends of [low, high] round to, or NaN when they round apart.
float SameFloat(double low, double high)
{
    // A NaN at either end compares unequal to everything, so it also ends as "no common float".
    const auto a = static_cast<float>(low), b = static_cast<float>(high);
    return a == b ? a : std::numeric_limits<float>::quiet_NaN();
}

} // namespace

void RhumbBearingDistance(float& distance, float& bearing, const GeoPoint& from, const GeoPoint& to)
{
    // The estimate is used only when the azimuth is further from 0 and from +-pi than its own
    // error. Nearer than that its sign is open: -0.001 rad with an error of 0.002 could mean a
    // bearing just below 360 or just above 0.
    double d = 0.0, azimuth = 0.0, dError = 0.0, azError = 0.0;
    // Conversions and rounding are monotonic: when both ends of the estimate's bounds round to one float,
    // the full evaluation, within them, rounds to it too.
    if (!(from == to) && RL_InvPosEstimate(from, to, d, azimuth, dError, azError) == 0 &&
        std::fabs(azimuth) > azError && kPi - std::fabs(azimuth) > azError) {
        // The sign is settled by now, so one turn fits both ends of the error interval.
        const double turn = azimuth < 0.0 ? 360.0 : 0.0;
        const float b = SameFloat(rad2deg(azimuth - azError) + turn, rad2deg(azimuth + azError) + turn);
        const float r = SameFloat(d - dError, d + dError);
        // Both values must be settled before either is written; otherwise both come from the full
        // evaluation below.
        if (!std::isnan(b) && !std::isnan(r)) {
            distance = r;
            bearing = b;
            return;
        }
    }
    double fullDistance = 0.0, fullBearing = 0.0;
    RhumbBearingDistance(fullDistance, fullBearing, from, to);
    distance = static_cast<float>(fullDistance);
    bearing = static_cast<float>(fullBearing);
}

bool StepAlongRhumbLine(const GeoPoint& legStart, const GeoPoint& legEnd, GeoPoint& stepOrigin,
                        GeoPoint& position, double& azimuth, double step, double& remaining)
{
    // This is the state before the first step, and also the one left by the final call. A
    // stepOrigin that has moved off legStart tells the second case, so a further call just returns
    // false.
    if (position == legEnd) {
        RL_InvPosComputation(&stepOrigin, &position, &remaining, &azimuth);
        if (!(stepOrigin == legStart))
            return false;
        // The leg is shorter than one step; position already holds legEnd and stays so.
        if (remaining < step) {
            remaining = 0.0;
            return false;
        }
    } else {
        // Course and distance are taken anew from the current point to the end, so the rounding of
        // earlier steps is corrected at the next one. With a leg of 25 and a step of 10 the calls
        // give the points at 10 and 20, then 5 is left and the end itself is returned with false.
        RL_InvPosComputation(&position, &legEnd, &remaining, &azimuth);
        stepOrigin = position;
        if (remaining < step) {
            position = legEnd;
            remaining = 0.0;
            return false;
        }
    }
    // On a true result remaining is still the distance from stepOrigin to the leg end, measured
    // before this step. A nonzero code from the geodesy ends the walk as well.
    return RL_DirPosComputation(&stepOrigin, &position, azimuth, step) == 0;
}

void ComputeCpaTcpa(const MovingPosition& own, const MovingPosition& target, float& tcpa, float& cpa)
{
    // Local plane in metres: x north, y east, own ship at the origin.
    constexpr double kKnotsToMps = 0.51479;
    constexpr double kNmToMetres = 1851.851852;

    const double ownCourse = deg2rad(own.cog);
    const double targetCourse = deg2rad(target.cog);
    const double ownSpeed = own.sog * kKnotsToMps;
    const double targetSpeed = target.sog * kKnotsToMps;
    // Courses count clockwise from north, so the cosine gives the north part and the sine the east
    // part.
    const double vox = std::cos(ownCourse) * ownSpeed;
    const double voy = std::sin(ownCourse) * ownSpeed;
    const double vtx = std::cos(targetCourse) * targetSpeed;
    const double vty = std::sin(targetCourse) * targetSpeed;

    double d = 0.0;
    double azimuth = 0.0;
    InvPosComputation(&own.position, &target.position, &d, &azimuth, 0);
    d *= kNmToMetres;
    const double px = std::cos(azimuth) * d;
    const double py = std::sin(azimuth) * d;

    // Velocity of own ship relative to the target; the target can then be treated as standing
    // still at (px, py).
    const double wx = vox - vtx;
    const double wy = voy - vty;
    const double s = wx * wx + wy * wy;
    // The time in seconds at which the separation t * w - p is shortest, which is p.w / |w|^2.
    // With nearly equal velocities (relative speed below 0.0001 m/s) the distance hardly changes,
    // so t is 0 and the CPA is the present distance. Own ship at 10 knots north towards a stopped
    // target 5 NM ahead gives 9259.26 / 5.1479 = 1798.65 s, a TCPA of about 29.98 minutes and a
    // CPA of 0.
    const double t = s < 1e-8 ? 0.0 : -((0.0 - px) * wx + (0.0 - py) * wy) / s;

    // Both ships are moved on by t before the distance is taken; a negative t looks back to when
    // they were closest.
    const double dx = t * vox - (px + t * vtx);
    const double dy = t * voy - (py + t * vty);
    cpa = static_cast<float>(std::sqrt(dx * dx + dy * dy) * (1.0 / 1852.0));
    tcpa = static_cast<float>(t * (1.0 / 60.0));
}

// Solves the two line equations by determinants: ua = nA / den, ub = nB / den. For (0,0)-(10,0)
// and (5,-5)-(5,5) nA and nB are 50 and den is 100, so both parameters are 0.5 and the point is
// (5,0).
int IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TPoint* point)
{
    // Products in 32-bit integers, wrapping as the screen arithmetic always has.
    const double nA = WrapSub32(WrapMul32(WrapSub32(y1, y3), WrapSub32(x4, x3)),
                                WrapMul32(WrapSub32(x1, x3), WrapSub32(y4, y3)));
    const double nB = WrapSub32(WrapMul32(WrapSub32(y1, y3), WrapSub32(x2, x1)),
                                WrapMul32(WrapSub32(x1, x3), WrapSub32(y2, y1)));
    const double den = WrapSub32(WrapMul32(WrapSub32(x2, x1), WrapSub32(y4, y3)),
                                 WrapMul32(WrapSub32(y2, y1), WrapSub32(x4, x3)));

    // A denominator in [-1, 1) counts as zero; the numerator is judged by the same band.
    if (den >= -1.0 && den < 1.0)
        return (nA >= 1.0 || nA < -1.0) ? kLinesParallel : kLinesCollinear;

    const double ua = nA * (1.0 / den);
    const double ub = nB * (1.0 / den);
    // The point is written for meetings outside the segments too, so callers must look at the
    // code. For parallel or collinear lines it keeps its old value.
    if (point) {
        point->x = TruncToInt32(x1 + WrapSub32(x2, x1) * ua);
        point->y = TruncToInt32(y1 + WrapSub32(y2, y1) * ua);
    }
    return ClassifyIntersection(ua, ub);
}

// Uses the determinants of IntersectSegments, in radians and floating point. The segments are
// taken as straight in longitude and latitude.
int IntersectGeoSegments(std::int32_t lon1, std::int32_t lat1, std::int32_t lon2, std::int32_t lat2,
                         std::int32_t lon3, std::int32_t lat3, std::int32_t lon4, std::int32_t lat4,
                         GeoPoint* point)
{
    double x[4] = {nrm2rad(lon1), nrm2rad(lon2), nrm2rad(lon3), nrm2rad(lon4)};
    const double y1 = nrm2rad(lat1), y2 = nrm2rad(lat2), y3 = nrm2rad(lat3), y4 = nrm2rad(lat4);
    // Remembered so that the meeting point can be moved back by the same radian; latitudes need no
    // shift.
    const bool shifted = ShiftAntimeridian(x, 4);
    const double x1 = x[0], x2 = x[1], x3 = x[2], x4 = x[3];

    const double nA = (y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3);
    const double nB = (y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1);
    const double den = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);

    // The products of small radian differences are tiny, hence a far narrower zero band than the
    // one for whole pixels.
    constexpr double kZero = 1e-16;
    if (!(den >= kZero || den < -kZero))
        return (nA >= kZero || nA < -kZero) ? kLinesParallel : kLinesCollinear;

    const double ua = nA * (1.0 / den);
    const double ub = nB * (1.0 / den);
    if (point) {
        double lon = x1 + (x2 - x1) * ua;
        const double lat = y1 + (y2 - y1) * ua;
        if (shifted)
            lon -= 1.0; // no second wrap: rad2nrm wraps a longitude below -pi
        point->lon = rad2nrm(lon);
        point->lat = rad2nrm(lat);
    }
    return ClassifyIntersection(ua, ub);
}

bool IntersectSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double radius,
                            double tolerance, std::vector<TPoint>* points, bool allowBeforeStart,
                            bool allowBeyondEnd)
{
    // Cleared before the first return, so a miss never leaves the points of an earlier call.
    if (points)
        points->clear();
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0 || radius == 0.0)
        return false;
    const double ux = (x2 - x1) / length;
    const double uy = (y2 - y1) / length;
    // Distance along the line from the start to the foot of the perpendicular from the centre;
    // (fx, fy) is that foot and e its distance from the centre.
    const double proj = ux * (cx - x1) + uy * (cy - y1);
    const double fx = x1 + proj * ux;
    const double fy = y1 + proj * uy;
    const double e = std::hypot(cx - fx, cy - fy);
    // Written as a negation so that a NaN distance is rejected too.
    if (!(e <= radius))
        return false;

    auto append = [points](double px, double py) {
        if (points)
            points->push_back({TruncToInt32(px), TruncToInt32(py)});
    };

    // Tangent: the foot of the perpendicular is the one point.
    if (radius - tolerance <= e && e <= radius + tolerance) {
        if (QualifiesOnSegment(fx, fy, x1, y1, x2, y2, ux, uy, allowBeforeStart, allowBeyondEnd)) {
            append(fx, fy);
            return true;
        }
    }

    // Half the chord. For (0,0)-(10,0) and a circle of radius 5 around (5,3), proj is 5, e is 3
    // and h is 4, so the line enters at x = 1 and leaves at x = 9. A tangent whose foot didn't
    // qualify also comes here.
    const double h = std::sqrt(std::max(0.0, radius * radius - e * e));
    bool found = false;
    // proj - h lies nearer the start than proj + h, which keeps the entry ahead of the exit in the
    // list.
    const double q1x = x1 + (proj - h) * ux, q1y = y1 + (proj - h) * uy;
    if (QualifiesOnSegment(q1x, q1y, x1, y1, x2, y2, ux, uy, allowBeforeStart, allowBeyondEnd)) {
        append(q1x, q1y);
        found = true;
    }
    const double q2x = x1 + (proj + h) * ux, q2y = y1 + (proj + h) * uy;
    if (QualifiesOnSegment(q2x, q2y, x1, y1, x2, y2, ux, uy, allowBeforeStart, allowBeyondEnd)) {
        append(q2x, q2y);
        found = true;
    }
    return found;
}

bool IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, double minSeparation,
                      std::vector<TPoint>& points)
{
    points.clear();
    const double d = std::hypot(x2 - x1, y2 - y1);
    // No meeting when the circles lie apart, when one lies inside the other, or when they share a
    // centre; the last would also divide by zero below.
    if (r1 + r2 < d || std::fabs(r1 - r2) > d || d == 0.0)
        return false;
    // A NaN distance passes all three comparisons above, so it needs its own test.
    if (std::isnan(d))
        return false;
    // Distance from the first centre to the common chord, along the line of centres. Two circles
    // of radius 5 with centres (0,0) and (8,0) give a = 4 and h = 3, so they meet at (4,3) and
    // (4,-3).
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double mx = x1 + a * (x2 - x1) / d;
    const double my = y1 + a * (y2 - y1) / d;
    // Rounding can push a just past r1 for touching circles; the root is then 0.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double ox = -(y2 - y1) * h / d;
    const double oy = (x2 - x1) * h / d;
    const double px = mx + ox, py = my + oy;
    const double qx = mx - ox, qy = my - oy;
    // The points are 2h apart, so circles that only touch give one point when minSeparation is
    // above 0.
    if (std::hypot(px - qx, py - qy) >= minSeparation) {
        points.push_back({TruncToInt32(px), TruncToInt32(py)});
        points.push_back({TruncToInt32(qx), TruncToInt32(qy)});
    } else {
        points.push_back({TruncToInt32((px + qx) / 2.0), TruncToInt32((py + qy) / 2.0)});
    }
    return true;
}

int OrientationSign(const TPoint& a, const TPoint& b, const TPoint& c)
{
    // Differences and products wrap at 32 bits, so the sign is that of the wrapped result and is
    // true only while the products fit.
    const std::int32_t v = WrapSub32(WrapMul32(WrapSub32(b.x, a.x), WrapSub32(c.y, a.y)),
                                     WrapMul32(WrapSub32(c.x, a.x), WrapSub32(b.y, a.y)));
    return (v > 0) - (v < 0);
}

bool SegmentsCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d)
{
    auto rel = [&a](const TPoint& p) { return TPoint{WrapSub32(p.x, a.x), WrapSub32(p.y, a.y)}; };
    const TPoint ra{0, 0}, rb = rel(b), rc = rel(c), rd = rel(d);
    // Each segment must have the ends of the other on different sides. A sign of 0 differs from
    // both +1 and -1, which lets touching through, while four collinear points give 0 everywhere
    // and fail.
    return OrientationSign(ra, rb, rc) != OrientationSign(ra, rb, rd) &&
           OrientationSign(rc, rd, ra) != OrientationSign(rc, rd, rb);
}

bool IsCounterClockwise(double px, double py, double qx, double qy, double rx, double ry)
{
    // Compares the slopes of p-q and p-r multiplied out, so a vertical line needs no division.
    // Three points in line give false.
    return (qy - py) * (rx - px) < (ry - py) * (qx - px);
}

bool RadSegmentsCross(const RadPoint& a, const RadPoint& b, const RadPoint& c, const RadPoint& d)
{
    // Bounding boxes that don't overlap can't hold a crossing; boxes that just touch go on to the
    // next tests.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::min(a.x, b.x) > std::max(c.x, d.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::min(a.y, b.y) > std::max(c.y, d.y))
        return false;
    // a and b must lie on different sides of c-d, and below c and d on different sides of a-b.
    if (IsCounterClockwise(a.x, a.y, c.x, c.y, d.x, d.y) == IsCounterClockwise(b.x, b.y, c.x, c.y, d.x, d.y))
        return false;
    if (IsCounterClockwise(a.x, a.y, b.x, b.y, c.x, c.y) == IsCounterClockwise(a.x, a.y, b.x, b.y, d.x, d.y))
        return false;
    // The final word is given in engine units. Only the code matters, so no point is asked for.
    const GeoPoint ga = ToNrm(a), gb = ToNrm(b), gc = ToNrm(c), gd = ToNrm(d);
    return IntersectGeoSegments(ga.lon, ga.lat, gb.lon, gb.lat, gc.lon, gc.lat, gd.lon, gd.lat, nullptr) ==
           kSegmentsMeet;
}

bool GeoSegmentsCross(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d)
{
    const GeoPoint in[4] = {a, b, c, d};
    RadPoint r[4];
    ToShiftedRad(in, r);
    return RadSegmentsCross(r[0], r[1], r[2], r[3]);
}

bool GeoSegmentCrossesRect(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d)
{
    const GeoPoint in[4] = {a, b, c, d};
    RadPoint r[4];
    ToShiftedRad(in, r);
    // The corners are sorted after the shift, as the shift can change which of them is the western
    // one.
    const double minX = std::min(r[2].x, r[3].x), maxX = std::max(r[2].x, r[3].x);
    const double minY = std::min(r[2].y, r[3].y), maxY = std::max(r[2].y, r[3].y);

    // One bit for each side the point lies beyond: 1 west, 2 east, 4 south, 8 north. Codes 1 and 5
    // share the west bit, so the segment can't reach the rectangle; codes 1 and 2 share none and
    // the sides have to be tested.
    auto outcode = [&](const RadPoint& p) {
        int code = 0;
        if (p.x < minX)
            code |= 1;
        if (p.x > maxX)
            code |= 2;
        if (p.y < minY)
            code |= 4;
        if (p.y > maxY)
            code |= 8;
        return code;
    };
    if ((outcode(r[0]) & outcode(r[1])) != 0)
        return false;

    // Only the four sides are tested, so a segment wholly inside the rectangle gives false.
    const RadPoint k1{minX, minY}, k2{maxX, minY}, k3{maxX, maxY}, k4{minX, maxY};
    return RadSegmentsCross(r[0], r[1], k1, k2) || RadSegmentsCross(r[0], r[1], k2, k3) ||
           RadSegmentsCross(r[0], r[1], k3, k4) || RadSegmentsCross(r[0], r[1], k4, k1);
}

bool GeoSegmentCrossesCircle(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d)
{
    const GeoPoint in[4] = {a, b, c, d};
    RadPoint r[4];
    ToShiftedRad(in, r);
    // All points were moved by the same longitude, which leaves the rhumb distances between them
    // as they were, rounding aside.
    const GeoPoint sa = ToNrm(r[0]), sb = ToNrm(r[1]), sc = ToNrm(r[2]), sd = ToNrm(r[3]);

    const double radius = RhumbDistance(sc, sd);
    // A segment without length would make the division for t zero by zero.
    if (r[0].x == r[1].x && r[0].y == r[1].y)
        return false;
    const double abx = r[1].x - r[0].x, aby = r[1].y - r[0].y;
    // Where the centre projects on the line a-b, in plain longitude and latitude: below 0 it lies
    // before a, above 1 beyond b. This picks the point taken as nearest to the centre.
    const double t = ((r[2].x - r[0].x) * abx + (r[2].y - r[0].y) * aby) / (abx * abx + aby * aby);

    double dA = 0.0, dB = 0.0, nearest = 0.0;
    // The nearest point is an end here; if that end is outside the circle, the rest of the segment
    // is taken to be outside too.
    if (t < 0.0) {
        dA = RhumbDistance(sc, sa);
        if (dA > radius)
            return false;
        dB = RhumbDistance(sc, sb);
        nearest = dA;
    } else if (t > 1.0) {
        dB = RhumbDistance(sc, sb);
        if (dB > radius)
            return false;
        dA = RhumbDistance(sc, sa);
        nearest = dB;
    } else {
        dA = RhumbDistance(sc, sa);
        dB = RhumbDistance(sc, sb);
        nearest = RhumbDistance(sc, ToNrm({r[0].x + t * abx, r[0].y + t * aby}));
    }

    bool inside = false, outside = false;
    // A crossing needs one distance below the radius and one not below it. With radius 5,
    // distances of 8, 9 and 3 cross, while 3, 4 and 2 lie wholly inside and don't. A distance
    // equal to the radius counts as outside.
    for (double distance : {dA, dB, nearest}) {
        if (distance < radius)
            inside = true;
        else
            outside = true;
        if (inside && outside)
            return true;
    }
    return false;
}

int ClipGeoLineToQuad(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& q1, const GeoPoint& q2,
                      const GeoPoint& q3, const GeoPoint& q4, GeoPoint* first, GeoPoint* second,
                      bool snapToEnd)
{
    if (!first || !second)
        return 0;
    // Works in plain degrees without the antimeridian shift of the other tests.
    auto deg = [](const GeoPoint& p) { return RadPoint{nrm2deg(p.lon), nrm2deg(p.lat)}; };
    const RadPoint a = deg(p1), b = deg(p2);
    const RadPoint q[4] = {deg(q1), deg(q2), deg(q3), deg(q4)};
    auto same = [](const RadPoint& u, const RadPoint& v) { return u.x == v.x && u.y == v.y; };
    // A line or a side of zero length has no direction, so nothing is clipped.
    if (same(a, b) || same(q[0], q[1]) || same(q[1], q[2]) || same(q[2], q[3]) || same(q[3], q[0]))
        return 0;

    GeoPoint* outs[2] = {first, second};
    int found = 0;
    for (int i = 0; i < 4 && found < 2; ++i) {
        const RadPoint& s = q[i];
        // The remainder joins the last corner to the first.
        const RadPoint& e = q[(i + 1) % 4];
        const double den = (e.y - s.y) * (b.x - a.x) - (e.x - s.x) * (b.y - a.y);
        // The two bounds differ on purpose; keep them.
        if (!(den > 5e-6 || den < -5e-5))
            continue;
        // ua runs along p1-p2 and isn't limited, ub runs along the side. For p1 (0,0), p2 (1,0)
        // and the side (5,-5)-(5,5) den is 10, ua 5 and ub 0.5, so the crossing is at longitude 5,
        // beyond p2.
        const double ua = ((e.x - s.x) * (a.y - s.y) - (e.y - s.y) * (a.x - s.x)) / den;
        const double ub = ((b.x - a.x) * (a.y - s.y) - (b.y - a.y) * (a.x - s.x)) / den;
        if (!(ub > 0.0 && ub < 1.0))
            continue;
        if (snapToEnd && ua < 1.0)
            *outs[found] = p2;
        else
            *outs[found] = {deg2nrm(a.x + ua * (b.x - a.x)), deg2nrm(a.y + ua * (b.y - a.y))};
        ++found;
    }
    return found;
}

double NormalizeAngleDiff(const double& a, const double& b)
{
    const double x = a - b + 180.0;
    // floor, unlike truncation, also folds negative values the right way: 10 - 350 + 180 = -160,
    // floor gives -1, and -160 + 360 - 180 = 20.
    return x - std::floor(x * (1.0 / 360.0)) * 360.0 - 180.0;
}

double Norm360(double degrees)
{
    // fmod keeps the sign of its argument: 725 gives 5, but -30 stays -30 and needs the added turn
    // to become 330.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

int ClampInt(int value, int minimum, int maximum)
{
    if (value > maximum)
        return maximum;
    if (value < minimum)
        return minimum;
    return value;
}
