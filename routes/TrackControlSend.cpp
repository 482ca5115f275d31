// Track-control sentences to the autopilot with the values of the monitored route.
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoring.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TrackControlOutput.h"
#include "sensors/TrackControlState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

namespace {

bool TrackControlPortOpen()
{
    // Port numbers start at 1 and 0 means none, so the zero test must precede the index port - 1.
    const int port = ComPortOfSlot(kTrackControlPortSlot);
    return port != 0 && SerialPorts.open[port - 1] && ComPortNumberHasHandle(port);
}

// The lane half-width of the active leg in NM: its own, else the route's default.
float ActiveLaneNm()
{
    const R_typ& r = PrimaryRoute;
    // A leg is numbered by its starting waypoint: heading for waypoint 3 means leg 2. Hundredths
    // become NM, so a lane of 25 gives 0.25.
    const int from = RouteMonitor.ToWaypoint - 1;
    const int lane = from >= 0 && from < r.count ? LegLaneHundredths(r, from) : r.defaultLane;
    return static_cast<float>(lane * 0.01);
}

bool WaypointOf(int i, TrackControlWaypoint& w)
{
    const R_typ& r = PrimaryRoute;
    // Checked against the route's count and the size of the fixed array, as both limit a valid
    // index.
    if (i < 0 || i >= r.count || i >= kRouteSlotCount)
        return false;
    const WP_typ& p = r.wp[static_cast<std::size_t>(i)];
    w.latDeg = nrm2deg(p.lat);
    w.lonDeg = nrm2deg(p.lon);
    // With five waypoints, index 4 is the last.
    w.last = i + 1 == r.count;
    w.radiusNm = TurnRadiusHundredths(r, i) * 0.01;
    return true;
}

// The ESS autopilot takes its mode from its own keys: the operator is asked to press them.
void AskEssMode(char letter)
{
    // The requested mode is recorded even when no warning box is installed to ask the operator.
    TrackControl.EssRequestedMode = letter;
    if (letter == 'C')
        TrackControl.TrackRequestCountdown = 0;
    if (!TrackControlWarningBox)
        return;
    if (letter == 'T')
        TrackControlWarningBox("Press 'GO TO TRACK'!");
    else if (letter == 'C')
        TrackControlWarningBox("Press 'HEADING CONTROL'!");
}

} // namespace

void SendTrackControl(int command)
{
    // Picks the value that belongs to the command; the blank letter stands for no mode.
    if (command == kTcHeadingToSteer)
        SendTrackControl(command, ' ', TrackControl.AutopilotSetCourse);
    else if (command == kTcRateOfTurn)
        SendTrackControl(command, ' ', TrackControl.AutopilotSetRot);
    else
        SendTrackControl(command, ' ', 0.0f);
}

void SendTrackControl(int command, char letter, float value)
{
    if (!TrackControlPortOpen())
        return;
    const int type = SetupParameters.tc_ap_type;
    // Type 1 is only prompted for mode requests, and its other commands end at the next test.
    // Sentences go out for types 0 and 2 alone.
    if (type == 1 && command == kTcModeRequest) {
        AskEssMode(letter);
        return;
    }
    if (type != 0 && type != 2)
        return;
    // The caller's value is ignored for the lane; fewer than two waypoints make no leg.
    if (command == kTcLane) {
        if (PrimaryRoute.count < 2)
            return;
        value = ActiveLaneNm();
    }
    TrackControlWaypoint waypoint;
    // For this command the value carries a waypoint index, and an index outside the route sends
    // nothing. Other commands pass the waypoint with its defaults.
    if (command == kTcWaypoint && !WaypointOf(static_cast<int>(value), waypoint))
        return;
    SendTrackControlText(FormatTrackControlSentence(command, letter, value, &waypoint));
}
