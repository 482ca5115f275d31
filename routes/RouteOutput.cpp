// Route monitoring values for the sentence outputs.
#include "routes/RouteOutput.h"

#include "common/NavGeometry.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/MainOutput.h"
#include "state/RouteRecords.h"

#include <algorithm>
#include <mutex>

namespace {

// Guards the object behind Published(); hold it for every access, since the GUI thread writes and
// the output thread reads.
std::mutex outputMutex;
RouteOutputValues& Published()
{
    // Never destroyed: the output thread may read it while the process exits.
    static auto* values = new RouteOutputValues;
    return *values;
}

} // namespace

// Builds the whole copy in a local first and takes the lock only to move it in, so the output
// thread never waits for the leg calculations and never sees a half-filled record.
void PublishRouteOutput()
{
    const R_typ& r = PrimaryRoute;
    RouteOutputValues v;
    v.monitoringActive = RouteMonitor.RouteMonitoringOn;
    v.toIndex = RouteMonitor.ToWaypoint;
    v.waypointCount = r.count;
    v.inTurn = RouteMonitor.InTurn;
    v.crossTrackError = static_cast<float>(RouteMonitor.Xte);
    v.courseToSteer = RouteMonitor.CourseToSteer;
    v.distanceToWaypoint = RouteMonitor.DistToWol;
    v.distanceToGo = RouteMonitor.DistToEtaWp;
    v.courseDeviation = RouteMonitor.MonitorOutput.deviation;
    v.defaultSpeed = r.defaultSpeed;
    v.defaultLane = r.defaultLane;
    v.defaultRadius = r.defaultTurnRadius;
    v.routeId = r.id;
    v.routeMode = r.mode;
    v.routeActive = r.id != 0 && r.count >= 2 && r.mode == kRouteReady;
    v.arrivalEntered = RouteMonitor.WolReached;
    v.perpendicularPassed = RouteMonitor.PerpendicularPassed;
    // Otherwise the legs stay empty while waypointCount still holds the route's count, so readers
    // must bound their index by the size of legs.
    if (RouteMonitor.RouteMonitoringOn || r.id == kUnstoredRouteId) {
        const int n = std::min(r.count, kMaxRouteWaypoints);
        v.legs.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const WP_typ& w = r.wp[static_cast<std::size_t>(i)];
            // Distance from the waypoint to its own wheel-over point; the bearing is needed only
            // as an output argument.
            double distance = 0.0, bearing = 0.0;
            RhumbBearingDistance(distance, bearing, w.Position(), w.wheelOver);
            v.legs.push_back(
                {w.course, static_cast<float>(distance), w.speed, w.lane, w.turnRadius, w.lon, w.lat});
        }
    }
    std::lock_guard guard(outputMutex);
    Published() = std::move(v);
}

void CollectRouteOutput(MainOutputValues& values)
{
    std::lock_guard guard(outputMutex);
    values.route = Published();
}

void InstallRouteOutput()
{
    MainOutputLinks links = GetMainOutputLinks();
    // The earlier collect function is captured and run first, so its values are kept and the route
    // part is filled in last. Installing twice would chain the route copy twice.
    auto previous = links.collect;
    links.collect = [previous](MainOutputValues& values) {
        if (previous)
            previous(values);
        CollectRouteOutput(values);
    };
    SetMainOutputLinks(std::move(links));
}
