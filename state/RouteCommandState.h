// Route command state of the main window that route computation, monitoring and the object windows read,
// and the waypoint editor's hooks.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <functional>

// The waypoint editor window, when there is one: it recomputes and lists the route (UpdateRoute), ticks its
// "edit" box (ckEditWp) and follows a waypoint with its grid row. Empty members do nothing; the route
// commands compute the route's geometry in any case.
struct WaypointEditorLinks {
    std::function<void(bool recompute)> updateRoute;
    std::function<void(bool ticked)> setEditTicked;
    std::function<void(int row)> setGridRow;
    std::function<bool()> shown;
};

struct RouteCommandState {
    // The chart cursor's position; while a route is drawn it is the route's trailing point.
    GeoPoint CursorPosition;
    // The "Standby Mode" box: no off-track alarm while ticked.
    bool StandbyModeTicked = false;
    // Index-line entry on the chart, drawn over it while it runs: 0 idle, 1 placing a new line on a leg, 2
    // placing a picked line again; the leg the new line belongs to, and its course (degrees).
    int RouteIndexStep = 0;
    int RouteIndexLeg = -1;
    double RouteIndexCourse = 0.0;
    // A picked line: the end that follows the cursor (1 end A, 2 end B, 0 none) and its ends as stored.
    int RouteIndexEnd = 0;
    GeoPoint RouteIndexStoredA, RouteIndexStoredB;
    // Id of the route last made active; cleared when that route is deleted.
    std::int32_t LastActiveRouteId = 0;
    // True while a saved route snapshot has not been restored yet: the undo command can restore it.
    bool RouteSnapshotAvailable = false;
    // The waypoint editor's hooks, set by the main window when it makes the editor.
    WaypointEditorLinks WaypointEditor;
};
extern RouteCommandState RouteCommand;
