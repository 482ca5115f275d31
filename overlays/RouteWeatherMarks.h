// Weather along the routes on the chart: each leg between two timed route points is marked in the colour
// of the weather alarm state at its start, beneath the route's own line.
#pragma once

#include "common/Colours.h"

#include <vector>

class QPainter;
struct OverlayContext;
struct TWRoutePoint;

// The colour of a leg starting in the state: clear, alarm, cyclone; false for an unknown state (not drawn).
bool RouteWeatherColour(int alarmState, TColor* colour);
// The marks of one route's points; nothing for fewer than two points.
void DrawRouteWeatherMarks(QPainter& canvas, const OverlayContext& view, const std::vector<TWRoutePoint>& points);
