// The waypoints of the route in the slot as the operator reads them on the chart: a numbered ring beside
// each ("W 3", " (!)" with notes), the start and end in the end-waypoint colour, "ETA" at the ETA
// waypoint, a ring round the approached waypoint of the monitored route, four marks round a waypoint with a
// warning, and the critical points as their sheet symbol with its marks (dotted once given or passed).
#pragma once

#include "common/Colours.h"
#include "overlays/OverlayContext.h"
#include "state/RouteRecords.h"

#include <QPainter>

#include <string>

struct WaypointLabelInputs {
    bool monitored = false;  // the route is monitored: its labels take the monitored colours
    int approached = -1;     // the waypoint being approached on the monitored route
    int etaWaypoint = -1;    // the waypoint the ETA is shown for
    int editedWaypoint = -1; // the waypoint being moved: the label of the one before it is left out
    bool conningPanel = false;
    TColor routeLabel = 0, monitoredLabel = 0, endWaypoint = 0;
};

// What the main window's state gives for the route in `route`.
WaypointLabelInputs CurrentWaypointLabelInputs(const R_typ& route);

// The label number of waypoint i: i + 1, plus 1000 for the route's start and end, plus 2000 for the ETA
// waypoint.
int WaypointLabelNumber(const R_typ& route, int i, const WaypointLabelInputs& in);
// "W 3", with " (!)" when the waypoint has notes; "ETA" for the ETA waypoint.
std::string WaypointLabelText(const R_typ& route, int number);

void DrawWaypointLabels(QPainter& canvas, const OverlayContext& view, const R_typ& route,
                        const WaypointLabelInputs& in);
