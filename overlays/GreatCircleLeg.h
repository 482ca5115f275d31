// A great-circle leg of the route being drawn or edited, drawn along the great circle instead of straight.
#pragma once

#include "overlays/OverlayContext.h"
#include "state/RouteRecords.h"

#include <QPainter>

// Leg n (waypoint n to n + 1) as a polyline of great-circle points no more than 300 NM apart, shifted by
// (dx, dy), in the route colour of the primary or secondary route; while the route is edited the straight
// connection is added dotted. False when the great circle gives no point between the ends (the caller then
// draws the leg straight).
bool DrawGreatCircleLeg(QPainter& canvas, const OverlayContext& view, const R_typ& route, bool primary, int n,
                        int dy, int dx, int width);
