// The autopilot track control's controller: the track-control steps of the main window's one-second tick
// (the mode requests' countdowns, the heading to steer of the autopilot window, the autopilot falling
// silent, the track stop report, the heading and position sensor comparison, low speed and the ten-minute
// sensor check in track mode). The window's step forwards here.
#include "mainwindow/AutopilotController.h"

#include "alerts/AlarmManager.h"
#include "common/NavGeometry.h"
#include "mainwindow/Form1.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteToRadar.h"
#include "sensors/AutopilotStatus.h"
#include "sensors/OutputSettings.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlOutput.h"
#include "sensors/TrackControlState.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

void RaiseAlert(int key, int id)
{
    if (AlarmMgr)
        AlarmMgr->Raise(key, id, "");
}

void ClearAlert(int key, int id)
{
    if (AlarmMgr)
        AlarmMgr->Clear(key, id);
}

// The first sensor that is missing in track mode, as the ten-minute check names it.
const char* MissingSensorText()
{
    static constexpr struct {
        int slot;
        const char* text;
    } kSensors[] = {{kAgePosition1, "Position1 error"}, {kAgePosition2, "Position2 error"},
                    {kAgeHeading1, "Heading1 error"},   {kAgeHeading2, "Heading2 error"},
                    {kAgeSpeedLog, "Log error"},        {kAgeBridgeMonitor, "Monitor error"}};
    for (const auto& s : kSensors)
        if (SensorData.SensorDataAge[s.slot] < 0)
            return s.text;
    return "10 min. missing sensor data timeout";
}

// A compared sensor pair's alert: the count restarts when either sensor's data runs out; five seconds in a
// row apart raise the alert, a count back at 0 clears it.
void ReportPairDifference(int& count, int firstAge, int secondAge, int alert)
{
    if (SensorData.SensorDataAge[firstAge] == 0 || SensorData.SensorDataAge[secondAge] == 0)
        count = 0;
    if (count == 5)
        RaiseAlert(alert + 1000, alert);
    else if (count == 0)
        ClearAlert(alert + 1000, alert);
}

bool AnyTrackSensorMissing()
{
    for (int slot :
         {kAgePosition1, kAgePosition2, kAgeHeading1, kAgeHeading2, kAgeSpeedLog, kAgeBridgeMonitor})
        if (SensorData.SensorDataAge[slot] < 0)
            return true;
    return false;
}

} // namespace

void TForm1::AutopilotSecondTick(unsigned expired)
{
    autopilot.SecondTick(*this, expired);
}

void AutopilotController::SecondTick(TForm1& form, unsigned expired)
{
    if (form.RouteToRadar && tickClock.TickLocalTime.tm_min != RouteToRadarMinute) {
        RouteToRadarMinute = tickClock.TickLocalTime.tm_min;
        form.RouteToRadar->Maintain();
    }
    form.PlaceAutopilotPanel();
    const int type = SetupParameters.tc_ap_type;
    const bool trackMode = TrackControl.TrackControlMode == 'T';
    QWidget* apForm = FindToolWindow("APForm");
    TrackControl.AutopilotWindowShown = apForm && apForm->isVisible();

    if (OutputSettings.TrackControlAvailable) {
        if (TrackControl.TrackRequestCountdown > 0)
            --TrackControl.TrackRequestCountdown;
        if (TrackControl.HeadingRequestCountdown > 0)
            --TrackControl.HeadingRequestCountdown;
        if (TrackControl.AutopilotWindowShown && TrackControl.AutopilotSetCourse >= 0.0f)
            SendTrackControl(kTcHeadingToSteer);
        if (type == 2 && TrackControl.TcTurnDoneCount > 1 &&
            RouteMonitor.ToWaypoint < PrimaryRoute.count - 2) {
            SendTrackControl(kTcWaypoint, 'D', static_cast<float>(RouteMonitor.ToWaypoint + 2));
            TrackControl.TcTurnDoneCount = 0;
        }
        const bool wheelOverFree = !(type == 2 && trackMode);
        form.udWheelover->setEnabled(wheelOverFree);
        form.edWheelover->setEnabled(wheelOverFree);
    }
    if (TrackControl.RouteOutputCountdown > 0)
        --TrackControl.RouteOutputCountdown;
    // What the route output last asked of the Track button.
    const int wanted = TrackControl.TrackButtonRequest.exchange(-1);
    if (wanted >= 0)
        form.btnApTrack->setEnabled(wanted == 1);

    // The sensors the autopilot needs, counted while any of them is silent.
    if (SensorData.SensorDataAge[kAgeHeading1] < 0 || SensorData.SensorDataAge[kAgeHeading2] < 0 ||
        SensorData.SensorDataAge[kAgeSpeedLog] < 0 || SensorData.SensorDataAge[kAgeHeartbeatWatchdog] < 0)
        ++TrackControl.TrackSensorLossSeconds;
    else
        TrackControl.TrackSensorLossSeconds = 0;

    // The autopilot fell silent.
    if ((expired & (1u << kAgeAutopilotStatus)) != 0) {
        form.btnApTrack->setEnabled(false);
        form.btnApHdg->setEnabled(false);
        SetAutopilotState('-');
        TrackControl.AutopilotPanelHighlight = 0;
        form.ShowAutopilotMode("Offline");
        TrackControl.AutopilotSetCourse = -1.0f;
        TrackControl.AutopilotSetRot = -1.0f;
        SetToolWindowVisible("APForm", false);
    }
    if ((expired & (1u << kAgeAutopilotAlerts)) != 0)
        form.btnApTrack->setEnabled(false);

    if (OutputSettings.TrackControlAvailable) {
        if (TrackControl.OperatorHandoverCountdown >= 0)
            --TrackControl.OperatorHandoverCountdown;
        if (TrackControl.TrackStopReportCountdown >= 0 && --TrackControl.TrackStopReportCountdown == 0) {
            // The autopilot left track mode without the operator's handover: alerted outside the grace
            // period after an alert reset (5 s), which is there to keep starting reports quiet; alerting
            // only inside it would leave every later stop of track control silent.
            if (AlarmMgr && !AlarmMgr->IsStartupPeriod() && TrackControl.OperatorHandoverCountdown < 0) {
                ClearAlert(1562, 562);
                RaiseAlert(1560, 560);
            }
        }
    }

    if (!mainWindowState.InitialsLoaded)
        return;
    // Heading sensors compared.
    if (OutputSettings.TrackControlAvailable || SetupParameters.HDTalarm) {
        const double limit = OutputSettings.TrackControlAvailable ? SetupParameters.tc_heading_diff : 2.5;
        if (SensorData.SensorDataAge[kAgeHeading1] > 6 && SensorData.SensorDataAge[kAgeHeading2] > 6) {
            double d = std::fabs(OwnShipState.heading - OwnShipState.heading2);
            if (d > 180.0)
                d = 360.0 - d;
            CountDifference(HeadingDiffCount, d, limit);
        }
        ReportPairDifference(HeadingDiffCount, kAgeHeading1, kAgeHeading2, 268);
    }
    if (!OutputSettings.TrackControlAvailable)
        return;
    // Position sensors compared.
    if (SensorData.SensorDataAge[kAgePosition1] > 6 && SensorData.SensorDataAge[kAgePosition2] > 6 &&
        PositionSensors.SecondaryPositionRecord >= 0 && PositionSensors.SecondaryPositionRecord < 3) {
        const PositionSensorRecord& second =
            PositionSensors.PositionSensorRecords[PositionSensors.SecondaryPositionRecord];
        const GeoPoint own{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, own, GeoPoint{second.longitude, second.latitude});
        CountDifference(PositionDiffCount, distance, SetupParameters.tc_position_diff * 0.01);
    }
    ReportPairDifference(PositionDiffCount, kAgePosition1, kAgePosition2, 272);
    // Low speed in track mode.
    if (AlarmMgr && (type != 2 || MainIniValues.TcNp5000UpdateState > 1)) {
        const int id = type < 2 ? 277 : 564;
        if (trackMode && TrackControl.HeadingRequestCountdown == 0 &&
            std::fabs(OwnShipState.sog) < SetupParameters.tc_speed_min)
            RaiseAlert(id + 1000, id);
        else
            ClearAlert(id + 1000, id);
    }

    // Once a minute: ten minutes of missing sensors in track mode hand the ship back to heading control.
    if (tickClock.TickLocalTime.tm_min == AutopilotTickMinute)
        return;
    AutopilotTickMinute = tickClock.TickLocalTime.tm_min;
    if (type >= 2)
        return;
    if (CountMissingSensorMinute(trackMode && TrackControl.HeadingRequestCountdown == 0 &&
                                 AnyTrackSensorMissing())) {
        const QString text = QString::fromLatin1(MissingSensorText());
        form.btnApHdgClick(nullptr);
        form.TrackControlWarning(text, QStringLiteral("Track Control not allowed"));
    }
}

void AutopilotController::CountDifference(int& count, double difference, double limit)
{
    if (difference > limit)
        ++count;
    else if (difference < 0.8 * limit)
        count = 0;
}

bool AutopilotController::CountMissingSensorMinute(bool missing)
{
    if (missing)
        ++TrackControlMissCount;
    else
        TrackControlMissCount = 0;
    return TrackControlMissCount == 10;
}
