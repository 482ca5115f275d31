// The live layer's drawing of what other equipment reports: the grid of ranges and bearings around the
// reported position ($PRTNS), the numbered polygons and the further line of the point sets ($DN). Each
// goes from the chart once its data age has run out; neither is drawn in the standard display category.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

class QPainter;

constexpr int kReceivedGridSize = 9;      // rows of nine points
constexpr int kReceivedPolygons = 24;     // of five points, numbered from 1
constexpr int kReceivedPolygonPoints = 5;

void DrawExternalObjects(QPainter& canvas, const OverlayContext& view, TPoint offset);
