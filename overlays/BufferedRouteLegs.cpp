/*
 * Sorts the legs of a route by how they are to be drawn and draws them one at a time. The screen
 * points are filled first, then BufferedLegKind decides for each leg, and an editing aid takes
 * precedence over a great circle.
 */
#include "overlays/BufferedRouteLegs.h"

#include "overlays/GreatCircleLeg.h"

BufferedLeg BufferedLegKind(const R_typ& route, int a, int placed, int moved)
{
    // With five points placed, the legs from a = 3 on are left out.
    if (route.mode == kRouteDrawn && placed > 0 && a >= placed - 2)
        return BufferedLeg::EditingAid;
    // With waypoint 5 being moved, legs 2 to 5 are left out.
    if (route.mode == kRouteEdited && moved >= 1 && a >= moved - 3 && a <= moved)
        return BufferedLeg::EditingAid;
    const bool editing = route.mode == kRouteDrawn || route.mode == kRouteEdited;
    if (editing && a >= 0 && a < kMaxRouteWaypoints && route.wp[static_cast<std::size_t>(a)].legType == 1)
        return BufferedLeg::GreatCircle;
    return BufferedLeg::Rhumb;
}

void DrawBufferedRouteLegs(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in,
                           int placed, int moved)
{
    if (route.mode == kRouteEmpty || route.count < 2)
        return;
    const int count = FillRouteScreenPoints(view, route);
    for (int a = 0; a + 1 < count; ++a) {
        switch (BufferedLegKind(route, a, placed, moved)) {
        case BufferedLeg::EditingAid:
            break;
        case BufferedLeg::GreatCircle:
            if (DrawGreatCircleLeg(canvas, view, route, in.primary, a, 0, 0, 2))
                break;
            [[fallthrough]];
        case BufferedLeg::Rhumb:
            DrawRoute(canvas, view, route, in, a, 0, 0, true, false);
            break;
        }
    }
}
