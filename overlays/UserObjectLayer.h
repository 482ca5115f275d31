// The mariner's objects over the chart: drawn kind by kind into a picture of their own, made again when
// the chart moved, a pass asked for a redraw, or the minute changed (a track grew).
#pragma once

#include "overlays/OverlayContext.h"

#include <functional>

class QPainter;

// Draws the objects' picture onto the canvas; chartScale 0 (no chart) draws nothing.
void PaintUserObjectLayer(QPainter& canvas, OverlayContext view, double chartScale);
// The next paint draws the objects again.
void InvalidateUserObjectLayer();
// Whether the objects wait to be drawn again (invalidated, or a drawing pass asked for it).
bool UserObjectLayerInvalid();
// Called after every drawing of the objects' picture, when the counts of what was drawn are current.
void SetUserObjectsDrawnHook(std::function<void()> hook);
