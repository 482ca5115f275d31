// Route monitoring: start, step, drop and end of monitoring of the primary route.
#include "routes/RouteMonitoring.h"

#include "alerts/AlarmManager.h"
#include "alerts/AlertLanguage.h"
#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/Trimmed.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "routes/EtaListRows.h"
#include "routes/RouteComputation.h"
#include "routes/RouteOutput.h"
#include "routes/RouteTransfer.h"
#include "routes/WpDlg.h"
#include "sensors/OutputSettings.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/TrackControlState.h"
#include "settings/HighlightNotices.h"
#include "state/MainIniValues.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SettingsRepairs.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

RouteMonitorSharedState RouteMonitorShared;

namespace {

// The route delete tool waits for the pick of the route to delete: the route picked is deleted instead of
// started.
bool RouteDeleteToolActive()
{
    return cursorModes.CursorActionMode == 2;
}

// The hooks are built at first use, so they exist even for a call made during static
// initialisation. A hook may be unset; the callers here test each one before calling it.
RouteMonitorHooks& Hooks()
{
    static RouteMonitorHooks hooks;
    return hooks;
}

void DeletePickedRoute()
{
    if (Hooks().deleteRoute)
        Hooks().deleteRoute();
}

// Kept between monitoring steps so that the search for the leg section can start from the last
// result. RestartChecks empties it when monitoring starts on a newly chosen leg.
LegSectionCache XteSectionCache{};
// The arrival clock time last seen by PanelValues, as hhmm, or -1 for none. It limits redraw
// requests to changes of the minute.
int LastEtaClock = -1;

// Clamps the index, so a look-up before the first or behind the last slot returns the end slot
// instead of leaving the array.
const WP_typ& W(int i)
{
    return PrimaryRoute.wp[static_cast<std::size_t>(std::clamp(i, 0, kRouteSlotCount - 1))];
}

// A negative index stands for a leg before the route and gives 0, where W would return the first
// slot's course.
double Course(int i)
{
    return i >= 0 ? W(i).course : 0.0;
}

struct DistBearing {
    double distance = 0.0;
    double bearing = 0.0;
};

GeoPoint OwnPosition()
{
    return GeoPoint{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
}

DistBearing To(const GeoPoint& from, const GeoPoint& to)
{
    DistBearing r;
    RhumbBearingDistance(r.distance, r.bearing, from, to);
    return r;
}

// Folds an absolute angle difference into 0..180.
double Fold(double a)
{
    // Holds for differences up to 360: 350 folds to 10.
    a = std::fabs(a);
    return a > 180.0 ? 360.0 - a : a;
}

// True when bearing b lies abaft the beam for course c.
bool AbaftBeam(double b, double c)
{
    // The abaft half circle runs from c + 90 to c + 270. For course 0 that is 90 to 270; for
    // course 100 it is 190 to 10 across north, so the two limits are joined by "or". A bearing
    // exactly abeam does not count as abaft.
    double a = c + 90.0;
    if (a >= 360.0)
        a -= 360.0;
    double bb = a + 180.0;
    const bool reduced = bb >= 360.0;
    if (reduced)
        bb -= 360.0;
    return reduced ? (b > a || b < bb) : (a < b && b < bb);
}

double WolDistNm()
{
    return SetupParameters.wol_dist * 0.01;
}

// The lane, in hundredths of a NM, of the leg that leads to the to-waypoint, which is stored at
// the waypoint before it.
int ActiveLane()
{
    return RouteMonitor.ToWaypoint >= 1 ? LegLaneHundredths(PrimaryRoute, RouteMonitor.ToWaypoint - 1)
                                        : PrimaryRoute.defaultLane;
}

// The to-waypoint: the nearest waypoint whose inbound leg lies within 90 degrees of the heading.
void ChooseToWaypoint()
{
    const GeoPoint own = OwnPosition();
    double nearest = 99999.9;
    for (int i = 0; i < PrimaryRoute.count; ++i) {
        // The first waypoint has no inbound leg, so it passes the course test whatever the heading
        // and can be chosen.
        const double diff = i == 0 ? 0.0 : NormalizeAngleDiff(Course(i - 1), OwnShipState.headingCopy);
        if (std::fabs(diff) >= 90.0)
            continue;
        const double d = To(own, W(i).Position()).distance;
        if (d < nearest) {
            nearest = d;
            RouteMonitor.ToWaypoint = i;
        }
    }
    RouteMonitor.InTurn = false;
    RouteMonitor.OnTurnArc = false;
}

// The checks of a start from the to-waypoint chosen.
void RestartChecks()
{
    // A leg needs a waypoint to start from, so the first one that can be steered for is 1.
    if (RouteMonitor.ToWaypoint == 0)
        RouteMonitor.ToWaypoint = 1;
    // MonitorRoute counts this down from 3 to 1, one a step. While it is above 0, waypoint alerts
    // are held back and a waypoint may be passed from farther off than its leg is long.
    RouteMonitor.TcStartCheck = 3;
    RouteMonitor.EarlyWarningSent = RouteMonitor.LastWarningSent = RouteMonitor.FinalWarningSent = false;
    XteSectionCache = {};
}

bool AutopilotTracking()
{
    return TrackControl.AutopilotSteeringMode == 'T';
}

// Speed of the leg starting at i for time sums: its own speed, else SOG; 0 when neither.
double OwnOrSog(int i, double sog)
{
    if (W(i).speed > 0)
        return W(i).speed * 0.1;
    return sog > 0.0 ? sog : 0.0;
}

// Without a speed the distance adds no time, which avoids a division by zero; the sum then covers
// just the legs with a speed.
void AddTime(double& t, double distance, double speed)
{
    if (speed > 0.0)
        t += distance / speed;
}

// Keeps about three digits: 123.4 gives "123", 12.34 gives "12.3" and 1.234 gives "1.23".
std::string SizedNumber(double value)
{
    char text[32];
    if (value > 100.0)
        std::snprintf(text, sizeof text, "%0.f", value);
    else if (value > 10.0)
        std::snprintf(text, sizeof text, "%0.1f", value);
    else
        std::snprintf(text, sizeof text, "%0.2f", value);
    return text;
}

bool LocalParts(long long seconds, std::tm& parts)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    return seconds >= 0 && localtime_r(&t, &parts) != nullptr;
}

void RaiseAlert(int key, int id, std::string_view text)
{
    if (AlarmMgr)
        AlarmMgr->Raise(key, id, text);
}

void ClearAlert(int key, int id)
{
    if (AlarmMgr)
        AlarmMgr->Clear(key, id);
}

bool Unacknowledged(int id)
{
    return AlarmMgr && AlarmMgr->IsUnacknowledged(id);
}

// MonitorRoute does nothing while a redraw is requested, so this also holds up the next monitoring
// step until the request has been cleared.
void RequestRedraw(int reason)
{
    mainWindowState.ChartRedrawRequest = true;
    mainWindowState.RedrawReason = reason;
}

// The arrival time typed into the waypoint editor for waypoint i of the monitored route.
bool RequestedArrival(int i, long long& at)
{
    // The editor counts its rows from 1, hence i + 1. Its typed time applies only while the route
    // being edited is the monitored one.
    if (!WpDlg || CurrentRoute != &PrimaryRoute || i < 0 || WpDlg->fixedEtaRow != i + 1)
        return false;
    at = WpDlg->fixedEtaTime;
    return true;
}

// "hh:mm   s.s Kt": the requested arrival and the speed that makes it over `distance` NM from `now`; the
// speed is "---" once the time has come.
std::string RequestedArrivalText(long long at, long long now, double distance)
{
    std::tm parts{};
    if (!LocalParts(at, parts))
        return "---";
    char text[64];
    // The test also keeps the divisor above zero. With 20 NM to go and two hours left the text
    // shows 10.0 Kt.
    if (at > now)
        std::snprintf(text, sizeof text, "%02d:%02d   %.1f Kt", parts.tm_hour, parts.tm_min,
                      distance / ((at - now) / 3600.0));
    else
        std::snprintf(text, sizeof text, "%02d:%02d   --- Kt", parts.tm_hour, parts.tm_min);
    return text;
}

// The route-name panel: the note of the to-waypoint, else of the ETA waypoint, without the chart scale the
// to-waypoint sets; without a note the route's name.
void FillRouteName(int k)
{
    const R_typ& r = PrimaryRoute;
    const int noted = W(k).notes.empty() ? RouteMonitor.EtaWaypoint : k;
    std::string note = noted >= 0 ? W(noted).notes : std::string();
    // The scale text is taken out and the rest trimmed. If nothing remains, the panel falls back
    // to the route's name.
    if (!note.empty() && W(k).scale > 0) {
        const std::string scale = "Scale 1:" + std::to_string(W(k).scale);
        if (const std::size_t at = note.find(scale); at != std::string::npos)
            note.erase(at, scale.size());
        note = Trimmed(note);
    }
    RouteMonitorShared.RoutePanel.routeNameIsNote = !note.empty();
    RouteMonitorShared.RoutePanel.noteWaypoint = note.empty() ? -1 : noted;
    if (!note.empty())
        RouteMonitorShared.RoutePanel.routeName = note;
    else if (r.id == kUnstoredRouteId)
        RouteMonitorShared.RoutePanel.routeName = "Temporary route";
    else
        RouteMonitorShared.RoutePanel.routeName.assign(r.name, strnlen(r.name, sizeof r.name));
}

// Step 3.11 to 3.16: texts, time to go, ETA, ETA clock, XTE text, deviation and the output record.
void PanelValues(int k, double t, double sog, double cog, double wt, double lane, bool onArc)
{
    const R_typ& r = PrimaryRoute;
    const int last = r.count - 1;
    char text[64];
    RouteMonitorShared.RoutePanel.dtgEnd = SizedNumber(RouteMonitor.DistToEtaWp);

    float shown;
    // Decides between the leg's course and the bearing to the wheel-over point. The caption, the
    // text and the output record then all follow the same choice.
    const bool legCourse =
        OutputSettings.TrackControlAvailable ||
                           RouteMonitorShared.RouteMonitorSettings.trackCourseAsCts || RouteMonitor.InTurn;
    shown = legCourse ? static_cast<float>(Course(k - 1)) : RouteMonitor.BearingToWop;
    std::snprintf(text, sizeof text, legCourse ? "To WOL %d " : "To WOP %d ", k + 1);
    RouteMonitorShared.RoutePanel.ctsCaption = text;
    std::snprintf(text, sizeof text, "%05.1f\xB0", shown);
    RouteMonitorShared.RoutePanel.ctsText = text;
    // A value of -1 means there is no next leg: the texts stay "---" and the output record carries
    // the -1.
    const float nextCourse = k >= last ? -1.0f : static_cast<float>(Course(k));
    RouteMonitorShared.RoutePanel.nextCourse = RouteMonitorShared.RoutePanel.nextCourseShort = "---";
    if (nextCourse >= 0.0f) {
        std::snprintf(text, sizeof text, "%05.1f \xB0", nextCourse);
        RouteMonitorShared.RoutePanel.nextCourse = text;
        std::snprintf(text, sizeof text, "%03.0f\xB0", nextCourse);
        RouteMonitorShared.RoutePanel.nextCourseShort = text;
    }
    // The rate is stored in tenths, and the half added before truncation rounds it: 57 shows as 6.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::trunc(W(k).rot * 0.1 + 0.5)));
    RouteMonitorShared.RoutePanel.rateOfTurn = text;

    RouteMonitorShared.RoutePanel.dtgWaypoint = SizedNumber(RouteMonitor.DistToWol);
    // The name is looked up again when the ETA waypoint changes. Passing a waypoint sets
    // LastNoteWaypoint to -1, which forces the look-up as well.
    if (RouteMonitor.EtaWaypoint != RouteMonitor.LastNoteWaypoint && RouteMonitor.EtaWaypoint > 0) {
        RouteMonitor.LastNoteWaypoint = RouteMonitor.EtaWaypoint;
        FillRouteName(k);
    }
    // Stays -1 when the ship has no speed, so the output record can tell "unknown" from "now".
    double timeToGo = -1.0;
    if (sog > 0.0)
        timeToGo = RouteMonitor.DistToWol / sog;
    else
        t = 0.0;

    // ETA.
    const bool etaFromSog = SetupParameters.wp_eta_curr;
    RouteMonitorShared.RoutePanel.etaRequested = false;
    if (sog > 0.0 || !etaFromSog) {
        if (RouteMonitor.ToWaypoint < 1)
            RouteMonitor.ToWaypoint = 1;
        if (RouteMonitor.EtaWaypoint > 499)
            RouteMonitor.EtaWaypoint = 499;
        char ttg[kGeoTextSize];
        RouteMonitorShared.RoutePanel.timeToGo =
            FormatTimeToGo(RouteMonitor.DistToWol, static_cast<float>(sog), ttg, false);
        RouteMonitorShared.RoutePanel.eta = "---";
        long long requested = 0;
        RouteMonitorShared.RoutePanel.etaRequested =
            etaFromSog && RequestedArrival(RouteMonitor.EtaWaypoint, requested);
        if (RouteMonitorShared.RoutePanel.etaRequested) {
            RouteMonitorShared.RoutePanel.eta =
                RequestedArrivalText(requested, tickClock.TickTime, RouteMonitor.DistToEtaWp);
            t = 0.0;
        } else if (!etaFromSog) {
            t = 0.0;
            // With planned speeds the sum is built anew. The first term adds back the wheel-over
            // line distance that DistToWol leaves out before the last waypoint; each later term
            // takes the turn and straight stored at i - 1, which lead to i. The speed is held at
            // 0.1 kn or more so the division stays finite.
            for (int i = k; i <= RouteMonitor.EtaWaypoint; ++i) {
                const double v = std::max(0.1, LegSpeedTenths(r, i - 1) * 0.1);
                if (i == k) {
                    t = (RouteMonitor.DistToWol + (k < last ? WolDistNm() : 0.0)) / v;
                } else {
                    t += (static_cast<double>(W(i - 1).turnLength) + W(i - 1).legStraight) / v;
                    if (i != RouteMonitor.EtaWaypoint && W(i).delay > 0)
                        t += W(i).delay / 60.0;
                }
            }
        } else {
            // The sailing time in t was summed by MonitorRoute, so the delays, in minutes, are all
            // that is added. The ETA waypoint's own delay does not count, as it begins on arrival.
            for (int i = k; i < RouteMonitor.EtaWaypoint; ++i)
                if (W(i).delay > 0)
                    t += W(i).delay / 60.0;
        }
        if (t > 0.0) {
            long long eta = tickClock.TickTime + static_cast<long long>(t * 3600.0);
            // time_zone counts steps of 600 seconds, so 6 is one hour; wp_t_eta counts whole
            // hours.
            if (RouteMonitorShared.EtaTimeMode == 1)
                eta += SetupParameters.time_zone * 600LL;
            else if (RouteMonitorShared.EtaTimeMode == 2)
                eta += SetupParameters.time_zone * 600LL - SetupParameters.wp_t_eta * 3600LL;
            std::tm parts{};
            if (LocalParts(eta, parts)) {
                std::snprintf(text, sizeof text, "%02d.  %02d:%02d", parts.tm_mday, parts.tm_hour,
                              parts.tm_min);
                RouteMonitorShared.RoutePanel.eta = text;
            }
        }
    } else {
        RouteMonitorShared.RoutePanel.timeToGo = RouteMonitorShared.RoutePanel.eta = ".............. ";
    }

    // The clock time of arrival at the wheel-over line.
    RouteMonitor.EtaClock = -1;
    if (sog != 0.0) {
        std::tm parts{};
        // Stored as one number: 14:05 becomes 1405.
        if (LocalParts(tickClock.TickTime + static_cast<long long>(RouteMonitor.DistToWol / sog * 3600.0), parts))
            RouteMonitor.EtaClock = parts.tm_hour * 100 + parts.tm_min;
    }
    if (RouteMonitor.EtaClock != LastEtaClock) {
        LastEtaClock = RouteMonitor.EtaClock;
        // Losing the clock time is remembered but asks for no redraw.
        if (RouteMonitor.EtaClock != -1)
            RequestRedraw(14);
    }

    // The text shows the size without the side, in metres below 0.5 NM: 0.1 NM gives "185". The
    // output record keeps the sign.
    const double ax = std::fabs(RouteMonitor.Xte);
    if (ax < 0.5)
        std::snprintf(text, sizeof text, "%.f", ax * 1852.0);
    else if (ax < 1.0)
        std::snprintf(text, sizeof text, "%.3f", ax);
    else if (ax < 10.0)
        std::snprintf(text, sizeof text, "%.2f", ax);
    else
        std::snprintf(text, sizeof text, "%.1f", ax);
    RouteMonitorShared.RoutePanel.xte = text;
    RouteMonitorShared.RoutePanel.xteUnit = ax < 0.5 ? "m" : "NM";

    // The deviation is taken from the course the ship should be on now: the leg's own, the arc's
    // tangent within the turn, or the previous leg's while the turn is announced but the arc has
    // not begun.
    double reference = Course(k - 1);
    if (RouteMonitor.InTurn && onArc)
        reference = RouteMonitor.ArcCourse;
    else if (RouteMonitor.InTurn)
        reference = Course(k - 2);
    const double dev = NormalizeAngleDiff(cog, reference);
    std::snprintf(text, sizeof text, std::fabs(dev) < 10.0 ? "%.1f \xB0" : "%.f \xB0", dev);
    RouteMonitorShared.RoutePanel.deviation = text;
    (void)wt;

    RouteMonitor.MonitorOutput = {shown,
                                  nextCourse,
                                  RouteMonitor.DistToWol,
                                  timeToGo,
                                  RouteMonitor.Xte,
                                  static_cast<float>(lane * 0.01),
                                  static_cast<float>(dev)};
}

// The dangers of the route checks are highlighted on the main chart while a route is monitored, whatever
// the highlighting shown outside monitoring.
void HighlightMonitoredRouteDangers()
{
    // There may be no chart; the highlighting is then left out and monitoring goes on.
    if (g_map)
        g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, MainIniValues.RouteHighlightFlags);
}

// The end of monitoring that a passed final waypoint, a refused start or a dropped route asked for
// (TrackButtonHoldOff 3): the autopilot back to heading control, the alerts of the checks that run only
// while monitoring taken down, monitoring off.
void EndRouteMonitoring()
{
    // Leaving 3 marks the request as done, since both callers act on 3 alone.
    TrackControl.TrackButtonHoldOff = 2;
    if (RouteMonitor.OffTrackRaised) {
        ClearAlert(1261, 261);
        RouteMonitor.OffTrackRaised = false;
    }
    if (RouteMonitor.CourseDiffRaised) {
        ClearAlert(1563, 563);
        RouteMonitor.CourseDiffRaised = false;
    }
    // With a heading request already pending neither a second request nor the alert is issued.
    // Without the hook nothing counts as pending.
    const bool headingPending = Hooks().headingRequestPending && Hooks().headingRequestPending();
    if (AutopilotTracking() && !headingPending) {
        if (Hooks().requestHeadingControl)
            Hooks().requestHeadingControl();
        ClearAlert(1562, 562);
        RaiseAlert(1560, 560, "");
    }
    mainWindowState.ChartRedrawRequest = true;
    RouteMonitor.RouteMonitoringOn = false;
    // Published after monitoring is switched off, so that the output is formed from the final
    // state.
    PublishRouteOutput();
}

} // namespace

// Replaces the whole set, including the two heading hooks. SetRouteMonitorHeadingHooks must
// therefore be called after it, or its hooks are lost.
void SetRouteMonitorHooks(RouteMonitorHooks hooks)
{
    Hooks() = std::move(hooks);
}

const RouteMonitorHooks& GetRouteMonitorHooks()
{
    return Hooks();
}

void SetRouteMonitorHeadingHooks(std::function<void()> requestHeadingControl,
                                 std::function<bool()> headingRequestPending)
{
    Hooks().requestHeadingControl = std::move(requestHeadingControl);
    Hooks().headingRequestPending = std::move(headingRequestPending);
}

// Without a hook the answer is no.
bool AskRejoinRoute()
{
    return Hooks().askRejoinRoute && Hooks().askRejoinRoute();
}

void TellRouteNotMonitored(const std::string& reason)
{
    const std::string name(PrimaryRoute.name, strnlen(PrimaryRoute.name, sizeof PrimaryRoute.name));
    if (MainWindowLink* main = MainWindow())
        main->ShowMessagePanel(name, reason, "OK", "", 0, false, 0, 0);
}

void LoadRouteMonitorSettings(const QString& iniFile)
{
    const IniFile ini(iniFile);
    // The switches keep their present value when the file lacks them, while the two numbers fall
    // back to 0 and to 900, which is 90.0 degrees.
    RouteMonitorSettingsRecord& s = RouteMonitorShared.RouteMonitorSettings;
    s.trackCourseAsCts = ini.ReadBool("Setup", "track_course_as_cts", s.trackCourseAsCts);
    s.ctsSmoothDistance = ini.ReadInteger("Setup", "emri_cts_smooth_distance", 0) * 0.01;
    s.offCourseAlarmEnabled = ini.ReadBool("Setup", "off_course_alarm_enabled", s.offCourseAlarmEnabled);
    s.courseDiffLimit = ini.ReadInteger("Setup", "off_course_alarm_limit", 900) * 0.1;
    s.unit3 = ini.ReadBool("Setup", "unit_3", s.unit3);
}

void ApplyRouteMonitorStartup()
{
    const int type = SetupParameters.tc_ap_type;
    // The warning choice is limited to 3 for types from 2 up and to 4 for the others. This comes
    // before the look-up of the warning times, which uses the limited value.
    SetupParameters.tc_warning =
        static_cast<std::uint8_t>(std::min<int>(SetupParameters.tc_warning, type >= 2 ? 3 : 4));
    WaypointWarningTimes(SetupParameters.tc_warning, type, &RouteMonitor.EarlyWarningSeconds,
                         &RouteMonitor.LastWarningSeconds);
    if (OutputSettings.TrackControlAvailable && type == 2)
        SetupParameters.alarm_wp = false;
    if (type >= 2)
        RouteMonitorShared.RouteMonitorSettings.offCourseAlarmEnabled = true;
}

// Searches from the to-waypoint on for the first waypoint with a delay and settles on the last one
// when there is none. With 6 waypoints and the to-waypoint at 2, a delay at slot 4 gives 4, and no
// delay gives 5. It also writes the clamped to-waypoint back to the shared state.
int FirstActiveWaypoint()
{
    RouteMonitor.ToWaypoint = std::clamp(RouteMonitor.ToWaypoint, 0, 499);
    const int n = std::min(PrimaryRoute.count, 499);
    int i = RouteMonitor.ToWaypoint;
    while (i < n && W(i).delay <= 0)
        ++i;
    return i == n ? i - 1 : i;
}

// Stores the replication file, then prepares the route and decides whether monitoring goes on. A
// secondary route is at most made ready. For the primary route the steps build on each other:
// defaults, rates of turn, the switch, the choice of to-waypoint, and then the checks that rely on
// that choice. The result tells the caller how far the start came.
RouteMonitoringStart StartRouteMonitoring(bool& activateRequested)
{
    RouteMonitoringStart result;
    RequestRedraw(11);
    RouteMonitor.LastNoteWaypoint = -1;
    if (CurrentRoute != &PrimaryRoute) {
        if (!MainIniValues.Unit3Enabled)
            SaveRouteReplicationFile(2);
        result.secondaryStored = true;
        if (RouteDeleteToolActive()) {
            DeletePickedRoute();
        } else {
            SecondaryRoute.mode = kRouteReady;
            result.routeReady = true;
            if (WpDlg)
                WpDlg->UpdateRoute(true);
        }
        return result;
    }
    // An end still pending for the route monitored before (dropped, swapped, finished) is carried out now:
    // at the next second it would end the monitoring started here.
    if (TrackControl.TrackButtonHoldOff == 3)
        EndRouteMonitoring();
    R_typ& r = PrimaryRoute;
    if (!MainIniValues.Unit3Enabled)
        SaveRouteReplicationFile(1);
    RouteMonitor.ToWaypoint = 0;
    RouteMonitor.DistToWol = 0.0f;
    FillRouteDefaults(r);
    for (int i = 0; i < r.count; ++i) {
        const double v = LegSpeedTenths(r, i) * 0.1;
        const double radius = TurnRadiusHundredths(r, i) * 0.01;
        // Speed over radius is the turn rate in radians an hour, stored here as tenths of a degree
        // a minute: 12 kn on 0.5 NM gives 229, or 22.9 degrees a minute. The defaults are filled
        // in beforehand so that an unset speed or radius has a value.
        r.wp[static_cast<std::size_t>(i)].rot =
            static_cast<std::int32_t>(10.0 * v * 57.2957795 / radius / 60.0);
    }
    // Skipped when monitoring is already on, so a repeated start goes straight to choosing the
    // to-waypoint again.
    if (!RouteMonitor.RouteMonitoringOn && !RouteDeleteToolActive() && !RouteMonitor.RejoinRequested) {
        r.mode = kRouteReady;
        result.routeReady = true;
        // Without the automatic setting or an explicit request the route is just made ready. The
        // request is used up on either path, so it does not carry over to a later start.
        if (!SetupParameters.rt_activate && !activateRequested) {
            activateRequested = false;
            updateHighlightNotices();
            return result;
        }
        activateRequested = false;
        // A route with a turn that does not fit is not monitored; a route needs one leg at least.
        if (r.geometryWarningAny != 0 || r.count < 2)
            return result;
        RouteMonitor.RouteMonitoringOn = true;
        result.switchedOn = true;
        HighlightMonitoredRouteDangers();
        mainWindowState.ChartRedrawRequest = true;
    }
    // A rejoin skips the activation step above; the test for at least two waypoints below still
    // applies.
    if (RouteMonitor.RejoinRequested) {
        RouteMonitor.RejoinRequested = false;
        RouteMonitor.RouteMonitoringOn = true;
        HighlightMonitoredRouteDangers();
    }
    if (!RouteMonitor.RouteMonitoringOn || r.count < 2) {
        if (RouteDeleteToolActive())
            DeletePickedRoute();
        return result;
    }

    ChooseToWaypoint();
    RouteMonitor.FinalWpPassed = false;
    // The waypoint editor stores edits again from the start of monitoring; a marker of 2 is lowered to 1.
    if (WpDlg)
        WpDlg->storeSuppressed = WpDlg->storeSuppressed == 2 ? 1 : 0;
    // Zero speed keeps an old value from yielding arrival times while there is no position.
    if (!mainWindowState.PositioningRunning) {
        OwnShipState.cog = 0.0f;
        OwnShipState.sog = 0.0f;
        result.withoutPosition = true;
    }
    // Without a position the choice made above is provisional. MonitorRoute repeats it once
    // positioning runs.
    RouteMonitor.ChosenWithoutPosition = !mainWindowState.PositioningRunning;
    if (RouteDeleteToolActive()) {
        DeletePickedRoute();
    } else {
        r.mode = kRouteReady;
        result.routeReady = true;
        RouteMonitor.MonitorSettleCount = 5;
        // A value of -1 means no ETA waypoint is set. One that is already set survives the start.
        if (RouteMonitor.EtaWaypoint == -1) {
            RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
            RequestRedraw(12);
        }
    }
    TrackControl.RouteOutputCountdown = 0;
    // Must follow ChooseToWaypoint, because it raises a to-waypoint of 0 to 1.
    RestartChecks();
    r.wp[0].wheelOver = r.wp[0].Position();
    updateHighlightNotices();
    if (OutputSettings.TrackControlAvailable)
        SendTrackControl(5);
    return result;
}

// One monitoring step. It first decides whether the to-waypoint or the end of the turn has been
// passed, then derives cross-track error, course to steer and remaining distance for the state
// reached, and fills the panel. The warnings and checks run last because they use those results.
void MonitorRoute(bool routeApplyPending)
{
    if (!mainWindowState.InitialsLoaded || routeApplyPending || mainWindowState.ChartRedrawRequest ||
        !RouteMonitor.RouteMonitoringOn)
        return;
    R_typ& r = PrimaryRoute;
    if (r.count < 2)
        return;
    const int last = r.count - 1;
    const GeoPoint own = OwnPosition();
    const double sog = OwnShipState.sog;
    const double cog = OwnShipState.cog;
    const double heading = OwnShipState.headingCopy;
    const double wolDist = WolDistNm();

    // Started before the ship's place was known: its first fix decides where on the route it is.
    if (RouteMonitor.ChosenWithoutPosition && mainWindowState.PositioningRunning) {
        RouteMonitor.ChosenWithoutPosition = false;
        ChooseToWaypoint();
        RestartChecks();
        RouteMonitor.MonitorSettleCount = 5;
        // The ETA waypoint must not lie behind the newly chosen to-waypoint.
        if (RouteMonitor.EtaWaypoint < RouteMonitor.ToWaypoint)
            RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
        RequestRedraw(12);
        return;
    }

    // Cleared in every step, since the parts of the distance are added up below.
    RouteMonitor.DistToEtaWp = 0.0f;
    double t = 0.0;
    FillRouteDefaults(r);

    // A second pass follows only when the turn has just ended, so that the new leg is tested in
    // the same step. The other paths leave the loop or the method.
    for (int pass = 0; pass < 2; ++pass) {
        RouteMonitor.ToWaypoint = std::clamp(RouteMonitor.ToWaypoint, 1, last);
        const int k = RouteMonitor.ToWaypoint;
        // The tests in a turn need the leg into the turning waypoint, which starts at k - 2.
        if (RouteMonitor.InTurn && k < 2)
            RouteMonitor.InTurn = false;
        // Turn arc: the wheel-over point of the turning waypoint abaft the inbound beam.
        {
            // In a turn the to-waypoint is already the next one, so the turn lies at k - 1.
            // Passing its wheel-over point puts the ship on the arc; on a leg, passing the turn
            // end takes it off again.
            const GeoPoint p = RouteMonitor.InTurn ? W(k - 1).wheelOver : W(k - 1).turnEnd;
            const double c = RouteMonitor.InTurn ? Course(k - 2) : Course(k - 1);
            if (AbaftBeam(To(own, p).bearing, c))
                RouteMonitor.OnTurnArc = RouteMonitor.InTurn;
        }
        // Passing criteria.
        RouteMonitor.WolReached = RouteMonitor.WolCrossed = false;
        double dist = 0.0, u = 0.0, q = 0.0, reduction = 0.0;
        if (RouteMonitor.InTurn) {
            const DistBearing e = To(own, W(k - 1).turnEnd);
            dist = e.distance;
            u = q = e.bearing;
        } else if (RouteMonitor.CrossLineFlag) {
            const DistBearing e = To(own, W(k).wheelOver);
            dist = e.distance;
            u = e.bearing;
            q = To(own, RouteMonitor.CrossLinePoint).bearing;
            reduction = wolDist;
        } else {
            const DistBearing e = To(own, W(k).wheelOver);
            dist = e.distance;
            u = e.bearing;
            // h is the ship's distance from the line through the wheel-over point along the next
            // course, and r1 is the distance of the wheel-over line from it. For a 90-degree turn
            // and 0.1 NM, r1 is 0.1, so on the track the line is reached 0.1 NM early.
            const double h = std::fabs(std::sin(deg2rad(Course(k) - u))) * dist;
            const double r1 = std::fabs(std::sin(deg2rad(Course(k) - Course(k - 1)))) * wolDist;
            RouteMonitor.WolReached = h <= r1;
            reduction = wolDist;
            double l = Course(k);
            if (l > 180.0)
                l -= 180.0;
            const double inbound = Course(k - 1);
            // True when the bearing to the wheel-over point and the inbound course lie on
            // different sides of the next course's line. Inbound 0 and next 90: a bearing of 0 is
            // short of the line, 180 is beyond it.
            RouteMonitor.WolCrossed = (l < u && u < l + 180.0) != (l < inbound && inbound < l + 180.0);
            q = To(own, W(k).Position()).bearing;
        }
        RouteMonitor.PerpendicularPassed = AbaftBeam(q, Course(k - 1));
        // A negative setting switches both line tests off and leaves the beam test.
        if (SetupParameters.wol_dist < 0)
            RouteMonitor.WolReached = RouteMonitor.WolCrossed = false;
        // The last waypoint has no course change, so its distance is not shortened.
        RouteMonitor.DistToWol = static_cast<float>(dist - (k < last ? reduction : 0.0));

        // Being past the point is not enough: the remaining distance must also be shorter than the
        // leg into the to-waypoint. The start steps are exempt, as the ship may begin far from the
        // route.
        if (!(RouteMonitor.PerpendicularPassed || RouteMonitor.WolReached || RouteMonitor.WolCrossed) ||
            !(RouteMonitor.DistToWol < W(k - 1).legDist || RouteMonitor.TcStartCheck > 0))
            break;
        if (RouteMonitor.InTurn) {
            // The turn end may already lie abaft the beam before the arc begins, so the turn
            // counts as finished only from the arc.
            if (!RouteMonitor.OnTurnArc)
                break;
            // The turn has ended: the step starts again on the new leg.
            RouteMonitor.InTurn = false;
            mainWindowState.ChartRedrawRequest = true;
            if (SetupParameters.tc_ap_type == 2 && TrackControl.TcTurnDoneCount == 0)
                TrackControl.TcTurnDoneCount = 1;
            continue;
        }
        const bool tracking = OutputSettings.TrackControlAvailable && AutopilotTracking();
        const bool alertWanted =
            r.mode == kRouteReady && RouteMonitor.TcStartCheck == 0 && (SetupParameters.alarm_wp || tracking);
        if (k < last) {
            if (W(k).scale > 0 && Hooks().setChartScale)
                Hooks().setChartScale(W(k).scale);
            // The to-waypoint moves on as the turn begins, not when it ends. From here the turning
            // waypoint is k - 1 and the old leg k - 2.
            RouteMonitor.ToWaypoint = k + 1;
            RouteMonitor.InTurn = true;
            RouteMonitor.LastNoteWaypoint = -1;
            TrackControl.RouteOutputCountdown = 0;
            if (alertWanted && !(OutputSettings.TrackControlAvailable && SetupParameters.tc_ap_type == 2)) {
                if (OutputSettings.TrackControlAvailable) {
                    if (SetupParameters.tc_ap_type != 3 && Unacknowledged(541) && AlarmMgr)
                        AlarmMgr->Escalate(k, 540, 3, 262, k, "Waypoint alarm");
                } else {
                    RaiseAlert(k + 1, 262, "New WP, Change course");
                }
            }
            // The warnings belong to one waypoint, so they are rearmed for the new one.
            RouteMonitor.EarlyWarningSent = RouteMonitor.LastWarningSent = RouteMonitor.FinalWarningSent =
                false;
            if (OutputSettings.TrackControlAvailable)
                SendTrackControl(5);
            RequestRedraw(13);
            if (RouteMonitor.EtaWaypoint < RouteMonitor.ToWaypoint)
                RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
            PublishRouteOutput();
            // The rest of the step is left to the next call, which waits for the redraw requested
            // above.
            return;
        }
        // The final waypoint. At the start of monitoring (the first steps with a position) a final waypoint
        // already abaft the beam was passed before monitoring began, however far the ship has gone on: a
        // restart beyond the route's end must not aim at the waypoint astern.
        const DistBearing toFinal = To(own, W(last).Position());
        const bool passedBeforeStart = RouteMonitor.TcStartCheck > 0 && mainWindowState.PositioningRunning &&
                                       AbaftBeam(toFinal.bearing, Course(last - 1));
        if (!RouteMonitor.FinalWpPassed && (passedBeforeStart || toFinal.distance < 0.1)) {
            // A closed route, with its ends less than 0.1 NM apart, goes round again from waypoint
            // 1 instead of ending.
            if (To(W(0).Position(), W(last).Position()).distance < 0.1) {
                RouteMonitor.ToWaypoint = 1;
                RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
            } else {
                RouteMonitor.FinalWpPassed = true;
                // Monitoring stays on for now: RouteMonitoringSecondTick, or a new start, finds
                // the 3 and ends it.
                TrackControl.TrackButtonHoldOff = 3;
                // No alert comes at the start: the panel says why the route goes unmonitored.
                if (passedBeforeStart && !alertWanted)
                    TellRouteNotMonitored(TranslatedAlertText("Final WP passed").toLatin1().toStdString());
                if (alertWanted) {
                    if (SetupParameters.tc_ap_type >= 2 && AutopilotTracking()) {
                        ClearAlert(1562, 562);
                        RaiseAlert(1560, 560, "");
                    } else {
                        RaiseAlert(RouteMonitor.ToWaypoint, 271, "Final WP passed");
                    }
                }
            }
        }
        break;
    }

    const int k = RouteMonitor.ToWaypoint;
    if (RouteMonitor.MonitorSettleCount > 0)
        --RouteMonitor.MonitorSettleCount;
    double wt = 0.0;
    if (k >= 2) {
        // Inbound minus outbound course, brought into 0 to 360. A starboard turn from 10 to 60
        // gives 310, a port turn from 60 to 10 gives 50, so values above 180 mean starboard.
        wt = Course(k - 2) - Course(k - 1);
        if (wt < 0.0)
            wt += 360.0;
    }

    // Cross-track error.
    double bc = 0.0;
    if (RouteMonitor.OnTurnArc && RouteMonitor.InTurn) {
        const WP_typ& turning = W(k - 1);
        const double radius = To(turning.wheelOver, turning.turnCentre).distance;
        const DistBearing c = To(own, turning.turnCentre);
        bc = c.bearing;
        // Positive to starboard of the track as on the legs: inside a starboard turn is starboard.
        RouteMonitor.Xte = wt > 180.0 ? radius - c.distance : c.distance - radius;
        // The tangent at the ship's place is square to the bearing of the centre. In a starboard
        // turn the centre bears 90 degrees to the right of the course, hence bc - 90.
        RouteMonitor.ArcCourse = static_cast<float>(Norm360(wt < 180.0 ? bc + 90.0 : bc - 90.0));
    } else {
        // Until the arc begins the ship is still on the old leg, so the error is measured from
        // that one.
        const int j = RouteMonitor.InTurn ? k - 2 : k - 1;
        if (j >= 0) {
            GeoPoint s, e;
            FindNearestLegSection(W(j).turnEnd, W(j + 1).wheelOver, s, e, own, &XteSectionCache);
            const DistBearing toEnd = To(own, e);
            const double b2 = To(e, s).bearing;
            // b2 points back along the leg, which makes starboard positive. On a northbound leg b2
            // is 180; if the end bears 350 at 1 NM the ship is to starboard, and sin(170) gives
            // +0.17 NM.
            RouteMonitor.Xte = toEnd.distance * std::sin(deg2rad(toEnd.bearing - b2));
        }
    }

    // Bearing to the wheel-over point and course to steer.
    const DistBearing wop = To(own, W(k).wheelOver);
    // Bearings just below 360 become 0, so the panel does not show 360.0.
    double u = wop.bearing > 359.9 ? 0.0 : wop.bearing;
    RouteMonitor.BearingToWop = static_cast<float>(u);
    const int lane = ActiveLane();
    double cts;
    if (RouteMonitor.InTurn) {
        // The lane is in hundredths of a NM, so the limit is one and a half lanes: 0.15 NM for a
        // lane of 10. Farther off, the course leads straight to the turn end.
        if (std::fabs(RouteMonitor.Xte) < lane * 0.015) {
            GeoPoint z;
            DirPosComputation_f(&W(k - 1).turnCentre, &z, static_cast<float>(deg2rad(heading + 180.0)),
                                static_cast<float>(wolDist), 0);
            const double b = To(own, z).bearing;
            cts = Norm360(wt < 180.0 ? b + 90.0 : b - 90.0);
        } else {
            cts = To(own, W(k - 1).turnEnd).bearing;
        }
        // Close to the turn end its bearing swings quickly, so the course of the new leg takes
        // over.
        if (RouteMonitor.DistToWol < wolDist)
            cts = Course(k - 1);
    } else {
        cts = u;
        const double s = RouteMonitorShared.RouteMonitorSettings.ctsSmoothDistance;
        if (SetupParameters.tc_ap_type == 1 && s > 0.0 && k > 0 && wop.distance < s) {
            const double dev = NormalizeAngleDiff(Course(k - 1), cts);
            const double m = std::fabs(dev) * (1.0 - wop.distance / s);
            if (dev > m)
                cts = Norm360(Course(k - 1) - m);
            else if (dev < -m)
                cts = Norm360(Course(k - 1) + m);
        }
    }
    RouteMonitor.CourseToSteer = static_cast<float>(cts);

    // Distance and time to the ETA waypoint.
    for (int i = k; i < RouteMonitor.EtaWaypoint; ++i) {
        // The turn at i and the straight after it together make the way from i to the next
        // waypoint.
        const double l = static_cast<double>(W(i).turnLength) + W(i).legStraight;
        RouteMonitor.DistToEtaWp += static_cast<float>(l);
        AddTime(t, l, OwnOrSog(i, sog));
    }
    // The loop above starts at the to-waypoint, so the rest of the turn and the straight leading
    // to that waypoint are added here.
    if (RouteMonitor.InTurn) {
        const WP_typ& turning = W(k - 1);
        RouteMonitor.DistToEtaWp += turning.legStraight;
        AddTime(t, turning.legStraight, OwnOrSog(k - 1, sog));
        double a;
        if (RouteMonitor.OnTurnArc) {
            const double centreBearing = To(own, turning.turnCentre).bearing;
            const double ac = Fold(Course(k - 1) - Course(k - 2));
            const double a0 = Fold(Course(k - 1) - centreBearing);
            const double a4 = Fold(centreBearing - Course(k - 2));
            const double angle =
                ((a4 < 90.0 && 180.0 - ac < a4) || (a4 > 90.0 && a4 < ac)) ? 90.0 + a0 : 90.0 - a0;
            // The share of the turn still ahead. For a turn from 0 to 90 with the centre bearing
            // 135, a0 is 45 and a4 is 135, so the angle is 45 and half of turnLength remains.
            // Equal courses give 0 instead of a division by zero.
            a = ac == 0.0 ? 0.0 : turning.turnLength * angle / ac;
        } else {
            // Before the arc the whole turn is still ahead, along with the way to its wheel-over
            // point.
            a = turning.turnLength + To(own, turning.wheelOver).distance;
        }
        RouteMonitor.DistToEtaWp += static_cast<float>(a);
        AddTime(t, a, OwnOrSog(k - 1, sog));
        RouteMonitor.TurnRemaining = static_cast<float>(a);
        // Replaces the direct distance to the turn end by the way along the arc and the straight.
        // It must come this late, because the passing test and the course to steer above compare
        // the direct distance.
        RouteMonitor.DistToWol = static_cast<float>(turning.legStraight + a - (k < last ? wolDist : 0.0));
    } else {
        RouteMonitor.DistToEtaWp += static_cast<float>(wop.distance);
        AddTime(t, wop.distance, OwnOrSog(k - 1, sog));
    }

    // Must run before the checks: it fills MonitorOutput, whose time to go is passed to
    // ChangeCourseWarnings.
    PanelValues(k, t, sog, cog, wt, lane, RouteMonitor.OnTurnArc);

    TrackControlStartCheck(lane);
    // Stops at 1; the last step to 0 is not made here.
    if (RouteMonitor.TcStartCheck > 1)
        --RouteMonitor.TcStartCheck;
    ChangeCourseWarnings(RouteMonitor.MonitorOutput.timeToGo);
    OffTrackCheck(lane);
    CourseDifferenceCheck(heading);
    PublishRouteOutput();
}

// Returns false, with nothing changed, when the user keeps the route. With monitoring off or no
// hook set the route is dropped without a question.
bool ResetRouteMonitoring()
{
    if (RouteMonitor.RouteMonitoringOn && Hooks().confirmDropRoute &&
        !Hooks().confirmDropRoute(CurrentRoute->name))
        return false;
    if (PrimaryRoute.id != 0)
        TrackControl.RouteOutputCountdown = 0;
    PrimaryRoute.id = 0;
    PrimaryRoute.mode = kRouteEmpty;
    PrimaryRoute.inUse = 0;
    RouteMonitor.RejoinRequested = false;
    RouteMonitor.EtaWaypoint = RouteMonitor.NextWaypointShown = -1;
    RouteMonitor.EtaTool = EtaToolMarks{};
    // Only asks for the end: monitoring is switched off when the next second tick runs
    // EndRouteMonitoring.
    TrackControl.TrackButtonHoldOff = 3;
    ClearAlert(1261, 261);
    RouteMonitor.OffTrackRaised = false;
    if (RouteMonitorShared.RouteMonitorSettings.offCourseAlarmEnabled)
        ClearAlert(1563, 563);
    RouteMonitor.CourseDiffRaised = false;
    PublishRouteOutput();
    return true;
}

void RouteMonitoringSecondTick()
{
    // Without monitoring steps the outputs still learn of the route slot (the temporary route's first turn).
    if (!RouteMonitor.RouteMonitoringOn)
        PublishRouteOutput();
    // Comes after the publishing above, so a pending end is published by EndRouteMonitoring
    // itself.
    if (TrackControl.TrackButtonHoldOff == 3)
        EndRouteMonitoring();
}

void OnRoutePointInfoSeen()
{
    // A value of 0 means no point is waiting. It is reset below, so one alert marks its point
    // once.
    if (RouteMonitor.LastCriticalPoint >= 1 && RouteMonitor.LastCriticalPoint <= 550) {
        PrimaryRoute.wp[static_cast<std::size_t>(RouteMonitor.LastCriticalPoint)].cpAlerted = 1;
        RouteMonitor.LastCriticalPoint = 0;
        mainWindowState.ChartRedrawRequest = true;
    }
}

void FillRouteAlarmLinks(AlarmManagerLinks& links)
{
    // Lets the alarm manager report back when a route point's information has been seen.
    links.routePointInfoSeen = [] { OnRoutePointInfoSeen(); };
}
