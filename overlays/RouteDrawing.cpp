// Route legs over the chart.
#include "overlays/RouteDrawing.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoringState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

using namespace overlaydraw;

namespace {

constexpr double kPi = std::numbers::pi;

// The rhumb-line point `distance` NM from p on `bearing` degrees; p itself when that fails.
GeoPoint Move(const GeoPoint& p, double bearing, double distance)
{
    GeoPoint out = p;
    if (RL_DirPosComputation(&p, &out, deg2rad(bearing), distance) != 0)
        return p;
    return out;
}

// Brings any angle into 0 up to but not including 360: -10 becomes 350 and 360 becomes 0.
double Bearing360(double radians)
{
    double d = rad2deg(radians);
    while (d < 0)
        d += 360;
    while (d >= 360)
        d -= 360;
    return d;
}

// Pixel offset added after projection; the geographic computations do not see it.
struct Shift {
    int dx = 0;
    int dy = 0;
};

TPoint ScreenOf(const OverlayContext& view, const GeoPoint& g, Shift s)
{
    TPoint p = view.Screen(g);
    return {p.x + s.dx, p.y + s.dy};
}

// The chart window's geographic rectangle, the whole world without a view.
GeoRect VisibleArea(const OverlayContext& view)
{
    GeoRect r;
    r.west = deg2nrm(-180.0) + 1;
    r.east = 0x7FFFFFFF;
    r.south = -0x40000000;
    r.north = 0x40000000;
    if (!view.pointToGeo)
        return r;
    const TRect& c = view.chartRect;
    const GeoPoint corners[4] = {view.Geo({c.left, c.top}), view.Geo({c.right, c.top}),
                                 view.Geo({c.right, c.bottom}), view.Geo({c.left, c.bottom})};
    // The cover is the upright rectangle around the four corners. On a rotated chart it is larger
    // than the window, so tests against it tend to keep a leg rather than drop it.
    TGeoPolygone poly;
    for (const GeoPoint& g : corners)
        TGeoPolygone__add_GeoPoint(&poly, &g);
    GeoRect cover;
    // When no cover can be computed the whole world stays, and nothing is dropped as out of sight.
    if (TGeoPolygone__calcCover_GeoRect(&poly, &cover) == 0)
        r = cover;
    return r;
}

// Compares covering rectangles, not the line itself, so a diagonal piece that only passes near the
// window can count as visible. A piece without a cover counts as not visible.
bool PieceVisible(const GeoPoint& a, const GeoPoint& b, const GeoRect& visible)
{
    TGeoPolygone poly;
    TGeoPolygone__add_GeoPoint(&poly, &a);
    TGeoPolygone__add_GeoPoint(&poly, &b);
    GeoRect cover;
    return TGeoPolygone__calcCover_GeoRect(&poly, &cover) == 0 && cross__GeoRect_GeoRect(&cover, &visible);
}

int Manhattan(TPoint a, TPoint b)
{
    return std::abs(b.x - a.x) + std::abs(b.y - a.y);
}

// Angle of a point seen from the centre, degrees counter-clockwise from east as the screen shows it.
double ScreenAngle(TPoint centre, TPoint p)
{
    // The sign of y is turned because screen y grows downwards: a point straight above the centre
    // gives 90.
    return std::atan2(-(p.y - centre.y), p.x - centre.x) * 180.0 / kPi;
}

// Counter-clockwise arc of the circle (centre, r) from one point's radial to the other's.
void DrawArcCcw(QPainter& canvas, TPoint centre, int r, TPoint from, TPoint to)
{
    if (r <= 0)
        return;
    const double start = ScreenAngle(centre, from);
    double span = ScreenAngle(centre, to) - start;
    // Angles arrive between -180 and 180, so the difference may have to be wrapped: from 170 to
    // -170 is -340, which becomes a span of 20 and goes to Qt as 320 sixteenths.
    while (span < 0)
        span += 360;
    while (span >= 360)
        span -= 360;
    canvas.drawArc(QRect(centre.x - r, centre.y - r, 2 * r, 2 * r), static_cast<int>(std::lround(start * 16)),
                   static_cast<int>(std::lround(span * 16)));
}

// The arc between two points in the turn's direction: from `outbound` to `inbound` for a turn to starboard
// (T > 180), the other way round otherwise, so always the short arc of the turn.
void DrawTurnArc(QPainter& canvas, TPoint centre, int r, TPoint outbound, TPoint inbound, double turn)
{
    // Courses 90 then 120 give a turn of 330, to starboard. The ship then moves clockwise round
    // the centre, so the counter-clockwise arc has to start at the outbound point.
    if (turn > 180)
        DrawArcCcw(canvas, centre, r, outbound, inbound);
    else
        DrawArcCcw(canvas, centre, r, inbound, outbound);
}

void SetPen(QPainter& canvas, TColor colour, Qt::PenStyle style, int width)
{
    QPen pen(ToQColor(colour));
    pen.setStyle(style);
    pen.setWidth(width);
    // Flat caps end a line exactly at its end point, so pieces and dashes do not grow by the pen
    // width.
    pen.setCapStyle(Qt::FlatCap);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
}

void Polyline(QPainter& canvas, TPoint a, TPoint b)
{
    // DrawLanes relies on this: where two lane edges meet, their shared corner point comes here as
    // both ends and must leave no dot.
    if (a == b)
        return;
    canvas.drawLine(a.x, a.y, b.x, b.y);
}

struct LaneEdge {
    GeoPoint start;
    GeoPoint end;
};

// A lane edge of the leg from `from` on bearing `course` (degrees), `half` NM to one side.
LaneEdge Offset(const GeoPoint& from, const GeoPoint& to, double bearing, double half)
{
    return {Move(from, bearing, half), Move(to, bearing, half)};
}

// Gives back the result code of IntersectGeoSegments, which DrawLanes keeps per side: it tells
// edges that cross from edges that would cross only if prolonged.
int Intersect(const LaneEdge& a, const LaneEdge& b, GeoPoint* at)
{
    return IntersectGeoSegments(a.start.lon, a.start.lat, a.end.lon, a.end.lat, b.start.lon, b.start.lat,
                                b.end.lon, b.end.lat, at);
}

GeoPoint Midpoint(const GeoPoint& a, const GeoPoint& b)
{
    // Summed in 64 bits, since two longitudes above 0x40000000 already overflow 32 bits.
    return {static_cast<std::int32_t>((static_cast<std::int64_t>(a.lon) + b.lon) / 2),
            static_cast<std::int32_t>((static_cast<std::int64_t>(a.lat) + b.lat) / 2)};
}

// Turn values of waypoint a.
struct TurnValues {
    double turn = 0.0;   // T: c(a-1) - c(a), 0..360
    double change = 0.0; // C: 0..180
    bool sharp = false;
};

// Compares the course of the leg into waypoint a with that of the leg out of it. Courses 350 then
// 20 give a turn of 330, above 180 and so to starboard, and a change of 30. Waypoint 0 has no leg
// before it and returns zeros, not sharp.
TurnValues TurnOf(const R_typ& route, int a)
{
    TurnValues t;
    if (a < 1)
        return t;
    const double before = route.wp[a - 1].course;
    const double after = route.wp[a].course;
    t.turn = before - after;
    if (t.turn < 0)
        t.turn += 360;
    t.change = std::fabs(before - after);
    if (t.change > 180)
        t.change = 360 - t.change;
    // Sharp selects the cut-off corner in DrawLanes instead of an arc, and holds for changes below
    // a limit. The larger the radius, the lower the limit: at 0.3 NM a change of 30 degrees is
    // sharp and one of 50 gets an arc. Lanes of different width raise the limit to 110 whatever
    // the radius, because their edge ends do not lie on one circle round the turn's centre.
    const double r = TurnRadiusHundredths(route, a) * 0.01;
    if (route.wp[a - 1].lane != route.wp[a].lane)
        t.sharp = t.change < 110;
    else if (r < 0.2)
        t.sharp = t.change < 85;
    else if (r < 0.5)
        t.sharp = t.change < 40;
    else
        t.sharp = t.change < 25;
    return t;
}

// The straight part of leg a walked in pieces of `step` NM, each re-aimed at the end; the last piece ends
// at the end point. Calls piece(from, to, last) for each.
template <class Piece>
void WalkRhumbLine(const GeoPoint& start, const GeoPoint& end, double step, Piece piece)
{
    GeoPoint at = start;
    // The guard bounds the walk if the steps fail to close in on the end.
    for (int guard = 0; guard < 100000; ++guard) {
        double remaining = 0.0, azimuth = 0.0;
        RL_InvPosComputation(&at, &end, &remaining, &azimuth);
        // 50 NM in steps of 20 gives pieces of 20, 20 and 10. If the rest equals a whole step it
        // is walked as such, and the closing piece then has no length.
        if (remaining < step)
            break;
        GeoPoint next = at;
        if (RL_DirPosComputation(&at, &next, azimuth, step) != 0)
            break;
        piece(at, next, azimuth, false);
        at = next;
    }
    double azimuth = 0.0;
    // Reached on every way out of the loop, a failed step included, so the callback gets exactly
    // one piece marked last and that piece ends on the end point.
    RL_InvPosComputation(&at, &end, nullptr, &azimuth);
    piece(at, end, azimuth, true);
}

void DrawWheelOverLine(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in,
                       int a, Shift shift, const TurnValues& t)
{
    const int count = route.count;
    // With five waypoints this is leg 3 while waypoint 4 is the active one. Without it the last
    // waypoint, which starts no leg, would have no call that handles it.
    const bool finalLeg = in.activeWaypoint == count - 1 && a == count - 2;
    // Only the monitored primary route passes, at its active waypoint or on its final leg. a must
    // be at least 1 because the course of the leg before is read below.
    if (!in.monitoring || a < 1 || !in.primary || route.mode != kRouteReady ||
        !(a == in.activeWaypoint || finalLeg))
        return;
    const double lane = LegLaneHundredths(route, a) * 0.01;
    const double d = std::max(0, in.wolDistHundredths) * 0.01;
    const double cBefore = route.wp[a - 1].course;
    const double cAfter = route.wp[a].course;
    // q lies the set distance ahead of the wheel-over point, measured back along the inbound
    // course: 30 hundredths put it 0.3 NM earlier. A negative distance counts as 0 here and
    // prevents the drawing further down.
    const GeoPoint q = Move(route.wp[a].wheelOver, cBefore + 180, d);
    GeoPoint first, second;
    if (finalLeg) {
        RouteMonitor.CrossLineFlag = true;
        RouteMonitor.CrossLinePoint = route.wp[a + 1].Position();
        first = Move(RouteMonitor.CrossLinePoint, cAfter - 90, 1.5 * lane);
        second = Move(RouteMonitor.CrossLinePoint, cAfter + 90, 1.5 * lane);
    } else if (t.change > 15 && in.wolDistHundredths >= 0) {
        // For a clear turn the line lies parallel to the new course through q. Dividing by the
        // sine lets it reach 1.5 lane widths to either side of the inbound track despite its
        // slant: a lane of 0.2 NM and a change of 30 degrees give 0.3 / 0.5 = 0.6 NM each way, and
        // 0.1 NM is the least.
        RouteMonitor.CrossLineFlag = false;
        double h = 0.1;
        const double s = std::sin(deg2rad(t.change));
        if (s > 0)
            h = std::max(0.1, 1.5 * lane / s);
        first = Move(q, cAfter, h);
        second = Move(q, cAfter + 180, h);
    } else {
        // With little change of course a line parallel to the new leg would nearly coincide with
        // the track, so it is laid square across the inbound course.
        RouteMonitor.CrossLineFlag = true;
        RouteMonitor.CrossLinePoint = q;
        first = Move(q, cBefore - 90, 1.5 * lane);
        second = Move(q, cBefore + 90, 1.5 * lane);
    }
    // Must stay below the branches above: they also set the crossing flag and point in
    // RouteMonitor, which have to be current even when no line is drawn. The final leg ends here
    // with only its crossing point set.
    if (in.wolDistHundredths < 0 || in.activeWaypoint == count - 1)
        return;
    const TPoint p1 = ScreenOf(view, first, shift);
    const TPoint p2 = ScreenOf(view, second, shift);
    Polyline(canvas, p1, p2);
    // A negative clock value means no time. The text has four digits, so 930 reads "WO 0930", and
    // it starts to the right of the farther end to keep clear of the line.
    if (in.wheelOverClock >= 0) {
        char text[16];
        std::snprintf(text, sizeof text, "WO %04d", in.wheelOverClock);
        SetFontPoints(canvas, static_cast<int>(view.displayFactor * 15));
        GdiTextOut(canvas, std::max(p1.x, p2.x) + 10, p1.y - 12, OverlayText(text), DrawingColours.NINFO);
    }
}

// Lane edges and corner of leg a.
void DrawLanes(QPainter& canvas, const OverlayContext& view, const R_typ& route, const RouteDrawInputs& in,
               int a, Shift shift, const TurnValues& t, TPoint s, TPoint e, double legLength,
               double legBearing, double step, int jumpLimit, bool sharp)
{
    // Works in three steps: finds where this leg's edges meet those of the leg before, walks both
    // edges along the leg, then closes the corner at the leg's start. The corner at its end is
    // left to the call for the next leg; the edges are only cut to fit it.
    const WP_typ& w = route.wp[a];
    const double lane = LegLaneHundredths(route, a) * 0.01;
    const double radius = TurnRadiusHundredths(route, a) * 0.01;
    const double ppn = view.pixelsPerNm;
    const double D = legBearing;

    // Corner points of the edges at the leg's start.
    TPoint starboardStart{};
    LaneEdge outStb = Offset(w.turnEnd, route.wp[a + 1].wheelOver, D + 90, lane);
    LaneEdge outPort = Offset(w.turnEnd, route.wp[a + 1].wheelOver, D - 90, lane);
    LaneEdge inStb, inPort;
    int stbResult = 0, portResult = 0;
    GeoPoint stbCross, portCross;
    if (a == 0) {
        // The first leg has no corner, so the starboard start is found by a plain pixel offset. On
        // course 90 without rotation ddx is 0 and ddy positive, below the track. It serves only
        // the test whether the lane has any width on the screen.
        double g = deg2rad(w.course);
        if (view.chartRotation != 0)
            g -= deg2rad(view.chartRotation);
        const int ddx = static_cast<int>(std::cos(g) * lane * ppn);
        const int ddy = static_cast<int>(std::sin(g) * lane * ppn);
        starboardStart = {s.x + ddx, s.y + ddy};
    } else {
        const double laneIn = LegLaneHundredths(route, a - 1) * 0.01;
        const double cBefore = route.wp[a - 1].course;
        GeoPoint reference = route.wp[a - 1].turnEnd;
        GeoPoint far = route.wp[a + 1].wheelOver;
        // On legs longer than 2 NM only the 2 NM next to the corner are intersected, so the
        // crossing is looked for near the waypoint. Shorter legs use the edges over their whole
        // straight part.
        if (legLength > 2) {
            reference = Move(w.wheelOver, cBefore + 180, 2);
            far = Move(w.turnEnd, D, 2);
        }
        inStb = Offset(reference, w.wheelOver, cBefore + 90, laneIn);
        inPort = Offset(reference, w.wheelOver, cBefore - 90, laneIn);
        outStb = Offset(w.turnEnd, far, D + 90, lane);
        outPort = Offset(w.turnEnd, far, D - 90, lane);
        stbResult = Intersect(inStb, outStb, &stbCross);
        portResult = Intersect(inPort, outPort, &portCross);
        // Where the edges cross, usually inside the turn, both are cut to the crossing. The walk
        // below then starts there, and the corner has nothing left to draw on that side.
        if (stbResult == kSegmentsMeet)
            inStb.end = outStb.start = stbCross;
        if (portResult == kSegmentsMeet)
            inPort.end = outPort.start = portCross;
        starboardStart = ScreenOf(view, outStb.start, shift);
    }

    // A lane of zero width has no edges to draw.
    if (!(lane > 0) || !in.showLanes || in.weatherWindowVisible || in.routingWindowVisible)
        return;
    const std::uint8_t marks = w.dangerFlags;
    const int flags = in.routeHighlightFlags;
    // Dotted edges need a highlight flag in either case. With standing highlighting the flags must
    // not be 0x20000 alone, the route panel must be hidden and the leg must not carry mark 0x04;
    // with the alert window showing this route any flag is enough.
    const bool dotted = (in.routeHighlightAlways && flags != 0 && flags != 0x20000 && !in.routePanelVisible &&
                         !(marks & 0x04)) ||
                        (flags != 0 && in.alertWindowShowsThisRoute);
    const int solidWidth = in.primary ? 2 : 1;
    const auto lanePen = [&](TColor colour) {
        if (dotted)
            SetPen(canvas, colour, Qt::DotLine, 1);
        else
            SetPen(canvas, colour, Qt::SolidLine, solidWidth);
    };
    lanePen(LaneColourOfMarks(marks, in));

    // A starboard edge that starts on the same pixel as the track means a lane too narrow to show.
    // From scale step 17 on the edges are left out as well, while the corner below is still drawn.
    if (!(starboardStart == s) && view.scaleStepIndex < 17) {
        int jump = jumpLimit;
        GeoPoint stbAt = outStb.start, portAt = outPort.start;
        // The next leg's edges, where this leg's last pieces are cut.
        LaneEdge nextStb, nextPort;
        // The last leg has no corner at its end: with four waypoints leg 2 keeps its full edges.
        const bool nextLeg = a < route.count - 2;
        if (nextLeg) {
            const WP_typ& n = route.wp[a + 1];
            const double nextLane = LegLaneHundredths(route, a + 1) * 0.01;
            double nextLength = 0.0, nextAzimuth = 0.0;
            RL_InvPosComputation(&n.turnEnd, &route.wp[a + 2].wheelOver, &nextLength, &nextAzimuth);
            GeoPoint nextFar = route.wp[a + 2].wheelOver;
            // The same 2 NM limit as at the leg's start, so the end is cut against the same
            // stretch of edge that the next call uses for its corner.
            if (nextLength > 2)
                nextFar = Move(n.turnEnd, n.course, 2);
            nextStb = Offset(n.turnEnd, nextFar, n.course + 90, nextLane);
            nextPort = Offset(n.turnEnd, nextFar, n.course - 90, nextLane);
        }
        WalkRhumbLine(w.turnEnd, route.wp[a + 1].wheelOver, step,
                      [&](const GeoPoint&, const GeoPoint& to, double azimuth, bool last) {
                          GeoPoint stbTo, portTo;
                          if (last) {
                              // The last piece takes the bearing of the whole leg, which also
                              // holds when that piece has no length and its own azimuth means
                              // nothing.
                              stbTo = Move(to, D + 90, lane);
                              portTo = Move(to, D - 90, lane);
                              GeoPoint cut;
                              // Shortens the edge to its crossing with the next leg's edge;
                              // without this the edges would overrun each other on the inner side
                              // of the turn.
                              if (nextLeg && Intersect({stbAt, stbTo}, nextStb, &cut) == kSegmentsMeet)
                                  stbTo = cut;
                              if (nextLeg && Intersect({portAt, portTo}, nextPort, &cut) == kSegmentsMeet)
                                  portTo = cut;
                          } else {
                              const double b = Bearing360(azimuth);
                              stbTo = Move(to, b + 90, lane);
                              portTo = Move(to, b - 90, lane);
                          }
                          const TPoint s1 = ScreenOf(view, stbAt, shift), s2 = ScreenOf(view, stbTo, shift);
                          const int m = Manhattan(s1, s2);
                          // Pieces of equal distance have similar screen lengths, so one at least
                          // twice as long as the one before is taken for a jump, such as where the
                          // projection wraps round, and is not drawn. Lengths of 200, 210, 3000
                          // and 205 lose the third only. The starboard edge decides for both
                          // sides.
                          if (m < 2 * jump) {
                              Polyline(canvas, s1, s2);
                              Polyline(canvas, ScreenOf(view, portAt, shift), ScreenOf(view, portTo, shift));
                          }
                          jump = m;
                          // Moved on even after a skipped piece, so the next one starts at the
                          // right place.
                          stbAt = stbTo;
                          portAt = portTo;
                      });
    }

    if (a >= 1) {
        // Sailed backwards, the corner takes its marks from the waypoint before; the test for 0x08
        // still looks at this leg's own marks.
        const WP_typ& source = in.forwardDirection ? w : route.wp[a - 1];
        lanePen((marks & 0x08) ? kButtonFaceColour : CornerColourOfMarks(source.dangerFlags, in));
        const TPoint centre = ScreenOf(view, w.turnCentre, shift);
        const auto corner = [&](int result, const LaneEdge& inbound, const LaneEdge& outbound,
                                const GeoPoint& crossing, int arcRadius) {
            const TPoint inEnd = ScreenOf(view, inbound.end, shift);
            const TPoint outStart = ScreenOf(view, outbound.start, shift);
            // The edges would cross only beyond the end of the inbound one and before the start of
            // the outbound one: the open outer side of the turn, where a gap has to be bridged.
            if (result == kBeyondFirstBeforeSecond) {
                if (sharp) {
                    // Cuts the tip off the corner. The line leaves each edge end towards the
                    // crossing, but only half way, and the two midpoints are joined directly.
                    const TPoint m1 = ScreenOf(view, Midpoint(inbound.end, crossing), shift);
                    const TPoint m2 = ScreenOf(view, Midpoint(outbound.start, crossing), shift);
                    const QPoint pts[4] = {
                        {inEnd.x, inEnd.y}, {m1.x, m1.y}, {m2.x, m2.y}, {outStart.x, outStart.y}};
                    canvas.drawPolyline(pts, 4);
                } else if (!(ScreenOf(view, w.wheelOver, shift) == s)) {
                    DrawTurnArc(canvas, centre, arcRadius, outStart, inEnd, t.turn);
                }
            } else {
                // Edges that met have equal ends here, so nothing appears; in the remaining cases
                // a straight line closes the gap.
                Polyline(canvas, inEnd, outStart);
            }
        };
        // The outer side of the turn lies at R + L from the centre, the inner side at R - L.
        const bool starboardTurn = t.turn > 180;
        // A lane as wide as the radius or wider would make the difference zero or negative, so the
        // sum is used: radius 0.5 and lane 0.2 give 0.3, radius 0.1 and lane 0.2 also give 0.3.
        const double inner = radius > lane ? radius - lane : radius + lane;
        const int stbRadius = static_cast<int>((starboardTurn ? inner : radius + lane) * ppn) + 1;
        const int portRadius = static_cast<int>((starboardTurn ? radius + lane : inner) * ppn) + 1;
        corner(stbResult, inStb, outStb, stbCross, stbRadius);
        corner(portResult, inPort, outPort, portCross, portRadius);
    }
    QPen pen = canvas.pen();
    pen.setStyle(Qt::SolidLine);
    canvas.setPen(pen);
    (void)e;
}

} // namespace

// Several marks can be set at once and the first match wins: 0x04 goes before 0x01, and that
// before 0x10. Marks 0x05 therefore give the grey colour.
TColor LaneColourOfMarks(std::uint8_t marks, const RouteDrawInputs& in)
{
    if (marks & 0x04)
        return kGrayTextColour;
    if (marks & 0x01)
        return DrawingColours.DNGHL;
    if (marks & 0x10)
        return in.checkColour;
    return DrawingColours.ARPAT;
}

// Works like LaneColourOfMarks with separate bits, so a leg and its corner can differ in colour.
// Marks 0x22 give DNGHL, because 0x02 is tested before 0x20.
TColor CornerColourOfMarks(std::uint8_t marks, const RouteDrawInputs& in)
{
    if (marks & 0x08)
        return kButtonFaceColour;
    if (marks & 0x02)
        return DrawingColours.DNGHL;
    if (marks & 0x20)
        return in.checkColour;
    return DrawingColours.ARPAT;
}

bool IsSharpLaneCorner(const R_typ& route, int a)
{
    return TurnOf(route, a).sharp;
}

// Draws leg a from the turn end of waypoint a to the wheel-over point of waypoint a + 1, with the
// turn at its start. FillRouteScreenPoints must have run for this view first. The call can also
// write to the route (a course) and to RouteMonitor. In the parameter list dy comes before dx.
void DrawRoute(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in, int a,
               int dy, int dx, bool lanes, bool checkLeg)
{
    (void)checkLeg; // no route-check leg preparation is asked for by the callers
    // Leg a needs waypoint a + 1: four waypoints allow 0 to 2.
    if (a < 0 || a > route.count - 2 || a + 1 >= kRouteSlotCount)
        return;
    canvas.save();
    WP_typ& w = route.wp[a];
    WP_typ& n = route.wp[a + 1];
    const Shift shift{dx, dy};
    const auto done = [&] { canvas.restore(); };
    // A screen position of 0/0 counts as not filled in, and two waypoints on one pixel leave no
    // leg to show.
    if ((n.screenPos[0] == 0 && n.screenPos[1] == 0) ||
        (w.screenPos[0] == n.screenPos[0] && w.screenPos[1] == n.screenPos[1]))
        return done();

    const GeoRect visible = VisibleArea(view);
    // The active waypoint's leg is not skipped when out of sight, because DrawWheelOverLine below
    // must still update RouteMonitor for it. The cover takes in the waypoint and both ends of the
    // turn, so a leg stays if just its turn may be visible.
    if (in.engineAvailable && view.pointToGeo && a != in.activeWaypoint) {
        TGeoPolygone poly;
        const GeoPoint corners[4] = {w.wheelOver, w.Position(), w.turnEnd, n.wheelOver};
        for (const GeoPoint& g : corners)
            TGeoPolygone__add_GeoPoint(&poly, &g);
        GeoRect cover;
        if (TGeoPolygone__calcCover_GeoRect(&poly, &cover) == 0 && !cross__GeoRect_GeoRect(&cover, &visible))
            return done();
    }

    const TColor routeColour = in.primary ? DrawingColours.PLRTE : DrawingColours.APLRT;
    const TurnValues t = TurnOf(route, a);
    const double lane = LegLaneHundredths(route, a) * 0.01;
    const double radius = TurnRadiusHundredths(route, a) * 0.01;
    const double ppn = view.pixelsPerNm;

    const TPoint s = ScreenOf(view, w.turnEnd, shift);
    const TPoint e = ScreenOf(view, n.wheelOver, shift);
    if (s == e)
        return done();
    double legLength = 0.0, azimuth = 0.0;
    RL_InvPosComputation(&w.turnEnd, &n.wheelOver, &legLength, &azimuth);
    const double D = Bearing360(azimuth);

    // While the route is being drawn, the point after the last placed one gets the course that
    // leads to it, so TurnOf finds no change of course there.
    if (route.mode == kRouteDrawn && in.placedCount == a + 1)
        n.course = w.course;

    // Turn arc and the two wheel-over marks.
    if (a >= 1) {
        SetPen(canvas, routeColour, in.primary ? Qt::DashLine : Qt::DotLine, 1);
        const TPoint centre = ScreenOf(view, w.turnCentre, shift);
        const TPoint inbound = ScreenOf(view, w.wheelOver, shift);
        const int r = static_cast<int>(radius * ppn + 0.5);
        if (!(inbound == s)) {
            // Three passes, each a pixel to the right of or below the first, thicken the arc
            // although its pen is 1 wide.
            for (const TPoint o : {TPoint{0, 0}, TPoint{1, 0}, TPoint{0, 1}})
                DrawTurnArc(canvas, {centre.x + o.x, centre.y + o.y}, r, {s.x + o.x, s.y + o.y},
                            {inbound.x + o.x, inbound.y + o.y}, t.turn);
        }
        GdiRectangle(canvas, s.x - 2, s.y - 2, s.x + 2, s.y + 2);
        GdiRectangle(canvas, inbound.x - 2, inbound.y - 2, inbound.x + 2, inbound.y + 2);
    }

    // Step length and jump limit of the scale.
    double step = 20;
    // One and a half times the expected pixel length of a step, used as the previous length for
    // the first piece. At 10 pixels per NM it is 300, so a first piece of 600 pixels or more is
    // already taken for a jump.
    int jumpLimit = static_cast<int>(ppn * 20 * 1.5);
    // Smaller scales use longer pieces, which keeps their number low on ocean legs.
    if (view.scaleStepIndex >= 20) {
        step = 400;
        jumpLimit = (view.chartRect.right - view.chartRect.left) / 3;
    } else if (view.scaleStepIndex >= 14) {
        step = 200;
        jumpLimit = static_cast<int>(ppn * 200 * 1.5);
    }
    const double half = legLength / 2;
    // Where the label stretch starts if the walk finds no visible piece: one step before the
    // middle, but not before the leg's start. A leg of 100 NM with a step of 20 gives 30 NM from
    // the start, one of 30 NM gives 0.
    GeoPoint labelA = Move(w.turnEnd, D, half - std::min(step, half));
    GeoPoint labelB = Move(w.turnEnd, D, half + std::min(step, half));

    // Leg line.
    const int lineStyle = in.primary ? 1 : 2;
    const int lineWidth = in.primary ? 2 : 1;
    int jump = jumpLimit;
    bool jumped = false, seenVisible = false, endFound = false;
    WalkRhumbLine(w.turnEnd, n.wheelOver, step,
                  [&](const GeoPoint& p1, const GeoPoint& p2, double, bool last) {
                      const TPoint q1 = ScreenOf(view, p1, shift), q2 = ScreenOf(view, p2, shift);
                      const int m = Manhattan(q1, q2);
                      // The same jump test as for the lane edges: a piece must stay below twice
                      // the length of the one before.
                      if (m < 2 * jump) {
                          DrawStyledLine(canvas, routeColour, lineStyle, lineWidth, q1, q2);
                          if (!last) {
                              const bool shown = PieceVisible(p1, p2, visible);
                              // Label and arrow belong on the part of the leg in sight, so the
                              // stretch starts with the first visible piece and ends where the
                              // first piece after it is hidden again. The last piece is not
                              // tested.
                              if (shown && !seenVisible) {
                                  seenVisible = true;
                                  labelA = p1;
                              } else if (!shown && seenVisible && !endFound) {
                                  endFound = true;
                                  labelB = p1;
                              }
                          }
                      } else {
                          jumped = true;
                      }
                      jump = m;
                  });
    if (in.primary)
        SetPenWidth(canvas, 2);
    // The leg did not leave the window again within the tested pieces, so the stretch runs to its
    // end.
    if (!endFound)
        labelB = n.wheelOver;
    const TPoint sa = ScreenOf(view, labelA, shift), sb = ScreenOf(view, labelB, shift);

    // Course and speed label.
    if (view.scaleStepIndex < 20 && ppn * legLength >= 100 && in.primary &&
        (!in.weatherWindowVisible || view.scaleStepIndex < 16) && in.showInfo) {
        // The label appears only on the primary route and where the leg is at least 100 pixels
        // long. A course of 5.2 becomes "005T", and 125 tenths of a knot become "12.5kn".
        char course[16], speed[16];
        std::snprintf(course, sizeof course, "%03dT", static_cast<int>(w.course + 0.5));
        std::snprintf(speed, sizeof speed, "%.1fkn", LegSpeedTenths(route, a) * 0.1);
        DrawInfoLabel(canvas, view, course, false, true, speed, w.course, sa, sb);
    }
    // Direction arrow.
    if ((!in.weatherWindowVisible && !in.routingWindowVisible) || view.scaleStepIndex < 16) {
        SetPenColour(canvas, routeColour);
        DrawLegArrows(canvas, view, 1, true, deg2rad(w.course), sa, sb);
    }

    // Wheel-over line of the monitored turn, with the pen of the leg line.
    SetPen(canvas, routeColour, Qt::SolidLine, lineWidth);
    DrawWheelOverLine(canvas, view, route, in, a, shift, t);

    if (lanes)
        DrawLanes(canvas, view, route, in, a, shift, t, s, e, legLength, D, step, jumpLimit, t.sharp);

    // The area drawn.
    const int g = lanes ? static_cast<int>(lane * ppn) + 20 : 1;
    if (jumped) {
        AddToInvalidRect({s.x - g, s.y - g, s.x + g, s.y + g});
        AddToInvalidRect({e.x - g, e.y - g, e.x + g, e.y + g});
    } else {
        AddToInvalidRect(view.chartRect);
    }
    done();
}

// Draws the track of one leg up to a wheel-over point z, then two lines to z from 45 degrees
// either side of astern and one abeam to starboard. The result tells whether the first of the
// slanting lines could be drawn.
bool DrawWheelOverSightLines(QPainter& canvas, const OverlayContext& view, const R_typ& route,
                             const RouteDrawInputs& in, int a, int dy, int dx)
{
    if (a < 0 || a >= route.count || !view.pointToGeo)
        return false;
    const double d = std::max(0, in.wolDistHundredths) * 0.01;
    // On a leg shorter than the wheel-over distance z would fall before the leg's start.
    if (route.wp[a].legDist < d || view.scaleStepIndex >= 17)
        return false;
    const TRect& c = view.chartRect;
    const GeoPoint q1 = view.Geo({c.left, c.top}), q2 = view.Geo({c.right, c.top});
    const GeoPoint q3 = view.Geo({c.right, c.bottom}), q4 = view.Geo({c.left, c.bottom});

    // With a waypoint hovered, the lines belong to the leg into a, and z is measured back from the
    // wheel-over point of a. Otherwise they belong to the leg out of a: z is measured from the
    // next wheel-over point, or from the cursor while the route is being drawn or has no next
    // waypoint.
    int reference = a;
    GeoPoint z;
    if (in.hoveredWaypoint >= 0 && a >= 1) {
        reference = a - 1;
        z = Move(route.wp[a].wheelOver, route.wp[a - 1].course + 180, d);
    } else {
        const GeoPoint from =
            route.mode == kRouteDrawn || a + 1 >= route.count ? in.cursorPosition : route.wp[a + 1].wheelOver;
        z = Move(from, route.wp[a].course + 180, d);
    }
    const double course = route.wp[reference].course;

    canvas.save();
    const int width = in.thickNightSightlines && in.colourScheme != 0 ? 2 : 1;
    const Shift shift{dx, dy};
    // One clipped line; false when it does not give two points.
    const auto line = [&](const GeoPoint& p1, const GeoPoint& p2, bool snap) {
        GeoPoint first, second;
        if (ClipGeoLineToQuad(p1, p2, q1, q2, q3, q4, &first, &second, snap) < 2)
            return false;
        const TPoint s1 = ScreenOf(view, first, shift), s2 = ScreenOf(view, second, shift);
        DrawStyledLine(canvas, DrawingColours.NINFO, 3, width, s1, s2);
        AddToInvalidRect({s1.x, s1.y, s1.x + 1, s1.y + 1});
        AddToInvalidRect({s2.x, s2.y, s2.x + 1, s2.y + 1});
        return true;
    };
    line(route.wp[reference].Position(), z, false);
    // On course 0 the line comes from bearing 135, its partner below from 225. If this one misses
    // the chart, the partner and the beam line are left out too.
    bool result = line(Move(z, course + 135, 1), z, true);
    if (result) {
        line(Move(z, course - 135, 1), z, true);
        line(z, Move(z, course + 90, 1), false);
    }
    canvas.restore();
    return result;
}

// Stores unshifted screen positions in the route itself, so they hold only until the view changes.
// The count is clamped to the waypoint slots, and the clamped number is returned for the caller's
// loop.
int FillRouteScreenPoints(const OverlayContext& view, R_typ& route)
{
    const int count = std::clamp(route.count, 0, kMaxRouteWaypoints);
    for (int i = 0; i < count; ++i) {
        const TPoint p = view.Screen(route.wp[i].Position());
        route.wp[i].screenPos[0] = p.x;
        route.wp[i].screenPos[1] = p.y;
    }
    return count;
}

void DrawRouteLegs(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in)
{
    if (route.mode == kRouteEmpty || route.count < 2)
        return;
    // Has to come before the loop, since DrawRoute drops legs whose end point has no screen
    // position.
    const int count = FillRouteScreenPoints(view, route);
    for (int a = 0; a + 1 < count; ++a)
        DrawRoute(canvas, view, route, in, a, 0, 0, true, false);
}
