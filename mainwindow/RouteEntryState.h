// State of the route entries on the chart (drawing, continuing, editing, index lines) that the route-bar
// commands set, the chart clicks work with and the timers count down.
#pragma once

#include "state/RouteCommandState.h"

// Editing of the primary route was moved to a copy in slot 2 because the autopilot steers it in track mode.
extern bool TrackEditCopy;
// The main cycle refreshes the waypoint list, the display settings and monitoring once the route is no
// longer being edited: the route change that waits to be applied.
inline bool& RouteRefreshRequest = RouteApplyPending;
// Seconds until the waypoint list recomputes the route and the overlays are drawn again (0 idle).
extern int WaypointDialogRefreshCountdown;
// Leg found by the last leg hit test (-1 none), and whether a waypoint was inserted there.
extern int InsertAt;
extern bool ObjectInserted;
// Index-line entry: 0 idle, 1 placing a new line on a leg, 2 placing a picked line again.
extern int RouteIndexStep;
// The leg the new index line belongs to, and its course (degrees).
extern int RouteIndexLeg;
extern double RouteIndexCourse;
// The edited route is the monitored one: the active waypoint and its neighbours stay where they are.
extern bool EditingMonitoredRoute;
// The route changed (route output, monitoring and drawing react).
extern bool RouteChanged;

// The one-second step: when the waypoint list's countdown runs out, the list recomputes the route and the
// chart is drawn again.
void RouteEntrySecondTick();

// The entry state back to its start values.
void ResetRouteEntryState();
