// The 100 ms main cycle.
#include "app/MainCycle.h"

#include "app/MainWindowState.h"
#include "app/OwnShipUpdate.h"
#include "app/StartupState.h"
#include "routes/RouteMonitoring.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorInput.h"
#include "sensors/SerialPortTable.h"

// Callbacks and handlers raise these flags, and RunMainCycle turns them into repaint calls on its
// next tick. Picture requests come first, then the sentence inputs, then the own-ship update, so
// the due check sees what was just read. Route monitoring and the alarm pulse close the tick.
bool MainChartImageReady = false;
bool MiniChartImageReady = false;
bool ChartScreenRefreshPending = false;

namespace {

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

void RunMainCycle(const MainCycleTargets& targets)
{
    if (!FormsCreated)
        return;

    // Chart pictures: consumed only once the initials are loaded, so that a drawing finished earlier
    // is still shown then.
    if (MainChartImageReady && InitialsLoaded) {
        // Cleared before the call, so a request raised during the redraw is kept for the next
        // tick.
        MainChartImageReady = false;
        Call(targets.redrawMainChart);
    }
    if (MiniChartImageReady && InitialsLoaded) {
        MiniChartImageReady = false;
        Call(targets.repaintMiniChart);
    }
    if (ChartScreenRefreshPending) {
        ChartScreenRefreshPending = false;
        Call(targets.refreshLiveLayer);
    }

    ReadSentenceInputs();

    // The live layer is refreshed last, after the past track and chart following.
    if (OwnShipUpdateDue(NewFixReceived, OwnShipState.latitude)) {
        RunOwnShipUpdate(targets.mainView, targets.miniView, InitialsLoaded);
        Call(targets.afterOwnShipUpdate);
        Call(targets.refreshLiveLayer);
    }

    if (RouteMonitoringOn)
        MonitorRoute();

    StepAlarmLinePulse();
}
