// The chart cursor and what lies under it: the shared cursor point and position, the hover state the
// overlay painter reads, the camera aim point, and the pure tests the mouse handling runs on them.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"
#include "state/RouteCommandState.h"

#include <cstdint>
#include <vector>

// Geographic position of the cursor point on the main view. The route computation reads the same value under
// its older name, so both names are one variable.
inline GeoPoint& CursorGeo = RouteCommand.CursorPosition;

// The danger highlights as the overlay painter last placed them (its table is filled by the overlay side).
struct DangerHighlightMark {
    bool shown = false;
    TPoint screen;
    GeoPoint position;
};

struct ChartCursorState {
    // Chart cursor in chart-window pixels; the keyboard, the operator panels and the position dialog set it
    // too.
    TPoint CursorPoint;
    // The chart position of the weather window's time graph; the position window keeps the typed position
    // there between centring the chart and entering the point.
    GeoPoint WeatherGraphGeo;
    // The mouse moved more than one pixel; the main cycle reads and clears it when it picks the cursor shape.
    bool CursorMoved = false;
    // Where the pointer last moved: 0 the chart window, 2 the waypoint grid of the route window.
    std::int32_t PointerArea = 0;

    // Hover state, reset at every move of the mouse over the chart.
    std::vector<std::int32_t> HoverDangerList;
    std::int32_t HoverDanger = -1;         // last danger highlight under the cursor, -1 none
    std::int32_t HoverActiveWaypoint = -1; // waypoint of the active route slot 1 under the cursor, -1 none
    std::int32_t HoverInfoLabel = -1;      // chart info label under the cursor, -1 none
    bool HoverChanged = false;             // a danger highlight or info label was found; cleared by a redraw
    bool HoverWaypointChanged = false;     // the same for HoverActiveWaypoint

    // Camera aim point: while CameraAimFollows is set it follows the cursor.
    bool CameraAimFollows = false;
    GeoPoint CameraAimGeo;
    TPoint CameraAimPoint;
    // The target slot the camera follows (-1 none); set when a click changed what the camera looks at.
    std::int32_t CameraTargetSlot = -1;
    bool CameraChanged = false;
    // The danger highlight a click chose (index into DangerHighlightMarks, -1 none).
    std::int32_t SelectedDangerHighlight = -1;

    // The scale status panel shows its hints; the next move takes them away.
    bool ScaleHintsShown = false;
    // Times a mouse move has had the chart screen recomposed.
    int MouseMoveRecomposeCount = 0;

    std::vector<DangerHighlightMark> DangerHighlightMarks;
    // The display preset in use shows danger highlights.
    bool DangerHighlightsShown = false;
};
extern ChartCursorState chartCursor;

// Hover tolerance: a thing is under the cursor when it is closer than this in both axes.
constexpr int kHoverTolerance = 20;

// True when both |dx| and |dy| between a and b are below `tolerance`.
bool WithinBoth(const TPoint& a, const TPoint& b, int tolerance);

// What a move finds under the cursor.
struct HoverInputs {
    int scaleStepIndex = 0;
    bool dangerHighlightsShown = false;
    const std::vector<DangerHighlightMark>* dangers = nullptr;
    bool activeRouteShown = false;            // route slot 1 is active (mode 1)
    std::vector<TPoint> activeRouteWaypoints; // screen points of its waypoints
    std::vector<TPoint> infoLabels;           // screen points of the chart info labels
};
struct HoverResult {
    std::vector<std::int32_t> dangerList;
    std::int32_t danger = -1;
    std::int32_t activeWaypoint = -1;
    std::int32_t infoLabel = -1;
    bool changed = false;
    bool waypointChanged = false;
};
HoverResult FindHovered(const HoverInputs& in, const TPoint& cursor);

// The cursor state back to its start values (tests and a new session).
void ResetChartCursor();
