// The chart cursor and the hover tests of the mouse handling.
#include "state/ChartCursor.h"

#include <cstdlib>

TPoint CursorPoint;
GeoPoint WeatherGraphGeo;
bool CursorMoved = false;
std::int32_t PointerArea = 0;

std::vector<std::int32_t> HoverDangerList;
std::int32_t HoverDanger = -1;
std::int32_t HoverActiveWaypoint = -1;
std::int32_t HoverInfoLabel = -1;
bool HoverChanged = false;
bool HoverWaypointChanged = false;

bool CameraAimFollows = false;
GeoPoint CameraAimGeo;
TPoint CameraAimPoint;

bool ScaleHintsShown = false;
int MouseMoveRecomposeCount = 0;
std::vector<DangerHighlightMark> DangerHighlightMarks;
bool DangerHighlightsShown = false;

bool WithinBoth(const TPoint& a, const TPoint& b, int tolerance)
{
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
                break;
            }
    }
    return r;
}

void ResetChartCursor()
{
    CursorPoint = {};
    CursorGeo = {};
    CursorMoved = false;
    PointerArea = 0;
    HoverDangerList.clear();
    HoverDanger = HoverActiveWaypoint = HoverInfoLabel = -1;
    HoverChanged = HoverWaypointChanged = false;
    CameraAimFollows = false;
    CameraAimGeo = {};
    CameraAimPoint = {};
    ScaleHintsShown = false;
    MouseMoveRecomposeCount = 0;
    DangerHighlightMarks.clear();
    DangerHighlightsShown = false;
}
