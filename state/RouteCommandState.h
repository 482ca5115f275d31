// Route command state of the main window that route computation, monitoring and the object windows read,
// and the waypoint editor's hooks.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <functional>

// The chart cursor's position; while a route is drawn it is the route's trailing point.
extern GeoPoint CursorPosition;
// The route geometry marker: some turn does not fit its legs.
extern bool RouteGeometryMarker;
// The "Standby Mode" box: no off-track alarm while ticked.
extern bool StandbyModeTicked;
// The route delete tool is active.
extern bool RouteDeleteToolActive;
// Index-line entry on the chart, drawn over it while it runs: 0 idle, 1 placing a new line on a leg, 2
// placing a picked line again; the leg the new line belongs to, and its course (degrees).
extern int RouteIndexStep;
extern int RouteIndexLeg;
extern double RouteIndexCourse;
// Id of the route last made active; cleared when that route is deleted.
extern std::int32_t LastActiveRouteId;

// The waypoint editor window, when there is one: it recomputes and lists the route (UpdateRoute), ticks its
// "edit" box (ckEditWp) and follows a waypoint with its grid row. Empty members do nothing; the route
// commands compute the route's geometry in any case.
struct WaypointEditorLinks {
    std::function<void(bool recompute)> updateRoute;
    std::function<void(bool ticked)> setEditTicked;
    std::function<void(int row)> setGridRow;
    std::function<bool()> shown;
};
extern WaypointEditorLinks WaypointEditor;
