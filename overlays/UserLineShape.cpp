// The mariner's two-point objects: circles and rectangles hatched or outlined, bearing lines with their
// dot and text, current lines dashed, route-leg lines with length and course.
#include "overlays/UserLineShape.h"

#include "common/NavGeometry.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "routes/RouteComputation.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using namespace overlaydraw;

namespace {

// Draws one two-point object in a fixed sequence: reject what cannot be shown, convert and shift
// the end points, decode the colour index into colour and fill, draw the body, then the end marks,
// then the labels. The type number steers each stage, and types above the rectangle share the line
// branch. Pen and brush are changed along the way and put back at the end, so later stages depend
// on what earlier ones have set.
constexpr int kHandleCode = 10;
constexpr int kEveryHandleCode = 12;
constexpr int kCentreMark = 53;
constexpr int kPenDash = 1;
constexpr int kPenDashDotDot = 4;
constexpr int kRouteLegColour = 5;

// An index outside the user colour table gives clNone instead of reading past its end.
TColor Colour(int index)
{
    return index >= 0 && index < kUserColourCount ? UiColours.UserColours[index] : clNone;
}

TPoint ShiftedUserLineShape(TPoint p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

// Keeps the result below 360: 250 gives 430 and so 70, while 45 gives 225.
double Reciprocal(double bearing)
{
    const double back = bearing + 180.0;
    return back >= 360.0 ? back - 360.0 : back;
}

// The course stored with the line's waypoint in the shown route that owns it; -1 when it has none.
double LegCourse(const UserLineSetting& s)
{
    // The secondary route is taken without a test of its own; DrawUserLine has already turned away
    // a leg that neither route owns.
    const R_typ& route = RouteHasWaypointId(s.legRouteId, PrimaryRoute) ? PrimaryRoute : SecondaryRoute;
    const int slot = FindWaypointIndex(s.legWaypoint, route, route.extended ? s.legRouteId : 0);
    return slot < 0 ? -1.0 : route.wp[static_cast<std::size_t>(slot)].course;
}

// With the right and bottom edges exclusive, as in GDI, + 4 makes a square of 7 pixels centred on
// the point.
void Square(QPainter& canvas, TPoint p)
{
    GdiRectangle(canvas, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
}

void Polygon(QPainter& canvas, const std::array<TPoint, 4>& corners)
{
    QPolygon poly;
    for (const TPoint& c : corners)
        poly << QPoint(c.x, c.y);
    canvas.drawPolygon(poly);
}

} // namespace

bool DrawUserLine(QPainter& canvas, const OverlayContext& view, const GeoPoint& start, const GeoPoint& end,
                  int type, int colourIndex, int dx, int dy, const UserLineSetting& setting)
{
    // This and the equal-points test return before the painter state is saved, so they need no
    // restore.
    if (type == kLineRouteLeg && !RouteHasWaypointId(setting.legRouteId, PrimaryRoute) &&
        !RouteHasWaypointId(setting.legRouteId, SecondaryRoute))
        return false;
    int handle = kHandleCode;
    // Type 66 must become a circle here, or the comparison with kLineRectangle below would treat
    // it as a plain line.
    if (type == kLineCircleHandles)
        type = kLineCircle, handle = kEveryHandleCode;

    TPoint a = view.Screen(start);
    TPoint b = view.Screen(end);
    if (a.x == b.x && a.y == b.y)
        return false;
    a = ShiftedUserLineShape(a, dx, dy);
    b = ShiftedUserLineShape(b, dx, dy);

    // Index 123 becomes 23, which is unfilled in user colour 3 with a 2-pixel pen; 101 becomes 1
    // and so also gets the edit handles tested for below.
    if (colourIndex >= 100)
        colourIndex -= 100;
    const bool filled = colourIndex <= 20;
    const int colourNumber = filled ? colourIndex : colourIndex - 20;
    const TColor colour = Colour(colourNumber);
    canvas.save();
    SetPenColour(canvas, colour);
    SetPenWidth(canvas, !filled || type == kLineBearing ? 2 : 1);
    if (filled)
        canvas.setBrush(QBrush(ToQColor(colour), Qt::BDiagPattern));
    else
        SetClearBrush(canvas);

    // Kept as a flag rather than an early return, so that the painter state is still restored for
    // a rectangle off the chart.
    bool outside = false;
    if (type == kLineCircle) {
        // The start is the centre and the end lies on the rim; the radius is cut to whole pixels,
        // so an offset of 10 by 10 gives 14.
        const int r = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y));
        canvas.drawEllipse(QPoint(a.x, a.y), r, r);
        if (colourIndex == 1 || handle == kEveryHandleCode) {
            if (handle == kHandleCode)
                DrawEventSymbol(canvas, kCentreMark, 1, a.x, a.y);
            for (const TPoint h :
                 {TPoint{a.x, a.y + r}, TPoint{a.x, a.y - r}, TPoint{a.x + r, a.y}, TPoint{a.x - r, a.y}})
                DrawEventSymbol(canvas, handle, colourNumber, h.x, h.y);
            // Sets the line's colour again after the symbols, for the square drawn at the centre
            // further down.
            SetPenColour(canvas, colour);
        }
    } else if (type == kLineRectangle) {
        const int w = view.chartRect.right - view.chartRect.left;
        const int h = view.chartRect.bottom - view.chartRect.top;
        // Only a rectangle with both points beyond the same side is dropped; one that surrounds
        // the chart passes, although both its points are outside.
        outside =
            (a.x < 0 && b.x < 0) || (a.x > w && b.x > w) || (a.y < 0 && b.y < 0) || (a.y > h && b.y > h);
        if (!outside) {
            // Far corners are pulled to just beyond the chart, which keeps the coordinates small
            // when zoomed in: with w 800, x -500 becomes -1 and 2000 becomes 800.
            for (TPoint* p : {&a, &b}) {
                p->x = std::clamp(p->x, -1, w);
                p->y = std::clamp(p->y, -1, h);
            }
            std::array<TPoint, 4> corners{a, TPoint{b.x, a.y}, b, TPoint{a.x, b.y}};
            // A rotated chart turns the meridians and parallels through the corners.
            if (view.chartRotation != 0.f) {
                corners[1] = ShiftedUserLineShape(view.Screen(GeoPoint{end.lon, start.lat}), dx, dy);
                corners[3] = ShiftedUserLineShape(view.Screen(GeoPoint{start.lon, end.lat}), dx, dy);
            }
            Polygon(canvas, corners);
            if (colourIndex == 1) {
                DrawEventSymbol(canvas, kCentreMark, 1, a.x, a.y);
                for (const TPoint& c : corners)
                    DrawEventSymbol(canvas, kHandleCode, 1, c.x, c.y);
                SetPenColour(canvas, colour);
            }
        }
    } else if (type > kLineRectangle) {
        // Drops the hatch, so the squares at the ends of a line stay unfilled.
        SetClearBrush(canvas);
        if (type == kLineDashed) {
            DrawStyledLine(canvas, colour, kPenDash, 1, a, b);
        } else if (type == kLineRouteLeg) {
            // The leg has user colour 5 whatever the object's index; the active route is the
            // thinner one.
            const int width = setting.legRouteId == setting.activeRouteId ? 1 : 2;
            DrawStyledLine(canvas, Colour(kRouteLegColour), kPenDashDotDot, width, a, b);
        } else {
            canvas.drawLine(a.x, a.y, b.x, b.y);
        }
    }

    if (type == kLineRouteLeg) {
        if (setting.legEnds) {
            Square(canvas, b);
            Square(canvas, a);
        }
    } else if (type != kLineBearing && !outside) {
        // Bearing lines are left out because they get a round dot at the start instead.
        Square(canvas, a);
    }

    if (type > kLineRectangle) {
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, start, end);
        // Taking off 0.05 makes the one-decimal format cut instead of round: 45.28 becomes 45.23
        // and prints as 045.2, with 225.2 as its reciprocal.
        bearing -= 0.05;
        char text[40];
        if (type == kLineBearing) {
            std::snprintf(text, sizeof text, "%05.1f (%05.1f)", bearing, Reciprocal(bearing));
            SetSolidBrush(canvas, colour);
            GdiEllipse(canvas, a.x - 4, a.y - 4, a.x + 4, a.y + 4);
            SetClearBrush(canvas);
            if (setting.bearingText)
                DrawInfoLabel(canvas, view, text, false, false, "", bearing, a, b);
        } else if (type == kLineRouteLeg) {
            // The distance comes from the setting, not from the two end points: 1234 prints as
            // 12.34 NM.
            std::snprintf(text, sizeof text, "%.2f NM", setting.legHundredths * 0.01);
            char course[16] = "";
            const double legCourse = LegCourse(setting);
            // LegCourse gives -1 for an unknown waypoint, which leaves the course text empty; 7.6
            // prints as 008T.
            if (!SetupParameters.info_lane && legCourse >= 0.0)
                std::snprintf(course, sizeof course, "%03dT", static_cast<int>(std::round(legCourse)));
            DrawInfoLabel(canvas, view, text, true, false, course, bearing, a, b);
        } else if (colourIndex == 1) {
            // Reached by dashed and plain lines only.
            DrawEventSymbol(canvas, kHandleCode, 1, a.x, a.y);
        }
    }
    canvas.restore();
    return !outside;
}
