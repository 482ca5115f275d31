/*
 * Checks the tracing of rectangle sets into closed outlines and the way back from rectangles to a
 * region. Rectangles are loaded into the tool as runs, row by row, and the outlines come back as
 * one flat point array with a count for each outline. The tests fix the exact start point,
 * direction and order of the outlines, so a change to the tracing order shows up even if the shape
 * stays the same.
 */
#include "chartengine/RastrTool.h"

#include <QRegion>

#include <gtest/gtest.h>

namespace {

using Outline = std::vector<TPoint>;

// Cuts the flat point array into separate outlines: with counts 5 and 9, the first takes points 0
// to 4 and the second 5 to 13. The points are copied because the tool that hands them out ends
// with this function. GetOutlines must succeed even after a refused load.
std::vector<Outline> Trace(const std::vector<TRect>& rects, bool* loaded = nullptr)
{
    CRastrTool tool;
    const bool ok = CRastrTool::LoadRegionData(rects, tool);
    if (loaded)
        *loaded = ok;
    std::int32_t count = 0;
    const std::int32_t* counts = nullptr;
    const TPoint* points = nullptr;
    std::int32_t total = 0;
    EXPECT_TRUE(tool.GetOutlines(&count, &counts, &points, &total));
    std::vector<Outline> outlines;
    std::int32_t at = 0;
    for (std::int32_t o = 0; o < count; ++o) {
        outlines.emplace_back(points + at, points + at + counts[o]);
        at += counts[o];
    }
    EXPECT_EQ(at, total);
    return outlines;
}

// The right and bottom edges are exclusive, so QRect gets their distance from left and top as
// width and height.
QRegion RegionOf(const std::vector<TRect>& rects)
{
    QRegion region;
    for (const TRect& r : rects)
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return region;
}

TEST(CRastrTool, OneRectangleGivesOneClosedOutline)
{
    bool loaded = false;
    const std::vector<Outline> outlines = Trace({{0, 0, 30, 10}}, &loaded);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(outlines.size(), 1u);
    // Four corners and the first one repeated make five points. The outline starts at the lower
    // left and runs along the bottom edge first.
    EXPECT_EQ(outlines[0], (Outline{{0, 10}, {30, 10}, {30, 0}, {0, 0}, {0, 10}}));
}

TEST(CRastrTool, TwoRectanglesOfOneBandGiveTwoOutlines)
{
    const std::vector<Outline> outlines = Trace({{0, 0, 10, 10}, {20, 0, 30, 10}});
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].front(), outlines[0].back());
    EXPECT_EQ(outlines[1].front(), outlines[1].back());
    EXPECT_EQ(outlines[0].size(), 5u);
    EXPECT_EQ(outlines[1].size(), 5u);
}

TEST(CRastrTool, SquareWithAHoleGivesTheHoleThenTheOuterOutline)
{
    const std::vector<Outline> outlines =
        Trace({{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}});
    ASSERT_EQ(outlines.size(), 2u);
    // The hole ends at row 20, before the outer edge ends at row 30, and it comes first. It runs
    // the opposite way round. The outer outline keeps a point at each band edge, such as (30,20)
    // and (30,10), even though these lie on a straight side.
    EXPECT_EQ(outlines[0], (Outline{{20, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 20}}));
    EXPECT_EQ(outlines[1],
              (Outline{{0, 30}, {30, 30}, {30, 20}, {30, 10}, {30, 0}, {0, 0}, {0, 10}, {0, 20}, {0, 30}}));
}

TEST(CRastrTool, BandsWithAGapGiveSeparateOutlines)
{
    const std::vector<Outline> outlines = Trace({{0, 0, 30, 10}, {0, 20, 30, 30}});
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0], (Outline{{0, 10}, {30, 10}, {30, 0}, {0, 0}, {0, 10}}));
    EXPECT_EQ(outlines[1], (Outline{{0, 30}, {30, 30}, {30, 20}, {0, 20}, {0, 30}}));
}

TEST(CRastrTool, RefusesEmptyAndOverlappingRuns)
{
    CRastrTool tool;
    // Left and right are both 5, so the run is empty. A refused run leaves the tool usable, as the
    // next call shows.
    EXPECT_FALSE(tool.AddRun(0, 5, 5));
    EXPECT_TRUE(tool.AddRun(0, 0, 10));
    EXPECT_FALSE(tool.AddRun(0, 5, 20)); // starts inside the previous run
    EXPECT_FALSE(tool.FinishRows());     // one row only

    bool loaded = true;
    // The rectangle has no width, so loading reports failure. The flag starts as true to make sure
    // that the call really sets it.
    Trace({{3, 0, 3, 10}}, &loaded);
    EXPECT_FALSE(loaded);
    CRastrTool empty;
    EXPECT_FALSE(CRastrTool::LoadRegionData(std::vector<TRect>{}, empty));
}

TEST(CRastrTool, LoadsAQtRegion)
{
    QRegion region(0, 0, 40, 40);
    region -= QRegion(10, 10, 10, 10);
    CRastrTool tool;
    ASSERT_TRUE(CRastrTool::LoadRegionData(region, tool));
    std::int32_t count = 0;
    // Outputs that are not wanted may be null. The two outlines are the square and its hole.
    ASSERT_TRUE(tool.GetOutlines(&count, nullptr, nullptr, nullptr));
    EXPECT_EQ(count, 2);
}

TEST(RegionFromRasterOutline, RebuildsTheRegion)
{
    // The last case has negative coordinates and bands that touch but are shifted sideways, so the
    // edges shared by two bands cover only part of each.
    const std::vector<std::vector<TRect>> cases = {
        {{0, 0, 30, 10}},
        {{0, 0, 10, 10}, {20, 0, 30, 10}},
        {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}},
        {{0, 0, 30, 10}, {0, 20, 30, 30}},
        {{-50, -40, -10, -30}, {-30, -30, 20, -5}, {5, -5, 60, 12}},
    };
    for (const std::vector<TRect>& rects : cases) {
        SCOPED_TRACE(rects.size());
        EXPECT_EQ(RegionFromRasterOutline(rects), RegionOf(rects));
    }
    // No rectangles, or only ones without width, give an empty region.
    EXPECT_TRUE(RegionFromRasterOutline({}).isEmpty());
    EXPECT_TRUE(RegionFromRasterOutline({{0, 0, 0, 10}}).isEmpty());
}

} // namespace
