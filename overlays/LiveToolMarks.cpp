// Small marks of the bearing tools on the live layer.
#include "overlays/LiveToolMarks.h"

#include "common/Colours.h"
#include "common/ScreenRedraw.h"
#include "overlays/NavigationTools.h"
#include "overlays/OverlayContext.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "state/UiColours.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kSolid = 0, kDashDot = 3, kDashDotDot = 4;
constexpr TColor kRed = RgbColour(255, 0, 0);

// Draws nothing: it adds the square of `half` pixels around p to the area to be repainted.
void Square(TPoint p, int half)
{
    AddToInvalidRect({p.x - half, p.y - half, p.x + half, p.y + half});
}

} // namespace

void DrawReceivedBearing(QPainter& canvas, TPoint from, double bearing, double rotation)
{
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330 and 725 becomes 5.
    const double direction = std::fmod(std::fmod(bearing, 360.0) + 360.0, 360.0);
    const TPoint end = RayEnd(from, direction, rotation);
    DrawStyledLine(canvas, UiColours.UserColours[1], kDashDotDot, 2, end, from);
    Square(end, 2);
}

void DrawCameraMarks(QPainter& canvas, const OverlayContext& view, TPoint target, TPoint ownShip,
                     TPoint cursor)
{
    const TColor ninfo = DrawingColours.NINFO;
    DrawStyledLine(canvas, ninfo, kDashDot, 2, target, ownShip);
    // Both axes must be within 12 pixels, which makes a square catch area around the target.
    // Inside it the larger text label replaces the small one.
    const bool near = std::abs(target.x - cursor.x) <= 12 && std::abs(target.y - cursor.y) <= 12;
    const int w = near ? DrawTextLabel(canvas, view, target.x - 20, target.y - 12, ninfo, "CAM", clWindow)
                       : DrawSmallLabel(canvas, target.x - 13, target.y - 7, ninfo, "CAM", clWindow);
    // w comes from whichever label was drawn, so the right edge of the repaint area follows the
    // label's size.
    AddToInvalidRect({target.x - 20, target.y - 16, target.x + w + 13, target.y + 30});
}

void DrawCameraFieldOfView(QPainter& canvas, TPoint ownShip, double bearing, double width, double rotation)
{
    // One ray for each edge of the view. A bearing of 350 with a width of 40 gives 370 and 330,
    // and the first wraps to 10.
    for (const double side : {bearing + width / 2.0, bearing - width / 2.0}) {
        const double direction = std::fmod(std::fmod(side, 360.0) + 360.0, 360.0);
        const TPoint end = RayEnd(ownShip, direction, rotation);
        DrawStyledLine(canvas, DrawingColours.NINFO, kDashDotDot, 2, end, ownShip);
        Square(end, 2);
    }
}

void DrawExchangedCursorMark(QPainter& canvas, TPoint at)
{
    DrawStyledLine(canvas, UiColours.UserColours[1], kSolid, 4, {at.x - 10, at.y - 10},
                   {at.x + 10, at.y + 10});
    DrawStyledLine(canvas, UiColours.UserColours[1], kSolid, 4, {at.x + 10, at.y - 10},
                   {at.x - 10, at.y + 10});
    // The strokes reach 10 pixels from the centre; the larger 14 leaves room for their width of 4.
    Square(at, 14);
}

void DrawTwoPointPick(QPainter& canvas, TPoint first, TPoint cursor)
{
    DrawStyledLine(canvas, kRed, kSolid, 4, first, cursor);
    Square(first, 2);
    Square(cursor, 2);
}

void DrawInspectorBrackets(QPainter& canvas, TPoint p)
{
    // The signs pick the four corners. For -1, -1 the lines run from (-20, -10) through (-20, -20)
    // to (-10, -20) relative to p, an L at the top left, leaving the middle of each side open.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const TPoint a{p.x + sx * 20, p.y + sy * 10};
            const TPoint corner{p.x + sx * 20, p.y + sy * 20};
            const TPoint b{p.x + sx * 10, p.y + sy * 20};
            DrawStyledLine(canvas, UiColours.UserColours[6], kSolid, 1, a, corner);
            DrawStyledLine(canvas, UiColours.UserColours[6], kSolid, 1, corner, b);
        }
    Square(p, 22);
}

// Works in two steps: from the ship's reference position to the antenna, then from the antenna to
// the cursor. The order matters because the cursor's range and bearing are applied at the antenna,
// not at the reference position.
GeoPoint RadarCursorPosition(const GeoPoint& position, double heading)
{
    // Radar 1's antenna: the first of the two when it is the selected radar, else the second.
    const ShipOffset& antenna = OwnShipGeometry.radar[OwnShipGeometry.SelectedArpaRadar ? 0 : 1];
    GeoPoint radar1 = position;
    // The antenna's direction is relative to the bow and already in radians, so only the heading
    // is converted before the two are added.
    DirPosComputation(&position, &radar1, heading * std::numbers::pi / 180.0 + antenna.direction,
                      antenna.distance, 0);
    GeoPoint cursor = radar1;
    // The cursor bearing is used without adding the heading, so it has to be a true bearing in
    // degrees. The range is stored in hundredths: 250 gives a distance of 2.5.
    DirPosComputation(&radar1, &cursor, OwnShipState.radarCursorBearing * std::numbers::pi / 180.0,
                      OwnShipState.radarCursorRange * 0.01, 0);
    return cursor;
}

bool DrawRadarCursorCross(QPainter& canvas, TPoint at, TPoint ownShip, bool newData)
{
    // No cross is drawn close to the own ship: an offset of 10 and 12 pixels hides it, while 17 on
    // either axis is enough to show it.
    if (std::abs(at.x - ownShip.x) <= 16 && std::abs(at.y - ownShip.y) <= 16)
        return false;
    DrawStyledLine(canvas, DrawingColours.ARPAT, kSolid, 2, {at.x - 20, at.y}, {at.x + 20, at.y});
    DrawStyledLine(canvas, DrawingColours.ARPAT, kSolid, 2, {at.x, at.y - 20}, {at.x, at.y + 20});
    // The repaint area grows only for new data. The result is true either way, since it reports
    // that the cross was drawn.
    if (newData)
        Square(at, 22);
    return true;
}
