// Marks of the static layer that belong to the chart picture itself: the north arrow of the paper-chart
// presentation and the depth-unit label in the chart's bottom right corner.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

#include <array>

class QPainter;

// The arrow's six points centred on (50, 50), the chart turned by `rotation` degrees: P0-P4 outline the
// southern half (P1 swapped for P4 the northern one), P5 places the "N".
std::array<TPoint, 6> NorthArrowPoints(double rotation);
void DrawNorthArrow(QPainter& canvas, double rotation);

// "meter" in the bottom right corner, `right` being where the chart ends on the right.
void DrawDepthUnitLabel(QPainter& canvas, const OverlayContext& view, int right, int bottom);
