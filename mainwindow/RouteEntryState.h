// State of the route entries on the chart (drawing, continuing, editing, index lines) that the route-bar
// commands set, the chart clicks work with and the timers count down.
#pragma once

#include "state/RouteCommandState.h"

// Editing of the primary route was moved to a copy in slot 2 because the autopilot steers it in track mode.
extern bool TrackEditCopy;
// Seconds until the waypoint list recomputes the route and the overlays are drawn again (0 idle).
extern int WaypointDialogRefreshCountdown;
// Leg found by the last leg hit test (-1 none), and whether a waypoint was inserted there.
extern int InsertAt;
extern bool ObjectInserted;
// The edited route is the monitored one: the active waypoint and its neighbours stay where they are.
extern bool EditingMonitoredRoute;

// The one-second step: when the waypoint list's countdown runs out, the list recomputes the route and the
// chart is drawn again.
void RouteEntrySecondTick();

// The entry state back to its start values.
void ResetRouteEntryState();
