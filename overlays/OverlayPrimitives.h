// The drawing operations every chart overlay uses: styled lines, labels, mark symbols, time marks along
// tracks, labels and arrow heads at the middle of a leg. They draw on the painter handed in (the static
// layer's chart picture or the live layer's screen picture).
#pragma once

#include "common/Colours.h"
#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

#include <QPainter>

#include <ctime>
#include <string>
#include <vector>

// A text placed at the middle of a leg during a chart redraw (centre in screen pixels).
struct infolabeltyp {
    std::string text;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Minute and hour of the last time mark drawn; every chart redraw sets both to -1.
struct TimeMarkRecord {
    int minute = -1;
    int hour = -1;
};

// Where own ship's last drawing ended its course vector, heading line and beam line.
struct OwnShipDrawnPoints {
    TPoint vectorEnd;
    GeoPoint vectorEndPosition; // the same end as a position; 0/0 until the own ship is drawn
    TPoint headingEnd;
    TPoint beamEnds[2];
};

// What the last drawings left: the leg labels and time mark of the chart redraw, own ship's drawn points.
// The main window keeps it; the drawing reaches it through its context's marks.
struct OverlayMarkState {
    // Emptied by the static layer at every chart redraw; drawn by the refresh and read by the mouse handling.
    std::vector<infolabeltyp> InfoLabels;
    TimeMarkRecord LastTimeMark;
    OwnShipDrawnPoints OwnShipDrawn;
    // Set by every curved drawing of own ship's vector, cleared by every straight vector.
    bool CurvedVectorDrawn = false;
};

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot (another value keeps the pen's style).
// A broken line wider than one pixel is drawn as one-pixel strokes shifted by these offsets.
std::vector<TPoint> StyledLineOffsets(int width);
void DrawStyledLine(QPainter& canvas, TColor colour, int style, int width, TPoint from, TPoint to);

// Label on the chart (bold "Arial Narrow"); background clNone draws no box. Returns the text width.
int DrawTextLabel(QPainter& canvas, const OverlayContext& view, int x, int y, TColor colour,
                  const std::string& text, TColor background);
// Small label ("MS Sans Serif" 8 points) in a box. Returns the text width.
int DrawSmallLabel(QPainter& canvas, int x, int y, TColor colour, const std::string& text, TColor background);
// Multi-line read-out in a box; the rectangle of the text, all zero when there is no line.
TRect DrawTextBox(QPainter& canvas, int x, int y, const std::string& text, TColor background);

// A mark of the mariner's: symbol code, colour index (100 or more means index - 100) of the user colours.
void DrawEventSymbol(QPainter& canvas, int code, int colourIndex, int x, int y);

// Whether a time mark is due at hour:minute for an interval code (0 every 6 minutes .. 7 always).
bool TimeMarkDue(int intervalCode, int hour, int minute);
// Time mark of a track point: kind 1 primary past track, 2 secondary, 3 and 4 every point; course in
// tenths of a degree; time in seconds since 1970, shown in local time.
void DrawTimeLabel(QPainter& canvas, const OverlayContext& view, int courseTenths, int kind, std::time_t time,
                   int x, int y);

// The part of a leg inside the chart rectangle: false when an end outside it meets no edge.
bool ClipLegToChartRect(const TRect& rect, TPoint from, TPoint to, TPoint* clippedFrom, TPoint* clippedTo);
// Two texts beside the middle of the visible part of a leg (direction in degrees); appended to InfoLabels
// when record is set. False when the leg is too short (unless anyLength) or outside the chart rectangle.
bool DrawInfoLabel(QPainter& canvas, const OverlayContext& view, const std::string& first, bool record,
                   bool anyLength, const std::string& second, double direction, TPoint from, TPoint to);

// Arrow heads 8 pixels apart, pointing along angle (radians, clockwise from north), tip at (x, y); a count
// of 9 draws one head at the angle as given, others correct it by the chart rotation.
void DrawDirectionArrows(QPainter& canvas, const OverlayContext& view, int count, double angle, int x, int y);
// Arrow heads at the middle of the visible part of a leg; false as for DrawInfoLabel.
bool DrawLegArrows(QPainter& canvas, const OverlayContext& view, int count, bool anyLength, double angle,
                   TPoint from, TPoint to);
