// Routes received as WPL and RTE sentences.
#include "routes/ReceivedRoute.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

ReceivedRouteAssembly ReceivedRoutes;

namespace {

constexpr int kAssemblySeconds = 5;

// These are slots of the current route's waypoint array; 0 is kept out, as it marks an unused
// place in the RTE list.
bool ValidNumber(int n)
{
    return n >= 1 && n <= 499;
}

// Latitude, N/S, longitude, E/W and the waypoint identifier, each by its commas: a position that does not
// read as ddmm.mmm / dddmm.mmm would land the waypoint elsewhere.
void HandleWpl(const char* raw)
{
    FieldsPosition p;
    if (!RawFieldPosition(raw, 1, p))
        return;
    long number = 0;
    if (!RawFieldInteger(raw, 5, number) || !ValidNumber(static_cast<int>(number)))
        return;
    // Minutes become a fraction of a degree: 57 degrees 30 minutes is 57.5.
    double lat = static_cast<double>(p.latDegrees) + static_cast<double>(p.latMinutes) / 60.0;
    double lon = static_cast<double>(p.lonDegrees) + static_cast<double>(p.lonMinutes) / 60.0;
    // Checked before the signs are applied, so the limits hold for both hemispheres. The negated
    // test refuses latitude 0 and a value that is not a number.
    if (!(lat > 0.0) || lat > 85.0 || lon > 180.0)
        return;
    if (p.ew == 'W')
        lon = -lon;
    if (p.ns == 'S')
        lat = -lat;
    StoreWaypointPosition(static_cast<int>(number), lat, lon);
}

} // namespace

// Replaces the whole list and restarts the countdown, so a further RTE postpones the build.
// Cleared first, because sscanf leaves the places it finds no number for untouched.
void ReceivedRouteAssembly::HandleRte(const char* line)
{
    for (int& n : rteList_)
        n = 0;
    std::sscanf(line, "%*6s%*s%*s%*s%*s%d%d%d%d%d%d%d%d%d%d", &rteList_[0], &rteList_[1], &rteList_[2],
                &rteList_[3], &rteList_[4], &rteList_[5], &rteList_[6], &rteList_[7], &rteList_[8],
                &rteList_[9]);
    countdown_ = kAssemblySeconds;
}

int ReceivedRouteAssembly::HandleSentence(const SentenceContext& c)
{
    // Done before the checks below, so the route input counts as alive even when its sentence is
    // then ignored.
    MarkSensorData(kAgeRoute, 10);
    if (RouteMonitor.RouteMonitoringOn || !CurrentRoute)
        return 0;
    if (c.code == 17)
        HandleWpl(c.raw);
    else if (c.code == 18)
        HandleRte(c.line);
    return 0;
}

// The number is used directly as the index: waypoint 1 goes to slot 1, although an assembled route
// begins at slot 0. Positions are converted from degrees to the stored unit.
void StoreWaypointPosition(int number, double lat, double lon)
{
    if (!CurrentRoute || !ValidNumber(number))
        return;
    WP_typ& w = CurrentRoute->wp[static_cast<std::size_t>(number)];
    w.lat = deg2nrm(lat);
    w.lon = deg2nrm(lon);
}

// Turns the stored positions into a route in the order of the list, then computes its geometry. An
// empty list leaves a route without waypoints, and the change is still reported.
void ReceivedRouteAssembly::AssembleReceivedRoute()
{
    if (!CurrentRoute)
        return;
    R_typ& r = *CurrentRoute;
    // The received waypoints are taken before any slot is written: a list like 2, 3, 1 reads slot 1 after
    // slot 1 has been filled.
    std::vector<WP_typ> received;
    for (const int n : rteList_) {
        // The first unused or bad number ends the list: 4, 7, 0 gives two waypoints.
        if (!ValidNumber(n))
            break;
        received.push_back(r.wp[static_cast<std::size_t>(n)]);
    }
    r.count = 0;
    r.extraCount = 0;
    for (std::size_t i = 0; i < received.size(); ++i) {
        ++r.count;
        WP_typ& w = r.wp[i];
        w = received[i];
        if (i > 0) {
            WP_typ& before = r.wp[static_cast<std::size_t>(i - 1)];
            // Course and length of a leg belong to the waypoint it starts from, so they can be
            // filled in once the next one is in place.
            RhumbBearingDistance(before.legDist, before.course, before.Position(), w.Position());
        }
        // The route defaults apply.
        w.speed = 0;
        w.lane = 0;
        w.turnRadius = 0;
        w.delay = 0;
        // Leg type 0 is the rhumb line, which matches the way the leg was computed above.
        w.legType = 0;
        w.forward = 1;
    }
    // The passes are separate because a turn needs the courses on both sides, and a leg length
    // needs the wheel-over point of the next waypoint.
    for (int i = 0; i < r.count; ++i)
        ComputeTurnGeometry(r, i);
    UpdateRouteGeometryWarning(r);
    for (int i = 0; i < r.count; ++i)
        ComputeLegAndTurnLength(r, i);
    r.defaultSpeed = SetupParameters.wp_spd_std;
    r.defaultLane = SetupParameters.wp_index_std;
    r.defaultTurnRadius = SetupParameters.wp_turn_std;
    r.id = kUnstoredRouteId;
    // Calling an empty std::function would throw, so it is tested first.
    if (routeChanged)
        routeChanged();
}

// An RTE sets 5 and the fifth step builds the route. Monitoring discards a pending route rather
// than delaying it, so the route in use is not overwritten.
void ReceivedRouteAssembly::SecondTick()
{
    if (countdown_ <= 0)
        return;
    if (RouteMonitor.RouteMonitoringOn) {
        countdown_ = 0;
        return;
    }
    if (--countdown_ == 0)
        AssembleReceivedRoute();
}

// The callback and the waypoint positions already stored in the current route stay.
void ReceivedRouteAssembly::Reset()
{
    for (int& n : rteList_)
        n = 0;
    countdown_ = 0;
}
