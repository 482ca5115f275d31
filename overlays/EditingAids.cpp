/*
 * Draws what the mariner sees while a route, user line, area or mark is being edited, and works
 * out the index-line and weather-area geometry. The route's mode selects between a leg growing
 * towards the cursor and a waypoint being moved; both recompute courses and turns in the route
 * itself before drawing, so drawing changes the route. Window points get the pan offset as they
 * are drawn, and the drawing code adds the areas around them to the invalid rectangle.
 */
#include "overlays/EditingAids.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/GreatCircleLeg.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/RouteDrawing.h"
#include "overlays/RouteLayer.h"
#include "overlays/UserLineShape.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

WP_typ& Wp(R_typ& route, int i)
{
    return route.wp[static_cast<std::size_t>(i)];
}

TPoint ScreenOf(const WP_typ& w)
{
    return {w.screenPos[0], w.screenPos[1]};
}

void AddAround(TPoint p, TPoint pan, int l, int t, int r, int b)
{
    // The margins are signed offsets from the panned point: 100, 50 with pan 5, 0 and margins -10,
    // -10, 60, 10 gives 95, 40, 165, 60.
    const int x = p.x + pan.x, y = p.y + pan.y;
    AddToInvalidRect({x + l, y + t, x + r, y + b});
}

// The turns of these waypoints computed again; an invalid one raises the route's warning, while a raised
// warning asks for the whole route to be looked at again.
struct TurnCheck {
    R_typ& route;
    bool recheck = false;
    void Test(std::initializer_list<int> waypoints)
    {
        for (int i : waypoints) {
            // Callers may pass neighbours that do not exist, such as -1 or one past the last slot.
            // The limit is the size of the array and not route.count, because the slot at the
            // cursor lies beyond the count while a route is drawn.
            if (i < 0 || i >= kMaxRouteWaypoints)
                continue;
            ComputeTurnGeometry(route, i);
            const WP_typ& w = Wp(route, i);
            // A warning counts only for a waypoint without delay. A good turn cannot clear the
            // route's flag by itself, since another waypoint may have raised it; it only asks for
            // the full check.
            if (w.geometryWarning && w.delay == 0)
                route.geometryWarningAny = 1;
            else if (route.geometryWarningAny)
                recheck = true;
        }
    }
};

// The legs are drawn with the route's own count raised to take in the slot that follows the cursor.
struct CountRaise {
    R_typ& route;
    int saved;
    // The old count is saved before it is replaced, and the destructor puts it back however the
    // block is left.
    CountRaise(R_typ& r, int count) : route(r), saved(r.count) { route.count = count; }
    ~CountRaise() { route.count = saved; }
};

void WaypointNumberLabel(QPainter& canvas, const OverlayContext& view, TPoint at, TPoint pan, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    DrawTextLabel(canvas, view, at.x - 6 + pan.x, at.y - 12 + pan.y, UiColours.UserColours[6], text,
                  UiColours.UserColours[1]);
}

void GrowingLeg(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteEditingAidsInput& in)
{
    // The placed waypoints fill slots 0 to n - 1 and the cursor's waypoint is in slot n. With n =
    // 3 the growing leg is leg 2, from slot 2 to slot 3, and its label reads 4. Slot n must exist,
    // hence the upper limit.
    const int n = in.placed;
    if (n < 1 || n >= kMaxRouteWaypoints)
        return;
    const RouteDrawInputs draw = CurrentRouteDrawInputs(in.primary);
    AddAround(in.lastPlaced, in.pan, -10, -10, 60, 10);
    AddAround(in.cursor, in.pan, -10, -10, 60, 10);
    UpdateLegCourse(route, n - 1);
    // A great circle that could not be drawn gives false, and the leg is then drawn by DrawRoute
    // like the others.
    const bool greatCircle =
        Wp(route, n - 1).legType == 1 &&
        DrawGreatCircleLeg(canvas, view, route, in.primary, n - 1, in.pan.y, in.pan.x, 2);
    if (!greatCircle) {
        TurnCheck check{route};
        check.Test({n});
        // The turn at the last placed waypoint changes with the direction to the cursor. The first
        // waypoint has no leg before it, so there is no such turn with n = 1.
        if (n >= 2)
            check.Test({n - 1});
        // Stays in force to the end of this block, so the turn check and the drawing below both
        // count the cursor's slot.
        CountRaise raised(route, n + 1);
        if (n >= 2)
            DrawRoute(canvas, view, route, draw, n - 2, in.pan.y, in.pan.x, true, false);
        if (check.recheck)
            UpdateRouteGeometryWarning(route);
        DrawRoute(canvas, view, route, draw, n - 1, in.pan.y, in.pan.x, true, false);
        DrawWheelOverSightLines(canvas, view, route, draw, n - 1, in.pan.y, in.pan.x);
    }
    WaypointNumberLabel(canvas, view, in.cursor, in.pan, n + 1);
}

void MovedWaypoint(QPainter& canvas, const OverlayContext& view, R_typ& route,
                   const RouteEditingAidsInput& in)
{
    // The moved waypoint is numbered from 1 and sits in slot k - 1. Its new position bends the
    // legs on both sides and the turns at their far ends, so the neighbouring legs are drawn too:
    // with k = 3 of 5, these are legs 0 to 3. The position is taken from the route and not from
    // the cursor.
    const int k = in.moved;
    if (k < 1 || k > route.count)
        return;
    const RouteDrawInputs draw = CurrentRouteDrawInputs(in.primary);
    // Tests and draws in one step: true means that the leg is already on the canvas, false leaves
    // it to DrawRoute.
    const auto greatCircleLeg = [&](int leg) {
        return Wp(route, leg).legType == 1 &&
               DrawGreatCircleLeg(canvas, view, route, in.primary, leg, in.pan.y, in.pan.x, 2);
    };
    TurnCheck check{route};
    // Both courses are updated before turns are computed or legs drawn. For k = 1 there is no leg
    // -1.
    for (int leg : {k - 2, k - 1})
        if (leg >= 0)
            UpdateLegCourse(route, leg);
    if (k >= 2) {
        AddAround(ScreenOf(Wp(route, k - 2)), in.pan, -8, -8, 60, 8);
        if (!greatCircleLeg(k - 2)) {
            check.Test({k - 2, k - 1});
            if (k >= 3 && !greatCircleLeg(k - 3))
                DrawRoute(canvas, view, route, draw, k - 3, in.pan.y, in.pan.x, true, false);
            DrawRoute(canvas, view, route, draw, k - 2, in.pan.y, in.pan.x, true, false);
            DrawWheelOverSightLines(canvas, view, route, draw, k - 2, in.pan.y, in.pan.x);
        }
    }
    if (k < route.count) {
        AddAround(ScreenOf(Wp(route, k)), in.pan, -8, -8, 60, 8);
        if (!greatCircleLeg(k - 1)) {
            check.Test({k - 1, k, k + 1});
            DrawRoute(canvas, view, route, draw, k - 1, in.pan.y, in.pan.x, true, false);
            // Leg k ends in slot k + 1, which exists only when the moved waypoint is not the last
            // but one.
            if (k < route.count - 1)
                DrawRoute(canvas, view, route, draw, k, in.pan.y, in.pan.x, true, false);
        }
    }
    AddAround(ScreenOf(Wp(route, k - 1)), in.pan, -10, -10, 12, 10);
    WaypointNumberLabel(canvas, view, ScreenOf(Wp(route, k - 1)), in.pan, k);
    // Done once after both sides, since either may have asked for it.
    if (check.recheck)
        UpdateRouteGeometryWarning(route);
}

GeoPoint Along(const GeoPoint& from, double course, double nm)
{
    GeoPoint to = from;
    // On a failed computation the start is returned, so a line built from it shrinks to a point.
    if (RL_DirPosComputation(&from, &to, deg2rad(course), nm) != 0)
        return from;
    return to;
}

} // namespace

void ParallelIndexLineEnds(const OverlayContext& view, double course, const GeoPoint& cursor, GeoPoint& a,
                           GeoPoint& b)
{
    // Half the line is 150 pixels at the current scale: at 50 pixels per NM that is 3 NM each way.
    // Without a scale both ends fall on the cursor.
    const double half = view.pixelsPerNm > 0.0 ? 150.0 / view.pixelsPerNm : 0.0;
    b = Along(cursor, course, half);
    a = Along(cursor, course + 180.0, half);
}

void StoredIndexLineEnds(const R_typ& route, int leg, int followingEnd, const GeoPoint& cursor, GeoPoint& a,
                         GeoPoint& b)
{
    // With no end chosen, a and b keep the values the caller gave them.
    if (followingEnd != 1 && followingEnd != 2)
        return;
    // The direction from B to A: the line's own while it has a length (it was laid along its leg, also on a
    // route shown reversed), else the reciprocal course of the waypoint numbered one past the leg index.
    double length = 0.0, direction = 0.0;
    RhumbBearingDistance(length, direction, b, a);
    if (length <= 0.0) {
        const int w = leg + 1, count = std::clamp(route.count, 0, static_cast<int>(kRouteSlotCount));
        // Slot w is only the fallback; a waypoint that carries the number w wins wherever it
        // stands. With neither, the ends stay as they are.
        int at = w < count ? w : -1;
        for (int i = 0; i < count; ++i)
            if (route.wp[static_cast<std::size_t>(i)].number == w) {
                at = i;
                break;
            }
        if (at < 0)
            return;
        // A course of 270 gives 450 and then 90.
        direction = route.wp[static_cast<std::size_t>(at)].course + 180.0;
        if (direction > 360.0)
            direction -= 360.0;
    }
    double distance = 0.0, bearing = 0.0;
    // One end stays fixed and the other is laid along the kept direction, as far away as the
    // cursor is. Only the cursor's distance counts, not its bearing, so the line changes length
    // but does not swing: a cursor 2 NM from B puts A 2 NM from B.
    if (followingEnd == 1) {
        RhumbBearingDistance(distance, bearing, cursor, b);
        a = Along(b, direction, distance);
    } else {
        RhumbBearingDistance(distance, bearing, cursor, a);
        b = Along(a, direction + 180.0, distance);
    }
}

void IndexLineEntryEnds(const OverlayContext& view, const R_typ& route, const GeoPoint& cursor, GeoPoint& a,
                        GeoPoint& b)
{
    if (RouteCommand.RouteIndexStep != 2) {
        ParallelIndexLineEnds(view, RouteCommand.RouteIndexCourse, cursor, a, b);
        return;
    }
    // Each call starts again from the stored ends, so the cursor's movements do not add up.
    a = RouteCommand.RouteIndexStoredA;
    b = RouteCommand.RouteIndexStoredB;
    StoredIndexLineEnds(route, RouteCommand.RouteIndexLeg, RouteCommand.RouteIndexEnd, cursor, a, b);
}

GeoPoint WeatherAreaCorner(const GeoPoint& cursor)
{
    static const GeoRect kWhole{};
    const GeoRect& bounds = cursorModes.WeatherPermittedArea;
    GeoPoint corner = cursor;
    if (!(bounds == kWhole)) {
        corner.lat = std::clamp(corner.lat, bounds.south, bounds.north);
        // West greater than east means an area across the 180 degree meridian, where a plain clamp
        // does not work; the longitude is then left as it is. An all-default rectangle sets no
        // bounds at all.
        if (bounds.west <= bounds.east)
            corner.lon = std::clamp(corner.lon, bounds.west, bounds.east);
    }
    // Called last, so the hook works on the corner already brought within the bounds.
    CallHook(cursorRows.CursorServiceHooks.weatherAreaCorner, corner.lon, corner.lat);
    return corner;
}

void WeatherAreaSides(const GeoPoint& a, const GeoPoint& b, int& west, int& south, int& east, int& north)
{
    south = std::min(a.lat, b.lat);
    north = std::max(a.lat, b.lat);
    // The difference wraps in 32 bits, so its sign tells the shorter way round, also across 180
    // degrees. With a = 2000000000 and b = -2000000000 it wraps to 294967296: b lies east, and
    // west is then the larger number. The subtraction is unsigned because signed overflow is
    // undefined.
    const bool bWest =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) - static_cast<std::uint32_t>(a.lon)) < 0;
    west = bWest ? b.lon : a.lon;
    east = bWest ? a.lon : b.lon;
}

double IndexLineAcross(const R_typ& route, int leg, double course, const GeoPoint& cursor)
{
    const WP_typ& picked = route.wp[static_cast<std::size_t>(leg)];
    // The waypoint is looked up again by number and source; if it is not found, the first one
    // serves.
    const int found = FindWaypointIndex(picked.number, route, picked.sourceId);
    const int g = found < 0 ? 0 : found;
    const WP_typ& w = route.wp[static_cast<std::size_t>(g)];
    // The distance is measured from a wheel-over point: the next waypoint's when pointAhead is
    // set, else this one's. The first waypoint, or one whose wheel-over is 0, 0, uses its own
    // position instead.
    GeoPoint reference = w.wheelOver;
    if (w.pointAhead && g + 1 < route.count)
        reference = route.wp[static_cast<std::size_t>(g) + 1].wheelOver;
    else if (g == 0 || (reference.lon == 0 && reference.lat == 0))
        reference = w.Position();
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, reference, cursor);
    // The part of the distance at right angles to the course: 2 NM away at 30 degrees off the
    // course gives 1 NM. The side is dropped.
    return std::fabs(std::sin(deg2rad(bearing - course)) * distance);
}

void DrawParallelIndexLine(QPainter& canvas, const OverlayContext& view, const R_typ& route, int leg,
                           double course, const GeoPoint& cursor, bool thin, TPoint pan, const GeoPoint& a,
                           const GeoPoint& b, bool acrossLabel)
{
    // The leg needs a waypoint at both ends, so the last waypoint's index is refused.
    if (view.pixelsPerNm <= 0.0 || leg < 0 || leg + 1 >= route.count)
        return;
    const TPoint pa = view.Screen(a), pb = view.Screen(b);
    const TPoint sa{pa.x + pan.x, pa.y + pan.y}, sb{pb.x + pan.x, pb.y + pan.y};
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    DrawStyledLine(canvas, UiColours.UserColours[5], 4, thin ? 2 : 3, sa, sb);
    for (const TPoint& p : {sa, sb})
        overlaydraw::GdiRectangle(canvas, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    canvas.restore();
    if (acrossLabel) {
        const WP_typ& from = route.wp[static_cast<std::size_t>(leg)];
        char across[32], direction[16] = "";
        std::snprintf(across, sizeof across, "%.2f NM", IndexLineAcross(route, leg, course, cursor));
        // With info_lane set the direction text stays empty and the label carries the distance
        // alone.
        if (!SetupParameters.info_lane)
            std::snprintf(direction, sizeof direction, "%03dT", static_cast<int>(course));
        DrawInfoLabel(canvas, view, across, false, false, direction, from.course, sb, sa);
    }
    for (const TPoint& p : {sa, sb})
        AddToInvalidRect({p.x - 20, p.y - 20, p.x + 20, p.y + 20});
}

void DrawUserLineEditingAids(QPainter& canvas, const OverlayContext& view, const LineEditingAidsInput& in)
{
    // The remainder keeps the index within the colour table.
    const TColor colour = UiColours.UserColours[static_cast<std::size_t>(in.colourIndex) % kUserColourCount];
    // Types 0 and 1 get a line from the last placed point to the cursor; higher types are handled
    // by DrawShapeAndMarkAids.
    if (in.lineState == 2 && in.lineType < 2 && in.placed >= 1) {
        AddAround(in.lastPlaced, in.pan, -10, -10, 60, 10);
        AddAround(in.cursor, in.pan, -10, -10, 60, 10);
        const TPoint from{in.lastPlaced.x + in.pan.x, in.lastPlaced.y + in.pan.y};
        const TPoint to{in.cursor.x + in.pan.x, in.cursor.y + in.pan.y};
        DrawStyledLine(canvas, colour, 1, 2, from, to);
    }
    if (in.lineState == 3 && !in.editedPoints.empty()) {
        QPolygon line;
        for (const TPoint& p : in.editedPoints) {
            line << QPoint(p.x + in.pan.x, p.y + in.pan.y);
            AddAround(p, in.pan, -2, -2, 2, 2);
        }
        canvas.save();
        QPen pen(ToQColor(colour));
        pen.setWidth(2);
        canvas.setPen(pen);
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPolyline(line);
        canvas.restore();
    }
}

void DrawShapeAndMarkAids(QPainter& canvas, const OverlayContext& view, const LineEditingAidsInput& in)
{
    if (((in.lineBarVisible && in.lineType >= 2) || in.areaSelect) && in.placed >= 1) {
        // The bar's types from 2 up map to shape types from 6 up; an area selection is a rectangle
        // whatever type the bar holds.
        const int type = in.areaSelect ? kLineRectangle : in.lineType + 4;
        int colour = in.areaSelect ? 6 : in.colourIndex;
        GeoPoint end = in.cursorGeo;
        // The weather request area keeps within the model's area and size as it is dragged, and the
        // weather window follows it.
        if (in.areaSelect && cursorModes.WeatherAreaSelect) {
            end = WeatherAreaCorner(in.cursorGeo);
            int west = 0, south = 0, east = 0, north = 0;
            WeatherAreaSides(in.start, end, west, south, east, north);
            CallHook(cursorRows.CursorServiceHooks.weatherRequestAreaDragged, west, south, east, north);
            colour = 1;
        }
        canvas.save();
        DrawUserLine(canvas, view, in.start, end, type, colour, in.pan.x, in.pan.y, UserLineSetting{});
        canvas.restore();
        if (type == kLineCircle && !in.areaSelect) {
            // The distance between the two points is at most 1.414 times the larger offset, so 1.5
            // covers it in every direction: offsets 40 and 40 give 60 against a distance of 56.6.
            const int r = static_cast<int>(1.5 * std::max(std::abs(in.cursor.x - in.lastPlaced.x),
                                                          std::abs(in.cursor.y - in.lastPlaced.y)));
            AddAround(in.lastPlaced, in.pan, -r, -r, r, r);
        } else {
            AddAround(in.lastPlaced, in.pan, -5, -10, 5, 10);
            AddAround(in.cursor, in.pan, -5, -10, 5, 10);
        }
    }
    if (in.markPlacing) {
        DrawEventSymbol(canvas, in.markSymbol, in.markColour, in.cursor.x + in.pan.x, in.cursor.y + in.pan.y);
        AddAround(in.cursor, in.pan, -20, -25, 20, 20);
    }
}

void DrawRouteEditingAids(QPainter& canvas, const OverlayContext& view, R_typ& route,
                          const RouteEditingAidsInput& in)
{
    // The growing leg follows the pointer and needs it on the chart; a moved waypoint is drawn
    // from the route, wherever the pointer is.
    if (route.mode == kRouteDrawn && in.pointerOnChart)
        GrowingLeg(canvas, view, route, in);
    else if (route.mode == kRouteEdited)
        MovedWaypoint(canvas, view, route, in);
}
