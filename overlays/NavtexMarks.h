// Marks of the NAVTEX messages on the chart: a box "MSI" with the message's identifier below it at every
// position a listed message names; the message shown in the NAVTEX window drawn last and highlighted.
#pragma once

#include "common/Colours.h"
#include "overlays/OverlayContext.h"

class QPainter;

// shownSlot: the ring slot of the message the NAVTEX window shows while it is visible, else -1.
void DrawNavtexMarks(QPainter* canvas, const OverlayContext& view, int shownSlot);
// The marks of one message; stores their screen points in the message.
void DrawNavtexMark(QPainter* canvas, const OverlayContext& view, int row, bool highlighted, int dy, int dx);
// One box centred on (x, y).
void DrawMsiBox(QPainter* canvas, int x, bool highlighted, TColor colour, int y, double screenPixelsPerMm);
