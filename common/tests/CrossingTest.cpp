// Orientation and crossing tests on screen points, radians and engine positions; line clipping to
// a quadrilateral.
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks orientation and crossing predicates on screen points, doubles, radians and engine
// positions, then the clipping of a line to a quadrilateral and the helpers for angles and
// clamping. Nearly all tests run a table of cases through one function, with the case name traced
// where there is one. Deg lets the geographic cases be written in degrees, longitude first, and
// converts them to engine units through deg2nrm.
GeoPoint Deg(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

TEST(OrientationSign, Turns)
{
    struct Case {
        TPoint a, b, c;
        // Matches the sign of the cross product of a-b and a-c: in the first case 10 * 5 - 0 * 5 =
        // 50 gives 1. In the last case 65536 * 65536 is 2^32, which leaves 0 in 32 bits.
        int sign;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 5}, 1},
        {{0, 0}, {10, 0}, {5, -5}, -1},
        {{0, 0}, {10, 0}, {20, 0}, 0},
        {{3, 3}, {3, 3}, {7, 1}, 0},
        // 32-bit products wrap, as the screen arithmetic always has.
        {{0, 0}, {65536, 0}, {0, 65536}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrientationSign(c.a, c.b, c.c), c.sign);
}

TEST(SegmentsCross, Cases)
{
    struct Case {
        const char* name;
        TPoint a, b, c, d;
        // Touching counts as crossing, but a collinear overlap does not: with all four points on
        // one line each orientation is 0, so no end lies to either side.
        bool cross;
    } cases[] = {
        {"proper crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"shared end point", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
        {"end on the other's interior", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
        {"disjoint", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"lines cross beyond the segments", {0, 0}, {10, 0}, {20, -5}, {20, 5}, false},
        {"far from the origin", {100000, 100000}, {100010, 100010}, {100000, 100010}, {100010, 100000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentsCross(c.a, c.b, c.c, c.d), c.cross);
    }
}

TEST(IsCounterClockwise, Strict)
{
    struct Case {
        double px, py, qx, qy, rx, ry;
        // In the last case p-q is (-1, 0) and p-r is (0, -1), so the cross product is (-1) * (-1)
        // - 0 * 0 = 1 and the turn is counter-clockwise.
        bool ccw;
    } cases[] = {
        {0, 0, 1, 0, 0, 1, true},
        {0, 0, 0, 1, 1, 0, false},
        {0, 0, 1, 1, 2, 2, false}, // collinear is not counter-clockwise
        {5, 5, 4, 5, 5, 4, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCounterClockwise(c.px, c.py, c.qx, c.qy, c.rx, c.ry), c.ccw);
}

TEST(GeoSegmentsCross, Cases)
{
    struct Case {
        const char* name;
        GeoPoint a, b, c, d;
        // From 179 to -179 is a step of 2 degrees, not 358. Both antimeridian cases depend on
        // this: the first pair meets at 180, while the second pair stays on opposite sides of it.
        bool cross;
    } cases[] = {
        {"crossing at the equator", Deg(-1, -1), Deg(1, 1), Deg(-1, 1), Deg(1, -1), true},
        {"crossing in the north", Deg(10, 60), Deg(12, 61), Deg(10, 61), Deg(12, 60), true},
        {"disjoint boxes", Deg(0, 0), Deg(1, 1), Deg(2, 2), Deg(3, 3), false},
        {"boxes overlap, no crossing", Deg(0, 0), Deg(2, 2), Deg(1.5, 0), Deg(2, 1), false},
        {"across the antimeridian", Deg(179, -1), Deg(-179, 1), Deg(179, 1), Deg(-179, -1), true},
        {"either side of the antimeridian", Deg(178, -1), Deg(179, 1), Deg(-179, -1), Deg(-178, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeoSegmentsCross(c.a, c.b, c.c, c.d), c.cross);
    }
}

TEST(RadSegmentsCross, RejectsBeforeIntersecting)
{
    // a-b and c-d are the diagonals of a square and meet at (0.005, 0.005). On the line through c
    // and d the coordinates add up to 0.01, so a segment ending at (0.004, 0.004), with the sum
    // 0.008, stops short of it.
    const RadPoint a{0.0, 0.0}, b{0.01, 0.01}, c{0.0, 0.01}, d{0.01, 0.0};
    EXPECT_TRUE(RadSegmentsCross(a, b, c, d));
    // The first coordinate starts at 0.02 here, while a-b ends at 0.01, so the two ranges do not
    // even overlap.
    EXPECT_FALSE(RadSegmentsCross(a, b, {0.02, 0.0}, {0.03, 0.01}));
    // Same side of c-d: the orientation test rejects.
    EXPECT_FALSE(RadSegmentsCross(a, {0.004, 0.004}, c, d));
}

TEST(GeoSegmentCrossesRect, Cases)
{
    const GeoPoint c = Deg(0, 0), d = Deg(2, 2);
    struct Case {
        const char* name;
        GeoPoint a, b;
        // Only the border counts, so a segment wholly inside gives false. "misses a corner" passes
        // longitude 0 at latitude 2.3, above the top at 2; "cuts a corner" passes it at 1.8 and
        // leaves through the top at longitude 0.2.
        bool cross;
    } cases[] = {
        {"left to right through it", Deg(-1, 1), Deg(3, 1), true},
        {"bottom to top through it", Deg(1, -1), Deg(1, 3), true},
        {"wholly inside", Deg(0.5, 0.5), Deg(1.5, 1.5), false},
        {"one end inside", Deg(1, 1), Deg(3, 1), true},
        {"both ends left", Deg(-2, 0), Deg(-1, 2), false},
        {"both ends above", Deg(-1, 3), Deg(3, 4), false},
        {"misses a corner", Deg(-1, 1.5), Deg(1.5, 3.5), false},
        {"cuts a corner", Deg(-0.2, 1.6), Deg(0.4, 2.2), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GeoSegmentCrossesRect(k.a, k.b, c, d), k.cross);
        EXPECT_EQ(GeoSegmentCrossesRect(k.a, k.b, d, c), k.cross); // corners in either order
    }
    // A rectangle across the antimeridian.
    EXPECT_TRUE(GeoSegmentCrossesRect(Deg(178, 0), Deg(-178, 0), Deg(179, -1), Deg(-179, 1)));
}

TEST(GeoSegmentCrossesCircle, Cases)
{
    // The radius is not passed as a number: it is the distance from the centre to the second
    // point, here one degree of latitude.
    const GeoPoint centre = Deg(0, 0), onCircle = Deg(0, 1); // radius about 60 NM
    struct Case {
        const char* name;
        GeoPoint a, b;
        // Only the circle line counts, so two ends inside give false. For the circle before the
        // start or beyond the end, the extended line would meet the circle, but the segment stays
        // at least 2 degrees from the centre.
        bool cross;
    } cases[] = {
        {"both ends inside", Deg(-0.5, 0), Deg(0.5, 0.2), false},
        {"one end inside", Deg(0, 0), Deg(2, 0), true},
        {"end outside first", Deg(2, 0.5), Deg(0.1, 0.1), true},
        {"passes through", Deg(-2, 0.1), Deg(2, 0.1), true},
        {"passes by", Deg(-2, 1.5), Deg(2, 1.5), false},
        {"circle before the start", Deg(2, 0), Deg(3, 0), false},
        {"circle beyond the end", Deg(-3, 0), Deg(-2, 0), false},
        {"zero length", Deg(0.2, 0.2), Deg(0.2, 0.2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeoSegmentCrossesCircle(c.a, c.b, centre, onCircle), c.cross);
    }
    // Centre on the antimeridian.
    EXPECT_TRUE(GeoSegmentCrossesCircle(Deg(179, 0), Deg(-177, 0), Deg(-180, 0), Deg(-180, 1)));
}

TEST(ClipGeoLineToQuad, Cases)
{
    // Multiples of 2^24 units are exact in degrees, so the points come back exactly.
    constexpr std::int32_t k = 1 << 24;
    // The corners run counter-clockwise from the south-west, so the sides are bottom, right, top
    // and left. Crossings are expected in that order, whatever the direction of the line: the
    // horizontal line yields its right crossing first.
    const GeoPoint q1{0, 0}, q2{2 * k, 0}, q3{2 * k, 2 * k}, q4{0, 2 * k};
    // No crossing in the table has this value, so finding it afterwards shows that the outputs
    // were left alone.
    const GeoPoint none{-7, -7};
    struct Case {
        const char* name;
        GeoPoint p1, p2;
        // With snap, a crossing that lies before p2 is replaced by p2. For p2 at 3k both
        // crossings, 2k and 0, become 3k; for p2 at k only the one at 0 does.
        bool snap;
        // A line that meets the quadrilateral only at two corners counts as 0, as does one without
        // a direction.
        int count;
        GeoPoint first, second;
    } cases[] = {
        {"horizontal through", {-k, k}, {3 * k, k}, false, 2, {2 * k, k}, {0, k}},
        {"vertical through", {k, -k}, {k, 3 * k}, false, 2, {k, 0}, {k, 2 * k}},
        {"line is unbounded", {-k, k}, {k, k}, false, 2, {2 * k, k}, {0, k}},
        {"snap before p2", {-k, k}, {3 * k, k}, true, 2, {3 * k, k}, {3 * k, k}},
        {"snap only before p2", {-k, k}, {k, k}, true, 2, {2 * k, k}, {k, k}},
        {"through the corners", {-k, -k}, {3 * k, 3 * k}, false, 0, none, none},
        {"misses", {-k, 3 * k}, {3 * k, 3 * k}, false, 0, none, none},
        {"p1 equals p2", {k, k}, {k, k}, false, 0, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoPoint first = none, second = none;
        EXPECT_EQ(ClipGeoLineToQuad(c.p1, c.p2, q1, q2, q3, q4, &first, &second, c.snap), c.count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }

    GeoPoint first = none, second = none;
    // The line would still cross two sides of these collapsed shapes, but two equal neighbouring
    // corners give 0, and so does a null output.
    EXPECT_EQ(ClipGeoLineToQuad({-k, k}, {3 * k, k}, q1, q1, q3, q4, &first, &second, false), 0);
    EXPECT_EQ(ClipGeoLineToQuad({-k, k}, {3 * k, k}, q1, q2, q3, q3, &first, &second, false), 0);
    EXPECT_EQ(ClipGeoLineToQuad({-k, k}, {3 * k, k}, q1, q2, q3, q4, nullptr, &second, false), 0);
    EXPECT_EQ(ClipGeoLineToQuad({-k, k}, {3 * k, k}, q1, q2, q3, q4, &first, nullptr, false), 0);
    EXPECT_EQ(first, none);
}

// The line runs about (2e-6, 2) degrees and the right side (0, 10), so den is 2e-6 * 10 = 2e-5.
// Leaning the line the other way only turns the sign, yet that decides whether the side counts.
TEST(ClipGeoLineToQuad, NearlyParallelSideBoundsDiffer)
{
    // A tall quadrilateral; a nearly vertical line crosses its right side with den = +-2e-5.
    // Above 5e-6 the side counts; between -5e-5 and 5e-6 it is skipped.
    const GeoPoint q1 = Deg(0, -5), q2 = Deg(2, -5), q3 = Deg(2, 5), q4 = Deg(0, 5);
    GeoPoint first, second;

    ASSERT_EQ(ClipGeoLineToQuad(Deg(2 - 1e-6, -1), Deg(2 + 1e-6, 1), q1, q2, q3, q4, &first, &second, false),
              2);
    EXPECT_NEAR(nrm2deg(first.lat), -5.0, 1e-6); // bottom side
    EXPECT_NEAR(nrm2deg(second.lon), 2.0, 1e-6); // right side
    // A unit is 90 / 2^30, about 8.4e-8 degrees, so the 1e-6 offset is only some 12 units and
    // rounding can shift the crossing by hundredths of a degree.
    EXPECT_NEAR(nrm2deg(second.lat), 0.0, 0.1);  // the line's ends are rounded to whole units

    // This line enters through the right side near latitude 0, which is skipped, and leaves
    // through the top at longitude 2 - 5e-6.
    ASSERT_EQ(ClipGeoLineToQuad(Deg(2 + 1e-6, -1), Deg(2 - 1e-6, 1), q1, q2, q3, q4, &first, &second, false),
              1);
    EXPECT_NEAR(nrm2deg(first.lat), 5.0, 1e-6); // top side only
}

// Results lie from -180 up to but not including 180, so a half turn is -180 in both directions.
// 179.5 - (-179.5) = 359 comes out as -1.
TEST(NormalizeAngleDiff, Table)
{
    struct Case {
        double a, b, result;
    } cases[] = {
        {10, 350, 20}, {180, 0, -180}, {0, 180, -180},      {350, 10, -20},  {0, 0, 0},
        {720, 0, 0},   {-190, 0, 170}, {179.5, -179.5, -1}, {90, 270, -180}, {45.25, 0, 45.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " - " << c.b);
        EXPECT_NEAR(NormalizeAngleDiff(c.a, c.b), c.result, 1e-9);
    }
}

TEST(Norm360, Table)
{
    // The result can be 360 itself: -1e-20 + 360 rounds to 360 in a double.
    struct Case {
        double degrees, result;
    } cases[] = {{0, 0}, {359.5, 359.5}, {360, 0}, {725, 5}, {-90, 270}, {-720, 0}, {-1e-20, 360}};
    for (const Case& c : cases)
        EXPECT_EQ(Norm360(c.degrees), c.result) << c.degrees;
}

TEST(ClampInt, Table)
{
    struct Case {
        // With crossed bounds the value decides: 7 is above the maximum 5 and gives 5, while 3 is
        // not, but lies below the minimum 10 and gives 10.
        int value, minimum, maximum, result;
    } cases[] = {
        {7, 10, 5, 5}, // crossed bounds: the maximum is tested first
        {3, 10, 5, 10},
        {5, 0, 10, 5},
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        {INT_MIN, INT_MIN, INT_MAX, INT_MIN},
        {INT_MAX, 0, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampInt(c.value, c.minimum, c.maximum), c.result);
}

} // namespace
