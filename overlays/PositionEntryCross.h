// The crosshair over the position chosen for the position entry window (or the calculations window) while
// either is shown, drawn into the chart picture.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

class QPainter;

// Lines 20 pixels either way of the position's screen point and a ring of radius 10, in the alarm colour.
void DrawPositionCross(QPainter& canvas, const OverlayContext& view, const GeoPoint& at);
// The cross at the chosen position while a window that takes positions is shown; none before a position
// was chosen.
void DrawPositionEntryCross(QPainter& canvas, const OverlayContext& view);
