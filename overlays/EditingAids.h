// The editing aids of the live layer while a route is drawn or edited: the leg growing to the cursor with
// the number of the next waypoint, the legs around a waypoint being moved with its number, and the route's
// invalid-turn warning.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "state/RouteRecords.h"

#include <QPainter>

#include <vector>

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

// The user line, circle or rectangle being drawn or edited, the selection area being dragged out and the
// mark about to be placed.
struct LineEditingAidsInput {
    int lineState = 0;   // 0 idle, 2 drawing, 3 editing
    int lineType = 0;    // 0 line, 1 polyline, 2 circle, 3 rectangle, more: further shapes
    int colourIndex = 1; // of the user colours
    bool lineBarVisible = false;
    bool areaSelect = false;          // a rectangle dragged out for the data page or a weather request
    int placed = 0;                   // points placed so far
    TPoint lastPlaced, cursor;        // chart-window points without the pan offset
    GeoPoint start, cursorGeo;        // where the shape began, the cursor's position
    std::vector<TPoint> editedPoints; // the line being edited, chart-window points
    bool markPlacing = false;
    int markSymbol = 0, markColour = 1;
    TPoint pan;
};
// The growing line to the cursor and the line being edited.
void DrawUserLineEditingAids(QPainter& canvas, const OverlayContext& view, const LineEditingAidsInput& in);
// The circle, rectangle or area from its start to the cursor, and the mark at the cursor.
void DrawShapeAndMarkAids(QPainter& canvas, const OverlayContext& view, const LineEditingAidsInput& in);

// The ends of a parallel index line through the cursor: 150 pixels each way along the course.
void ParallelIndexLineEnds(const OverlayContext& view, double course, const GeoPoint& cursor, GeoPoint& a,
                           GeoPoint& b);
// A stored index line taken up again: its ends stay where they were stored (`a`, `b` on entry), and the end
// that follows the cursor (1 end A, 2 end B, 0 none) slides along the line to the cursor's distance from the
// other end, so the line keeps its distance across the leg it belongs to.
void StoredIndexLineEnds(const R_typ& route, int leg, int followingEnd, const GeoPoint& cursor, GeoPoint& a,
                         GeoPoint& b);
// The ends of the index line being entered: through the cursor for a new line (step 1), the stored ends
// with the following end at the cursor for a line taken up again (step 2).
void IndexLineEntryEnds(const OverlayContext& view, const R_typ& route, const GeoPoint& cursor, GeoPoint& a,
                        GeoPoint& b);
// The second corner of the weather request area being marked (from `StartGeo`): the cursor held within
// the model's permitted area, then within the area limit.
GeoPoint WeatherAreaCorner(const GeoPoint& cursor);
// The weather request area with corners a and b (west, south, east, north in engine units), ordered by
// their signed difference so an area across the date line keeps its sides.
void WeatherAreaSides(const GeoPoint& a, const GeoPoint& b, int& west, int& south, int& east, int& north);
// Distance across (NM) from the cursor to the line of `course` through the leg's reference point: the
// inbound wheel-over point of the leg's waypoint (of the next one when its extra point is measured back
// from there), the first waypoint's position for the first leg.
double IndexLineAcross(const R_typ& route, int leg, double course, const GeoPoint& cursor);
// The parallel index line from a to b, dash-dot-dot in user colour 5; a new line (`acrossLabel`) is
// labelled with its distance across from the leg and the course.
void DrawParallelIndexLine(QPainter& canvas, const OverlayContext& view, const R_typ& route, int leg,
                           double course, const GeoPoint& cursor, bool thin, TPoint pan, const GeoPoint& a,
                           const GeoPoint& b, bool acrossLabel = true);

class MainWindowLink;
// The aids of the main window's edited route in its live layer, and its "Invalid turn !" panel following
// the route's warning.
void PaintRouteEditingAids(MainWindowLink& main, QPainter& canvas, const OverlayContext& view);
