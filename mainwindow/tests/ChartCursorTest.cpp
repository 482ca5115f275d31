// What lies under the chart cursor (per-axis tolerance, scale limits) and the auto-hiding of the tool bars
// and the side panel as the pointer moves.
#include "state/ChartCursor.h"
#include "mainwindow/AutoHide.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartHover, ToleranceIsPerAxisAndBelowTwentyPixels)
{
    const std::vector<DangerHighlightMark> dangers = {
        {true, {119, 119}, {}},  // 19 px away in both axes: under the cursor
        {true, {120, 100}, {}},  // 20 px away in x: not
        {false, {100, 100}, {}}, // not shown: never
        {true, {81, 81}, {}},    // 19 px the other way: under the cursor, found last
    };
    HoverInputs in;
    in.dangerHighlightsShown = true;
    in.dangers = &dangers;
    in.activeRouteShown = true;
    // Seen from (100, 100), waypoint 0 is 19 pixels off in y and waypoint 2 is 19 off in x, so
    // both hit; waypoint 1 is 20 off and misses. The later hit wins, which gives 2.
    in.activeRouteWaypoints = {{100, 119}, {100, 120}, {119, 100}};
    // Label 0 is 30 pixels off. Labels 1 and 2 both hit, and label 2 is the nearer one, yet the
    // first found is kept.
    in.infoLabels = {{130, 130}, {110, 90}, {95, 95}};
    const HoverResult r = FindHovered(in, {100, 100});
    EXPECT_EQ(r.dangerList, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(r.danger, 3) << "every highlight is visited and the last found wins";
    EXPECT_EQ(r.activeWaypoint, 2);
    EXPECT_EQ(r.infoLabel, 1) << "the first label found";
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.waypointChanged);
}

TEST(ChartHover, ScaleStepsLimitWhatIsHovered)
{
    const std::vector<DangerHighlightMark> dangers = {{true, {100, 100}, {}}};
    HoverInputs in;
    in.dangerHighlightsShown = true;
    in.dangers = &dangers;
    in.activeRouteShown = true;
    in.activeRouteWaypoints = {{100, 100}};
    in.infoLabels = {{100, 100}};
    // Everything lies exactly under the cursor, so the scale step alone decides: waypoints drop
    // out after step 12, dangers and labels after 13.
    const struct {
        int step;
        bool danger, waypoint, label;
    } cases[] = {{12, true, true, true}, {13, true, false, true}, {14, false, false, false}};
    for (const auto& c : cases) {
        in.scaleStepIndex = c.step;
        const HoverResult r = FindHovered(in, {100, 100});
        EXPECT_EQ(r.danger >= 0, c.danger) << c.step;
        EXPECT_EQ(r.activeWaypoint >= 0, c.waypoint) << c.step;
        EXPECT_EQ(r.infoLabel >= 0, c.label) << c.step;
    }
    // Step 0 permits all of it, so only the two switches can turn the hover off here.
    in.scaleStepIndex = 0;
    in.dangerHighlightsShown = false;
    in.activeRouteShown = false;
    const HoverResult off = FindHovered(in, {100, 100});
    EXPECT_EQ(off.danger, -1) << "the preset does not show danger highlights";
    EXPECT_EQ(off.activeWaypoint, -1) << "route slot 1 is not active";
}

TEST(AutoHide, SidePanelHidesLeftOfTheLimitAndReturnsBeyondItsMargin)
{
    AutoHideState s;
    s.hideX = true;
    s.screenWidth = 1920;
    s.toolBar1Height = 40;
    // With a 1920-pixel screen the panel goes when x is below 1890 and returns when x is above
    // 1900. The gap keeps it from flickering while the pointer rests near the edge.
    EXPECT_EQ(ApplyAutoHide(s, 1890, 500), 0) << "at the limit nothing changes";
    EXPECT_TRUE(s.mainPanelShown);
    // The result counts the parts that changed: the main panel goes and the slave panel takes its
    // place, so 2.
    EXPECT_EQ(ApplyAutoHide(s, 1889, 500), 2);
    EXPECT_FALSE(s.mainPanelShown);
    EXPECT_TRUE(s.slavePanelShown);
    EXPECT_EQ(ApplyAutoHide(s, 1900, 500), 0) << "within the 10-pixel margin the panel stays hidden";
    EXPECT_EQ(ApplyAutoHide(s, 1901, 500), 2);
    EXPECT_TRUE(s.mainPanelShown);
    EXPECT_FALSE(s.slavePanelShown);

    // A pending alarm keeps the panel up wherever the pointer is.
    s.alarmKeepsPanel = true;
    // At x = 100 the panel would otherwise hide.
    EXPECT_EQ(ApplyAutoHide(s, 100, 500), 0);
    EXPECT_TRUE(s.mainPanelShown);
}

TEST(AutoHide, TopAndSideToolBarsFollowThePointer)
{
    AutoHideState s;
    s.hideTop = true;
    s.toolBar1Height = 40;
    s.screenHeight = 1200;
    // The bar is 40 high: it goes at y = 41, stays hidden at 30 and returns at 29.
    EXPECT_EQ(ApplyAutoHide(s, 500, 41), 1);
    EXPECT_FALSE(s.toolBar1Shown);
    EXPECT_EQ(ApplyAutoHide(s, 500, 30), 0) << "shown again only above its height less 10";
    EXPECT_EQ(ApplyAutoHide(s, 500, 29), 1);
    EXPECT_TRUE(s.toolBar1Shown);

    // A fresh state with only the side bar hiding, so the top bar cannot add to the counts.
    AutoHideState side;
    side.hideSide = true;
    side.toolBar2Width = 60;
    side.screenHeight = 1200;
    EXPECT_EQ(ApplyAutoHide(side, 61, 500), 2) << "the side bar and the logo go";
    EXPECT_FALSE(side.toolBar2Shown);
    EXPECT_FALSE(side.logoShown);
    EXPECT_EQ(ApplyAutoHide(side, 29, 500), 2) << "on a screen over 1199 pixels high the logo returns too";
    EXPECT_TRUE(side.logoShown);
    // On the lower screen the side bar still returns, but the logo stays away, so only one part
    // changes.
    side.screenHeight = 1080;
    // The count is not looked at here; the call only hides the bar again for the next check.
    ApplyAutoHide(side, 61, 500);
    EXPECT_EQ(ApplyAutoHide(side, 29, 500), 1);
    EXPECT_FALSE(side.logoShown);
}

} // namespace
