// The main output pass.
#include "sensors/MainOutput.h"

#include "common/NavGeometry.h"
#include "sensors/MainOutputSentences.h"
#include "sensors/OutputSettings.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

// Turns one snapshot of sensor, route and alert values into sentences for the serial ports and the
// TCP clients. BuildMainOutput copies the installed links, fills a MainOutputValues and hands both
// to RunMainOutputPass, which runs the steps in a fixed order. The steps take measured values from
// that snapshot but consult the port table and the settings as they stand at that moment. The
// mutex covers only the copying of the links in and out, so the callbacks run without it.
std::mutex linksMutex;
// The caller must hold linksMutex for as long as it uses the reference.
MainOutputLinks& InstalledLinks()
{
    // Never destroyed: the output threads may still read it while the process exits.
    static auto* links = new MainOutputLinks;
    return *links;
}

// Output bits of port_xmit.
constexpr std::int32_t kXmitRmc = 0x4;

bool PortNumberValid(int port)
{
    // Port numbers count from 1 and 0 fails the test, while WriteComPort takes an index from 0;
    // hence the `port - 1` in the steps.
    return port >= 1 && port <= kComPortCount;
}

// Step 1: operator activity and emergency call to the BNWAS.
void BnwasStep(const MainOutputValues& v, const MainOutputLinks& links)
{
    if (!v.bnwasEvent)
        return;
    const int port = SetupParameters.fitness_alarm_port;
    if (!PortNumberValid(port) || !ComPortNumberHasHandle(port))
        return;
    // A relay change can only be found by comparing both states, so one missing callback switches
    // the relay part off.
    const bool haveRelay = links.sentAlarmRelayState && links.takeAlarmRelayState;
    if (OutputSettings.FitnessAlarmMode == 1) {
        std::string text;
        // The event alone is not enough: a counter outside 0 to 9, such as the initial -1, adds no
        // activity sentence.
        if (v.activityCounter >= 0 && v.activityCounter <= 9)
            text += FormatOperatorActivity(OutputSettings.BnwasTagInEve);
        if (haveRelay) {
            // The order matters: taking the current state marks it as output, so reading the sent
            // state afterwards would hide the change.
            const bool sent = links.sentAlarmRelayState();
            const bool relay = links.takeAlarmRelayState();
            if (relay != sent)
                text += FormatEmergencyCall(relay);
        }
        if (!text.empty())
            WriteComPort(port - 1, text);
    } else if (OutputSettings.FitnessAlarmMode == 0 && haveRelay) {
        // In this mode the relay drives the port's DTR line instead of a sentence, and operator
        // activity is not reported.
        const bool sent = links.sentAlarmRelayState();
        const bool relay = links.takeAlarmRelayState();
        if (relay != sent)
            SetComPortDtr(port - 1, relay);
    }
}

// Step 2: position, course and time for the IEC 62065 autopilot.
void AutopilotStep(const MainOutputValues& v)
{
    const int port = ComPortOfSlot(kGgaOutputPortSlot);
    if (port == 0 || !ComPortNumberHasHandle(port) || !OutputSettings.TrackControlAvailable ||
        SetupParameters.tc_ap_type != 2)
        return;
    const DateTimeParts& t = v.shipClock;
    // Dead reckoning replaces the quality by 8 or 6. Both lie outside the 1 to 3 accepted below,
    // so such a position never reaches the autopilot and only the time is sent.
    int quality = v.quality;
    if (v.deadReckoningActive)
        quality = 8;
    else if (v.positionSource == 11)
        quality = 6;
    std::string text;
    // Ages are highest when fresh (10), so a larger limit is stricter: an entry at 3 still lets
    // GGA out, while VTG needs an entry at 9 or more. VTG is sent only together with GGA.
    if (quality >= 1 && quality <= 3 && (v.dataAge[0] > 2 || v.dataAge[1] > 2)) {
        text += FormatAutopilotGga(t.hour, t.minute, t.second, v.positionText, quality);
        if (v.dataAge[2] > 8 || v.dataAge[3] > 8)
            text += FormatAutopilotVtg(v.cog, v.sog, quality);
    }
    text += FormatAutopilotZda(t.hour, t.minute, t.second, t.millisecond, t.day, t.month, t.year);
    WriteComPort(port - 1, text);
}

char StatusLetter(const MainOutputValues& v)
{
    return v.quality > 0 ? 'A' : 'V';
}

std::string RmcWithPcDate(const MainOutputValues& v)
{
    // The PC month runs from 0 to 11, so December (11) goes out as 12.
    return FormatRmc(v.utcHour, v.utcMinute, v.utcSecond, StatusLetter(v), v.positionText, v.sog, v.cog,
                     v.pcDay, v.pcMonth + 1, v.pcYear);
}

// Step 3's RMC: the sensor date while ZDA is received with a plausible date, else the PC's.
std::string Rmc(const MainOutputValues& v)
{
    // A year above 1999 also keeps the two-digit result from going negative: 2024 gives 24 and
    // 2000 gives 0.
    if (v.dataAge[15] > 0 && v.sensorYear > 1999 && v.sensorMonth != 0 && v.sensorDay != 0)
        return FormatRmc(v.utcHour, v.utcMinute, v.utcSecond, StatusLetter(v), v.positionText, v.sog, v.cog,
                         v.sensorDay, v.sensorMonth, v.sensorYear - 2000);
    return RmcWithPcDate(v);
}

PvrkwFields PvrkwOf(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    // Legs are indexed by the waypoint they start at, so the leg towards waypoint n is record n -
    // 1 and the one after it is record n. With 5 waypoints, n = 4 is the last leg. LegAt gives
    // null outside the list, so each use below needs a fallback.
    const int n = r.toIndex;
    const bool lastLeg = n >= r.waypointCount - 1;
    const RouteLegOutput* current = r.LegAt(n - 1);
    const RouteLegOutput* next = r.LegAt(n);
    PvrkwFields f;
    f.courseToSteer = r.courseToSteer;
    f.nextLegCourse = lastLeg || !next ? -1.0f : next->legCourse;
    f.distanceToWaypoint = r.distanceToWaypoint;
    // The test avoids a division by zero; -1 stands for no value. For example, 6 NM at 12 kn gives
    // 0.5 h.
    f.timeToGoHours = v.sog == 0.0f ? -1.0f : r.distanceToWaypoint / v.sog;
    f.crossTrackError = r.crossTrackError;
    // A half width of 0 in the leg means the route's default; 25 becomes 0.25 NM.
    const int lane = current && current->laneHalfWidth != 0 ? current->laneHalfWidth : r.defaultLane;
    f.laneHalfWidth = static_cast<float>(lane * 0.01);
    f.courseDeviation = r.courseDeviation;
    // During a turn the wheel-over comes from the record of waypoint n - 1, otherwise from that of
    // the To waypoint n. On the last leg no further turn follows, so -1 is sent unless a turn is
    // still in progress.
    if (lastLeg && !r.inTurn) {
        f.wheelOverDistance = -1.0f;
    } else {
        const RouteLegOutput* leg = r.inTurn ? current : next;
        f.wheelOverDistance = leg ? leg->wheelOverDistance : -1.0f;
    }
    f.distanceToGo = r.distanceToGo;
    // Waypoints are numbered from 1 here: with n = 3 the To waypoint is 4, but during a turn 3 is
    // reported, the same waypoint whose wheel-over is used above.
    f.waypointNumber = r.inTurn ? n : n + 1;
    return f;
}

ZazevFields ZazevOf(const MainOutputValues& v)
{
    const RouteOutputValues& r = v.route;
    ZazevFields f;
    f.setHeading = v.autopilotSetHeading;
    f.orderedRateOfTurn = v.autopilotOrderedRateOfTurn;
    // Without monitoring, the planned speed and turn radius stay as ZazevFields initialises them.
    if (r.monitoringActive) {
        const RouteLegOutput* current = r.LegAt(r.toIndex - 1);
        const RouteLegOutput* next = r.LegAt(r.toIndex);
        // Stored in tenths of a knot, with 0 meaning the route's default: 125 becomes 12.5 kn.
        const int speed = current && current->plannedSpeed != 0 ? current->plannedSpeed : r.defaultSpeed;
        f.plannedSpeed = static_cast<float>(speed * 0.1);
        int radius;
        if (!next || next->turnRadius == 0)
            radius = r.defaultRadius;
        else if (r.inTurn)
            radius = current ? current->turnRadius : r.defaultRadius;
        else
            radius = next->turnRadius;
        f.turnRadius = static_cast<float>(radius * 0.01);
    }
    f.autopilotState = v.autopilotState;
    f.alertPanelState = v.alertPanelState;
    f.alertFontSize = v.alertFontSize;
    f.alertText = v.alertText;
    return f;
}

// Step 4: the RMC and the proprietary sentences to the TCP clients and the proprietary port.
void RemoteStep(const MainOutputValues& v, const MainOutputLinks& links, const std::string& rmc)
{
    // The callbacks are tested before they are called, because calling an empty std::function
    // throws.
    const bool clients = links.tcpClientsPresent && links.tcpClientsPresent() && links.sendToTcpClients;
    // This setting is an index from 0, unlike the slot ports, so 0 is valid and it goes to
    // WriteComPort without subtracting 1.
    const int pvrkPort = OutputSettings.SerialPvrkPort;
    const bool pvrk = pvrkPort >= 0 && pvrkPort < kComPortCount;
    if (!clients && !pvrk)
        return;
    // Held to the end of the step so that these sentences go out as one group;
    // SendHeadingToTcpClients takes the same lock and cannot put a heading between them.
    ScopedLock guard(SerialPorts.OutputLock);
    auto send = [&](const std::string& text) {
        if (clients)
            links.sendToTcpClients(text);
        if (pvrk)
            WriteComPort(pvrkPort, text);
    };
    // Only the clients get the RMC here; the serial ports chosen by port_xmit were served before
    // this step.
    if (clients)
        links.sendToTcpClients(rmc);

    PvrkcFields c;
    c.colourScheme = v.colourScheme;
    c.statusWord = v.statusWord;
    c.speedThroughWater = v.speedThroughWater;
    c.depth = v.depth;
    c.draughtDm = SetupParameters.draught;
    c.systemNumber = v.systemNumber;
    c.trueWindDirection = v.trueWindDirection;
    c.trueWindSpeed = v.trueWindSpeed;
    c.rateOfTurn = v.rateOfTurn;
    c.relativeWindAngle = v.relativeWindAngle;
    c.relativeWindSpeed = v.relativeWindSpeed;
    c.transverseGroundSpeed = v.transverseGroundSpeed;
    c.sternTransverseGroundSpeed = v.sternTransverseGroundSpeed;
    c.longitudinalGroundSpeed = v.longitudinalGroundSpeed;
    c.rudderAngle = v.rudder;
    send(FormatPvrkc(c));
    if (v.route.monitoringActive)
        send(FormatPvrkw(PvrkwOf(v)));
    if (OutputSettings.TrackControlAvailable)
        send(FormatZazev(ZazevOf(v)));
}

// Step 8: request and time for the NAVTEX receiver.
void NavtexStep(const MainOutputValues& v)
{
    const int port = ComPortOfSlot(kNavtexPortSlot);
    if (port == 0)
        return;
    std::string text;
    if (v.navtexRequest)
        text += FormatNavtexRequest();
    const int receiver = SerialPorts.NavtexReceiverPortIndex;
    // The receiver index only decides whether the time sentences are added; the text itself goes
    // to the slot's port.
    if (OutputSettings.NavtexSendZdaRmc && receiver >= 0 && receiver < kComPortCount) {
        // The two-digit PC year is extended, 24 to 2024, and the division keeps whole hours only:
        // a time_zone of 33 gives 5.
        text += FormatNavtexZda(v.utcHour, v.utcMinute, v.utcSecond, v.pcDay, v.pcMonth + 1, 2000 + v.pcYear,
                                SetupParameters.time_zone / 6);
        text += RmcWithPcDate(v);
    }
    if (!text.empty())
        WriteComPort(port - 1, text);
}

// Step 9: the camera's target bearing.
void CameraStep(const MainOutputValues& v)
{
    const int port = ComPortOfSlot(kCameraPortSlot);
    if (SetupParameters.sensor_id[kCameraPortSlot] != kCameraTtmSentence || port == 0 ||
        !SerialPorts.open[port - 1] || !v.cameraPointing)
        return;
    double distance = 0.0;
    double bearing = 0.0;
    RhumbBearingDistance(distance, bearing, GeoPoint{v.ownLon, v.ownLat}, GeoPoint{v.cameraLon, v.cameraLat});
    // The bearing is made relative to the bow and kept from going negative: bearing 10 with
    // heading 350 gives -340, then 20.
    double relative = bearing - v.heading;
    if (relative < 0.0)
        relative += 360.0;
    WriteComPort(port - 1, FormatCameraTtm(static_cast<float>(distance), static_cast<float>(relative)));
}

// Step 10: the reply to an AIS target query that came from a serial port.
void AisQueryStep(const MainOutputValues& v, const MainOutputLinks& links)
{
    // The source is a port index here, so -1 (no query) and the LAN sources from 12 up get no
    // reply from this step.
    if (v.aisQuerySource < 0 || v.aisQuerySource >= kComPortCount || !links.aisTargets)
        return;
    const std::vector<AisQueryCandidate> targets = links.aisTargets();
    const int chosen = ChooseQueriedTarget(targets, v.aisQueryBearing);
    if (chosen < 0)
        return;
    // The reference points into the local copy of the list, which lives until the reply is
    // written.
    const AisQueryCandidate& t = targets[static_cast<std::size_t>(chosen)];
    WriteComPort(v.aisQuerySource,
                 FormatAisQueryReply(v.aisQueryLine, t.identifier, t.callSign, t.name, t.text3, t.value1));
}

} // namespace

std::vector<int> SelectedPorts(std::int32_t bit)
{
    std::vector<int> ports;
    for (int i = 0; i < kComPortCount; ++i)
        if (SerialPorts.open[i] && ComPortHasHandle(i) && (SetupParameters.port_xmit[i] & bit) != 0)
            ports.push_back(i);
    return ports;
}

void SetMainOutputLinks(MainOutputLinks links)
{
    // Replaces the whole set at once; a pass already running keeps the copy it took.
    std::lock_guard guard(linksMutex);
    InstalledLinks() = std::move(links);
}

MainOutputLinks GetMainOutputLinks()
{
    // The result is copied before the guard is released, so the caller gets a consistent set.
    std::lock_guard guard(linksMutex);
    return InstalledLinks();
}

int ChooseQueriedTarget(const std::vector<AisQueryCandidate>& targets, float bearing)
{
    double limit = 5.0;
    int chosen = -1;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Folding handles the step through north: bearings 358 and 2 differ by 356, which becomes
        // 4 and is accepted. Exactly 5 is refused, and of two equally close targets the first
        // stays chosen.
        double difference = std::fabs(static_cast<double>(targets[i].bearing) - bearing);
        difference = std::fmod(difference, 360.0);
        if (difference > 180.0)
            difference = 360.0 - difference;
        if (difference < limit) {
            limit = difference;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

void RunMainOutputPass(const MainOutputValues& v, const MainOutputLinks& links)
{
    // Comes before the replay test, so BNWAS signals continue during a replay while all other
    // output stops.
    BnwasStep(v, links);
    if (v.replayActive)
        return;
    AutopilotStep(v);

    // Built once, so the serial ports and the TCP clients receive the same text.
    const std::string rmc = Rmc(v);
    for (int port : SelectedPorts(kXmitRmc))
        WriteComPort(port, rmc);

    RemoteStep(v, links, rmc);
    // RemoteStep has released the output lock by now, so the callback runs without it.
    if (links.routeSteeringOutput)
        links.routeSteeringOutput(v);
    NavtexStep(v);
    CameraStep(v);
    AisQueryStep(v, links);
}

void BuildMainOutput()
{
    // One copy serves both collecting and sending, so links replaced meanwhile take effect from
    // the next pass.
    const MainOutputLinks links = GetMainOutputLinks();
    MainOutputValues values;
    CollectMainOutputValues(values, links);
    RunMainOutputPass(values, links);
}

void SendHeadingToTcpClients()
{
    // Reads the current shared heading, not the snapshot of a pass.
    SendHeadingToTcpClients(OwnShipState.heading);
}

void SendHeadingToTcpClients(float heading)
{
    const MainOutputLinks links = GetMainOutputLinks();
    if (!links.sendToTcpClients)
        return;
    ScopedLock guard(SerialPorts.OutputLock);
    // A failed send shows up as an exception. It is swallowed here, so the input cycle goes on,
    // and the server is closed while the output lock is still held.
    try {
        links.sendToTcpClients(FormatHeading(heading));
    } catch (...) {
        if (links.closeTcpServer)
            links.closeTcpServer();
    }
}
