// Douglas-Peucker line generalisation.
#include "common/LineGeneralizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the returned array into a vector so that results can be compared by size and element. A
// null result becomes an empty vector, so callers of this helper cannot tell it from a count of
// zero.
std::vector<DPPoint> Reduce(const std::vector<DPPoint>& in, double tolerance)
{
    std::int32_t n = -1;
    auto out = DouglasPeuckerReduce(in.data(), static_cast<std::int32_t>(in.size()), &n, tolerance);
    return out ? std::vector<DPPoint>(out.get(), out.get() + n) : std::vector<DPPoint>();
}

bool operator==(const DPPoint& a, const DPPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

std::vector<DPPoint> StraightLine(int n)
{
    std::vector<DPPoint> pts;
    // Point i is (1 + 2i, -3 + i), so fifty points end at (99, 46), the last point expected in the
    // table.
    for (int i = 0; i < n; ++i)
        pts.push_back({1.0 + 2.0 * i, -3.0 + 1.0 * i});
    return pts;
}

} // namespace

// A point is kept only when it deviates by more than the tolerance; exactly 1.0 is dropped. The
// distance is measured to the segment, not to the infinite line: (12,0) lies on the line through
// (0,0) and (10,0) but is 2 away from its end, so it stays.
TEST(LineGeneralizer, Cases)
{
    struct Case {
        const char* name;
        std::vector<DPPoint> in;
        double tolerance;
        std::vector<DPPoint> out;
    } cases[] = {
        {"empty", {}, 1.0, {}},
        {"single point comes back twice", {{3, 4}}, 1.0, {{3, 4}, {3, 4}}},
        {"two points", {{0, 0}, {5, 5}}, 1.0, {{0, 0}, {5, 5}}},
        {"straight line of three", StraightLine(3), 0.0, {{1, -3}, {5, -1}}},
        {"straight line of fifty", StraightLine(50), 0.001, {{1, -3}, {99, 46}}},
        {"deviation within the tolerance", {{0, 0}, {3, 0.4}, {6, -0.7}, {10, 0}}, 1.0, {{0, 0}, {10, 0}}},
        {"middle point beyond the tolerance", {{0, 0}, {5, 1.5}, {10, 0}}, 1.0, {{0, 0}, {5, 1.5}, {10, 0}}},
        {"middle point exactly at the tolerance", {{0, 0}, {5, 1}, {10, 0}}, 1.0, {{0, 0}, {10, 0}}},
        {"point beyond the end of the segment", {{0, 0}, {12, 0}, {10, 0}}, 1.0, {{0, 0}, {12, 0}, {10, 0}}},
        {"closed square ring",
         {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}},
         0.5,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"ring starting mid-side keeps its lowest point",
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}},
         0.5,
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DPPoint> out = Reduce(c.in, c.tolerance);
        // Stops here on a mismatch, because the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].x, c.out[i].x) << i;
            EXPECT_EQ(out[i].y, c.out[i].y) << i;
        }
    }
}

// An arc whose top point moved up by the tolerance lets both halves fit: three points instead of five.
TEST(LineGeneralizer, SplitPointMovesSideways)
{
    const std::vector<DPPoint> arc = {{0, 0}, {5, 3}, {10, 3.5}, {15, 3}, {20, 0}};
    const std::vector<DPPoint> out = Reduce(arc, 1.0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0] == arc[0]);
    // The moved point is computed and not copied from the input, so it is compared with a small
    // margin.
    EXPECT_NEAR(out[1].x, 10.0, 1e-9);
    EXPECT_NEAR(out[1].y, 4.5, 1e-9);
    EXPECT_TRUE(out[2] == arc[4]);

    // With a smaller tolerance no move can spare the side points.
    EXPECT_EQ(Reduce(arc, 0.1).size(), 5u);
}

TEST(LineGeneralizer, RingWithAllPointsOnOneLevel)
{
    // Lowest and highest point coincide, so both halves are the whole ring.
    const std::vector<DPPoint> ring = {{0, 0}, {5, 0}, {10, 0}, {0, 0}};
    const std::vector<DPPoint> out = Reduce(ring, 0.5);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0] == ring[0]);
    // (10,0) is farthest from the common start and end and is kept, while (5,0) lies on the way
    // there and is dropped.
    EXPECT_TRUE(out[1] == ring[2]);
    EXPECT_TRUE(out[2] == ring[0]);
}

TEST(LineGeneralizer, NullInputAndKeptCount)
{
    // The preset shows that the count is set to zero on failure and not just left alone. A
    // negative count is refused like a null input, but the count pointer itself may be null.
    std::int32_t n = 7;
    EXPECT_EQ(DouglasPeuckerReduce(nullptr, 4, &n, 1.0), nullptr);
    EXPECT_EQ(n, 0);
    const DPPoint p[] = {{0, 0}, {1, 1}};
    EXPECT_EQ(DouglasPeuckerReduce(p, -1, &n, 1.0), nullptr);
    EXPECT_NE(DouglasPeuckerReduce(p, 2, nullptr, 1.0), nullptr);
}
