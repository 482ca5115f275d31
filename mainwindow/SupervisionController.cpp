// Sensor supervision on the main window's one-second tick: the minute step's clock, display dates, ENC
// coverage of the own ship, NAVTEX list and watchdog check; the own-ship update cadence while fixes are due;
// the bridge watch alarm line held in break while the operator is active. Also the hourly step of the
// ten-second tick.
#include "mainwindow/SupervisionController.h"

#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "common/ClockLabels.h"
#include "common/DayCountDate.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SaveSettings.h"
#include "platform/com/Variant.h"
#include "routes/WpDlg.h"
#include "sensors/OutputSettings.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "state/StartupSteps.h"
#include "state/TickClock.h"
#include "tools/NavtexDlg.h"

namespace {

constexpr int kNoDateRangeMinute = -999;
// A fix of position sensor 1 at most this old still asks for the quick own-ship update.
constexpr int kFreshFixAge = 8;
constexpr int kWatchdogKey = 1556;
constexpr int kWatchdogAlert = 556;
constexpr int kTrackRedrawReason = 26;
constexpr int kTicksPerHour = 360;

// The ship's date: the sensors' date and time when one was received, else the computer's clock with the
// ship's time-zone offset; a date the sensors got wrong falls back to the computer's date.
double ShipDate(double pcDate)
{
    const SensorDateTimeRecord& r = SensorDateTime;
    if (r.year == 0)
        return ShipTime();
    double date = 0.0;
    const DateTimeParts parts{r.year, r.month, r.day, r.hour, r.minute, r.second, 0};
    if (!EncodeDayCountDate(parts, date) || date == 0.0)
        return pcDate;
    return date;
}

// The dates of the date-dependent chart display: the computer's (display parameter 13) and the ship's (63).
void PassDisplayDates()
{
    const double pcDate = DayCountNow();
    const double shipDate = ShipDate(pcDate);
    for (MapView* view : {g_map, g_mini}) {
        if (!view)
            continue;
        view->SetDateRange(pcDate, shipDate);
    }
}

void CheckWatchdog()
{
    if (ServiceMarkers.ServiceMode || !MainIniValues.MonitorAlarm || !ServiceMarkers.WatchdogStartedHere || !AlarmMgr)
        return;
    if (WatchdogRunning())
        AlarmMgr->Clear(kWatchdogKey, kWatchdogAlert);
    else
        AlarmMgr->Raise(kWatchdogKey, kWatchdogAlert, "System watchdog is offline");
}

// The radar cursor is taken off the chart when its radar falls silent or its own validity runs out.
void ExpireRadarCursor()
{
    OwnShipSensorState& s = OwnShipState;
    if (SensorData.SensorDataAge[kAgeRadarCursor1] == 0 || SensorData.SensorDataAge[kAgeRadarCursor2] == 0)
        s.radarCursorRange = 0;
    if (s.radarCursorAge >= 0 && --s.radarCursorAge == 0)
        s.radarCursorRange = 0;
}

// With an autopilot that takes the time from the positions, a date is kept only while a position sensor
// delivers.
void ForgetSensorDateWithoutPositions()
{
    const bool expired =
        SensorData.SensorDataAge[kAgePosition1] == 0 || SensorData.SensorDataAge[kAgePosition2] == 0;
    if (expired && OutputSettings.TrackControlAvailable && SetupParameters.tc_ap_type > 1 &&
        SensorData.SensorDataAge[kAgePosition1] < 1 && SensorData.SensorDataAge[kAgePosition2] < 1)
        SensorDateTime.year = 0;
}

// Break on the bridge watch alarm's port, when it is set up for line signals and open.
void SetBridgeWatchAlarmBreak(bool on)
{
    const int port = SetupParameters.fitness_alarm_port;
    if (port > 0 && OutputSettings.FitnessAlarmMode == 0 && ComPortNumberHasHandle(port))
        SetComPortBreak(port - 1, on);
}

} // namespace

void SupervisionController::LoadInitials()
{
    LastTickMinute = -1;
    OwnShipOnEnc = false;
    ActivityBreakArmed = true;
}

void SupervisionController::SecondTick()
{
    ForgetSensorDateWithoutPositions();
    ExpireRadarCursor();
    // The own ship is placed at the quicker cadence while it is shown without live fixes (dead reckoning)
    // and while position sensor 1 delivers.
    if (mainWindowState.PositioningRunning && !mainWindowState.LivePositionReceived)
        mainWindowState.NewFixReceived = true;
    if (SensorData.SensorDataAge[kAgePosition1] >= 0 &&
        SensorData.SensorDataAge[kAgePosition1] <= kFreshFixAge)
        mainWindowState.NewFixReceived = true;
    SignalBridgeWatchAlarm();
    if (tickClock.TickLocalTime.tm_min != LastTickMinute)
        MinuteStep();
}

void SupervisionController::MinuteStep()
{
    TForm1& f = form_;
    // During a replay the clock shows the replayed minute instead.
    if (!mainWindowState.ReplayActive) {
        ShowClockTime(f, tickClock.TickLocalTime.tm_mday, tickClock.TickLocalTime.tm_mon + 1,
                      tickClock.TickLocalTime.tm_year % 100, tickClock.TickLocalTime.tm_hour,
                      tickClock.TickLocalTime.tm_min);
        if (CurrentRoute && CurrentRoute->mode == kRouteReady && WpDlg && WpDlg->isVisible())
            WpDlg->UpdateRoute(true);
        if (f.pnChkWp && f.pnChkWp->isVisible())
            f.UpdateWaypointPanel(-1);
    }
    if (LastTickMinute != kNoDateRangeMinute)
        PassDisplayDates();
    // The wind read-out is written again in the next tick.
    f.ownShipPanels.LastWindSum = -1.0f;
    // The targets' past-track dots stepped this minute.
    if (SetupParameters.ais_btn_down || SetupParameters.arpa1_btn_down || SetupParameters.arpa2_btn_down) {
        mainWindowState.ChartRedrawRequest = true;
        mainWindowState.RedrawReason = kTrackRedrawReason;
    }
    // The overview view leaves non-ENC charts out of its look-ahead while the ship is over ENC data.
    if (g_map && mainWindowState.PositioningRunning) {
        const bool onEnc = g_map->IsEncDatasetAt(nullptr);
        if (onEnc != OwnShipOnEnc) {
            OwnShipOnEnc = onEnc;
            f.PassLookAheadToMiniMap();
        }
    }
    if (f.toolBarController.NavtexWanted && NavtexDlg)
        NavtexDlg->RefreshList();
    CheckWatchdog();
    LastTickMinute = tickClock.TickLocalTime.tm_min;
}

// The alarm line is held in break from the first tick after operator input until the activity period of
// the VDR collector (which counts the activity counter up) has run out.
void SupervisionController::SignalBridgeWatchAlarm()
{
    const bool active = SensorData.BnwasActivityCounter >= 0;
    if (active == ActivityBreakArmed) {
        ActivityBreakArmed = !active;
        SetBridgeWatchAlarmBreak(active);
    }
}

void SupervisionController::HourlyHousekeeping()
{
    ++HousekeepingTicks;
    // A redraw still outstanding would be cut short by the re-applied settings: the step waits for it.
    if (HousekeepingTicks <= kTicksPerHour || StartupSteps.ChartRedrawSeconds != -1)
        return;
    HousekeepingTicks = 0;
    for (MapView* view : {g_map, g_mini})
        if (view)
            view->BeginUpdate();
    form_.ApplyDisplaySettings();
    for (MapView* view : {g_map, g_mini})
        if (view)
            view->EndUpdate(false);
    SaveSettings(false);
    form_.SaveNavtexStore();
}
