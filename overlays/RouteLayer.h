// The routes drawn in the live layer of the chart window.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/RouteDrawing.h"

#include <QPainter>

// Route monitoring's state and the route settings as the drawing of route slot 1 (primary) or 2 reads them.
RouteDrawInputs CurrentRouteDrawInputs(bool primary);

// Every leg of the routes in use: the secondary route, then the primary route.
void DrawRoutesOnChart(QPainter& canvas, const OverlayContext& view);
