// The lines of position on the chart: as observed on the static layer, carried on to the present time on
// the live layer, and the one being moved with the mouse.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

class QPainter;
struct LiveOverlayHooks;
struct StaticOverlayHooks;

// The ticked LOPs of slots firstSlot .. firstSlot + 5 (0 observed, 6 transferred), each point moved by
// offset; records where they were drawn (without the offset) in the table's screen points.
void DrawLops(QPainter& canvas, const OverlayContext& view, int firstSlot, TPoint offset);
// The LOP being moved, its point A at the cursor, dotted.
void DrawMovingLop(QPainter& canvas, const OverlayContext& view, TPoint offset);
// Hooks both into the chart's overlay layers.
void InstallLopDrawing(StaticOverlayHooks& steps, LiveOverlayHooks& live);
