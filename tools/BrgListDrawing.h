// The lines of the bearing list on the chart.
#pragma once

#include "overlays/OverlayContext.h"
#include "tools/BearingList.h"

#include <QPainter>

#include <vector>

// Every line with its arrow head or anchor circle, the range tick of a range line and its time label.
void DrawBearingLines(QPainter& canvas, const OverlayContext& view, const std::vector<TBearings>& lines);
// The tick across a range line at (x, y): count strokes 8 pixels apart along `direction` (radians); count 9
// draws one stroke without the chart rotation.
void DrawRangeTick(QPainter& canvas, const OverlayContext& view, int count, double direction, int x, int y);
// Where a line picked for re-anchoring would go with its to end at the cursor: a circle at the cursor, a
// dotted line back to the new from end, the time (and note) label, the tick of a range line. `offset` is
// the chart's drag offset.
void DrawReAnchorPreview(QPainter& canvas, const OverlayContext& view, const TBearings& line,
                         const GeoPoint& cursorGeo, TPoint cursor, TPoint offset);
