// Intersections of segments (screen and engine positions), segments with circles, and circles.
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Distance of two engine longitudes the short way round.
std::int64_t LonGap(std::int32_t a, std::int32_t b)
{
    // Unsigned subtraction wraps modulo 2^32, which is one full circle, and the signed view then
    // picks the shorter direction. INT_MIN against INT_MAX gives a gap of 1, not of nearly the
    // whole circle.
    const std::int32_t d =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    // Widened before negating, because a gap of exactly half a circle is INT_MIN and has no
    // positive 32-bit counterpart.
    return d < 0 ? -std::int64_t(d) : std::int64_t(d);
}

// The code tells where the crossing of the two infinite lines lies relative to each segment. For
// (20,-5)-(20,5) the lines cross at (20,0), past the end of the first segment but within the
// second, hence kBeyondFirstEnd.
TEST(IntersectSegments, EveryCode)
{
    // First segment (0,0)-(10,0); the second varies.
    struct Case {
        int x3, y3, x4, y4;
        int code;
        // The crossing of the lines is delivered even when it lies outside the segments. Parallel
        // and collinear lines have no single crossing, so the preset 77,77 must survive.
        TPoint point;
    } cases[] = {
        {5, -5, 5, 5, kSegmentsMeet, {5, 0}},
        {20, -5, 20, 5, kBeyondFirstEnd, {20, 0}},
        {-10, -5, -10, 5, kBeforeFirstStart, {-10, 0}},
        {5, -10, 5, -5, kBeyondSecondEnd, {5, 0}},
        {5, 5, 5, 10, kBeforeSecondStart, {5, 0}},
        {20, -10, 20, -5, kBeyondBothEnds, {20, 0}},
        {20, 5, 20, 10, kBeyondFirstBeforeSecond, {20, 0}},
        {-10, -10, -10, -5, kBeforeFirstBeyondSecond, {-10, 0}},
        {-10, 5, -10, 10, kBeforeBothStarts, {-10, 0}},
        {0, 5, 10, 5, kLinesParallel, {77, 77}},
        {20, 0, 30, 0, kLinesCollinear, {77, 77}},
        {0, 0, 10, 0, kLinesCollinear, {77, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x3 << "," << c.y3 << " " << c.x4 << "," << c.y4);
        TPoint p{77, 77};
        EXPECT_EQ(IntersectSegments(0, 0, 10, 0, c.x3, c.y3, c.x4, c.y4, &p), c.code);
        EXPECT_EQ(p, c.point);
        // The point is optional, and leaving it out must not change the code.
        EXPECT_EQ(IntersectSegments(0, 0, 10, 0, c.x3, c.y3, c.x4, c.y4, nullptr), c.code);
    }
}

// Truncation and flooring differ only below zero: -1.5 becomes -1, where flooring would give -2.
// The last row makes the same check on y.
TEST(IntersectSegments, PointTruncatesTowardZero)
{
    struct Case {
        int x1, y1, x2, y2, x3, y3, x4, y4;
        TPoint point;
    } cases[] = {
        {0, 0, 3, 0, 1, -1, 2, 1, {1, 0}},     // meets at 1.5
        {0, 0, -3, 0, -1, -1, -2, 1, {-1, 0}}, // meets at -1.5
        {0, 0, 0, 3, -1, 2, 1, 1, {0, 1}},     // meets at y = 1.5
    };
    for (const Case& c : cases) {
        TPoint p;
        EXPECT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &p), kSegmentsMeet);
        EXPECT_EQ(p, c.point);
    }
}

TEST(IntersectSegments, DenominatorBandAndExtremeInput)
{
    // A denominator of -1 lies in the band [-1, 1) that counts as zero, as do numerators of -1.
    EXPECT_EQ(IntersectSegments(0, 0, 1, 0, 0, 0, 0, -1, nullptr), kLinesCollinear);
    // The second segment now points up, which turns the denominator to +1. That is just outside
    // the half-open band, so the shared start point counts as a meeting.
    EXPECT_EQ(IntersectSegments(0, 0, 1, 0, 0, 0, 0, 1, nullptr), kSegmentsMeet);

    // Products that leave 32 bits wrap; the point saturates instead of overflowing.
    TPoint p;
    // These are the two diagonals of the whole int range. Wrapped products decide the code, so
    // only its membership in the set of valid codes is checked; 0 is not one of them.
    const int code =
        IntersectSegments(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, &p);
    EXPECT_TRUE(code >= kLinesCollinear && code <= kBeforeBothStarts && code != 0);
    // Nearly parallel lines put the meeting point far away.
    EXPECT_EQ(IntersectSegments(0, 0, 2000000000, 1, 0, 1, 1999999999, 2, &p), kBeforeBothStarts);
    EXPECT_EQ(p, (TPoint{INT_MIN, -1999999999}));
}

// Segments are straight in longitude and latitude, not great circles: the diagonals of the box
// from 10 E 50 N to 12 E 52 N meet exactly at 11 E 51 N.
TEST(IntersectGeoSegments, CodesAndPoints)
{
    struct Case {
        const char* name;
        double lon1, lat1, lon2, lat2, lon3, lat3, lon4, lat4;
        int code;
        double lon, lat; // expected point in degrees
    } cases[] = {
        {"cross at the origin", -1, 0, 1, 0, 0, -1, 0, 1, kSegmentsMeet, 0, 0},
        {"cross in the east", 10, 50, 12, 52, 10, 52, 12, 50, kSegmentsMeet, 11, 51},
        {"beyond the first end", -1, 0, 1, 0, 2, -1, 2, 1, kBeyondFirstEnd, 2, 0},
        {"before the second start", -1, 0, 1, 0, 0, 1, 0, 2, kBeforeSecondStart, 0, 0},
        {"all west, cross", -20, -10, -10, -10, -15, -15, -15, -5, kSegmentsMeet, -15, -10},
        {"parallel", -1, 0, 1, 0, -1, 1, 1, 1, kLinesParallel, 0, 0},
        {"collinear", -1, 0, 1, 0, 2, 0, 3, 0, kLinesCollinear, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arbitrary preset that shows whether the point was written.
        GeoPoint p{12345, 12345};
        const int code =
            IntersectGeoSegments(deg2nrm(c.lon1), deg2nrm(c.lat1), deg2nrm(c.lon2), deg2nrm(c.lat2),
                                 deg2nrm(c.lon3), deg2nrm(c.lat3), deg2nrm(c.lon4), deg2nrm(c.lat4), &p);
        EXPECT_EQ(code, c.code);
        // Codes above zero come with a point; for parallel and collinear lines the point must keep
        // its preset. The tolerance of 4 engine units is about 3e-7 degrees.
        if (code > 0) {
            // Longitude wraps at 180 degrees, so a plain difference could report nearly a full
            // circle for neighbouring values. Latitude has no such seam.
            EXPECT_LE(LonGap(p.lon, deg2nrm(c.lon)), 4);
            EXPECT_NEAR(p.lat, deg2nrm(c.lat), 4);
        } else {
            EXPECT_EQ(p, (GeoPoint{12345, 12345}));
        }
    }
}

// Longitude differences must be taken the short way round. From 179 E to 179 W is then 2 degrees
// across the seam, not 358 degrees back through Greenwich.
TEST(IntersectGeoSegments, AcrossTheAntimeridian)
{
    // 179 E to 179 W along the equator, against the 180 meridian from 1 S to 1 N.
    const std::int32_t lon180 = INT_MIN;
    GeoPoint p;
    EXPECT_EQ(
        IntersectGeoSegments(deg2nrm(179), 0, deg2nrm(-179), 0, lon180, deg2nrm(-1), lon180, deg2nrm(1), &p),
        kSegmentsMeet);
    EXPECT_LE(LonGap(p.lon, lon180), 4);
    EXPECT_NEAR(p.lat, 0, 4);

    // The same crossing, second segment given from the other side, off the equator.
    EXPECT_EQ(IntersectGeoSegments(deg2nrm(-178), deg2nrm(10), deg2nrm(178), deg2nrm(12), deg2nrm(-179.5),
                                   deg2nrm(12), deg2nrm(179.5), deg2nrm(10), &p),
              kSegmentsMeet);
    // The first segment climbs from 10 to 12 N and the second falls from 12 to 10 N, each
    // symmetric about the 180 meridian, so both pass it at 11 N. The result may carry either sign
    // of 180 degrees, which LonGap treats as equal.
    EXPECT_LE(LonGap(p.lon, lon180), 4);
    EXPECT_NEAR(nrm2deg(p.lat), 11.0, 1e-6);
}

// Points come in the direction of travel, so reversing the segment reverses them. A segment of
// zero length or a circle of zero radius gives no result, even where the point lies inside the
// circle or the line runs through the centre.
TEST(IntersectSegmentCircle, Cases)
{
    struct Case {
        const char* name;
        // A line whose distance from the centre is within tol of the radius counts as touching and
        // gives one point. At y = 9.8 with radius 10 the two true crossings near x = -2 and x = 2
        // collapse into (0, 9.8), which truncates to (0, 9). At y = 11 the excess of 1 is more
        // than 0.5, so it misses.
        double x1, y1, x2, y2, cx, cy, r, tol;
        // These admit crossings on the extension of the segment before its start or beyond its
        // end. From (-5,0) to (5,0) inside a circle of radius 10, neither crossing counts by
        // default, and each flag adds the one on its side.
        bool before, beyond;
        bool result;
        std::vector<TPoint> points;
    } cases[] = {
        {"through the centre", -20, 0, 20, 0, 0, 0, 10, 0.5, false, false, true, {{-10, 0}, {10, 0}}},
        {"reversed direction", 20, 0, -20, 0, 0, 0, 10, 0.5, false, false, true, {{10, 0}, {-10, 0}}},
        {"truncated toward zero", -20, 0, 20, 0, 0, 0, 9.5, 0.1, false, false, true, {{-9, 0}, {9, 0}}},
        {"tangent", -20, 10, 20, 10, 0, 0, 10, 0.5, false, false, true, {{0, 10}}},
        {"within tolerance", -20, 9.8, 20, 9.8, 0, 0, 10, 0.5, false, false, true, {{0, 9}}},
        {"misses", -20, 11, 20, 11, 0, 0, 10, 0.5, false, false, false, {}},
        {"ends inside", -5, 0, 5, 0, 0, 0, 10, 0.5, false, false, false, {}},
        {"ends inside, beyond end allowed", -5, 0, 5, 0, 0, 0, 10, 0.5, false, true, true, {{10, 0}}},
        {"ends inside, before start allowed", -5, 0, 5, 0, 0, 0, 10, 0.5, true, false, true, {{-10, 0}}},
        {"ends inside, both allowed", -5, 0, 5, 0, 0, 0, 10, 0.5, true, true, true, {{-10, 0}, {10, 0}}},
        {"starts inside", 0, 0, 20, 0, 0, 0, 10, 0.5, false, false, true, {{10, 0}}},
        {"wholly before the circle", -40, 0, -20, 0, 0, 0, 10, 0.5, false, false, false, {}},
        {"circle beyond the end allowed",
         -40,
         0,
         -20,
         0,
         0,
         0,
         10,
         0.5,
         false,
         true,
         true,
         {{-10, 0}, {10, 0}}},
        {"zero length", 3, 3, 3, 3, 0, 0, 10, 0.5, false, false, false, {}},
        {"zero radius", -20, 0, 20, 0, 0, 0, 0, 0.5, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale entry must be gone afterwards, even when nothing is found.
        std::vector<TPoint> points{{99, 99}};
        EXPECT_EQ(IntersectSegmentCircle(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r, c.tol, &points, c.before,
                                         c.beyond),
                  c.result);
        EXPECT_EQ(points, c.points);
        // Without a list the function still has to give the same answer.
        EXPECT_EQ(IntersectSegmentCircle(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r, c.tol, nullptr, c.before,
                                         c.beyond),
                  c.result);
    }
}

// With radii of 5 and centres 8 apart, the common chord lies 4 from each centre and reaches
// sqrt(25 - 16) = 3 to either side, giving (4,3) and (4,-3). In these rows the first point lies to
// the left when looking from the first centre to the second.
TEST(IntersectCircles, Cases)
{
    struct Case {
        const char* name;
        // Points closer together than minSep merge into their midpoint: the pair above is 6 apart,
        // so a minSep of 7 leaves (4,0). With minSep 0 nothing merges, and touching circles give
        // the same point twice.
        double x1, y1, r1, x2, y2, r2, minSep;
        bool result;
        // Coordinates truncate toward zero: centres shifted by 0.5 give (4.5, 3.5) and (4.5,
        // -2.5), which become (4,3) and (4,-2).
        std::vector<TPoint> points;
    } cases[] = {
        {"two points", 0, 0, 5, 8, 0, 5, 1, true, {{4, 3}, {4, -3}}},
        {"vertical centres", 0, 0, 5, 0, 8, 5, 1, true, {{-3, 4}, {3, 4}}},
        {"close points merge", 0, 0, 5, 8, 0, 5, 7, true, {{4, 0}}},
        {"touching outside", 0, 0, 5, 10, 0, 5, 1, true, {{5, 0}}},
        {"touching outside, no merge", 0, 0, 5, 10, 0, 5, 0, true, {{5, 0}, {5, 0}}},
        {"touching inside", 0, 0, 10, 5, 0, 5, 1, true, {{10, 0}}},
        {"too far apart", 0, 0, 5, 11, 0, 5, 1, false, {}},
        {"one inside the other", 0, 0, 10, 2, 0, 3, 1, false, {}},
        {"same centre", 1, 1, 5, 1, 1, 5, 1, false, {}},
        {"truncated", 0.5, 0.5, 5, 8.5, 0.5, 5, 1, true, {{4, 3}, {4, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover entry would show up in the failing cases, which expect an empty list.
        std::vector<TPoint> points{{99, 99}};
        EXPECT_EQ(IntersectCircles(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, c.minSep, points), c.result);
        EXPECT_EQ(points, c.points);
    }
}

} // namespace
