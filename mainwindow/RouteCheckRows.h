// How many results the last check of route 1 or 2 gave, as the anti-grounding alerts window keeps them.
// Their number decides whether the check button offers the results or a new check.
#pragma once

// Number of results of route 1 or 2 (the "route clear" row counts); 0 while the route has not been checked.
int RouteCheckRowCount(int route);
// The route's slot was emptied: the next press of the check button checks again.
void ClearRouteCheckRows(int route);
