// What the routing service's answers put on the chart: the legs of an answered route that run over the
// wind or wave limits (in the chart picture) and the positions of the two routes at the time chosen in the
// routing window (in the live layer).
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

#include <vector>

class QPainter;
struct TWRoutePoint;

// The legs starting at a point over a limit, in the alarm colour; legs within the limits are not drawn.
void DrawRoutingLegsOverLimits(QPainter& canvas, const OverlayContext& view, const std::vector<TWRoutePoint>& points);
// Both routes' answered legs over the limits while the routing window is shown with routing switched on.
void DrawRoutingServiceLegs(QPainter& canvas, const OverlayContext& view);

// The colour index of a route's position mark: the routing window working on the other route greys it.
int RoutePositionMarkColour(int slot, bool routingWindowShown, int activeSlot);
// The marks of the routes' positions at the chosen time, secondary first; a mark whose route is gone is
// forgotten.
void DrawRoutePositionMarks(QPainter& canvas, const OverlayContext& view, TPoint pan);
