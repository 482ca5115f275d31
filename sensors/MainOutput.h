// The main output pass of the ComOut thread: BNWAS signals, position, course and time for other equipment,
// proprietary status for the conning display and the TCP sentence clients, NAVTEX requests, the camera's
// target bearing and the reply to AIS target queries.
#pragma once

#include "common/DayCountDate.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Entries of the sensor data ages.
constexpr int kOutputDataAgeCount = 24;

// The values of one leg of the monitored route, per waypoint record k (leg starting at k).
struct RouteLegOutput {
    float legCourse = 0.0f;         // degrees
    float wheelOverDistance = 0.0f; // NM
    int plannedSpeed = 0;           // 0.1 kn; 0: the route's default
    int laneHalfWidth = 0;          // 0.01 NM; 0: the route's default
    int turnRadius = 0;             // 0.01 NM; 0: the route's default
    std::int32_t lon = 0, lat = 0;  // the waypoint, engine units
};

// Route monitoring as the output reads it.
struct RouteOutputValues {
    bool monitoringActive = false;
    int toIndex = 0; // n: 0-based index of the To waypoint
    int waypointCount = 0;
    bool inTurn = false;          // a turn towards the next leg is in progress
    float crossTrackError = 0.0f; // NM, signed
    float courseToSteer = 0.0f;
    float distanceToWaypoint = 0.0f; // NM
    float distanceToGo = 0.0f;       // to the end of the route, NM
    float courseDeviation = 0.0f;    // COG minus leg course, -180..180
    int defaultSpeed = 0;            // route header defaults, same units as the legs
    int defaultLane = 0;
    int defaultRadius = 0;
    std::uint32_t routeId = 0;
    int routeMode = 0;                // 0 none, 1 active, 2 being drawn, 3 being edited
    bool routeActive = false;         // a route is loaded in the monitored slot
    bool arrivalEntered = false;      // the wheel-over (arrival) of the To waypoint is reached
    bool perpendicularPassed = false; // the perpendicular at the To waypoint is passed
    std::vector<RouteLegOutput> legs; // one per waypoint, while monitored or for the temporary route

    // Leg k, or null when there is none.
    const RouteLegOutput* LegAt(int k) const
    {
        return k >= 0 && k < static_cast<int>(legs.size()) ? &legs[static_cast<std::size_t>(k)] : nullptr;
    }
};

// One target of the target table for the AIS query reply.
struct AisQueryCandidate {
    float bearing = 0.0f; // from own ship, degrees
    long identifier = 0;  // MMSI
    std::string callSign;
    std::string name;
    std::string text3;
    float value1 = 0.0f;
};

// Everything a pass reads, taken once at its start (the values are written by the GUI thread).
struct MainOutputValues {
    bool replayActive = false;
    // BNWAS: the event flag (taken and cleared) and the operator-activity counter.
    bool bnwasEvent = false;
    int activityCounter = -1;
    // UTC of the last position or ZDA, and the ZDA date.
    int utcHour = 0, utcMinute = 0, utcSecond = 0;
    int sensorDay = 0, sensorMonth = 0, sensorYear = 0;
    // The PC's local date: day 1..31, month 0..11, two-digit year.
    int pcDay = 1, pcMonth = 0, pcYear = 0;
    DateTimeParts shipClock;
    std::string positionText; // "DDMM.mmm,N,DDDMM.mmm,E" of the selected position
    int quality = 0;
    int satellites = 0;
    int positionSource = 0; // talker index of the selected position; 11 dead reckoning
    bool deadReckoningActive = false;
    float cog = 0.0f, sog = 0.0f, heading = 0.0f, speedThroughWater = 0.0f;
    float rateOfTurn = 0.0f, rudder = 0.0f;
    float longitudinalGroundSpeed = 0.0f, transverseGroundSpeed = 0.0f, sternTransverseGroundSpeed = 0.0f;
    float trueWindDirection = 0.0f, trueWindSpeed = 0.0f, relativeWindAngle = 0.0f, relativeWindSpeed = 0.0f;
    float depth = 0.0f;
    int statusWord = 0;
    int colourScheme = 0;
    long systemNumber = 0;
    int dataAge[kOutputDataAgeCount] = {}; // seconds; 10 when fresh
    RouteOutputValues route;
    char autopilotState = '-';
    float autopilotSetHeading = 0.0f;
    float autopilotOrderedRateOfTurn = 0.0f;
    int alertPanelState = 0;
    int alertFontSize = 0;
    std::string alertText;
    bool navtexRequest = false; // taken and cleared
    // Camera pointing: own position and the target point, engine units.
    bool cameraPointing = false;
    std::int32_t ownLon = 0, ownLat = 0, cameraLon = 0, cameraLat = 0;
    // A pending AIS target query (taken and cleared): source index, line number and bearing.
    int aisQuerySource = -1;
    int aisQueryLine = 0;
    float aisQueryBearing = 0.0f;
};

// What the pass needs of other subsystems. Every member may be empty: then that part does nothing (no alert
// manager, no TCP clients, no route output, no targets). Installed before the output threads start.
struct MainOutputLinks {
    // Fills the values that other subsystems own, after the sensor values are taken.
    std::function<void(MainOutputValues&)> collect;
    // The alert manager's BNWAS relay: the state last output, and the current state (marked as output).
    std::function<bool()> sentAlarmRelayState;
    std::function<bool()> takeAlarmRelayState;
    // The TCP sentence server: whether a client is connected, and the send to every connected client.
    std::function<bool()> tcpClientsPresent;
    std::function<void(const std::string& text)> sendToTcpClients;
    // Closes the TCP sentence server after a failed send.
    std::function<void()> closeTcpServer;
    // The route and steering sentences (route output, route centre, route cleared).
    std::function<void(const MainOutputValues&)> routeSteeringOutput;
    // The targets in use for the AIS query reply.
    std::function<std::vector<AisQueryCandidate>()> aisTargets;
};

void SetMainOutputLinks(MainOutputLinks links);

// The ports (indexes 0..11) that are open, have a line and carry the output bit of port_xmit.
std::vector<int> SelectedPorts(std::int32_t bit);
MainOutputLinks GetMainOutputLinks();

// A pending AIS target query from a $POLOP sentence with "?": its source (-1 none), line and bearing.
struct PendingAisQueryRecord {
    std::atomic<int> source{-1};
    int lineNumber = 0;
    float bearing = 0.0f;
};

// What other threads ask of the next pass.
struct MainOutputRequests {
    // Set by the one-second tick to ask the NAVTEX receiver for new messages; cleared by the pass.
    std::atomic<bool> NavtexRequestPending{false};
    // Set by the sentence input; taken by the pass.
    PendingAisQueryRecord PendingAisQuery;
};

// The settings value the camera slot names for the TTM bearing output.
constexpr int kCameraTtmSentence = 35;

// The pass of the ComOut thread: takes the values and runs the steps.
void BuildMainOutput();

// Takes the values for a pass from the shared records (and through the links' collect).
void CollectMainOutputValues(MainOutputValues& values, const MainOutputLinks& links);

// The steps of one pass on given values, in order.
void RunMainOutputPass(const MainOutputValues& values, const MainOutputLinks& links);

// The target whose bearing differs least (folded to 0..180) from the queried bearing, starting from a limit
// of 5 degrees and taking only strictly smaller differences; -1 when none is that close.
int ChooseQueriedTarget(const std::vector<AisQueryCandidate>& targets, float bearing);

// Sends "$EIHDT" with the own ship's heading to the TCP sentence clients under the output lock; a failed
// send closes the server. Called by the input cycle after a new heading.
void SendHeadingToTcpClients();
void SendHeadingToTcpClients(float heading);
