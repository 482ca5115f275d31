/*
 * Marks route legs by the weather alarm state at their starting point. DrawRouteWeatherMarks walks
 * neighbouring pairs of points and asks RouteWeatherColour for each start; a false answer leaves
 * that leg unmarked.
 */
#include "overlays/RouteWeatherMarks.h"

#include "state/UiColours.h"
#include "overlays/OverlayContext.h"
#include "overlays/OverlayPrimitives.h"
#include "routes/WpDlg.h"
#include "weather/WeatherAlarmExpression.h"

namespace {

constexpr int kMarkStyle = 0; // solid
constexpr int kMarkWidth = 5;

} // namespace

bool RouteWeatherColour(int alarmState, TColor* colour)
{
    switch (alarmState) {
    case kAlarmStateClear:
        *colour = UiColours.UserColours[3];
        return true;
    case kAlarmStateMet:
        *colour = UiColours.UserColours[1];
        return true;
    case kAlarmStateCyclone:
        *colour = UiColours.UserColours[5];
        return true;
    default: return false;
    }
}

void DrawRouteWeatherMarks(QPainter& canvas, const OverlayContext& view, const std::vector<TWRoutePoint>& points)
{
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        TColor colour = 0;
        if (!RouteWeatherColour(points[i].alarmState, &colour))
            continue;
        const TPoint from = view.Screen(GeoPoint{points[i].lon, points[i].lat});
        const TPoint to = view.Screen(GeoPoint{points[i + 1].lon, points[i + 1].lat});
        // Both ends can fall on one pixel at small scales, leaving no line to draw.
        if (from.x == to.x && from.y == to.y)
            continue;
        DrawStyledLine(canvas, colour, kMarkStyle, kMarkWidth, from, to);
    }
}
