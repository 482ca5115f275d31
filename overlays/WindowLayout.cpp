// The main window's layout rules on plain boxes.
#include "overlays/WindowLayout.h"

#include "chartengine/ChartPanel.h"
#include "common/GeoTexts.h"
#include "sensors/SensorDataAge.h"

#include <algorithm>
#include <initializer_list>

// The test rests on the order of Tw: every entry from PositionDlg on counts as a dialog, so a new
// panel has to be listed before it.
bool IsToolDialog(Tw which)
{
    return static_cast<std::size_t>(which) >= static_cast<std::size_t>(Tw::PositionDlg);
}

namespace {

// The visible height (or width) of a box, 0 when it is hidden.
int ShownHeight(const LayoutBox& b)
{
    return b.Shown() ? b.height : 0;
}

int ShownWidth(const LayoutBox& b)
{
    return b.Shown() ? b.width : 0;
}

// Keeps a box that does not exist from ever being marked visible.
void Show(LayoutBox& b, bool on)
{
    b.visible = on && b.exists;
}

} // namespace

// A hidden window is left as it is. The chart's top and left edges are applied first, then the
// information column's edge, so the column has the last word on the left position.
void KeepBoxInChartArea(LayoutBox& window, const LayoutBox& chart, const LayoutBox& mainPanel)
{
    if (!window.Shown())
        return;
    window.top = std::max(window.top, chart.top);
    window.left = std::max(window.left, chart.left);
    if (!mainPanel.Shown())
        return;
    // With the column at 1600, a window 400 wide at 1300 would run to 1700 and is moved to 1200.
    if (mainPanel.left - window.width < 0)
        window.width = mainPanel.left;
    else if (window.left > mainPanel.left - window.width)
        window.left = mainPanel.left - window.width;
}

// Works in passes: tops below the bar, left edges, right edges, widths, then the bottom line and
// the two stacks that grow up from it. Later passes read what earlier ones set, so their order
// matters. Most boxes are placed even while hidden, but a hidden box takes no room from its
// neighbours.
bool ArrangeToolWindowBoxes(ToolWindowLayout& l)
{
    if (!l.mainCycleRunning)
        return false;
    using enum Tw;
    // Applies one rule to a list of boxes, whether or not they are shown.
    const auto set = [&l](std::initializer_list<Tw> which, auto&& apply) {
        for (Tw w : which)
            apply(l[w]);
    };

    // Below the top bar.
    const int t = l[ToolBar1].Shown() && !l.useToolBar2 ? l[ToolBar1].height : 0;
    set({PositionDlg, ArpaDlg, SarDlg, DbObj, RouteBar, SymbBar, LineBar, MainPanel, SlavePanel, F1Panel,
         pnBrill, pnChartTimer, CRoutesDlg},
        [t](LayoutBox& b) { b.top = t; });
    l[pnBrgHint].top = t + 22;
    // On the request page the routing dialog sits at the top beside the bars; otherwise it joins
    // the windows along the bottom and takes their left edge and width further down.
    if (l.routingRequestPage)
        l[SWRoutingDlg].top = t;
    l[MainPanel].height = l.screenHeight - t;
    l.miniPanelResize = true;

    // The right-edge column from the top.
    l[OffsetPanel].top = t + ShownHeight(l[SlavePanel]);
    // Hidden panels add 0, so those below close up: with t at 40, SlavePanel 200 high and
    // OffsetPanel hidden, both OffsetPanel and pnDR get 240.
    l[pnDR].top = l[OffsetPanel].top + ShownHeight(l[OffsetPanel]);
    l[EtaPanel].top = l[CpaPanel].top = l[pnDR].top + ShownHeight(l[pnDR]);
    l[pnChkWp].top = l[EtaPanel].top;

    // The left edge and the dialogs beside the bars.
    const int x = l.useToolBar2 && l[ToolBar2].Shown() ? l[ToolBar2].width : 0;
    set({RouteBar, SymbBar, LineBar}, [x](LayoutBox& b) { b.left = x; });
    l[DockingForm].left = x + 4;
    // The three bars share one left edge, so a single width, that of RouteBar, is added however
    // many of them show.
    const bool bars = l[RouteBar].Shown() || l[SymbBar].Shown() || l[LineBar].Shown();
    const int x1 = x + (bars ? l[RouteBar].width : 0);
    set({PositionDlg, ArpaDlg, SarDlg, DbObj, F1Panel, pnBrill, pnChartTimer, SymbSelection, CRoutesDlg},
        [x1](LayoutBox& b) { b.left = x1; });
    l[pnBrgHint].left = x1 + 85;
    if (l.routingRequestPage)
        l[SWRoutingDlg].left = x1;
    // Must follow the passes that set this dialog's top and left, since it corrects them.
    KeepBoxInChartArea(l[CRoutesDlg], l[MapPanel], l[MainPanel]);

    // The bottom-left column.
    const int docking = l[DockingForm].Shown() ? l[DockingForm].width - 10 : 0;
    // Starts right of the side bar and of the docking window, which it overlaps by 10 pixels.
    int x2 = x + docking;
    set({CM93Inspector, OstrelAIOInspector, QueryDlg, WpDlg, NavtexDlg, TideWin, RadarDlg, pnEBL1, pnEBL2,
         pnRadar},
        [x2](LayoutBox& b) { b.left = x2; });
    if (!l.routingRequestPage)
        l[SWRoutingDlg].left = x2;
    if (l.calculationsPage)
        l[MarCalc].left = x2;
    // The message panel moves right only while the radar panel itself shows.
    x2 += ShownWidth(l[pnRadar]);
    l[pnRadarMsg].left = x2;

    // The right edge.
    int r = l[MainPanel].Shown() ? l[MainPanel].left : l.screenWidth;
    set({OffsetPanel, pnDR, EtaPanel, CpaPanel}, [r](LayoutBox& b) { b.left = r - b.width; });
    // EtaPanel and CpaPanel make room for pnChkWp, which takes the right edge itself.
    if (l[pnChkWp].Shown()) {
        l[EtaPanel].left -= l[pnChkWp].width;
        l[CpaPanel].left -= l[pnChkWp].width;
    }
    l[pnChkWp].left = r - l[pnChkWp].width;
    set({Legend, ReplayDlg, AisDbDlg, BrgList, AisListDlg, AlarmDlg, AlarmList, SetupPort},
        [r](LayoutBox& b) { b.left = r - b.width; });
    // From here r is the left edge of APForm when it shows, so the VRM panels and the bottom
    // windows end there and not at the information column.
    r -= ShownWidth(l[APForm]);
    l[APForm].left = r;
    set({pnVRM1, pnVRM2}, [r](LayoutBox& b) { b.left = r - b.width; });

    // The width of the windows along the bottom.
    const int w = r - (l.useToolBar2 ? l[ToolBar2].width : 0) - docking;
    set({CM93Inspector, OstrelAIOInspector, QueryDlg, WpDlg, NavtexDlg}, [w](LayoutBox& b) { b.width = w; });
    if (!l.routingRequestPage)
        l[SWRoutingDlg].width = w;
    if (l[WeatherDlg2].Shown() && l.weatherWide)
        l[WeatherDlg2].width = w;
    // The inspector gives up the width of AlarmDlg on its right, also when only AlarmList shows.
    if (l[AlarmDlg].Shown() || l[AlarmList].Shown())
        l[CM93Inspector].width -= l[AlarmDlg].width;

    // The bottom line: the first window along the bottom that takes room.
    int b = l.screenHeight;
    // Only one height comes off, however many of these windows show: at screen height 1080 a shown
    // QueryDlg of 200 puts the line at 880, whatever WpDlg does.
    if (l[QueryDlg].Shown())
        b -= l[QueryDlg].height;
    else if (l[CM93Inspector].Shown() && l[AlarmDlg].exists && l[AlarmList].exists && !l[AlarmDlg].visible &&
             !l[AlarmList].visible)
        b -= l[CM93Inspector].height;
    else if (l[OstrelAIOInspector].Shown())
        b -= l[OstrelAIOInspector].height;
    else if (l[WpDlg].Shown())
        b -= l[WpDlg].height;
    else if (l[WeatherDlg2].Shown() && l.weatherPageDown)
        b -= l[WeatherDlg2].height;
    else if (l[PiracyInfo].Shown())
        b -= l[PiracyInfo].height;

    // The message panel stands on the bottom line but does not raise it for the stacks.
    if (l[PanelMessage].Shown())
        l[PanelMessage].top = b - l[PanelMessage].height;

    // The bottom-left stack.
    int u = b;
    // Listed from the bottom up: from a line at 880, TideWin of 100 gets 780 and a pnEBL1 of 50
    // above it gets 730.
    for (Tw which : {TideWin, pnEBL2, pnEBL1})
        if (l[which].Shown()) {
            u -= l[which].height;
            l[which].top = u;
        }
    // Both radar panels stand on the same height because they lie side by side.
    l[pnRadar].top = u - l[pnRadar].height;
    l[pnRadarMsg].top = u - l[pnRadarMsg].height;

    // The bottom-right stack.
    int v = b;
    const auto stack = [&l, &v](Tw which) {
        // A hidden window takes no room and keeps its old top.
        if (!l[which].Shown())
            return;
        v -= l[which].height;
        l[which].top = v;
    };
    // Only one alarm window enters the stack, and AlarmList wins when both show.
    stack(l[AlarmList].Shown() ? AlarmList : AlarmDlg);
    for (Tw which : {pnVRM2, pnVRM1, AlarmOffPanel, WpErrPanel})
        stack(which);
    l[ServiceModePanel].top = v - l[ServiceModePanel].height;

    // Halves are rounded up, so a width of 1921 gives 961.
    l.centreX = (l.windowWidth + 1) / 2;
    l.centreY = (l.windowHeight + 1) / 2;
    l[pnScroll].left = l.centreX - 65;
    l[pnScroll].top = l.centreY - 65;

    // When both show, the stack has passed over AlarmDlg, so it is put directly above the list
    // here, after the list has its place.
    if (l[AlarmList].Shown() && l[AlarmDlg].Shown())
        l[AlarmDlg].top = l[AlarmList].top - l[AlarmDlg].height;
    return true;
}

bool WindAvailable(const int* ages)
{
    return ages[kAgeWind] > 0;
}

// Either slot will do for COG/SOG and for heading, but the speed log has a single slot and must be
// fresh.
bool DriftAvailable(const int* ages)
{
    return (ages[kAgeCogSog1] > 0 || ages[kAgeCogSog2] > 0) &&
           (ages[kAgeHeading1] > 0 || ages[kAgeHeading2] > 0) && ages[kAgeSpeedLog] > 0;
}

// Settles visibility first and stacks afterwards, because the running height y counts only what
// shows. An expanded panel that was open stays open while its data is available.
void ArrangeInfoPanelBoxes(InfoPanelLayout& l, int expand)
{
    using enum Ip;
    if (!l.windAvailable)
        Show(l[WindPanelX], false);
    if (!l.driftAvailable)
        Show(l[DriftPanelX], false);
    // Depth has no availability flag, so one of its two panels shows whenever it exists.
    if (!l[DepthPanelX].Shown())
        Show(l[DepthPanel], true);
    // Needs the expanded panels already hidden for missing data, so that the compact and the
    // expanded one do not show together.
    Show(l[WindPanel], l.windAvailable && !l[WindPanelX].Shown());
    Show(l[DriftPanel], l.driftAvailable && !l[DriftPanelX].Shown());
    Show(l[PelmoraPanel], false);
    Show(l[PelmoraBevel], false);

    // An expanded panel asked for shows even without fresh data, until the next arrangement.
    constexpr Ip compact[3] = {DepthPanel, WindPanel, DriftPanel};
    // Must list depth, wind and drift in the same order as the compact array, since expand - 1
    // indexes both.
    constexpr Ip expanded[3] = {DepthPanelX, WindPanelX, DriftPanelX};
    if (expand >= 1 && expand <= 3) {
        Show(l[compact[expand - 1]], false);
        Show(l[expanded[expand - 1]], true);
    }
    Show(l[DepthBevel], true);
    Show(l[WindBevel], l.windAvailable);
    Show(l[DriftBevel], l.driftAvailable);

    int y = 0;
    if (l[GpsPanelX].Shown()) {
        y = l[GpsPanelX].Bottom();
    } else {
        y = l[GpsPanel].top;
        // On a screen up to 1024 high with both the route and tool panels open, the GPS panel
        // gives up 30 pixels.
        const bool crowded = l.screenHeight <= 1024 && l[WpPanel].Shown() && l[ToolDlg].Shown();
        l[GpsPanel].height = crowded ? 149 : 179;
        y += l[GpsPanel].height;
    }

    // Puts a panel at y and moves y to its bottom, so the order of the calls is the order on
    // screen.
    const auto place = [&l, &y](Ip which) {
        l[which].top = y;
        y += l[which].height;
    };
    place(BearingBevel);
    // The first shown cursor panel is placed; CursPanelY is the fallback and takes its height even
    // when it is hidden.
    Ip cursor = CursPanelY;
    for (Ip which : {CursPanel, CursPanelB, CursPanelX})
        if (l[which].Shown()) {
            cursor = which;
            break;
        }
    place(cursor);
    place(CursorBevel);

    bool bearing = false;
    // At most one bearing panel is placed, and without one its bevel is hidden and takes no room.
    for (Ip which : {BrgPanel, BrgPanelX, BrgPanelY})
        if (l[which].Shown()) {
            place(which);
            bearing = true;
            break;
        }
    Show(l[EblBevel], bearing);
    if (bearing)
        place(EblBevel);

    Show(l[RouteBevel], l[RoutePanel].Shown());
    if (l[RoutePanel].Shown()) {
        place(RoutePanel);
        place(RouteBevel);
    }

    // With neither panel shown, the step back puts this bevel on the previous one. Depth compact
    // at 300 has its bevel at 328 and leaves y at 332; a missing wind panel goes back to 328,
    // places its bevel there and ends at 332 again.
    for (int i = 0; i < 3; ++i) {
        constexpr Ip bevels[3] = {DepthBevel, WindBevel, DriftBevel};
        if (l[compact[i]].Shown()) {
            l[compact[i]].top = y;
            y += kCompactPanelHeight;
        } else if (l[expanded[i]].Shown()) {
            l[expanded[i]].top = y;
            y += kExpandedPanelHeight;
        } else {
            y -= kBevelHeight;
        }
        l[bevels[i]].top = y;
        y += kBevelHeight;
    }
    // The panel above the last bevel is hidden: the bevel takes the place of the one above it.
    l[PelmoraBevel].top = y - kBevelHeight;
    l.miniPanelResize = true;
}

// First stands the tool pages on what is below them, if they show, then takes the lowest free line
// as limit and fills the space down to it.
void FitOverviewBox(OverviewFit& f)
{
    const int top = f.pelmoraBevel.Bottom() + 4;
    int limit = 0;
    if (f.toolDlg.Shown()) {
        if (f.wpPanel.Shown() && f.screenHeight >= 601)
            f.toolDlg.top = f.wpPanel.top - f.toolDlg.height;
        else if (f.apPanel.Shown())
            f.toolDlg.top = f.apPanel.top - 2 - f.toolDlg.height;
        else
            f.toolDlg.top = f.notice.top - 2 - f.toolDlg.height + (f.notice.Shown() ? 0 : f.notice.height);
        limit = f.toolDlg.top;
    } else if (f.wpPanel.Shown()) {
        limit = f.wpPanel.top;
    } else if (f.apPanel.Shown()) {
        limit = f.apPanel.top - 2;
    } else {
        // Nothing below but the message area: its room is free while it is hidden.
        limit = f.notice.top - 2 + (f.notice.Shown() ? 0 : f.notice.height);
    }
    f.left = 1;
    f.top = top;
    f.width = f.mainPanel.width - 2;
    // With the bevel ending at 400 the top is 404, so a limit of 700 gives a height of 296; a
    // limit above the top gives 0.
    f.height = std::max(0, limit - top);
}

// The second tool bar stands at the left and replaces the top one, so only one of them takes room.
// A 1920 by 1080 screen with a top bar of 40 and a side panel of 300 gives top 40, height 1040,
// left 0 and width 1620.
LayoutBox ChartPanelBox(const ChartPanelInputs& in)
{
    LayoutBox box;
    box.exists = box.visible = true;
    box.top = in.useToolBar2 || in.hideTopBar ? 0 : in.toolBar1Height;
    box.height = in.screenHeight - box.top;
    box.left = in.useToolBar2 && !in.hideSideBar ? in.toolBar2Width : 0;
    box.width = in.screenWidth - box.left - (in.hideSidePanel ? 0 : in.mainPanelWidth);
    return box;
}

bool LayOutChartSetButtons(ChartSetButtons& b, int lineCount, const std::vector<std::string>& checkedLines,
                           bool haveManager, const std::function<bool(const std::string&)>& hasSupplementary,
                           int chartKitVersion)
{
    if (lineCount <= 0 || !haveManager)
        return false;
    bool supplementary = false;
    // Without a lookup function no line counts as supplementary; otherwise the first match settles
    // it.
    if (hasSupplementary)
        for (const std::string& line : checkedLines) {
            std::string name;
            StripBracketSuffix(name, line);
            if (hasSupplementary(name)) {
                supplementary = true;
                break;
            }
        }
    b.settingsPanel.height = 259;
    b.settingsPanel.top = 28;
    b.more.visible = true;
    b.layers.visible = supplementary;
    // Both arrangements end at the same right edge: 82 + 75 and 4 + 153 are both 157.
    if (supplementary) {
        b.layers.left = 4;
        b.layers.width = 75;
        b.more.left = 82;
        b.more.width = 75;
    } else {
        b.more.left = 4;
        b.more.width = 153;
    }
    // From 502 on, moreEnabled and moreHint stay as the caller passed them.
    if (chartKitVersion < 502) {
        b.moreEnabled = false;
        b.moreHint = "Requires version 4.7.2";
    }
    return true;
}
