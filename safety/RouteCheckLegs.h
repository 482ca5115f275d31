// The check areas of a route: one turn area per waypoint between two legs and straight corridors of at
// most 20 NM from the turn end of each leg's first waypoint to the wheel-over point of its second.
#pragma once

#include "chartengine/DangerObjects.h"
#include "state/RouteRecords.h"

#include <functional>

using RouteCheckLegSink = std::function<void(const TRouteCheckLeg&)>;

// Queues the areas of leg i (waypoint i to i+1) of the route: the turn area at waypoint i (for i > 0), then
// the straight pieces. Nothing for an index outside 0 .. count - 2, a missing next waypoint or two
// waypoints at one position.
void BuildRouteCheckLegs(const R_typ& route, int i, const RouteCheckLegSink& queue);

// Recomputes the turn geometry of every waypoint and the route's geometry warning, then queues the areas
// of every leg. A route without id or waypoints queues nothing.
void BuildRouteCheckAreas(R_typ& route, const RouteCheckLegSink& queue);
