// The lines of position on the chart: as observed on the static layer, carried on to the present time on
// the live layer, and the one being moved with the mouse.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

class QPainter;
class TMarCalc;
struct LiveOverlayHooks;
struct StaticOverlayHooks;

// The calculations window's ticked LOPs of slots firstSlot .. firstSlot + 5 (0 observed, 6 transferred),
// each point moved by offset; records where they were drawn (without the offset) in its table's screen
// points.
void DrawLops(QPainter& canvas, const OverlayContext& view, TMarCalc& calc, int firstSlot, TPoint offset);
// The window's LOP being moved, its point A at the cursor, dotted.
void DrawMovingLop(QPainter& canvas, const OverlayContext& view, const TMarCalc& calc, TPoint offset);
// Hooks both into the chart's overlay layers; they draw while the calculations window exists.
void InstallLopDrawing(StaticOverlayHooks& steps, LiveOverlayHooks& live);
