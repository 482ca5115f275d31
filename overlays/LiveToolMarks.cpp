// Small marks of the bearing tools on the live layer.
#include "overlays/LiveToolMarks.h"

#include "common/Colours.h"
#include "common/ScreenRedraw.h"
#include "overlays/NavigationTools.h"
#include "overlays/OverlayContext.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "state/UiColours.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSolid = 0, kDashDot = 3, kDashDotDot = 4;
constexpr TColor kRed = RgbColour(255, 0, 0);

void Square(TPoint p, int half)
{
    AddToInvalidRect({p.x - half, p.y - half, p.x + half, p.y + half});
}

} // namespace

void DrawReceivedBearing(QPainter& canvas, TPoint from, double bearing, double rotation)
{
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
    const bool near = std::abs(target.x - cursor.x) <= 12 && std::abs(target.y - cursor.y) <= 12;
    const int w = near ? DrawTextLabel(canvas, view, target.x - 20, target.y - 12, ninfo, "CAM", clWindow)
                       : DrawSmallLabel(canvas, target.x - 13, target.y - 7, ninfo, "CAM", clWindow);
    AddToInvalidRect({target.x - 20, target.y - 16, target.x + w + 13, target.y + 30});
}

void DrawCameraFieldOfView(QPainter& canvas, TPoint ownShip, double bearing, double width, double rotation)
{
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

bool DrawRadarCursorCross(QPainter& canvas, TPoint at, TPoint ownShip, bool newData)
{
    if (std::abs(at.x - ownShip.x) <= 16 && std::abs(at.y - ownShip.y) <= 16)
        return false;
    DrawStyledLine(canvas, DrawingColours.ARPAT, kSolid, 2, {at.x - 20, at.y}, {at.x + 20, at.y});
    DrawStyledLine(canvas, DrawingColours.ARPAT, kSolid, 2, {at.x, at.y - 20}, {at.x, at.y + 20});
    if (newData)
        Square(at, 22);
    return true;
}
