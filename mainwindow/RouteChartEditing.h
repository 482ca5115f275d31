// What a click on the chart does to the route being drawn or edited: placing waypoints, picking up, moving,
// inserting and deleting them. The cursor action reaches these through its route rows.
#pragma once

#include "common/ScreenTypes.h"
#include "state/RouteRecords.h"

class MainWindowLink;
class RouteBarController;

// Installs the route rows of the cursor action (drawing, editing, finishing, waypoint deletion); a route
// picked on the chart raises the bar's requests.
void InstallRouteEditingRows(RouteBarController& bar);

// Shared with the line entry: the position entry dialog, when shown, keeping the keyboard for the next
// typed position.
void FocusPositionDialog();

// A stored route chosen from the selection window's list, taken into the slot as a pick on the chart takes
// it: forward ("Select") or reversed ("Retour").
void TakeListedRoute(MainWindowLink& main, RouteBarController& bar, std::int32_t id, bool forward);

// The edited route's geometry computed again and, when there is one, the waypoint editor told.
void RecomputeEditedRoute();
// Screen points of the route's waypoints from the main view.
void RefreshRouteScreenPoints(R_typ& route);

// In memory: a free slot at `index` (the waypoints from there move one up), or the waypoint at `index`
// taken out (the following ones move one down). The count is not changed.
void OpenWaypointSlot(R_typ& route, int index);
void CloseWaypointSlot(R_typ& route, int index);

// The leg of the route whose line passes within 10 pixels of a screen point, between its ends; -1 none.
int RouteLegAt(const R_typ& route, TPoint at);
