// The rows of the last route check of route 1 and route 2, as the route-danger window lists them: the
// contour results, the dangers, or the one "route clear" row. Their number decides whether the check
// button offers the results or a new check.
#pragma once

#include "safety/DangerObject.h"

#include <vector>

class MapView;
struct R_typ;

// Rows of route 1 (index 0) and route 2 (index 1).
extern std::vector<TDangerObject> RouteCheckRows[2];

// Number of rows of route 1 or 2; 0 while the route has not been checked.
int RouteCheckRowCount(int route);
void ClearRouteCheckRows(int route);
// When the two route slots swap.
void SwapRouteCheckRows();
// Takes the finished check's lists from the view as the rows of route 1 or 2, and marks the legs and turns
// of the checked route they lie on in its waypoints' danger flags (a route loaded reversed counts its turns
// from the other end).
void TakeRouteCheckRows(MapView* view, int route, R_typ& checked, bool loadedForward);
