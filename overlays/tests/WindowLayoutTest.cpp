// The main window's layout rules on plain boxes: tool windows and overlay panels, the information column,
// the overview panel, the chart panel and the chart page's buttons.
#include "overlays/WindowLayout.h"

#include "chartengine/ChartPanel.h"
#include "sensors/SensorDataAge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Marks the box as existing, which a default LayoutBox is not; the rule that absent panels are
// never shown depends on that difference.
LayoutBox Box(int left, int top, int width, int height, bool visible = true)
{
    LayoutBox b;
    b.exists = true;
    b.visible = visible;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    return b;
}

// A 1280 x 1024 screen with the top bar, the information column and the chart between them.
ToolWindowLayout Screen()
{
    ToolWindowLayout l;
    // Without this flag the arrangement returns at once and changes nothing.
    l.mainCycleRunning = true;
    l.screenWidth = l.windowWidth = 1280;
    l.screenHeight = l.windowHeight = 1024;
    l[Tw::ToolBar1] = Box(0, 0, 1280, 44);
    l[Tw::ToolBar2] = Box(0, 0, 64, 1024, false);
    // Chart and column meet at x = 1044 and fill the window: 1044 + 236 = 1280 across, 44 + 980 =
    // 1024 down. The expected right edges below count from 1044.
    l[Tw::MapPanel] = Box(0, 44, 1044, 980);
    l[Tw::MainPanel] = Box(1044, 44, 236, 980);
    l[Tw::RouteBar] = Box(0, 0, 48, 420, false);
    l[Tw::SymbBar] = Box(0, 0, 48, 804, false);
    l[Tw::LineBar] = Box(0, 0, 48, 488, false);
    // Placed away from any expected position, so that a rule which fails to move the dialog is
    // noticed.
    l[Tw::PositionDlg] = Box(300, 300, 250, 200, false);
    l[Tw::QueryDlg] = Box(0, 0, 600, 220, false);
    l[Tw::OstrelAIOInspector] = Box(0, 0, 600, 180, false);
    l[Tw::AlarmDlg] = Box(0, 0, 300, 150, false);
    l[Tw::AlarmList] = Box(0, 0, 320, 200, false);
    l[Tw::pnVRM1] = Box(0, 0, 120, 40, false);
    l[Tw::pnVRM2] = Box(0, 0, 120, 40, false);
    return l;
}

// One rule: arrange changes the standard screen before the layout runs, check looks at the result.
// The name becomes part of the test name, so it must be unique and made of letters and digits.
struct ToolWindowCase {
    const char* name;
    std::function<void(ToolWindowLayout&)> arrange;
    std::function<void(const ToolWindowLayout&)> check;
};

class ToolWindowRules : public testing::TestWithParam<ToolWindowCase> {};

TEST_P(ToolWindowRules, Hold)
{
    ToolWindowLayout l = Screen();
    GetParam().arrange(l);
    ArrangeToolWindowBoxes(l);
    GetParam().check(l);
}

const ToolWindowCase kToolWindowCases[] = {
    {"TopBarGivesTheTop", [](ToolWindowLayout&) {},
     [](const ToolWindowLayout& l) {
         EXPECT_EQ(l[Tw::PositionDlg].top, 44);
         EXPECT_EQ(l[Tw::MainPanel].top, 44);
         EXPECT_EQ(l[Tw::MainPanel].height, 980);
         // The hint stands 22 pixels below the lower edge of the top bar: 44 + 22.
         EXPECT_EQ(l[Tw::pnBrgHint].top, 66);
         EXPECT_EQ(l[Tw::PositionDlg].left, 0);
         EXPECT_TRUE(l.miniPanelResize);
     }},
    {"SideBarLayoutStartsAtTheTopBesideTheSideBar",
     [](ToolWindowLayout& l) {
         l.useToolBar2 = true;
         l[Tw::ToolBar2].visible = true;
         l[Tw::RouteBar].visible = true;
     },
     [](const ToolWindowLayout& l) {
         EXPECT_EQ(l[Tw::PositionDlg].top, 0); // the top bar still shows, but is not in use
         EXPECT_EQ(l[Tw::MainPanel].height, 1024);
         // Tool bars start at the side bar's right edge, 64. Dialogs also clear the visible route
         // bar, 64 + 48 = 112, while the docking form keeps a gap of 4 from the side bar alone.
         EXPECT_EQ(l[Tw::RouteBar].left, 64);
         EXPECT_EQ(l[Tw::SymbBar].left, 64);
         EXPECT_EQ(l[Tw::DockingForm].left, 68);
         EXPECT_EQ(l[Tw::PositionDlg].left, 64 + 48);
     }},
    {"OnlySymbolBarShownMovesDialogsByTheRouteBarWidth",
     [](ToolWindowLayout& l) {
         l[Tw::SymbBar].visible = true;
         // The hidden route bar is made wider than the visible symbol bar, 52 against 48, so the
         // result shows which of the two widths is used.
         l[Tw::RouteBar].width = 52;
     },
     [](const ToolWindowLayout& l) {
         EXPECT_EQ(l[Tw::PositionDlg].left, 52);
         EXPECT_EQ(l[Tw::F1Panel].left, 52);
         EXPECT_EQ(l[Tw::pnBrgHint].left, 52 + 85);
     }},
    {"QueryDialogAloneTakesTheBottomLine",
     [](ToolWindowLayout& l) {
         // Both bottom windows are visible, but only the query dialog's 220 counts: the read-out
         // is at 1024 - 220 - 40 = 764. Adding the inspector's 180 would put it at 584.
         l[Tw::QueryDlg].visible = true;
         l[Tw::OstrelAIOInspector].visible = true;
         l[Tw::pnVRM1].visible = true;
     },
     [](const ToolWindowLayout& l) { EXPECT_EQ(l[Tw::pnVRM1].top, 1024 - 220 - 40); }},
    {"AntiGroundingWindowAloneAtBottomRightWithVrmAbove",
     [](ToolWindowLayout& l) {
         l[Tw::AlarmDlg].visible = true;
         l[Tw::pnVRM2].visible = true;
     },
     [](const ToolWindowLayout& l) {
         // The window sits in the corner formed by the screen's foot and the column's left edge,
         // at (744, 874). The read-out stands on top of it with the same right edge, at (924,
         // 834).
         EXPECT_EQ(l[Tw::AlarmDlg].top, 1024 - 150);
         EXPECT_EQ(l[Tw::AlarmDlg].left, 1044 - 300);
         EXPECT_EQ(l[Tw::pnVRM2].top, 1024 - 150 - 40);
         EXPECT_EQ(l[Tw::pnVRM2].left, 1044 - 120);
     }},
    {"AlertListBelowAntiGroundingWindow",
     [](ToolWindowLayout& l) {
         l[Tw::AlarmDlg].visible = true;
         l[Tw::AlarmList].visible = true;
     },
     [](const ToolWindowLayout& l) {
         // The list takes the foot of the screen at 824 and the window moves up by the list's
         // height, to 674.
         EXPECT_EQ(l[Tw::AlarmList].top, 1024 - 200);
         EXPECT_EQ(l[Tw::AlarmDlg].top, 1024 - 200 - 150);
     }},
    {"OddWindowWidthRoundsTheCentreUp", [](ToolWindowLayout& l) { l.windowWidth = 1279; },
     [](const ToolWindowLayout& l) {
         // (1279 + 1) / 2 gives 640, where plain integer division of 1279 would give 639. The
         // height is even and simply halves to 512.
         EXPECT_EQ(l.centreX, 640);
         EXPECT_EQ(l.centreY, 512);
         EXPECT_EQ(l[Tw::pnScroll].left, 640 - 65);
     }},
    {"HiddenSidePanelLeavesTheRightEdgeAtTheScreen",
     [](ToolWindowLayout& l) {
         // With the column hidden, the read-out's right edge moves from 1044 to 1280, so its left
         // is 1160 instead of 924.
         l[Tw::MainPanel].visible = false;
         l[Tw::pnVRM1].visible = true;
     },
     [](const ToolWindowLayout& l) { EXPECT_EQ(l[Tw::pnVRM1].left, 1280 - 120); }},
};

INSTANTIATE_TEST_SUITE_P(Layout, ToolWindowRules, testing::ValuesIn(kToolWindowCases),
                         [](const testing::TestParamInfo<ToolWindowCase>& info) { return info.param.name; });

TEST(ToolWindowLayoutTest, NothingChangesBeforeTheMainCycleRuns)
{
    ToolWindowLayout l = Screen();
    l.mainCycleRunning = false;
    // This width would give a centre of 640 if the layout ran, so the 0 checked at the end proves
    // that no step was taken.
    l.windowWidth = 1279;
    const ToolWindowLayout before = l;
    EXPECT_FALSE(ArrangeToolWindowBoxes(l));
    for (std::size_t i = 0; i < kToolWindowCount; ++i) {
        EXPECT_EQ(l.boxes[i].left, before.boxes[i].left) << kToolWindowNames[i];
        EXPECT_EQ(l.boxes[i].top, before.boxes[i].top) << kToolWindowNames[i];
        EXPECT_EQ(l.boxes[i].height, before.boxes[i].height) << kToolWindowNames[i];
    }
    EXPECT_EQ(l.centreX, 0);
    EXPECT_FALSE(l.miniPanelResize);
}

TEST(KeepInChartAreaTest, WindowsComeBackIntoTheChartArea)
{
    const LayoutBox chart = Box(0, 44, 1044, 980);
    const LayoutBox column = Box(1044, 44, 236, 980);
    struct Case {
        LayoutBox window;
        LayoutBox column;
        int left, top, width;
    };
    // A window reaching past the column's left edge is shifted back: 900 + 300 = 1200 is beyond
    // 1044, so its left becomes 744. With the column hidden the same window fits and stays. A
    // hidden window is not moved, even from -20.
    const Case cases[] = {
        {Box(-20, 10, 300, 100), column, 0, 44, 300},            // above and left of the chart
        {Box(900, 100, 300, 100), column, 1044 - 300, 100, 300}, // reaching into the column
        {Box(100, 100, 1100, 100), column, 100, 100, 1044},      // wider than the room: narrowed
        {Box(900, 100, 300, 100), Box(1044, 44, 236, 980, false), 900, 100, 300}, // column hidden
        {Box(-20, 10, 300, 100, false), column, -20, 10, 300},                    // hidden: left alone
    };
    for (const Case& c : cases) {
        // The function changes the box in place, so it works on a copy and leaves the table as it
        // is.
        LayoutBox w = c.window;
        KeepBoxInChartArea(w, chart, c.column);
        EXPECT_EQ(w.left, c.left);
        EXPECT_EQ(w.top, c.top);
        EXPECT_EQ(w.width, c.width);
    }
}

// The column as the own-ship and read-out panels leave it: GPS panel at the top, the cursor and bearing
// panels, the compact depth, wind and drift panels.
InfoPanelLayout Column(int screenHeight)
{
    // The visible flags matter as input: the arrangement leaves no room for a hidden cursor,
    // bearing or route panel. The depth, wind and drift panels start hidden, and the arrangement
    // itself decides which of them to show.
    InfoPanelLayout l;
    l.screenHeight = screenHeight;
    l[Ip::GpsPanel] = Box(0, 0, 236, 179);
    l[Ip::GpsPanelX] = Box(0, 0, 236, 300, false);
    l[Ip::ToolDlg] = Box(0, 600, 236, 300);
    l[Ip::WpPanel] = Box(0, 900, 236, 60, false);
    l[Ip::CursPanel] = Box(0, 0, 236, 70);
    l[Ip::CursPanelY] = Box(0, 0, 236, 90, false);
    l[Ip::BrgPanel] = Box(0, 0, 236, 50);
    l[Ip::RoutePanel] = Box(0, 0, 236, 80, false);
    for (Ip p : {Ip::DepthPanel, Ip::WindPanel, Ip::DriftPanel})
        l[p] = Box(0, 0, 236, kCompactPanelHeight, false);
    for (Ip p : {Ip::DepthPanelX, Ip::WindPanelX, Ip::DriftPanelX})
        l[p] = Box(0, 0, 236, kExpandedPanelHeight, false);
    for (Ip p : {Ip::BearingBevel, Ip::CursorBevel, Ip::EblBevel, Ip::RouteBevel, Ip::DepthBevel,
                 Ip::WindBevel, Ip::DriftBevel, Ip::PelmoraBevel})
        l[p] = Box(0, 0, 236, kBevelHeight);
    return l;
}

TEST(InfoPanelLayoutTest, PanelsStackUnderTheGpsPanel)
{
    InfoPanelLayout l = Column(1080);
    l.windAvailable = true;
    // The second argument names the panel to expand: 0 for none, 1 for depth, 2 for wind.
    ArrangeInfoPanelBoxes(l, 0);
    EXPECT_EQ(l[Ip::GpsPanel].height, 179);
    // Each panel is followed by a bevel 4 pixels high, so the tops add up: 179 + 4 = 183, + 70 =
    // 253, + 4 = 257, + 50 = 307, + 4 = 311. A compact panel takes 28, which puts the depth bevel
    // at 339 and the wind bevel at 371.
    EXPECT_EQ(l[Ip::BearingBevel].top, 179);
    EXPECT_EQ(l[Ip::CursPanel].top, 183);
    EXPECT_EQ(l[Ip::CursorBevel].top, 253);
    EXPECT_EQ(l[Ip::BrgPanel].top, 257);
    EXPECT_TRUE(l[Ip::EblBevel].visible);
    EXPECT_EQ(l[Ip::EblBevel].top, 307);
    EXPECT_FALSE(l[Ip::RouteBevel].visible);
    EXPECT_TRUE(l[Ip::DepthPanel].visible);
    EXPECT_EQ(l[Ip::DepthPanel].top, 311);
    EXPECT_EQ(l[Ip::DepthBevel].top, 339);
    EXPECT_TRUE(l[Ip::WindPanel].visible);
    EXPECT_EQ(l[Ip::WindPanel].top, 343);
    EXPECT_EQ(l[Ip::WindBevel].top, 371);
    // No drift: its bevel lies on the wind bevel and the last bevel on both.
    EXPECT_FALSE(l[Ip::DriftPanel].visible);
    EXPECT_FALSE(l[Ip::DriftBevel].visible);
    EXPECT_EQ(l[Ip::DriftBevel].top, 371);
    EXPECT_EQ(l[Ip::PelmoraBevel].top, 371);
    EXPECT_FALSE(l[Ip::PelmoraBevel].visible);
    EXPECT_TRUE(l.miniPanelResize);
}

TEST(InfoPanelLayoutTest, RoutePanelAndExpandedDepthTakeTheirRoom)
{
    InfoPanelLayout l = Column(1080);
    l[Ip::RoutePanel].visible = true;
    l[Ip::BrgPanel].visible = false;
    ArrangeInfoPanelBoxes(l, 1);
    EXPECT_FALSE(l[Ip::EblBevel].visible);
    // The hidden bearing panel and its bevel take no room, so the route panel moves up to 257. Its
    // 80 pixels and the bevel then put the depth panel at 257 + 80 + 4 = 341.
    EXPECT_EQ(l[Ip::RoutePanel].top, 257);
    EXPECT_TRUE(l[Ip::RouteBevel].visible);
    EXPECT_EQ(l[Ip::RouteBevel].top, 337);
    EXPECT_FALSE(l[Ip::DepthPanel].visible);
    EXPECT_TRUE(l[Ip::DepthPanelX].visible);
    EXPECT_EQ(l[Ip::DepthPanelX].top, 341);
    EXPECT_EQ(l[Ip::DepthBevel].top, 341 + kExpandedPanelHeight);
}

TEST(InfoPanelLayoutTest, ExpandedWindShowsWithoutWindUntilTheNextArrangement)
{
    InfoPanelLayout l = Column(1080);
    // Wind is not available here, yet the request to expand it is honoured. The second call works
    // on the same layout and has to hide the panel again.
    ArrangeInfoPanelBoxes(l, 2);
    EXPECT_TRUE(l[Ip::WindPanelX].visible);
    EXPECT_FALSE(l[Ip::WindPanel].visible);
    ArrangeInfoPanelBoxes(l, 0);
    EXPECT_FALSE(l[Ip::WindPanelX].visible);
    EXPECT_FALSE(l[Ip::WindPanel].visible);
}

TEST(InfoPanelLayoutTest, GpsPanelShrinksOnlyOnSmallScreensWithRouteAndToolPages)
{
    struct Case {
        int screenHeight;
        bool wpPanel;
        int height;
    };
    // The limit of 1024 is inclusive: the panel loses 30 pixels there and none at 1025. The tool
    // pages are visible in all three cases, so the route page decides the last one.
    for (const Case c : {Case{1024, true, 149}, Case{1025, true, 179}, Case{1024, false, 179}}) {
        InfoPanelLayout l = Column(c.screenHeight);
        l[Ip::WpPanel].visible = c.wpPanel;
        ArrangeInfoPanelBoxes(l, 0);
        EXPECT_EQ(l[Ip::GpsPanel].height, c.height) << c.screenHeight;
        EXPECT_EQ(l[Ip::BearingBevel].top, c.height);
    }
}

TEST(InfoPanelLayoutTest, ExpandedGpsPanelStartsTheStack)
{
    InfoPanelLayout l = Column(1080);
    l[Ip::GpsPanelX].visible = true;
    l[Ip::GpsPanelX].top = 10;
    ArrangeInfoPanelBoxes(l, 0);
    // The stack starts under the expanded panel, at its own top plus its height: 10 + 300.
    EXPECT_EQ(l[Ip::BearingBevel].top, 310);
    EXPECT_EQ(l[Ip::GpsPanel].height, 179); // left as it was
}

TEST(InfoPanelLayoutTest, PanelsThatDoNotExistAreNeverShown)
{
    // A default layout has no existing boxes. Wind, drift and the expanded depth panel are all
    // requested, so existence has to outrank each of these reasons to show a panel.
    InfoPanelLayout l;
    l.screenHeight = 1080;
    l.windAvailable = l.driftAvailable = true;
    ArrangeInfoPanelBoxes(l, 1);
    for (std::size_t i = 0; i < kInfoPanelCount; ++i)
        EXPECT_FALSE(l.boxes[i].visible) << kInfoPanelNames[i];
}

TEST(InfoPanelLayoutTest, WindAndDriftNeedFreshData)
{
    // All ages start at 0, which does not count as data, and neither does -1; the positive ages
    // used here do. Drift needs all three sources: course and speed over ground, heading and the
    // speed log.
    int ages[kSensorDataAgeCount] = {};
    EXPECT_FALSE(WindAvailable(ages));
    ages[kAgeWind] = 1;
    EXPECT_TRUE(WindAvailable(ages));
    ages[kAgeCogSog2] = 3;
    ages[kAgeHeading1] = 3;
    EXPECT_FALSE(DriftAvailable(ages)); // no speed log
    ages[kAgeSpeedLog] = 3;
    EXPECT_TRUE(DriftAvailable(ages));
    ages[kAgeHeading1] = -1;
    EXPECT_FALSE(DriftAvailable(ages));
}

// The column's foot: tool pages above the message area at 964 (60 high), the last bevel at 400.
OverviewFit Foot()
{
    OverviewFit f;
    f.screenHeight = 1080;
    f.mainPanel = Box(0, 0, 236, 1036);
    f.pelmoraBevel = Box(0, 400, 236, 4, false);
    f.toolDlg = Box(0, 500, 236, 300);
    f.wpPanel = Box(0, 0, 236, 100, false);
    f.apPanel = Box(0, 0, 236, 50, false);
    // The base for the expected numbers. The tool pages end 2 pixels above 976, so their top is
    // 976 - 2 - 300 = 674. The overview starts at 400 + 4 + 4 = 408, which leaves it a height of
    // 674 - 408 = 266.
    f.notice = Box(1, 976, 234, 60);
    return f;
}

TEST(OverviewFitTest, OverviewFillsTheRoomAboveWhatIsBelowIt)
{
    // The rules change what the overview ends on. With the route panel at 860 the tool pages go to
    // 560 and the overview gets 152. On the small screen that panel is skipped and the one at 920
    // counts, giving 618 and 210. Closed tool pages keep their top of 500, and the overview
    // reaches down to whatever would have been below them.
    struct Case {
        const char* name;
        std::function<void(OverviewFit&)> arrange;
        int toolDlgTop;
        int height;
    };
    const Case cases[] = {
        {"tool pages on the message area", [](OverviewFit&) {}, 976 - 2 - 300, 976 - 2 - 300 - 408},
        {"message area hidden", [](OverviewFit& f) { f.notice.visible = false; }, 976 - 2 - 300 + 60,
         976 - 2 - 300 + 60 - 408},
        {"tool pages on the route panel",
         [](OverviewFit& f) {
             f.wpPanel.visible = true;
             f.wpPanel.top = 860;
             f.apPanel.visible = true;
             f.apPanel.top = 920;
         },
         860 - 300, 860 - 300 - 408},
        {"route panel ignored on a small screen",
         [](OverviewFit& f) {
             f.screenHeight = 600;
             f.wpPanel.visible = true;
             f.wpPanel.top = 860;
             f.apPanel.visible = true;
             f.apPanel.top = 920;
         },
         920 - 2 - 300, 920 - 2 - 300 - 408},
        {"tool pages closed: down to the message area", [](OverviewFit& f) { f.toolDlg.visible = false; },
         500, 976 - 2 - 408},
        {"tool pages closed: down to the route panel",
         [](OverviewFit& f) {
             f.toolDlg.visible = false;
             f.wpPanel.visible = true;
             f.wpPanel.top = 860;
         },
         500, 860 - 408},
        {"tool pages closed, message area hidden",
         [](OverviewFit& f) {
             f.toolDlg.visible = false;
             f.notice.visible = false;
         },
         500, 976 - 2 + 60 - 408},
        {"no room", [](OverviewFit& f) { f.pelmoraBevel.top = 900; }, 976 - 2 - 300, 0},
    };
    for (const Case& c : cases) {
        OverviewFit f = Foot();
        c.arrange(f);
        FitOverviewBox(f);
        EXPECT_EQ(f.toolDlg.top, c.toolDlgTop) << c.name;
        EXPECT_EQ(f.height, c.height) << c.name;
        EXPECT_EQ(f.left, 1) << c.name;
        EXPECT_EQ(f.top, f.pelmoraBevel.Bottom() + 4) << c.name;
        // One pixel is left free at each side of the column: 236 - 2 = 234.
        EXPECT_EQ(f.width, 234) << c.name;
    }
}

TEST(ChartPanelBoxTest, BarsSwitchesAndSidePanelShapeTheChart)
{
    struct Case {
        const char* name;
        bool side, hideTop, hideSide, hideX;
        int left, top, width, height;
    };
    // One of the two bars is in use at a time, so each hide switch affects its own layout only.
    // With the side bar the chart starts at x = 64 and the full 1080 rows are available; with the
    // top bar it loses 44 rows and no width.
    const Case cases[] = {
        {"top bar and side panel", false, false, false, false, 0, 44, 1920 - 236, 1080 - 44},
        {"top bar hidden", false, true, false, false, 0, 0, 1920 - 236, 1080},
        {"side panel hidden", false, false, false, true, 0, 44, 1920, 1080 - 44},
        {"side bar", true, false, false, false, 64, 0, 1920 - 64 - 236, 1080},
        {"side bar hidden", true, false, true, false, 0, 0, 1920 - 236, 1080},
        {"side bar layout ignores the top switch", true, true, false, true, 64, 0, 1920 - 64, 1080},
    };
    for (const Case& c : cases) {
        ChartPanelInputs in;
        in.useToolBar2 = c.side;
        in.hideTopBar = c.hideTop;
        in.hideSideBar = c.hideSide;
        in.hideSidePanel = c.hideX;
        in.screenWidth = 1920;
        in.screenHeight = 1080;
        in.toolBar1Height = 44;
        in.toolBar2Width = 64;
        in.mainPanelWidth = 236;
        const LayoutBox box = ChartPanelBox(in);
        EXPECT_EQ(box.left, c.left) << c.name;
        EXPECT_EQ(box.top, c.top) << c.name;
        EXPECT_EQ(box.width, c.width) << c.name;
        EXPECT_EQ(box.height, c.height) << c.name;
    }
}

TEST(ChartSetButtonsTest, LayersOnlyWithSupplementaryDataAndMoreNeedsTheNewerKit)
{
    // The lookup knows the bare name, while the checked entry reads "CAES [2 cells]", so the
    // bracketed part has to be cut off before asking.
    const auto hasLayers = [](const std::string& name) { return name == "CAES"; };
    struct Case {
        const char* name;
        std::vector<std::string> checked;
        int kit;
        bool layers;
        int moreLeft, moreWidth;
        bool moreEnabled;
    };
    // The right edge of the second button stays put: alone it spans 4 + 153 = 157, and next to the
    // layers button 82 + 75 = 157. Kit 502 enables it; 501 leaves it visible but disabled, with
    // the hint.
    const Case cases[] = {
        {"no supplementary data", {"World", "Demo [ENC]"}, 502, false, 4, 153, true},
        {"a checked base with layers", {"World", "CAES [2 cells]"}, 502, true, 82, 75, true},
        {"older chart kit", {"World"}, 501, false, 4, 153, false},
    };
    for (const Case& c : cases) {
        ChartSetButtons b;
        ASSERT_TRUE(LayOutChartSetButtons(b, 3, c.checked, true, hasLayers, c.kit)) << c.name;
        EXPECT_EQ(b.layers.visible, c.layers) << c.name;
        EXPECT_TRUE(b.more.visible) << c.name;
        EXPECT_EQ(b.more.left, c.moreLeft) << c.name;
        EXPECT_EQ(b.more.width, c.moreWidth) << c.name;
        EXPECT_EQ(b.moreEnabled, c.moreEnabled) << c.name;
        EXPECT_EQ(b.moreHint, c.moreEnabled ? "" : "Requires version 4.7.2") << c.name;
        EXPECT_EQ(b.settingsPanel.top, 28) << c.name;
        EXPECT_EQ(b.settingsPanel.height, 259) << c.name;
    }
    // Both refused calls must return before writing anything, so the panel height is still 0 and
    // not the 259 of a completed layout.
    ChartSetButtons untouched;
    EXPECT_FALSE(LayOutChartSetButtons(untouched, 0, {}, true, hasLayers, 502));
    EXPECT_FALSE(LayOutChartSetButtons(untouched, 2, {"World"}, false, hasLayers, 502));
    EXPECT_EQ(untouched.settingsPanel.height, 0);
}

} // namespace
