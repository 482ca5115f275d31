/*
 * Draws one route leg as a chain of short straight lines along the great circle. The leg's length
 * decides how many equal pieces it is cut into, the geodesy code supplies the points, and the view
 * turns each into pixels before it is joined to the one before. Both refusals come before the
 * canvas is touched, so the caller can still draw the leg straight. While drawing, the shared
 * pending repaint rectangle is raised where the curve climbs above it.
 */
#include "overlays/GreatCircleLeg.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>

namespace {

constexpr double kLongestPieceNm = 300.0;

QPoint ShiftedLegPoint(TPoint p, int dx, int dy)
{
    return QPoint(p.x + dx, p.y + dy);
}

} // namespace

// dy stands before dx here, and both are ints, so swapped arguments compile without complaint.
bool DrawGreatCircleLeg(QPainter& canvas, const OverlayContext& view, const R_typ& route, bool primary, int n,
                        int dy, int dx, int width)
{
    // The limit is the size of the slot array, not the number of waypoints in use; the caller must
    // pick a leg that exists.
    if (n < 0 || n + 1 >= kRouteSlotCount)
        return false;
    const WP_typ& from = route.wp[static_cast<std::size_t>(n)];
    const WP_typ& to = route.wp[static_cast<std::size_t>(n + 1)];
    const GeoPoint a = from.Position(), b = to.Position();
    double distance = 0.0;
    InvPosComputation(&a, &b, &distance, nullptr, 0);
    // 750 NM gives 3 pieces of 250, and exactly 600 gives 3 of 200. The + 1 also keeps the divisor
    // at 1 when both ends coincide.
    const double pieces = std::trunc(distance / kLongestPieceNm) + 1.0;
    const float spacing = static_cast<float>(distance / pieces);
    TGeoPolygone points;
    if (getOrtodromia_GeoPoint_GeoPoint(&a, &b, spacing, &points) <= 2)
        return false;

    canvas.save();
    QPen pen(ToQColor(primary ? DrawingColours.PLRTE : DrawingColours.APLRT));
    pen.setWidth(width);
    canvas.setPen(pen);
    // The start comes from the waypoint's stored pixel position, so the loop begins at point 1.
    QPoint last = ShiftedLegPoint({from.screenPos[0], from.screenPos[1]}, dx, dy);
    for (std::size_t i = 1; i < points.points.size(); ++i) {
        const QPoint p = ShiftedLegPoint(view.Screen(points.points[i]), dx, dy);
        canvas.drawLine(last, p);
        last = p;
        // The pending repaint reaches up to the curve, which may bulge above both ends.
        if (PendingRedrawRect.isSet && p.y() - 4 < PendingRedrawRect.rect.top)
            PendingRedrawRect.rect.top = p.y() - 4;
    }
    if (route.mode == kRouteEdited) {
        // The straight connection beside the curve, for comparison.
        QPen dotted = pen;
        dotted.setWidth(1);
        dotted.setStyle(Qt::DotLine);
        canvas.setPen(dotted);
        // After the loop, last is the far end of the curve, so this line runs from there straight
        // back to the start.
        canvas.drawLine(last, ShiftedLegPoint({from.screenPos[0], from.screenPos[1]}, dx, dy));
    }
    canvas.restore();
    return true;
}
