// The numbered cell grid of a search area: 16 cells along its orientation, 11 across to port.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

struct SearchArea {
    GeoPoint origin;        // engine units
    int cellTenths = 0;     // cell size, tenths of NM
    double orientation = 0; // degrees true
};

// Draws the grid lines and the cell numbers 1 to 176 (across first) in NINFO.
void DrawSearchGrid(QPainter& canvas, const OverlayContext& view, const SearchArea& area);
