/*
 * Puts routing results on the chart in two independent passes, one for legs over limits and one
 * for position marks. DrawRoutingServiceLegs decides whether and for which slots
 * DrawRoutingLegsOverLimits runs. DrawRoutePositionMarks reads the positions held by WpDlg and
 * also clears their valid flags there, so drawing changes shared state.
 */
#include "overlays/RoutingServiceMarks.h"

#include "state/UiColours.h"
#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "state/RouteRecords.h"
#include "routes/WpDlg.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"

namespace {

constexpr int kSolidLine = 0;
constexpr int kLegWidth = 5;
constexpr int kPositionMark = 51;
constexpr int kMarkReach = 17;

bool RoutingWindowShown()
{
    return SWRoutingDlg && SWRoutingDlg->isVisible();
}

} // namespace

void DrawRoutingLegsOverLimits(QPainter& canvas, const OverlayContext& view, const std::vector<TWRoutePoint>& points)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].alarmState != kRoutePointOver)
            continue;
        const TPoint from = view.Screen(GeoPoint{points[i].lon, points[i].lat});
        const TPoint to = view.Screen(GeoPoint{points[i + 1].lon, points[i + 1].lat});
        if (from.x == to.x && from.y == to.y)
            continue;
        DrawStyledLine(canvas, UiColours.UserColours[1], kSolidLine, kLegWidth, from, to);
    }
}

void DrawRoutingServiceLegs(QPainter& canvas, const OverlayContext& view)
{
    const SWRoutingManager* m = RoutingManager();
    // The order matters: RoutingWindowShown proves SWRoutingDlg is not null before IsEnabled is
    // called on it.
    if (!m || !RoutingWindowShown() || !SWRoutingDlg->IsEnabled())
        return;
    const R_typ* routes[2] = {&PrimaryRoute, &SecondaryRoute};
    // Slots count from 1 while the array counts from 0, hence slot - 1.
    for (int slot = 1; slot <= 2; ++slot) {
        const std::vector<TWRoutePoint>* points = m->GetRoutePoints(slot);
        if (routes[slot - 1]->id != 0 && points)
            DrawRoutingLegsOverLimits(canvas, view, *points);
    }
}

int RoutePositionMarkColour(int slot, bool routingWindowShown, int activeSlot)
{
    // With the window shown and slot 1 active, slot 2 gets 7 and slot 1 gets 6; an active slot of
    // 0 matches neither, so both get 7.
    return routingWindowShown && activeSlot != slot ? 7 : 6;
}

void DrawRoutePositionMarks(QPainter& canvas, const OverlayContext& view, TPoint pan)
{
    if (!WpDlg)
        return;
    const R_typ* routes[2] = {&PrimaryRoute, &SecondaryRoute};
    const bool shown = RoutingWindowShown();
    const int active = RoutingManager() ? RoutingManager()->GetActiveSlot() : 0;
    for (int k = 1; k >= 0; --k) {
        // A reference, so clearing it for a route with id 0 lasts beyond this call, and the old
        // position does not return with a later route.
        bool& valid = WpDlg->positionAtTimeValid[k];
        if (routes[k]->id == 0)
            valid = false;
        if (!valid)
            continue;
        const TPoint p = view.Screen(WpDlg->positionAtTime[k]);
        const int x = p.x + pan.x, y = p.y + pan.y;
        canvas.save();
        DrawEventSymbol(canvas, kPositionMark, RoutePositionMarkColour(k + 1, shown, active), x, y);
        canvas.restore();
        // Uses the panned position, as the symbol does, so the invalidated area covers the mark
        // where it was drawn: x = 200 gives 183 to 217.
        AddToInvalidRect({x - kMarkReach, y - kMarkReach, x + kMarkReach, y + kMarkReach});
    }
}
