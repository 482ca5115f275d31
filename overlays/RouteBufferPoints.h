// The buffered route's points under the cursor: its critical points first, then its waypoints.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "state/RouteRecords.h"

struct RoutePointHit {
    int slot = -1;      // waypoint index, or the critical point's slot from 501; -1 for none
    bool extra = false; // a critical point
};

// A point is hit when both its screen distances to the cursor are below 10 pixels.
RoutePointHit HitTestRoutePoint(const R_typ& route, TPoint cursor, const OverlayContext& view);
// The waypoint's slot only, -1 for none.
int HitTestRouteWaypoint(const R_typ& route, TPoint cursor, const OverlayContext& view);
