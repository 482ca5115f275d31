// Where the main window's tool windows, overlay panels and information panels go, computed from their sizes
// and visibility alone, so the rules can be checked without windows. Coordinates are the main window's client
// coordinates; the main window covers the screen, so its client size stands for the screen size.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A window or panel as the layout sees it. A box that does not exist is never shown and measures nothing.
struct LayoutBox {
    bool exists = false;
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Bottom() const { return top + height; }
    bool Shown() const { return exists && visible; }
};

// The windows and panels the tool-window arrangement places, with their object names.
enum class Tw : std::size_t {
    ToolBar1,
    ToolBar2,
    MapPanel,
    MainPanel,
    SlavePanel,
    RouteBar,
    SymbBar,
    LineBar,
    F1Panel,
    pnBrill,
    pnChartTimer,
    pnBrgHint,
    SymbSelection,
    OffsetPanel,
    pnDR,
    EtaPanel,
    CpaPanel,
    pnChkWp,
    pnEBL1,
    pnEBL2,
    pnRadar,
    pnRadarMsg,
    pnVRM1,
    pnVRM2,
    AlarmOffPanel,
    WpErrPanel,
    ServiceModePanel,
    PanelMessage,
    pnScroll,
    PositionDlg,
    ArpaDlg,
    SarDlg,
    DbObj,
    CRoutesDlg,
    SWRoutingDlg,
    DockingForm,
    CM93Inspector,
    OstrelAIOInspector,
    QueryDlg,
    WpDlg,
    NavtexDlg,
    TideWin,
    MarCalc,
    RadarDlg,
    Legend,
    ReplayDlg,
    AisDbDlg,
    BrgList,
    AisListDlg,
    AlarmDlg,
    AlarmList,
    SetupPort,
    APForm,
    WeatherDlg2,
    PiracyInfo,
    Count
};
constexpr std::size_t kToolWindowCount = static_cast<std::size_t>(Tw::Count);
// The object name of each entry (the instance name for the program's dialogs).
inline constexpr std::array<const char*, kToolWindowCount> kToolWindowNames = {"ToolBar1",
                                                                               "ToolBar2",
                                                                               "MapPanel",
                                                                               "MainPanel",
                                                                               "SlavePanel",
                                                                               "RouteBar",
                                                                               "SymbBar",
                                                                               "LineBar",
                                                                               "F1Panel",
                                                                               "pnBrill",
                                                                               "pnChartTimer",
                                                                               "pnBrgHint",
                                                                               "SymbSelection",
                                                                               "OffsetPanel",
                                                                               "pnDR",
                                                                               "EtaPanel",
                                                                               "CpaPanel",
                                                                               "pnChkWp",
                                                                               "pnEBL1",
                                                                               "pnEBL2",
                                                                               "pnRadar",
                                                                               "pnRadarMsg",
                                                                               "pnVRM1",
                                                                               "pnVRM2",
                                                                               "AlarmOffPanel",
                                                                               "WpErrPanel",
                                                                               "ServiceModePanel",
                                                                               "PanelMessage",
                                                                               "pnScroll",
                                                                               "PositionDlg",
                                                                               "ArpaDlg",
                                                                               "SarDlg",
                                                                               "DbObj",
                                                                               "CRoutesDlg",
                                                                               "SWRoutingDlg",
                                                                               "DockingForm",
                                                                               "CM93Inspector",
                                                                               "OstrelAIOInspector",
                                                                               "QueryDlg",
                                                                               "WpDlg",
                                                                               "NavtexDlg",
                                                                               "TideWin",
                                                                               "MarCalc",
                                                                               "RadarDlg",
                                                                               "Legend",
                                                                               "ReplayDlg",
                                                                               "AisDbDlg",
                                                                               "BrgList",
                                                                               "AisListDlg",
                                                                               "AlarmDlg",
                                                                               "AlarmList",
                                                                               "SetupPort",
                                                                               "APForm",
                                                                               "WeatherDlg2",
                                                                               "PiracyInfo"};
// Whether the entry is one of the program's dialogs (a window of its own) rather than a panel of the main
// window.
bool IsToolDialog(Tw which);

struct ToolWindowLayout {
    std::array<LayoutBox, kToolWindowCount> boxes{};
    LayoutBox& operator[](Tw which) { return boxes[static_cast<std::size_t>(which)]; }
    const LayoutBox& operator[](Tw which) const { return boxes[static_cast<std::size_t>(which)]; }

    bool mainCycleRunning = false; // the 100 ms timer is enabled
    bool useToolBar2 = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool routingRequestPage = false; // the weather-routing dialog shows its request page
    bool calculationsPage = false;   // the calculations window shows its "Calculations" page
    bool weatherWide = false;        // the weather window is in its wide route-time layout
    bool weatherPageDown = false;    // a page button or the legend button of the weather window is down

    // Results besides the boxes.
    int centreX = 0;
    int centreY = 0;
    bool miniPanelResize = false;
};

// Places the tool windows and overlay panels; false (nothing changed) while the main cycle does not run.
bool ArrangeToolWindowBoxes(ToolWindowLayout& layout);

// A floating window pulled back into the chart area, and kept left of the information column while that
// shows (narrowed to the column's left edge when it is wider than the room there).
void KeepBoxInChartArea(LayoutBox& window, const LayoutBox& chart, const LayoutBox& mainPanel);

// The information panels of the right-hand column and their separating bevels.
enum class Ip : std::size_t {
    GpsPanel,
    GpsPanelX,
    WpPanel,
    ToolDlg,
    CursPanel,
    CursPanelB,
    CursPanelX,
    CursPanelY,
    BrgPanel,
    BrgPanelX,
    BrgPanelY,
    RoutePanel,
    DepthPanel,
    DepthPanelX,
    WindPanel,
    WindPanelX,
    DriftPanel,
    DriftPanelX,
    PelmoraPanel,
    BearingBevel,
    CursorBevel,
    EblBevel,
    RouteBevel,
    DepthBevel,
    WindBevel,
    DriftBevel,
    PelmoraBevel,
    Count
};
constexpr std::size_t kInfoPanelCount = static_cast<std::size_t>(Ip::Count);
inline constexpr std::array<const char*, kInfoPanelCount> kInfoPanelNames = {
    "GpsPanel",   "GpsPanelX",  "WpPanel",    "ToolDlg",     "CursPanel",    "CursPanelB",   "CursPanelX",
    "CursPanelY", "BrgPanel",   "BrgPanelX",  "BrgPanelY",   "RoutePanel",   "DepthPanel",   "DepthPanelX",
    "WindPanel",  "WindPanelX", "DriftPanel", "DriftPanelX", "PelmoraPanel", "BearingBevel", "CursorBevel",
    "EblBevel",   "RouteBevel", "DepthBevel", "WindBevel",   "DriftBevel",   "PelmoraBevel"};

// Heights the column gives the compact and the expanded depth, wind and drift panels, and the bevels.
constexpr int kCompactPanelHeight = 28;
constexpr int kExpandedPanelHeight = 166;
constexpr int kBevelHeight = 4;

struct InfoPanelLayout {
    std::array<LayoutBox, kInfoPanelCount> boxes{};
    LayoutBox& operator[](Ip which) { return boxes[static_cast<std::size_t>(which)]; }
    const LayoutBox& operator[](Ip which) const { return boxes[static_cast<std::size_t>(which)]; }

    int screenHeight = 0;
    bool windAvailable = false;  // fresh relative wind
    bool driftAvailable = false; // fresh COG/SOG, heading and speed log
    bool miniPanelResize = false;
};

// Data ages of the sensor slots (above 0: fresh) decide whether wind and drift can be shown.
bool WindAvailable(const int* sensorAges);
bool DriftAvailable(const int* sensorAges);

// Shows, hides and stacks the information panels; expand 1 depth, 2 wind, 3 drift, else none.
void ArrangeInfoPanelBoxes(InfoPanelLayout& layout, int expand);

// The overview panel fitted into the column between the last bevel and the tool pages (or the route,
// autopilot or message panel below them when the tool pages are closed).
struct OverviewFit {
    LayoutBox mainPanel;
    LayoutBox pelmoraBevel;
    LayoutBox toolDlg; // its top is moved to stand on what is below it
    LayoutBox wpPanel;
    LayoutBox apPanel;
    LayoutBox notice;
    int screenHeight = 0;

    // Results: the overview panel's place.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
void FitOverviewBox(OverviewFit& fit);

// Where the chart panel lies, from the tool-bar layout and the three "Hide" switches.
struct ChartPanelInputs {
    bool useToolBar2 = false;
    bool hideTopBar = false;    // ckHide
    bool hideSideBar = false;   // ckHide2
    bool hideSidePanel = false; // ckHideX
    int screenWidth = 0;
    int screenHeight = 0;
    int toolBar1Height = 0;
    int toolBar2Width = 0;
    int mainPanelWidth = 0;
};
LayoutBox ChartPanelBox(const ChartPanelInputs& in);

// The "Layers" and "More" buttons of the chart page.
struct ChartSetButtons {
    LayoutBox settingsPanel;
    LayoutBox layers;
    LayoutBox more;
    bool moreEnabled = true;
    std::string moreHint;
};
// Nothing is laid out (false) while the chart-set list is empty or there is no chart manager. The checked
// lines are the list's ticked texts.
bool LayOutChartSetButtons(ChartSetButtons& buttons, int lineCount,
                           const std::vector<std::string>& checkedLines, bool haveManager,
                           const std::function<bool(const std::string&)>& hasSupplementary,
                           int chartKitVersion);
