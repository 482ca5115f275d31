// The bearing tool, EBLs and VRMs on the live layer.
#include "overlays/NavigationTools.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/RingsAndMarks.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>
#include <numbers>

namespace {

using namespace overlaydraw;

constexpr int kLineDash = 1, kLineDot = 2, kLineDashDot = 3;

void SquareNavigationTools(TPoint p, int half)
{
    AddToInvalidRect({p.x - half, p.y - half, p.x + half, p.y + half});
}

void OriginDot(QPainter& canvas, TPoint p)
{
    SetPenColour(canvas, DrawingColours.NINFO);
    SetSolidBrush(canvas, DrawingColours.NINFO);
    GdiEllipse(canvas, p.x - 4, p.y - 4, p.x + 4, p.y + 4);
}

} // namespace

GeoPoint BearingToolOrigin(const BearingToolInput& in)
{
    return in.originFixed ? in.originPosition : in.ownShip;
}

// The entered values win over everything else. Next comes a tool measuring from own ship, whose
// far end is frozen or follows the cursor, and last a fixed origin, where a frozen end goes before
// the cross-bearing entry.
GeoPoint BearingToolFar(const BearingToolInput& in)
{
    const GeoPoint origin = BearingToolOrigin(in);
    GeoPoint far;
    if (in.entered) {
        // A relative bearing of 350 on heading 20 adds up to 370, which is normalised to 10 before
        // the position is computed.
        const double bearing = in.enteredBearing + (in.enteredRelative ? in.heading : 0.0);
        DirPosComputation(&origin, &far, Norm360(bearing) * kDegToRad, in.enteredRange, 0);
        return far;
    }
    if (!in.originFixed)
        return in.farFixed ? in.farPosition : in.cursorPosition;
    // A frozen far end with a fixed origin is the own ship, whatever the cross-bearing panel holds.
    if (in.farFixed)
        return in.ownShip;
    // The cursor is the far end unless a cross value above zero replaces it; an empty entry with
    // value 0 leaves the tool on the cursor.
    far = in.cursorPosition;
    if (in.crossShown && in.crossValue > 0.0) {
        double distance = 0.0, azimuth = 0.0;
        // Both cases below need this: a typed range keeps the azimuth towards the cursor, a typed
        // bearing keeps the distance to it.
        InvPosComputation(&origin, &in.cursorPosition, &distance, &azimuth, 0);
        if (in.crossIsRange) {
            DirPosComputation(&origin, &far, azimuth, in.crossValue, 0);
        } else {
            // The opposite direction in whole degrees: 200 becomes 20 and 90 becomes 270. 180
            // becomes 360, which is the same direction as 0.
            const int reciprocal = in.crossBearing + 180 > 360 ? in.crossBearing - 180 : in.crossBearing + 180;
            DirPosComputation(&origin, &far, reciprocal * kDegToRad, distance, 0);
        }
    }
    return far;
}

BearingToolPoints PlaceBearingTool(const OverlayContext& view, const BearingToolInput& in,
                                   NavigationToolState& tools)
{
    BearingToolPoints at;
    at.originPosition = BearingToolOrigin(in);
    at.farPosition = BearingToolFar(in);
    tools.BearingFarPosition = at.farPosition;
    at.origin = view.Screen(at.originPosition);
    at.far = view.Screen(at.farPosition);
    // The tool's length on the screen, in pixels. The cast below cuts off the fraction and the
    // added 1 makes up for it: 10.7 gives a half side of 11.
    const double r = std::hypot(double(at.far.x - at.origin.x), double(at.far.y - at.origin.y));
    SquareNavigationTools(at.origin, static_cast<int>(r) + 1);
    return at;
}

void DrawBearingTool(QPainter& canvas, const OverlayContext& view, const BearingToolInput& in,
                     const BearingToolPoints& at)
{
    SetPenColour(canvas, DrawingColours.NINFO);
    if (in.originFixed)
        OriginDot(canvas, at.origin);
    // OriginDot leaves a solid brush on the canvas, which must not stay set for the ring drawn
    // below.
    SetClearBrush(canvas);
    DrawStyledLine(canvas, DrawingColours.NINFO, kLineDashDot, 2, at.far, at.origin);
    double range = in.enteredRange, bearing = in.enteredBearing;
    if (!in.entered) {
        double azimuth = 0.0;
        // Range and bearing are worked out from the geographic positions, not from the rounded
        // screen points. The azimuth comes back in radians.
        InvPosComputation(&at.originPosition, &at.farPosition, &range, &azimuth, 0);
        bearing = Norm360(rad2deg(azimuth));
    }
    canvas.setPen(QPen(ToQColor(DrawingColours.NINFO), 3, Qt::DashDotLine));
    DrawGeoCircle(canvas, view, at.originPosition, bearing, range);
    // Puts a thin solid pen back, so that the dashes do not carry over to what is drawn next.
    canvas.setPen(QPen(ToQColor(DrawingColours.NINFO), 1, Qt::SolidLine));
}

TPoint RayEnd(TPoint from, double bearing, double rotation)
{
    // The quarter turn makes bearing 0 point up the screen. On an unturned chart bearing 90 gives
    // h = 180 degrees and a cosine of -1, so the end lies 1600 pixels to the right; bearing 0
    // gives a sine of 1 and an end 1600 pixels above.
    const double h = (bearing - rotation) * kDegToRad + std::numbers::pi / 2;
    return {from.x - static_cast<int>(std::trunc(1600.0 * std::cos(h))),
            from.y - static_cast<int>(std::trunc(1600.0 * std::sin(h)))};
}

void DrawEbl(QPainter& canvas, const OverlayContext& view, const NavigationToolState& tools, int index,
             double bearing, TPoint ownShipPoint)
{
    SetPenWidth(canvas, 1);
    TPoint origin = ownShipPoint;
    const FloatingOrigin& floating = tools.EblOrigin[index];
    if (floating.on) {
        // The stored chart-window point is used as it is, not computed from the position here, so
        // it has to be brought up to date whenever the chart moves.
        origin = floating.point;
        OriginDot(canvas, origin);
        SquareNavigationTools(origin, 6);
    }
    const TPoint end = RayEnd(origin, bearing, view.chartRotation);
    SquareNavigationTools(end, 2);
    DrawStyledLine(canvas, DrawingColours.NINFO, index == 0 ? kLineDot : kLineDash, 2, end, origin);
}

void DrawVrm(QPainter& canvas, const OverlayContext& view, const NavigationToolState& tools, int index,
             double range, double eblBearing, const GeoPoint& ownShip)
{
    // Returns before anything is drawn, the dot of a floating origin included.
    if (view.scaleStepIndex >= 18)
        return;
    GeoPoint centre = ownShip;
    const FloatingOrigin& floating = tools.VrmOrigin[index];
    if (floating.on) {
        // The dot is placed by the stored screen point but the ring by the geographic position, so
        // both must describe the same place.
        OriginDot(canvas, floating.point);
        centre = floating.position;
    }
    SetClearBrush(canvas);
    canvas.setPen(QPen(ToQColor(DrawingColours.NINFO), 1, index == 0 ? Qt::DotLine : Qt::DashLine));
    DrawGeoCircle(canvas, view, centre, eblBearing, range);
    canvas.setPen(QPen(ToQColor(DrawingColours.NINFO), 1, Qt::SolidLine));
}
