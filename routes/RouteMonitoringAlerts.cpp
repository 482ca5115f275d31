// The alert checks at the end of a route monitoring step: distance from the track at track-control start,
// change-course warnings, off track and course difference.
#include "routes/RouteMonitoring.h"

#include "alerts/AlarmManager.h"
#include "sensors/OutputSettings.h"
#include "settings/TranslatedMessage.h"
#include "sensors/TrackControlState.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <cmath>

namespace {

bool AutopilotTrackingRouteMonitoringAlerts()
{
    return TrackControl.AutopilotSteeringMode == 'T';
}

// Types 0 and 1 use the to-waypoint index as the alert key, so the key changes from waypoint to
// waypoint. The other types use the fixed key, which the callers form as the id plus 1000: 1540
// for alert 540.
int WarningKey(int fixedKey)
{
    return SetupParameters.tc_ap_type < 2 ? RouteMonitor.ToWaypoint : fixedKey;
}

void Raise(int key, int id, std::string_view text = {})
{
    if (AlarmMgr)
        AlarmMgr->Raise(key, id, text);
}

void Clear(int key, int id)
{
    if (AlarmMgr)
        AlarmMgr->Clear(key, id);
}

} // namespace

// Acts only while TcStartCheck is 1, and clears it once the vessel is near enough to the track or
// the rejoin question is about to be asked. The lane is in hundredths of a NM, cross-track error
// in NM.
void TrackControlStartCheck(int lane)
{
    if (lane <= 0 || RouteMonitor.TcStartCheck != 1 || !mainWindowState.PositioningRunning)
        return;
    int b = 33;
    if (OutputSettings.TrackControlAvailable) {
        // The smaller b is, the more distance is accepted, as the limit is lane / b. With a lane
        // of 10 (0.10 NM), setting 2 gives b = 50 and accepts up to 0.20 NM, twice the lane;
        // setting 5 accepts 0.50 NM, and an unlisted value the lane itself.
        switch (SetupParameters.tc_lane_delta) {
        case 1:
            b = 66;
            break;
        case 2:
            b = 50;
            break;
        case 3:
            b = 33;
            break;
        case 4:
            b = 25;
            break;
        case 5:
            b = 20;
            break;
        default:
            b = 100;
            break;
        }
    }
    if (lane >= std::fabs(b * RouteMonitor.Xte)) {
        RouteMonitor.TcStartCheck = 0;
        PrimaryRoute.changed = 1;
        mainWindowState.ChartRedrawRequest = true;
        return;
    }
    // TrackButtonRule counts down only 1 and 2, so 3 keeps the button rule suspended until
    // something else changes it.
    TrackControl.TrackButtonHoldOff = 3;
    // Without the rejoin question the check repeats while monitoring lasts.
    if (SetupParameters.select_wp_access) {
        // Cleared before the question, so that a step run while it is still open would not ask a
        // second time.
        RouteMonitor.TcStartCheck = 0;
        if (AskRejoinRoute())
            RouteMonitor.RejoinRequested = true;
    }
}

// Raises at most one warning per call, and the Sent flags keep each from repeating. If monitoring
// begins 20 s before the turn, the early warning goes out on the first call and the last warning
// on the next.
void ChangeCourseWarnings(double timeToGoHours)
{
    if (!OutputSettings.TrackControlAvailable)
        return;
    const int type = SetupParameters.tc_ap_type;
    // Type 2 gets these warnings only through alarm_wp; the other types also get them whenever the
    // autopilot reports track steering.
    if (!((AutopilotTrackingRouteMonitoringAlerts() && type != 2) || SetupParameters.alarm_wp))
        return;
    // Time to go is -1 without SOG, which would otherwise pass every "within n seconds" test
    // below.
    if (timeToGoHours < 0.0)
        return;
    const int s = static_cast<int>(timeToGoHours * 3600.0);
    // At the last waypoint types 3 and up get the single alert 567 in place of the early and last
    // warnings, hence the return even when nothing was raised.
    if (RouteMonitor.ToWaypoint == PrimaryRoute.count - 1 && type >= 3) {
        if (!RouteMonitor.FinalWarningSent && s <= RouteMonitor.EarlyWarningSeconds) {
            RouteMonitor.FinalWarningSent = true;
            Raise(1567, 567);
        }
        return;
    }
    if (!RouteMonitor.EarlyWarningSent && s <= RouteMonitor.EarlyWarningSeconds) {
        RouteMonitor.EarlyWarningSent = true;
        Raise(WarningKey(1540), 540);
        return;
    }
    if (!RouteMonitor.LastWarningSent && s <= RouteMonitor.LastWarningSeconds) {
        RouteMonitor.LastWarningSent = true;
        // An early warning nobody has acknowledged is escalated instead of adding alert 541 beside
        // it. Type 3 is excluded and gets 541 in either case.
        if (type != 3 && AlarmMgr && AlarmMgr->IsUnacknowledged(540))
            AlarmMgr->Escalate(RouteMonitor.ToWaypoint, 540, 3, 262, RouteMonitor.ToWaypoint, "");
        else
            Raise(WarningKey(1541), 541);
    }
}

void OffTrackCheck(int lane)
{
    const bool evaluated = lane > 0 && RouteMonitor.MonitorSettleCount == 0 && mainWindowState.PositioningRunning &&
                           PrimaryRoute.mode == kRouteReady && !RouteCommand.StandbyModeTicked;
    // When the check no longer applies, a standing alert is withdrawn, since no later step would
    // compare it with the lane.
    if (!evaluated) {
        if (RouteMonitor.OffTrackRaised) {
            Clear(1261, 261);
            RouteMonitor.OffTrackRaised = false;
        }
        return;
    }
    if (!RouteMonitor.OffTrackRaised) {
        if (std::fabs(98.0 * RouteMonitor.Xte) > lane) {
            Raise(1261, 261, "Vessel OFF TRACK");
            RouteMonitor.OffTrackRaised = true;
        }
    } else if (lane > std::fabs(102.0 * RouteMonitor.Xte)) {
        Clear(1261, 261);
        RouteMonitor.OffTrackRaised = false;
    }
}

void CourseDifferenceCheck(double displayHeading)
{
    if (!OutputSettings.TrackControlAvailable || SetupParameters.tc_ap_type < 2 ||
        !RouteMonitorShared.RouteMonitorSettings.offCourseAlarmEnabled ||
        RouteMonitor.MonitorSettleCount != 0)
        return;
    const int k = RouteMonitor.ToWaypoint;
    // A leg's course is stored with the waypoint it starts from, so the leg to waypoint k has its
    // course in wp[k - 1]. For k = 0 the 0.0 is only a filler, as the alert is not armed then.
    double d =
        std::fabs(displayHeading - (k >= 1 ? PrimaryRoute.wp[static_cast<std::size_t>(k - 1)].course : 0.0));
    // Takes the shorter way round: heading 350 against course 10 gives 340, which becomes 20.
    if (d > 180.0)
        d = 360.0 - d;
    const bool armed = !RouteMonitor.InTurn && mainWindowState.PositioningRunning && PrimaryRoute.mode == kRouteReady &&
                       k > 0 && AutopilotTrackingRouteMonitoringAlerts();
    const double limit = RouteMonitorShared.RouteMonitorSettings.courseDiffLimit;
    // Same 2 % band as the off track check: with a limit of 10 degrees the alert is raised above
    // about 10.2 and cleared below about 9.8, or as soon as it is no longer armed.
    if (RouteMonitor.CourseDiffRaised) {
        if (!(armed && d * 1.02 >= limit)) {
            Clear(1563, 563);
            RouteMonitor.CourseDiffRaised = false;
        }
    } else if (armed && d * 0.98 > limit) {
        Raise(1563, 563);
        RouteMonitor.CourseDiffRaised = true;
    }
}
