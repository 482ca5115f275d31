// Where the primary and the secondary route's ship is at one moment of the routed answers: both
// route-time markers on the chart placed and shown, or hidden where a route or its answer is missing.
#pragma once

#include "routing/RouteWeatherAlong.h"

class SWRoutingManager;

// The manager's limits as it stores them.
RoutingLimits LimitsOf(const SWRoutingManager& manager);

// Places both markers at a date-time number; the chart is repainted when one is shown. True when one is.
bool MarkRoutesAtTime(double dateTime);
