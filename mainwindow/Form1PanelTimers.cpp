// The main window's 200 ms and 5 s timers: the operator keyboards' lamps, the depth samples and the
// six-minute depth history, and the tool windows pulled back into the chart area.
#include "mainwindow/Form1.h"
#include "overlays/WidgetBoxes.h"
#include "sensors/OwnShipSensorState.h"
#include "state/StartupState.h"
#include "state/ToolWindowLookup.h"

#include <algorithm>

void TForm1::iTimers1Timer2(QObject*)
{
    if (!startupState.FormsCreated)
        return;
    operatorPanels.KeyboardLedStep();
    ownShipPanels.AddDepthSample(OwnShipState.depth);
}

namespace {

// The tool windows kept in the chart area, in the order they are pulled back.
constexpr const char* kKeptWindows[] = {
    "DockingForm",   "APForm",
    "TideWin",       "Int1Dic",
    "MarCalc",       "TrackDlg",
    "SymbDlg",       "ReplayDlg",
    "AisDbDlg",      "DlgFileEdit",
    "SetupPort",     "Legend",
    "AlarmDlg",      "AlarmList",
    "AisListDlg",    "BrgList",
    "WpDlg",         "QueryDlg",
    "CM93Inspector", "SupplementaryDlg",
    "CRoutesDlg",    "ObjPic",
    "WeatherDlg2",   "PiracyInfo",
    "SWRoutingDlg",  "OstrelAIOInspector",
    "ZocDlg",        "ScreenDlg",
    "EtaList",       "CIMainWin",
    "AboutWin",      "FormReadme",
    "ViewGroupsDlg", "DngHighlightDlg",
    "FormReport",    "Manage450Win",
    "FormMU",
};

} // namespace

void TForm1::iTimers1Timer5(QObject*)
{
    // The target and position windows may sit docked at the screen's left edge: there only their top is
    // kept below the chart's top.
    for (const char* docked : {"ArpaDlg", "PositionDlg"}) {
        QWidget* window = FindToolWindow(docked);
        if (!window || !window->isVisible() || !MapPanel)
            continue;
        const LayoutBox before = ReadWidgetBox(this, window);
        if (before.left > 0) {
            KeepFormInChartArea(window);
            continue;
        }
        LayoutBox after = before;
        after.top = std::max(after.top, ReadWidgetBox(this, MapPanel).top);
        WriteWidgetBox(this, window, before, after);
    }
    for (const char* name : kKeptWindows)
        KeepFormInChartArea(FindToolWindow(name));
    ownShipPanels.DepthHistoryStep(*this);
}
