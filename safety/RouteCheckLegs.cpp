/*
 * Builds the closed outlines that the route check searches and passes each one to the caller's
 * sink. For a leg it first forms the turn area at the leg's start from the lane borders of both
 * neighbouring legs, then cuts the straight part into pieces. The turn step may move the corners
 * from which the first straight piece starts, so the two steps cannot change places. All of this
 * reads turn geometry stored in the waypoints, which must have been computed beforehand.
 */
#include "safety/RouteCheckLegs.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurnBack = 2.0;     // NM of a leg taken into its neighbour's turn area
constexpr double kPieceLength = 20.0; // NM of a straight piece

// Brings degrees into the range from 0 up to, but not including, 360: -90 gives 270 and 360 gives
// 0.
double Wrap(double degrees)
{
    while (degrees < 0.0)
        degrees += 360.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

GeoPoint Offset(const GeoPoint& p, double courseDeg, double distance)
{
    GeoPoint out = p;
    DirPosComputation(&p, &out, deg2rad(Wrap(courseDeg)), distance, 0);
    return out;
}

// The azimuth is in radians here, whereas Offset takes its course in degrees.
GeoPoint RhumbAlong(const GeoPoint& from, double azimuth, double distance)
{
    GeoPoint out = from;
    RL_DirPosComputation(&from, &out, azimuth, distance);
    return out;
}

bool Crossing(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d, GeoPoint* at)
{
    return IntersectGeoSegments(a.lon, a.lat, b.lon, b.lat, c.lon, c.lat, d.lon, d.lat, at) == kSegmentsMeet;
}

void Queue(const RouteCheckLegSink& queue, TRouteCheckLeg& record)
{
    // The repeated closing point is counted too, so a four-sided area has 5 points.
    record.pointCount = static_cast<std::int32_t>(record.outline.size());
    if (queue)
        queue(record);
}

} // namespace

void BuildRouteCheckLegs(const R_typ& route, int i, const RouteCheckLegSink& queue)
{
    if (i < 0 || i >= route.count - 1 || i + 1 >= kRouteSlotCount)
        return;
    const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
    const WP_typ& next = route.wp[static_cast<std::size_t>(i) + 1];
    // A next waypoint at 0, 0 counts as missing.
    if ((next.lon == 0 && next.lat == 0) || w.Position() == next.Position())
        return;
    const GeoPoint E = i == 0 ? w.Position() : w.turnEnd;
    const GeoPoint W = next.wheelOver;
    // Such a leg still gets its turn area; only the straight pieces are left out.
    const bool noStraight = E == W;
    double dist = 0.0, course = 0.0;
    RL_InvPosComputation(&E, &W, &dist, &course);
    const double L = LegLaneHundredths(route, i) / 100.0;
    const double T = TurnRadiusHundredths(route, i) / 100.0;
    double Lmax = L, Lprev = L;
    if (i > 0) {
        Lprev = LegLaneHundredths(route, i - 1) / 100.0;
        if (Lprev > L)
            Lmax = Lprev;
    }
    const double C = w.course;
    const double S1 = Wrap(C + 90.0), S2 = Wrap(C - 90.0);
    // Far end of the stretch tested against the previous leg's border: 2 NM along the leg, or the
    // wheel-over point when the leg is no longer than that.
    GeoPoint A = W;
    if (dist > kTurnBack)
        A = RhumbAlong(E, course, kTurnBack);
    GeoPoint d = Offset(E, S1, L), s1 = Offset(W, S1, L), a1 = Offset(A, S1, L);
    GeoPoint e = Offset(E, S2, L), s2 = Offset(W, S2, L), a2 = Offset(A, S2, L);
    GeoPoint g = Offset(E, S1, Lmax), h = Offset(E, S2, Lmax);

    if (i > 0) {
        const WP_typ& prev = route.wp[static_cast<std::size_t>(i) - 1];
        const double Cp = prev.course;
        const double P1 = Wrap(Cp + 90.0), P2 = Wrap(Cp - 90.0);
        const GeoPoint Wi = w.wheelOver;
        GeoPoint B = prev.turnEnd;
        if (dist > kTurnBack) {
            double back = 0.0, azimuth = 0.0;
            RL_InvPosComputation(&Wi, &prev.turnEnd, &back, &azimuth);
            B = RhumbAlong(Wi, azimuth, kTurnBack);
        }
        GeoPoint q1 = Offset(B, P1, Lprev), q2 = Offset(Wi, P1, Lprev);
        GeoPoint q3 = Offset(B, P2, Lprev), q4 = Offset(Wi, P2, Lprev);
        // Old course minus new, taken round the circle: 10 to 50 degrees gives 320, a turn to
        // starboard, and 50 to 10 gives 40, a turn to port.
        double diff = Cp - C;
        if (diff < 0.0)
            diff += 360.0;
        bool flag = false;
        GeoPoint X;
        double Pa = 0.0, Oa = 0.0;
        const bool starboard = diff > 180.0;
        if (starboard) {
            // Bearings from the turn centre, swept clockwise from Pa to Oa. Turning from 10 to 50
            // degrees gives 280 to 320; from 80 to 120 gives 350 to 30, which the added 360 makes
            // 390 so that the sweep does not run backwards.
            Pa = Wrap(Cp + 270.0);
            Oa = Wrap(C + 270.0);
            if (Oa < Pa)
                Oa += 360.0;
            // Where the inner borders of the two legs cross, X replaces the corners of both.
            // Moving d also makes the first straight piece start at X. Failing that, a lane at
            // least as wide as the turn radius has no inner arc, and the leg's own corner serves
            // as X.
            if (Crossing(q1, q2, d, a1, &X)) {
                flag = true;
                d = q2 = g = X;
            } else if (L >= T) {
                flag = true;
                X = d;
            }
        } else {
            Pa = Wrap(C + 90.0);
            Oa = Wrap(Cp + 90.0);
            if (Oa < Pa)
                Oa += 360.0;
            if (Crossing(q3, q4, e, a2, &X)) {
                flag = true;
                e = q4 = h = X;
            } else if (L >= T) {
                flag = true;
                X = e;
            }
        }
        TRouteCheckLeg turn;
        turn.leg = i;
        turn.piece = 0;
        turn.isTurn = true;
        turn.halfWidth = Lmax;
        if (Oa - Pa > 15.0 && !(w.wheelOver == w.turnEnd)) {
            // The arcs are drawn as chords of 18 degrees, whose midpoints lie at cos(9 degrees) =
            // 0.988 of the radius. Dividing the outer radius by that keeps the chords from cutting
            // into the lane: radius 0.5 and half-width 0.1 give 0.6075 instead of 0.6. The inner
            // radius shrinks to 0.3951 for the same margin.
            const double k = std::cos(kPi / 20.0);
            const double Ro = (T + Lmax) / k, Ri = (T - Lmax) * k;
            std::vector<GeoPoint> inner, outer;
            const auto sample = [&](double angle) {
                outer.push_back(Offset(w.turnCentre, angle, Ro));
                if (!flag)
                    inner.push_back(Offset(w.turnCentre, angle, Ri));
            };
            for (double a = Pa; a < Oa; a += 18.0)
                sample(a);
            // The end bearing is added separately because the steps rarely hit it: 280 to 320
            // samples 280, 298, 316 and then 320.
            sample(Oa);
            if (flag)
                turn.outline.push_back(X);
            else
                turn.outline = inner;
            // The outer arc runs backwards so that the outline goes round the area instead of
            // crossing itself.
            turn.outline.insert(turn.outline.end(), outer.rbegin(), outer.rend());
            turn.outline.push_back(turn.outline.front()); // closed, as the polygon tests expect
        } else if (flag && starboard) {
            turn.outline = {X, h, q4, X};
        } else if (flag) {
            turn.outline = {q2, g, X, q2};
        } else {
            turn.outline = {q2, g, h, q4, q2};
        }
        Queue(queue, turn);
    }
    if (noStraight)
        return;

    TRouteCheckLeg piece;
    piece.leg = i;
    piece.piece = 1;
    piece.isTurn = false;
    piece.halfWidth = L;
    // e and d already hold any corner the turn block moved. Piece 0 is reserved for the turn area,
    // so straight pieces count from 1 even on the first leg.
    GeoPoint p0 = e, p1 = d;
    GeoPoint stepOrigin = E, position = W;
    double azimuth = 0.0, remaining = 0.0;
    while (StepAlongRhumbLine(E, W, stepOrigin, position, azimuth, kPieceLength, remaining)) {
        // Adding a full circle before fmod keeps the bearing from going negative: azimuth 0 to
        // port gives 3/2 pi.
        const GeoPoint p2 = RhumbAlong(position, std::fmod(azimuth + kPi / 2 + 2 * kPi, 2 * kPi), L);
        const GeoPoint p3 = RhumbAlong(position, std::fmod(azimuth - kPi / 2 + 2 * kPi, 2 * kPi), L);
        piece.outline = {p0, p1, p2, p3, p0};
        Queue(queue, piece);
        ++piece.piece;
        // The far corners become the next near corners, so neighbouring pieces share an edge
        // without a gap.
        p0 = p3;
        p1 = p2;
    }
    piece.outline = {p0, p1, s1, s2, p0};
    Queue(queue, piece);
}

void BuildRouteCheckAreas(R_typ& route, const RouteCheckLegSink& queue)
{
    if (route.id == 0 || route.count == 0)
        return;
    // All turns come first, because a leg reads the wheel-over point of the next waypoint and the
    // turn end of the previous one.
    for (int i = 0; i < route.count && i < kRouteSlotCount; ++i)
        ComputeTurnGeometry(route, i);
    UpdateRouteGeometryWarning(route);
    for (int i = 0; i < route.count; ++i)
        BuildRouteCheckLegs(route, i, queue);
}
