// Route and steering sentences of the main output pass.
#include "routes/RouteSteeringOutput.h"

#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoring.h"
#include "state/RouteRecords.h"
#include "routes/RouteToRadar.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "common/NmeaChecksum.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TrackControlOutput.h"
#include "sensors/TrackControlState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Bits passed to SelectedPorts to pick the ports for each kind of sentence.
constexpr std::int32_t kXmitApb = 0x1;
constexpr std::int32_t kXmitRmb = 0x2;
constexpr std::int32_t kXmitRoute = 0x8;

std::string Checked(const std::string& body)
{
    std::string s = body;
    AppendNmeaChecksum(s);
    return s;
}

// Whole degrees and minutes of an angle's size, the minutes rounded to thousandths first so that they
// never print as 60.000.
struct DegreesMinutes {
    int degrees;
    double minutes;
};

// Works in thousandths of a minute, 60000 to the degree. 10.999999 degrees gives 659999.94, rounds
// to 660000 and so becomes 11 degrees 0.000 minutes. The sign is dropped; the hemisphere letter
// carries it.
DegreesMinutes Split(double angle)
{
    const double thousandths = std::round(std::fabs(angle) * 60000.0);
    const double degrees = std::floor(thousandths / 60000.0);
    return {static_cast<int>(degrees), (thousandths - degrees * 60000.0) / 1000.0};
}

std::string Fields(std::int32_t lat, std::int32_t lon, char latLetter, char lonLetter)
{
    const DegreesMinutes a = Split(nrm2deg(lat));
    const DegreesMinutes o = Split(nrm2deg(lon));
    char text[64];
    std::snprintf(text, sizeof text, "%02d%06.3f,%c,%03d%06.3f,%c", a.degrees, a.minutes, latLetter, o.degrees,
                  o.minutes, lonLetter);
    return text;
}

// "ddmm.mmm,N,dddmm.mmm,E" from engine units; the letter by sign (0 counts as north and east).
std::string LatLonFields(std::int32_t lat, std::int32_t lon)
{
    return Fields(lat, lon, lat >= 0 ? 'N' : 'S', lon >= 0 ? 'E' : 'W');
}

// The same for WPL and the route transfer: an engine value of 0 or below counts as south and west.
std::string WaypointFields(std::int32_t lat, std::int32_t lon)
{
    return Fields(lat, lon, lat > 0 ? 'N' : 'S', lon > 0 ? 'E' : 'W');
}

char Status(const MainOutputValues& v)
{
    return v.quality > 0 ? 'A' : 'V';
}

std::string XteText(const RouteOutputValues& r)
{
    // With to-waypoint 0 there is no leg leading to it, so a zero error is sent.
    if (r.toIndex < 1)
        return "0.000,R";
    char text[32];
    // The number is sent without sign and the side as a letter: -0.1234 gives "0.123,L".
    std::snprintf(text, sizeof text, "%5.3f,%s", std::fabs(r.crossTrackError), r.crossTrackError >= 0.0f ? "R" : "L");
    return text;
}

// A leg value of 0 means not set, and the route's default takes its place.
int LegValue(int own, int fallback)
{
    return own != 0 ? own : fallback;
}

// The port number is 1-based with 0 for none, so the zero test must come before open[port - 1].
// Callers pass port - 1 to WriteComPort.
bool TrackControlPortReady(int& port)
{
    port = ComPortOfSlot(kTrackControlPortSlot);
    return port != 0 && SerialPorts.open[port - 1] && ComPortNumberHasHandle(port);
}

void WriteTo(const std::vector<int>& ports, const std::string& text)
{
    for (int p : ports)
        WriteComPort(p, text);
}

// A route sentence for the radar: to the route ports and on the route-to-radar link.
void WriteToRadar(const std::vector<int>& ports, const std::string& sentence)
{
    WriteTo(ports, sentence);
    SendRouteToRadar(sentence);
}

// Which Track button state the autopilot's state allows; applied by the window.
void TrackButtonRule(const MainOutputValues& v)
{
    const int holdOff = TrackControl.TrackButtonHoldOff;
    if (holdOff != 0) {
        // Values 1 and 2 count down by one per pass, and the pass that reaches 0 still skips the
        // rule. Other non-zero values, such as the 3 set by TrackControlStartCheck, stay as they
        // are.
        if (holdOff == 1 || holdOff == 2)
            TrackControl.TrackButtonHoldOff = holdOff - 1;
        return;
    }
    const char state = TrackControl.TrackControlMode;
    const int type = SetupParameters.tc_ap_type;
    // In a turn the request is always 0. Outside one, types 0, 2 and 3 request 1 only when the
    // autopilot's state is not in their list, and the remaining types leave the last request
    // unchanged.
    if (v.route.inTurn) {
        TrackControl.TrackButtonRequest = 0;
    } else if (type == 0 || type == 2) {
        TrackControl.TrackButtonRequest =
            std::string_view("VTHED-").find(state) == std::string_view::npos ? 1 : 0;
    } else if (type == 3) {
        TrackControl.TrackButtonRequest =
            std::string_view("TNS-").find(state) == std::string_view::npos ? 1 : 0;
    }
}

// Sends the autopilot what its type expects on the track control port. Type 3 falls to the default
// branch and gets nothing here; its RMB sentence is written by RouteSteeringOutput.
void SteeringData(const MainOutputValues& v, const std::string& apb, const std::string& xte)
{
    int port = 0;
    if (!OutputSettings.TrackControlAvailable || !TrackControlPortReady(port))
        return;
    const RouteOutputValues& r = v.route;
    const RouteLegOutput* current = r.LegAt(r.toIndex - 1);
    const double radius = LegValue(current ? current->turnRadius : 0, r.defaultRadius) * 0.01;
    // Speed over radius gives radians per hour, turned into degrees per minute. 12 knots on a 0.5
    // NM radius is 24 rad/h, about 22.9 degrees per minute. The radius test avoids a division by
    // zero.
    const double rot = radius > 0.0 ? v.sog * 57.2957795130823209 / radius / 60.0 : 0.0;
    char text[160];
    switch (SetupParameters.tc_ap_type) {
    case 2:
        SendTrackControl(kTcEdition, ' ', 0.0f);
        SendTrackControl(kTcCrossTrack, 'A', r.crossTrackError);
        break;
    case 1: {
        // Type 1 is sent data only while a track request is counting down.
        if (TrackControl.TrackRequestCountdown <= 0)
            break;
        std::snprintf(text, sizeof text, "$PESSA,,%05.1f,,,,,,,,,", r.courseToSteer);
        std::string out = Checked(text);
        const char l2 =
            TrackControl.HeadingRequestCountdown == 0 && TrackControl.EssReportedMode == 'R' ? 'T' : 'C';
        const char l3 = r.inTurn ? '4' : '0';
        // The two formats differ only in the speed fields, which stay empty without a usable fix
        // or when the setting is off.
        if (MainIniValues.EmriSendPessdSog && v.quality > 0)
            std::snprintf(text, sizeof text, "$PESSD,,,%.2f,N,,,%.2f,N,,R,%c,I,%c,2000,,%c000", radius, v.sog,
                          'G', l2, l3);
        else
            std::snprintf(text, sizeof text, "$PESSD,,,%.2f,N,,,,,,R,%c,I,%c,2000,,%c000", radius, 'G', l2, l3);
        out += Checked(text);
        const RouteLegOutput* leg = r.LegAt(r.inTurn ? r.toIndex - 1 : r.toIndex);
        char metres[32];
        // Cross-track error goes out in metres here: 0.05 NM becomes 92.6.
        std::snprintf(metres, sizeof metres, "%.1f,%s", std::fabs(r.crossTrackError) * 1852.0,
                      r.crossTrackError >= 0.0f ? "R" : "L");
        std::snprintf(text, sizeof text, "$PESSX,%s,%05.1f,", metres, leg ? leg->legCourse : 0.0f);
        out += Checked(text);
        WriteComPort(port - 1, out);
        break;
    }
    case 0: {
        WriteComPort(port - 1, apb);
        std::snprintf(text, sizeof text, "$PANZXTD,%c,%s,N", Status(v), xte.c_str());
        WriteComPort(port - 1, Checked(text));
        if (r.inTurn)
            SendTrackControl(kTcTurnRate, ' ', static_cast<float>(rot));
        // The position is held back once the sensor loss has lasted 2 seconds or the fix has no
        // quality.
        if (TrackControl.TrackSensorLossSeconds < 2 && v.quality > 0) {
            std::snprintf(text, sizeof text, "$EIGGA,%02d%02d%02d,%s,%d,%d", v.utcHour, v.utcMinute, v.utcSecond,
                          v.positionText.c_str(), v.quality, v.satellites);
            WriteComPort(port - 1, Checked(text));
        }
        break;
    }
    default:
        break;
    }
}

// Tells the receivers that the route is gone: an empty route sentence, six blank waypoint slots
// marked V and a blank centre sentence. Setting the countdown to -1 makes this happen once,
// because the caller requires it to be 0 or more.
void RouteCleared()
{
    TrackControl.RouteOutputCountdown = -1;
    const std::vector<int> ports = SelectedPorts(kXmitRoute);
    WriteTo(ports, Checked("$EIRTE,1,1,w,,"));
    for (int l = 1; l <= 6; ++l)
        WriteToRadar(ports, Checked("$PAESW,,,,,," + std::to_string(l) + ",,,V"));
    WriteToRadar(ports, Checked("$PAESC,,,,,,,,,N"));
}

} // namespace

// Returns an empty string when the to-waypoint has no leg record. The speed comes from the leg
// being sailed, stored at toIndex - 1, while the position is that of the to-waypoint.
std::string FormatRmb(const MainOutputValues& v, float bearing)
{
    const RouteOutputValues& r = v.route;
    const RouteLegOutput* to = r.LegAt(r.toIndex);
    const RouteLegOutput* current = r.LegAt(r.toIndex - 1);
    if (!to)
        return {};
    const double speed = LegValue(current ? current->plannedSpeed : 0, r.defaultSpeed) * 0.1;
    char text[200];
    // Waypoint indices are 0-based and the sentence numbers 1-based, so toIndex itself is the
    // number of the from-waypoint.
    std::snprintf(text, sizeof text, "$EIRMB,%c,%s,%d,%d,%s,%.2f,%.1f,%.1f,%s,A", Status(v), XteText(r).c_str(),
                  r.toIndex, r.toIndex + 1, LatLonFields(to->lat, to->lon).c_str(), r.distanceToWaypoint, bearing,
                  speed, r.arrivalEntered || r.perpendicularPassed ? "A" : "V");
    return Checked(text);
}

std::string FormatApb(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    const RouteLegOutput* current = r.LegAt(r.toIndex - 1);
    float course = current ? current->legCourse : 0.0f;
    // With one decimal 359.96 would print as 360.0, so anything above 359.9 is sent as 000.0.
    if (course > 359.9f)
        course = 0.0f;
    char text[200];
    std::snprintf(text, sizeof text, "$EIAPB,%c,A,%s,N,%s,%s,%05.1f,T,%d,%05.1f,T,,", Status(v), XteText(r).c_str(),
                  r.arrivalEntered ? "A" : "V", r.perpendicularPassed ? "A" : "V", course, r.toIndex + 1,
                  r.courseToSteer);
    return Checked(text);
}

// Starts one waypoint before the to-waypoint, so the current leg is included, and sends at most
// 10. With toIndex 3 on a long route these are numbers 3 to 12. The WPL sentences precede the RTE
// sentence that lists their numbers.
std::string FormatWaypointsAndRoute(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    std::string text;
    std::string items;
    // The legs may be empty while waypointCount is not, so the smaller of the two bounds the loop.
    const int count = std::min<int>(r.waypointCount, static_cast<int>(r.legs.size()));
    int i = std::max(r.toIndex - 1, 0);
    for (int sent = 0; sent < 10 && i < count; ++sent, ++i) {
        const RouteLegOutput& w = r.legs[static_cast<std::size_t>(i)];
        text += Checked("$EIWPL," + WaypointFields(w.lat, w.lon) + "," + std::to_string(i + 1));
        items += std::to_string(i + 1) + ",";
    }
    return text + Checked("$EIRTE,1,1,w,Rt," + items);
}

// Needs two leg records, as the turn at the second waypoint uses both courses; with fewer the
// result is empty and the caller sends nothing.
std::string FormatRouteCentre(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    const RouteLegOutput* first = r.LegAt(0);
    const RouteLegOutput* second = r.LegAt(1);
    if (!first || !second)
        return {};
    char text[200];
    std::snprintf(text, sizeof text, "$PAESC,%s,%.1f,%.2f,%.2f,%.1f,L", v.positionText.c_str(), first->legCourse,
                  LegValue(second->turnRadius, r.defaultRadius) * 0.01, first->wheelOverDistance, second->legCourse);
    return Checked(text);
}

// Always returns six sentences, one per slot, starting with the waypoint before the to-waypoint.
// Slots outside the route are sent blank with V, so with toIndex 0 the first slot is blank.
std::vector<std::string> FormatRouteTransfer(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    const int count = std::min<int>(r.waypointCount, static_cast<int>(r.legs.size()));
    std::vector<std::string> out;
    int k = r.toIndex - 1;
    for (int l = 1; l <= 6; ++l, ++k) {
        if (k < 0 || k >= count) {
            out.push_back(Checked("$PAESW,,,,,," + std::to_string(l) + ",,,V"));
            continue;
        }
        const RouteLegOutput& w = r.legs[static_cast<std::size_t>(k)];
        const RouteLegOutput* before = r.LegAt(k - 1);
        const double radius = LegValue(w.turnRadius, r.defaultRadius) * 0.01;
        // The lane belongs to the leg leading to this waypoint and is stored with the waypoint
        // before it. The first waypoint has no such leg and takes the route default.
        const double lane = (k > 0 && before ? LegValue(before->laneHalfWidth, r.defaultLane) : r.defaultLane) * 0.01;
        char text[200];
        // L marks the end of the list, either the route's last waypoint or the sixth slot; the
        // others carry A.
        std::snprintf(text, sizeof text, "$PAESW,%s,%d,%d,%.2f,%.2f,%c", WaypointFields(w.lat, w.lon).c_str(), k + 1, l,
                      radius, lane, k + 1 == count || l == 6 ? 'L' : 'A');
        out.push_back(Checked(text));
    }
    return out;
}

// One output pass, working only on the copy in v for route data. An active route that is being
// steered gets RMB, APB and autopilot data every pass, and the full waypoint list when the
// countdown reaches 0 outside a turn. A route that is no longer active is cleared at the receivers
// at the end.
void RouteSteeringOutput(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    const int type = SetupParameters.tc_ap_type;
    // Type 3 may also be steered by a pending heading request without monitoring. The legs can
    // then be missing from the copy, which is why their size is tested next.
    const bool steering = r.monitoringActive || (type == 3 && TrackControl.HeadingRequestCountdown > 0);
    if (r.routeActive && steering && !r.legs.empty() && r.toIndex < static_cast<int>(r.legs.size())) {
        // While the autopilot window is shown with a course set, that course replaces the computed
        // course to steer in the RMB sentence.
        const bool knob = TrackControl.AutopilotWindowShown && TrackControl.AutopilotSetCourse >= 0.0f;
        const std::string rmb = FormatRmb(v, knob ? TrackControl.AutopilotSetCourse : r.courseToSteer);
        WriteTo(SelectedPorts(kXmitRmb), rmb);
        int port = 0;
        if (type == 3 && TrackControlPortReady(port) &&
            (TrackControl.TrackRequestCountdown > 0 || TrackControl.TrackControlMode == 'T'))
            WriteComPort(port - 1, rmb);
        TrackButtonRule(v);
        const std::string apb = FormatApb(v);
        WriteTo(SelectedPorts(kXmitApb), apb);
        SteeringData(v, apb, XteText(r));
        if (TrackControl.RouteOutputCountdown == 0 && !r.inTurn) {
            TrackControl.RouteOutputCountdown = 60;
            const std::vector<int> ports = SelectedPorts(kXmitRoute);
            WriteTo(ports, FormatWaypointsAndRoute(v));
            // The unstored route is left out of the six-slot transfer; its first turn is sent
            // separately below.
            if (r.routeId != kUnstoredRouteId)
                for (const std::string& s : FormatRouteTransfer(v))
                    WriteToRadar(ports, s);
        }
    }
    // The temporary route's first turn, once a minute and while it is edited.
    if (r.routeId == kUnstoredRouteId &&
        (TrackControl.RouteOutputCountdown == 0 || r.routeMode == kRouteEdited)) {
        const std::string centre = FormatRouteCentre(v);
        if (!centre.empty())
            WriteToRadar(SelectedPorts(kXmitRoute), centre);
    }
    // Setting the countdown to -1 in RouteCleared ends this condition until other code starts the
    // countdown again.
    if (TrackControl.RouteOutputCountdown >= 0 && !r.inTurn && !r.routeActive)
        RouteCleared();
}

void InstallRouteSteeringOutput()
{
    // Starts from the links already installed and replaces one member, so the others, such as the
    // collect step, are kept.
    MainOutputLinks links = GetMainOutputLinks();
    links.routeSteeringOutput = [](const MainOutputValues& values) { RouteSteeringOutput(values); };
    SetMainOutputLinks(std::move(links));
}
