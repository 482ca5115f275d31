// One two-point object of the mariner's drawn by its type: circle, rectangle, bearing line, dashed line,
// route-leg line or plain line, with hatched fill, end marks, edit handles and labels.
#pragma once

#include "overlays/OverlayContext.h"

#include <QPainter>

#include <cstdint>

// What the main window and the route buffer tell the drawing beyond the view.
struct UserLineSetting {
    bool legEnds = false;    // the route index button is down: a route-leg line gets squares at both ends
    bool bearingText = true; // drawn on the static chart picture, where bearing lines get their text
    std::int32_t activeRouteId = 0;
    // Route-leg lines: the route that owns the line, its waypoint number and its distance (hundredths NM).
    std::int32_t legRouteId = 0;
    int legWaypoint = 0;
    int legHundredths = 0;
};

// Object types of the drawing; a type above 7 not listed here is a plain line.
enum UserLineType : int {
    kLineCircle = 6,
    kLineRectangle = 7,
    kLineBearing = 8,
    kLineDashed = 9,
    kLineRouteLeg = 10,
    kLineCircleHandles = 66,
};

// Draws from `start` to `end` (engine positions) with a colour index (100 or more: less 100; 1 to 20
// hatched in that user colour, 21 and above unfilled in index - 20), both screen points shifted by dx, dy.
// False when nothing was drawn: equal screen points, a rectangle outside the chart, a leg of no shown route.
bool DrawUserLine(QPainter& canvas, const OverlayContext& view, const GeoPoint& start, const GeoPoint& end,
                  int type, int colourIndex, int dx, int dy, const UserLineSetting& setting);
