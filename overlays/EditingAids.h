// The editing aids of the live layer while a route is drawn or edited: the leg growing to the cursor with
// the number of the next waypoint, the legs around a waypoint being moved with its number, and the route's
// invalid-turn warning.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "state/RouteRecords.h"

#include <QPainter>

struct RouteEditingAidsInput {
    bool primary = true;        // the edited route is slot 1
    int placed = 0;             // waypoints placed while the route is drawn
    bool pointerOnChart = true; // the pointer last moved over the chart window, not the waypoint table
    int moved = -1;             // number (from 1) of the waypoint being moved, below 1 none
    TPoint lastPlaced;          // the point of the last click
    TPoint cursor;              // CursorPoint
    TPoint pan;                 // offset of the chart picture
};

// Draws the aids of the route's state (2 drawn, 3 edited) and raises the route's geometry warning when a
// turn just drawn is invalid.
void DrawRouteEditingAids(QPainter& canvas, const OverlayContext& view, R_typ& route,
                          const RouteEditingAidsInput& in);

// The ends of a parallel index line through the cursor: 150 pixels each way along the course.
void ParallelIndexLineEnds(const OverlayContext& view, double course, const GeoPoint& cursor, GeoPoint& a,
                           GeoPoint& b);
// The parallel index line being placed on a leg: 150 pixels each way from the cursor along the leg's
// course, dash-dot-dot in user colour 5, with its distance across from the leg. Its ends are left in a and b.
void DrawParallelIndexLine(QPainter& canvas, const OverlayContext& view, const R_typ& route, int leg,
                           double course, const GeoPoint& cursor, bool thin, TPoint pan, GeoPoint& a,
                           GeoPoint& b);

class MainWindowLink;
// The aids of the main window's edited route in its live layer, and its "Invalid turn !" panel following
// the route's warning.
void PaintRouteEditingAids(MainWindowLink& main, QPainter& canvas, const OverlayContext& view);
