/*
 * Checks the chart view's geometry helpers on small hand-worked cases: quadrant numbers, points
 * against polygons and rings, a speed split into components, and the rounding of variant dates.
 * The polygon cases go through Winding, which shows the signed result of the callback form, and
 * then through PointInPolygon, which answers only yes or no. Polygon and ring routines are also
 * given edges longer than an int32 can hold.
 */
#include "chartengine/ViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

TEST(QuadrantOf, AxesAndQuadrants)
{
    struct Case {
        std::int32_t dx, dy, quadrant;
    };
    // The half-axes belong to quadrants 0 and 2: a negative x or y alone gives 0, a positive one
    // alone gives 2. Quadrants 1 and 3 therefore need both differences non-zero, and the origin
    // gives -1.
    const Case cases[] = {{-5, 0, 0}, {0, 7, 2},   {0, 0, -1}, {0, -3, 0}, {4, 0, 2},
                          {-1, 1, 1}, {-1, -1, 0}, {1, -1, 3}, {1, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(QuadrantOf(c.dx, c.dy), c.quadrant) << c.dx << "," << c.dy;
}

const std::vector<TPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}}; // counter-clockwise, y upwards

// Feeds the points to the callback form one vertex per call, until false ends the ring. The lambda
// captures nothing, so the reading position travels in `source` through the void pointer.
std::int32_t Winding(std::int32_t x, std::int32_t y, std::vector<TPoint> points)
{
    struct Source {
        const std::vector<TPoint>* points;
        std::size_t next = 0;
    } source{&points};
    return PointInPolygonByCallback(
        x, y,
        [](void* data, std::int32_t* vx, std::int32_t* vy) {
            auto* s = static_cast<Source*>(data);
            if (s->next >= s->points->size())
                return false;
            *vx = (*s->points)[s->next].x;
            *vy = (*s->points)[s->next].y;
            ++s->next;
            return true;
        },
        &source);
}

TEST(PointInPolygon, VertexEdgeInsideAndOutside)
{
    // 1 means on a vertex, 2 on an edge and 0 outside. Inside gives 8, signed by the ring's
    // direction: negative for counter-clockwise.
    EXPECT_EQ(Winding(10, 10, kSquare), 1);
    EXPECT_EQ(Winding(5, 0, kSquare), 2);
    EXPECT_EQ(Winding(0, 5, kSquare), 2); // on the closing edge
    EXPECT_EQ(Winding(5, 5, kSquare), -8);
    EXPECT_EQ(Winding(5, 5, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}), 8);
    EXPECT_EQ(Winding(15, 5, kSquare), 0);
    EXPECT_EQ(Winding(-3, -3, kSquare), 0);
    // A ring given closed is not closed twice.
    EXPECT_EQ(Winding(5, 5, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), -8);
    EXPECT_EQ(Winding(5, 5, {}), 0);
    // A diagonal edge that passes the point on either side.
    const std::vector<TPoint> triangle = {{0, 0}, {10, 0}, {0, 10}};
    // The slanted edge is x + y = 10, so the sums 10, 8 and 12 put the points on it, inside and
    // outside; (6, 6) still lies within the bounding box.
    EXPECT_EQ(Winding(5, 5, triangle), 2);
    EXPECT_EQ(Winding(4, 4, triangle), -8);
    EXPECT_EQ(Winding(6, 6, triangle), 0);

    EXPECT_TRUE(PointInPolygon(5, 5, kSquare.data(), 4));
    EXPECT_TRUE(PointInPolygon(10, 3, kSquare.data(), 4));
    EXPECT_FALSE(PointInPolygon(11, 3, kSquare.data(), 4));
    EXPECT_FALSE(PointInPolygon(5, 5, nullptr, 0));
}

TEST(PointInPolygon, LargeCoordinatesDoNotOverflow)
{
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // Each side is 2 * 2147483647 = 4294967294 long, past int32, and a product of two such lengths
    // is past int64 too.
    const std::vector<TPoint> wide = {{-big, -big}, {big, -big}, {big, big}, {-big, big}};
    EXPECT_TRUE(PointInPolygon(0, 0, wide.data(), 4));
    EXPECT_TRUE(PointInPolygon(big - 1, -big + 1, wide.data(), 4));
}

TEST(PointInRings, EvenOddOverRingsWithAHole)
{
    // Outer 0..30 and a hole 10..20, each closed.
    const std::vector<TPoint> points = {{0, 0},   {30, 0},  {30, 30}, {0, 30},  {0, 0},
                                        {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    const std::int32_t sizes[] = {5, 5};
    EXPECT_TRUE(PointInRings(2, sizes, points.data(), 5, 5));
    // (15, 15) lies in both rings, an even count, so it is in the hole. With a ring count of 1, as
    // below, the same point is inside.
    EXPECT_FALSE(PointInRings(2, sizes, points.data(), 15, 15));
    EXPECT_FALSE(PointInRings(2, sizes, points.data(), 35, 15));
    EXPECT_TRUE(PointInRings(1, sizes, points.data(), 15, 15));
    // Points lying on the test column are passed over.
    const std::vector<TPoint> onLine = {{5, 0}, {5, 2}, {30, 3}, {30, 30}, {0, 30}, {0, 0}, {5, 0}};
    const std::int32_t onLineSize[] = {7};
    // Passing over the vertices at x 5 joins (0, 0) to (30, 3): one crossing below y 10, and one
    // above it on the top edge, so the count is odd either way.
    EXPECT_TRUE(PointInRings(1, onLineSize, onLine.data(), 5, 10));
    // A ring wholly on the column counts nothing.
    const std::vector<TPoint> vertical = {{5, 0}, {5, 10}, {5, 0}};
    const std::int32_t verticalSize[] = {3};
    EXPECT_FALSE(PointInRings(1, verticalSize, vertical.data(), 5, -1));
    EXPECT_FALSE(PointInRings(1, nullptr, points.data(), 5, 5));
}

TEST(PointInRings, LongEdgesDoNotOverflow)
{
    const std::int32_t big = 2000000000;
    const std::vector<TPoint> points = {{-big, -big}, {big, -big}, {big, big}, {-big, big}, {-big, -big}};
    const std::int32_t sizes[] = {5};
    EXPECT_TRUE(PointInRings(1, sizes, points.data(), 0, 0));
    // big + 5 is 2000000005, which still fits an int32, while the edges are 4000000000 long.
    EXPECT_FALSE(PointInRings(1, sizes, points.data(), 0, big + 5));
}

TEST(ComputeSpeedComponents, SplitsSpeedAndAddsTheTurn)
{
    SpeedComponents straight = ComputeSpeedComponents(45.0, 10.0, 45.0, 45.0, 100.0);
    EXPECT_NEAR(straight.forwardTransverse, 0.0, 1e-12);
    EXPECT_NEAR(straight.aftTransverse, 0.0, 1e-12);
    EXPECT_NEAR(straight.longitudinal, 10.0, 1e-12);

    SpeedComponents drift = ComputeSpeedComponents(90.0, 4.0, 0.0, 0.0, 50.0);
    EXPECT_NEAR(drift.forwardTransverse, 4.0, 1e-12);
    EXPECT_NEAR(drift.aftTransverse, 4.0, 1e-12);
    EXPECT_NEAR(drift.longitudinal, 0.0, 1e-12);

    // A turn of one degree between updates with the point 1852 m away.
    SpeedComponents turning = ComputeSpeedComponents(0.0, 0.0, 10.0, 11.0, 1852.0);
    // One degree at 1852 m sweeps pi / 180 nautical miles; times 3600 that is about 62.83, the
    // hourly figure for one second between updates.
    const double g = std::numbers::pi / 180.0 * 3600.0;
    EXPECT_NEAR(turning.forwardTransverse, g, 1e-9);
    EXPECT_NEAR(turning.aftTransverse, -g, 1e-9);
    EXPECT_NEAR(turning.longitudinal, 0.0, 1e-12);
}

TEST(NormaliseVariantDate, BringsDatesToMilliseconds)
{
    const double msPerDay = 86400000.0;
    // 2026-12-13 12:00:00.123 4/10 of a millisecond off.
    const double noon = 46369.5 + (123.4 / msPerDay);
    EXPECT_DOUBLE_EQ(NormaliseVariantDate(noon), 46369.5 + 123.0 / msPerDay);
    EXPECT_DOUBLE_EQ(NormaliseVariantDate(46369.0), 46369.0);
    // Just before midnight rounds into the next day.
    EXPECT_DOUBLE_EQ(NormaliseVariantDate(46369.0 + (msPerDay - 0.2) / msPerDay), 46370.0);
    // Before 1899 the time of day counts forwards from the (negative) day.
    EXPECT_DOUBLE_EQ(NormaliseVariantDate(-1.25 - 0.3 / msPerDay), -1.25);
    // Outside the calendar range or not a number: unchanged.
    EXPECT_EQ(NormaliseVariantDate(3e6), 3e6);
    EXPECT_EQ(NormaliseVariantDate(-7e5), -7e5);
    // NaN never equals itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(NormaliseVariantDate(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
