// The latitude/longitude grid over the chart: lines every fifth step with degree-and-minute labels, ticks
// between them along the edges, a double frame, then the view's scale bar.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QString>

#include <vector>

class MapView;
class QPainter;

// Grid unit: 1/18000 degree.
constexpr double kGridUnitsPerDegree = 18000.0;

// Label of a value in grid units; format 0 "%d %04.1f'", 1 "%d %02.0f'", 2 "%d" (whole degrees).
QString FormatGridLabel(std::int32_t value, int format);

// The lines of one axis: spacing index, first value, minor step and the values of the labelled lines.
struct GridAxis {
    int spacingIndex = 0;
    double first = 0.0, last = 0.0, minor = 0.0;
    int format = 0;
};
// Latitude and longitude axes of the extent (degrees); false when the latitude span is not drawable.
bool PlanGrid(double west, double south, double east, double north, GridAxis* lat, GridAxis* lon);

// The grid when `on` (the caller knows the chart is north up), then the view's scale bar (null view: none).
void DrawLatLonGrid(QPainter& canvas, const OverlayContext& view, const GeoRect& extent, bool on, MapView* map);
