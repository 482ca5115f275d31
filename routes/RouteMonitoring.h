// Route monitoring of the primary route: start, the step of the main cycle, the end and the drop of the
// route, and the alert checks at the end of each step. Main (GUI) thread only.
#pragma once

#include "routes/RouteMonitoringState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

struct AlarmManagerLinks;

// Main-ini settings of route monitoring that the settings record does not hold.
struct RouteMonitorSettingsRecord {
    bool trackCourseAsCts = false;      // [Setup] track_course_as_cts
    double ctsSmoothDistance = 0.0;     // [Setup] emri_cts_smooth_distance, held as NM
    bool offCourseAlarmEnabled = false; // [Setup] off_course_alarm_enabled
    double courseDiffLimit = 90.0;      // [Setup] off_course_alarm_limit, held as degrees
    bool unit3 = false;                 // [Setup] unit_3
};

// What monitoring asks of the main window. Every member may be empty: the default then applies.
struct RouteMonitorHooks {
    std::function<void(std::uint32_t scale)> setChartScale;
    // Asks to drop the monitored route (caption: the route name); empty: yes.
    std::function<bool(const std::string& routeName)> confirmDropRoute;
    // Asks to rejoin the route from a point picked on the chart; empty: no.
    std::function<bool()> askRejoinRoute;
    // The autopilot's heading command and whether a heading request is still counted down.
    std::function<void()> requestHeadingControl;
    std::function<bool()> headingRequestPending;
    // The route delete tool's deletion of the route just picked into the current slot.
    std::function<void()> deleteRoute;
};
void SetRouteMonitorHooks(RouteMonitorHooks hooks);
// The hooks as the main window set them.
const RouteMonitorHooks& GetRouteMonitorHooks();
// Sets only the autopilot's two hooks, keeping the others.
void SetRouteMonitorHeadingHooks(std::function<void()> requestHeadingControl,
                                 std::function<bool()> headingRequestPending);
// The rejoin question of a refused track-control start; false without an asking window.
bool AskRejoinRoute();
// Tells the operator on the main window's message panel why the route just activated is not monitored
// (`reason` in the window's code page), under the route's name.
void TellRouteNotMonitored(const std::string& reason);

// The texts of the route panel as the last step left them.
struct RoutePanelTexts {
    std::string ctsCaption; // "To WOL %d " or "To WOP %d "
    std::string ctsText;    // "%05.1f°"
    std::string nextCourse;      // "%05.1f °" of the next leg, "---" at the last waypoint
    std::string nextCourseShort; // "%03.0f°" of it, "---"
    std::string rateOfTurn;      // "%d", degrees a minute at the To waypoint
    std::string dtgWaypoint;
    std::string dtgEnd;
    std::string timeToGo;
    std::string eta;
    std::string xte;
    std::string xteUnit;
    std::string deviation;
    bool etaRequested = false; // eta is the requested arrival and the speed it needs
    // The route-name panel: a waypoint's note (isNote) or the route's name.
    std::string routeName;
    bool routeNameIsNote = false;
    int noteWaypoint = -1; // the primary route's waypoint whose note shows
};

// What monitoring shares with the main window beside its step state.
struct RouteMonitorSharedState {
    RouteMonitorSettingsRecord RouteMonitorSettings;
    // How the ETA clock time is shown: 0 local, 1 with the time zone, 2 with the zone and wp_t_eta.
    int EtaTimeMode = 0;
    RoutePanelTexts RoutePanel;
};
extern RouteMonitorSharedState RouteMonitorShared;

// Loads the main-ini settings above ([Setup]); missing keys keep their defaults.
void LoadRouteMonitorSettings(const QString& iniFile);
// Start-up: the change-course warning times from tc_warning, waypoint alerts off for an IEC 62065
// autopilot under track control, the course-difference check on for autopilot types 2 and 3.
void ApplyRouteMonitorStartup();

int FirstActiveWaypoint();
// What a start leaves to the main window: route 2 was stored (not route 1), a route's mode became ready
// (the weather-routing routes follow), monitoring was switched on here, and no position source runs (the
// side panel is to be shown and kept).
struct RouteMonitoringStart {
    bool secondaryStored = false;
    bool routeReady = false;
    bool switchedOn = false;
    bool withoutPosition = false;
};
// Monitoring of route 1 when its conditions hold; route 2 (the current route) is only stored and
// recomputed. Either is written to its replication route file and sent unless this is the third unit.
// Unless rt_activate is set, monitoring starts only on Act's one-shot request, which is taken (cleared)
// whenever monitoring was off.
RouteMonitoringStart StartRouteMonitoring(bool& activateRequested);
// The main cycle's monitoring step; skipped while a route change still waits to be applied.
void MonitorRoute(bool routeApplyPending);
// Drops the primary route; false when the operator refuses.
bool ResetRouteMonitoring();
// The one-second step: publishes the unmonitored route slot for the outputs; ends monitoring after the final
// waypoint, a refused start or a dropped route.
void RouteMonitoringSecondTick();

// The alert checks at the end of a step, in their order (lane in hundredths of NM).
void TrackControlStartCheck(int lane);
void ChangeCourseWarnings(double timeToGoHours);
void OffTrackCheck(int lane);
void CourseDifferenceCheck(double displayHeading);

// One track-control sentence to the autopilot (kinds in sensors/TrackControlOutput.h), for autopilot types
// 0 and 2; the ESS autopilot (type 1) is asked through a message to press its mode key. The lane (kind 5)
// and the waypoints (kind 11, value = waypoint index) come from the monitored route. The one-argument form
// sends the autopilot panel's heading to steer (2) and rate of turn (3).
void SendTrackControl(int command);
void SendTrackControl(int command, char letter, float value);

// The routes' side of the alert manager's links.
void OnRoutePointInfoSeen();
void FillRouteAlarmLinks(AlarmManagerLinks& links);
