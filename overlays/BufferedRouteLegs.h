// The legs of the route in the slot being entered or edited, in the chart picture: the legs the live layer
// draws while they follow the cursor are left out, and a great-circle leg is drawn along its great circle.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/RouteDrawing.h"
#include "state/RouteRecords.h"

#include <QPainter>

enum class BufferedLeg {
    EditingAid,  // the live layer's: from the last placed point on while entering, around a moved waypoint
    GreatCircle, // a great-circle leg while the route is entered or edited
    Rhumb,
};

// How leg a (waypoint a to a + 1) is drawn; `placed` points entered so far, `moved` the waypoint being moved
// (numbered from 1, below 1 none).
BufferedLeg BufferedLegKind(const R_typ& route, int a, int placed, int moved);

// Every leg of the route by its kind; a great circle that gives no point between its ends is drawn straight.
void DrawBufferedRouteLegs(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in,
                           int placed, int moved);
