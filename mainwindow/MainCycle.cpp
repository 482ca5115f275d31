// The 100 ms main cycle. Everything here runs on the GUI thread and only acts on requests: no step waits
// for a device or for a chart drawing.
#include "mainwindow/MainCycle.h"

#include "mainwindow/OwnShipUpdate.h"
#include "overlays/ManagerEvents.h"
#include "routes/RouteMonitoring.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorInput.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"

namespace {

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

// Clears the flag and calls f when the flag was set.
void Take(bool& flag, const std::function<void()>& f)
{
    if (!flag)
        return;
    flag = false;
    Call(f);
}

} // namespace

void RunMainCycle(const MainCycleTargets& targets, OwnShipUpdateState& ownShipUpdate)
{
    if (!startupState.FormsCreated)
        return;

    Call(targets.guardCursorEdge);
    Take(ManagerEvents.DangerResultsPending, targets.updateDangerObjects);
    Take(ManagerEvents.AlarmStatePending, targets.updateAlarmState);
    Take(ChartRedraw.UiPaletteRefreshPending, targets.refreshUiPalette);
    Take(mainWindowState.ChartDatabaseListPending, targets.refreshChartDatabaseList);
    Call(targets.autoScaleStep);

    RunChartRedrawSteps(targets.chart, targets.mainView);

    Take(StartupSteps.StartupAutoPending, targets.startAuto);
    Take(mainWindowState.AutoResumeRequest, targets.resumeAuto);
    Take(mainWindowState.ChartScreenRefreshPending, targets.refreshLiveLayer);

    ReadSentenceInputs();

    if (OwnShipUpdateDue(ownShipUpdate, mainWindowState.NewFixReceived, OwnShipState.latitude)) {
        RunOwnShipUpdate(ownShipUpdate, targets.mainView, targets.miniView, mainWindowState.InitialsLoaded);
        Call(targets.afterOwnShipUpdate);
    }

    // A route change waits until the route is loaded and no longer being edited; then monitoring takes it up.
    const bool routeApplyPending = targets.refreshRoutes && targets.refreshRoutes();
    if (RouteMonitor.RouteMonitoringOn)
        MonitorRoute(routeApplyPending);

    StepAlarmLinePulse();
    Call(targets.stepAlarmRelayBreak);
    Call(targets.refillDaylightLists);
    Take(ManagerEvents.RadarOverlayOffPending, targets.switchRadarOverlayOff);
    Call(targets.checkStandbyLimits);
    // The keyboards' other keys wait while an alert key press is held.
    if (OperatorKeypad.AlertKeyHoldOff > 0)
        --OperatorKeypad.AlertKeyHoldOff;
}
