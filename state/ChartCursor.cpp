// The chart cursor and the hover tests of the mouse handling.
#include "state/ChartCursor.h"

#include <cstdlib>

// Holds the shared cursor state and finds what lies under a point. FindHovered changes no shared
// state: it works on its inputs and returns a result, which the caller has to store.
ChartCursorState chartCursor;

bool WithinBoth(const TPoint& a, const TPoint& b, int tolerance)
{
    // The limit itself is outside: with a tolerance of 20, a distance of 19 hits and 20 does not.
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

HoverResult FindHovered(const HoverInputs& in, const TPoint& cursor)
{
    HoverResult r;
    if (in.scaleStepIndex < 14 && in.dangerHighlightsShown && in.dangers) {
        // All are visited: the last one found is the hovered one.
        for (std::size_t i = 0; i < in.dangers->size(); ++i) {
            const DangerHighlightMark& d = (*in.dangers)[i];
            if (d.shown && WithinBoth(d.screen, cursor, kHoverTolerance)) {
                r.dangerList.push_back(static_cast<std::int32_t>(i));
                r.danger = static_cast<std::int32_t>(i);
                r.changed = true;
            }
        }
    }
    // Waypoints stop one scale step earlier than the other two tests, at 12 instead of 13. Of
    // several hits the last one wins.
    if (in.scaleStepIndex < 13 && in.activeRouteShown) {
        for (std::size_t i = 0; i < in.activeRouteWaypoints.size(); ++i)
            if (WithinBoth(in.activeRouteWaypoints[i], cursor, kHoverTolerance)) {
                r.activeWaypoint = static_cast<std::int32_t>(i);
                r.waypointChanged = true;
            }
    }
    if (in.scaleStepIndex < 14) {
        for (std::size_t i = 0; i < in.infoLabels.size(); ++i)
            if (WithinBoth(in.infoLabels[i], cursor, kHoverTolerance)) {
                r.infoLabel = static_cast<std::int32_t>(i);
                r.changed = true;
                // Here the first label found wins, unlike the two searches above.
                break;
            }
    }
    return r;
}

void ResetChartCursor()
{
    chartCursor.CursorPoint = {};
    // CursorGeo is a reference to RouteCommand.CursorPosition, so this also clears the position
    // the route computation reads.
    CursorGeo = {};
    chartCursor.CursorMoved = false;
    chartCursor.PointerArea = 0;
    chartCursor.HoverDangerList.clear();
    chartCursor.HoverDanger = chartCursor.HoverActiveWaypoint = chartCursor.HoverInfoLabel = -1;
    chartCursor.HoverChanged = chartCursor.HoverWaypointChanged = false;
    chartCursor.CameraAimFollows = false;
    chartCursor.CameraAimGeo = {};
    chartCursor.CameraAimPoint = {};
    chartCursor.ScaleHintsShown = false;
    chartCursor.MouseMoveRecomposeCount = 0;
    chartCursor.DangerHighlightMarks.clear();
    chartCursor.DangerHighlightsShown = false;
}
