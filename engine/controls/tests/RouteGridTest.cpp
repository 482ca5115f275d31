// The grid search: a path keeps the clearance from every obstacle, goes through a gap wide enough and not
// through one too narrow, is close to the shortest clear path, and impossible or cancelled searches end
// with their reason rather than a path.
#include "engine/controls/RouteGrid.h"
#include "engine/controls/RouteObstacles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using routegrid::FindPath;
using routegrid::Obstacles;
using routegrid::SearchRequest;
using routegrid::SearchResult;
using routegrid::XY;

// A closed square area.
std::vector<std::vector<XY>> Square(double x0, double y0, double x1, double y1)
{
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}};
}

// A wall across x = 5000 from y = 0 to 10000 with a gap between gapLow and gapHigh.
Obstacles WallWithGap(double gapLow, double gapHigh)
{
    Obstacles o;
    o.areas.push_back(Square(4900, -1000, 5100, gapLow));
    o.areas.push_back(Square(4900, gapHigh, 5100, 11000));
    return o;
}

SearchRequest Across(double clearance, double cell = 20.0)
{
    SearchRequest r;
    r.start = {1000, 2000};
    r.end = {9000, 2000};
    r.low = {0, 0};
    r.high = {10000, 10000};
    r.cell = cell;
    r.clearance = clearance;
    return r;
}

TEST(RouteGridTest, PathThroughGapKeepsClearanceAndIsNearShortest)
{
    const Obstacles o = WallWithGap(6000, 7000);
    std::vector<XY> path;
    ASSERT_EQ(FindPath(o, Across(200.0), &path), SearchResult::Found);
    EXPECT_GE(routegrid::PathClearance(o, path, 200.0), 200.0);
    // Shortest clear path: through the gap's lower side kept 200 m off the wall's corners.
    const XY c1{4900 - 200 * 0.0, 6000 + 200}, c2{5100, 6000 + 200};
    const double shortest =
        std::hypot(c1.x - 1000, c1.y - 2000) + (c2.x - c1.x) + std::hypot(9000 - c2.x, 2000 - c2.y);
    const double length = routegrid::PathLength(path);
    EXPECT_GT(length, shortest * 0.99);
    EXPECT_LT(length, shortest * 1.03) << "length " << length << " shortest " << shortest;
}

TEST(RouteGridTest, GapMustBeTwiceTheClearanceWide)
{
    const struct {
        double gap;
        double clearance;
        SearchResult expected;
    } cases[] = {
        {1000, 200, SearchResult::Found},
        {1000, 480, SearchResult::NoPassage}, // 960 m needed plus the grid's own margin
        {300, 200, SearchResult::NoPassage},
        {300, 0, SearchResult::Found},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " clearance " << c.clearance);
        const Obstacles o = WallWithGap(6000, 6000 + c.gap);
        std::vector<XY> path;
        EXPECT_EQ(FindPath(o, Across(c.clearance), &path), c.expected);
        if (c.expected == SearchResult::Found)
            EXPECT_GE(routegrid::PathClearance(o, path, c.clearance + 1.0), c.clearance);
        else
            EXPECT_TRUE(path.empty());
    }
}

TEST(RouteGridTest, BlockedEndsAndClosedWallEndWithTheirReason)
{
    Obstacles island;
    island.areas.push_back(Square(500, 1500, 1500, 2500)); // holds the start
    EXPECT_EQ(FindPath(island, Across(100.0), nullptr), SearchResult::StartBlocked);

    Obstacles nearStart; // open water at the start, but a rock closer than the clearance
    nearStart.points.push_back({1100, 2000});
    EXPECT_EQ(FindPath(nearStart, Across(150.0), nullptr), SearchResult::StartBlocked);

    Obstacles harbour;
    harbour.areas.push_back(Square(8500, 1500, 9500, 2500)); // holds the end
    EXPECT_EQ(FindPath(harbour, Across(100.0), nullptr), SearchResult::EndBlocked);

    Obstacles wall;
    wall.lines.push_back({{5000, -10}, {5000, 10010}});
    std::vector<XY> path{{1, 1}};
    EXPECT_EQ(FindPath(wall, Across(50.0), &path), SearchResult::NoPassage);
    EXPECT_TRUE(path.empty());
}

TEST(RouteGridTest, OpenWaterGivesTheStraightLine)
{
    std::vector<XY> path;
    ASSERT_EQ(FindPath(Obstacles{}, Across(300.0), &path), SearchResult::Found);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_DOUBLE_EQ(routegrid::PathLength(path), 8000.0);
}

TEST(RouteGridTest, CancelledSearchStops)
{
    std::atomic<bool> cancel{true};
    std::vector<XY> path;
    EXPECT_EQ(FindPath(WallWithGap(6000, 7000), Across(100.0, 5.0), &path, &cancel), SearchResult::Cancelled);
    EXPECT_TRUE(path.empty());
}

TEST(RouteGridTest, ProgressRisesToTheEnd)
{
    std::vector<int> seen;
    std::vector<XY> path;
    ASSERT_EQ(FindPath(WallWithGap(6000, 7000), Across(100.0, 5.0), &path, nullptr,
                       [&seen](int p) { seen.push_back(p); }),
              SearchResult::Found);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

TEST(RouteGridTest, PlaneRoundTripAndScale)
{
    const routegrid::LocalPlane plane({-1811939328, 710000000});
    const GeoPoint p{-1811000000, 711000000};
    const GeoPoint back = plane.ToGeo(plane.ToXY(p));
    EXPECT_NEAR(back.lon, p.lon, 2);
    EXPECT_NEAR(back.lat, p.lat, 2);
}

} // namespace

// An area asked about many points answers as the plain inside test: on a ragged ring with a hole, at its
// vertices, on its horizontal edges, outside its extent, and with an area of no extent or of no points.
TEST(RouteGridTest, BandedAreaAnswersAsInsideArea)
{
    std::vector<XY> ring;
    for (int k = 0; k <= 720; ++k) {
        const double angle = 2.0 * M_PI * (k % 720) / 720.0;
        const double r = 1000.0 + 300.0 * std::sin(7.0 * angle) + (k % 3 == 0 ? 40.0 : 0.0);
        ring.push_back({std::round(r * std::cos(angle)), std::round(r * std::sin(angle))});
    }
    const std::vector<std::vector<XY>> ragged = {ring, Square(-200, -200, 200, 200)[0]};
    const std::vector<std::vector<std::vector<XY>>> areas = {
        ragged, Square(0, 0, 100, 0), {{{5, 5}, {5, 5}}}, {}, {{}, {{1, 2}}}};
    for (const auto& chains : areas) {
        const routegrid::BandedArea banded(chains);
        std::vector<XY> points;
        for (double x = -1500; x <= 1500; x += 37)
            for (double y = -1500; y <= 1500; y += 23)
                points.push_back({x, y});
        for (const auto& chain : chains)
            for (const XY& q : chain) {
                points.push_back(q);
                points.push_back({q.x - 1, q.y});
                points.push_back({q.x + 0.5, q.y});
            }
        points.push_back({0, NAN});
        points.push_back({0, INFINITY});
        points.push_back({0, -INFINITY});
        int inside = 0;
        for (const XY& p : points) {
            const bool plain = routegrid::InsideArea(chains, p);
            ASSERT_EQ(banded.Inside(p), plain) << p.x << "," << p.y;
            inside += plain;
        }
        if (&chains == &areas.front()) {
            EXPECT_GT(inside, 100); // the case asks about points inside as well
        }
    }
}
