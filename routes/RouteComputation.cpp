// Route computation.
#include "routes/RouteComputation.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/OutputSettings.h"
#include "sensors/TrackControlState.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Some turn does not fit its legs.
bool RouteGeometryMarker = false;

WP_typ& Wp(R_typ& route, int i)
{
    return route.wp[static_cast<std::size_t>(i)];
}
const WP_typ& Wp(const R_typ& route, int i)
{
    return route.wp[static_cast<std::size_t>(i)];
}

double SinDeg(double degrees)
{
    return std::sin(deg2rad(degrees));
}

// True when two courses differ by more than 10 degrees (a difference across north, 350 or more, is none).
bool CoursesDisagree(double a, double b)
{
    // Courses 358 and 3 differ by 355 and agree; 90 and 101 differ by 11 and do not.
    const double d = std::fabs(a - b);
    return d > 10.0 && d < 350.0;
}

double Distance(const GeoPoint& a, const GeoPoint& b)
{
    double d = 0.0, bearing = 0.0;
    RhumbBearingDistance(d, bearing, a, b);
    return d;
}

// Smallest for the section the position lies beside, which is how the search below compares
// sections.
double SectionSum(const GeoPoint& position, const GeoPoint& a, const GeoPoint& b)
{
    return Distance(position, a) + Distance(position, b);
}

} // namespace

// Fills the course and length of the leg from waypoint i to the next slot. For the last waypoint
// that is the slot past the end, hence the extra check against the slot count.
void UpdateLegCourse(R_typ& route, int i)
{
    if (i < 0 || i >= route.count || i + 1 >= kRouteSlotCount)
        return;
    WP_typ& w = Wp(route, i);
    WP_typ& next = Wp(route, i + 1);
    // While a route is being drawn, the slot after its last waypoint follows the cursor, which
    // gives a live leg to it.
    if (route.mode == kRouteDrawn && i + 1 == route.count) {
        next.lon = RouteCommand.CursorPosition.lon;
        next.lat = RouteCommand.CursorPosition.lat;
    }
    const GeoPoint from = w.Position();
    const GeoPoint to = next.Position();
    if (w.legType == 1) {
        double distance = 0.0, azimuth = 0.0;
        InvPosComputation(&from, &to, &distance, &azimuth, 0);
        // The azimuth comes in radians and may be negative: -90 degrees becomes 270.
        double course = rad2deg(azimuth);
        if (course < 0.0)
            course += 360.0;
        w.legDist = static_cast<float>(distance);
        w.course = static_cast<float>(course);
    } else {
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, from, to);
        w.legDist = static_cast<float>(distance);
        w.course = static_cast<float>(bearing);
    }
}

// Fits a circle of the turn radius between the legs before and after waypoint i, and finds where
// the turn starts, where it ends and its centre. The leg courses must be up to date, and waypoints
// go in ascending order, since the check reads the turn end of the one before.
void ComputeTurnGeometry(R_typ& route, int i)
{
    if (i < 0 || i >= kMaxRouteWaypoints)
        return;
    WP_typ& w = Wp(route, i);
    const GeoPoint here = w.Position();
    // The first waypoint has no turn; the first leg simply starts there.
    if (i == 0) {
        w.turnEnd = here;
        return;
    }
    // The slot past the end takes the cursor as its wheel-over point, so the last leg has
    // somewhere to run to.
    if (i == route.count) {
        w.wheelOver = RouteCommand.CursorPosition;
        return;
    }
    const double c1 = Wp(route, i - 1).course;
    const double c2 = w.course;
    // x becomes half the angle between the legs and b the direction from the waypoint to the turn
    // centre. For courses 0 and 90, x is 135, folded to 45, and b is 135, south-east of the
    // waypoint.
    double x = (c2 + 180.0 - c1) / 2.0;
    double b;
    if (x > 90.0) {
        x = 180.0 - x;
        b = c2 + x;
    } else {
        b = c2 - x;
    }
    // Turns across north give a negative half angle: courses 350 and 10 give x = -80 and b = 90.
    // The sign is needed for b above but not for the lengths below.
    x = std::fabs(x);
    if (x == 0.0)
        x = 0.1;
    const double r = TurnRadiusHundredths(route, i) / 100.0;

    if (w.delay > 0) {
        // A waypoint with a stay gets no curve: the mark makes the code below put its turn points
        // on the waypoint.
        w.geometryWarning = 1;
    } else {
        w.geometryWarning = 0;
        // dC is the distance from waypoint to centre, dT the distance along either leg to the
        // curve. With radius 1 NM and x = 45, dC is 1.414 NM and dT 1 NM.
        const double dC = r / SinDeg(x);
        const double dT = dC * SinDeg(90.0 - x);
        // A finished route has no leg after its last waypoint, so there is nothing to turn onto.
        if (route.mode != kRouteDrawn && i == route.count - 1) {
            w.wheelOver = w.turnEnd = w.turnCentre = here;
        } else {
            // Adding pi points back along the incoming leg, where the turn begins.
            DirPosComputation(&here, &w.wheelOver, deg2rad(c1) + std::numbers::pi, dT, 0);
            DirPosComputation(&here, &w.turnEnd, deg2rad(c2), dT, 0);
            DirPosComputation(&here, &w.turnCentre, deg2rad(b), dC, 0);
        }
        // When two turns overlap, the straight between them runs backwards and its bearing departs
        // from the leg course. The test is limited to rhumb lines, whose course is constant along
        // the leg.
        if (route.id != kUnstoredRouteId && Wp(route, i - 1).legType == 0) {
            double d = 0.0, d1 = 0.0;
            RhumbBearingDistance(d, d1, Wp(route, i - 1).turnEnd, w.wheelOver);
            if (CoursesDisagree(d1, c1)) {
                w.geometryWarning = 1;
                RouteGeometryMarker = true;
            }
            // The next waypoint's wheel-over as the previous computation left it.
            if (i < route.count - 1 && Wp(route, i + 1).wheelOver.lat > 0) {
                double d2 = 0.0;
                RhumbBearingDistance(d, d2, w.turnEnd, Wp(route, i + 1).wheelOver);
                if (CoursesDisagree(d2, c2)) {
                    w.geometryWarning = 1;
                    RouteGeometryMarker = true;
                }
            }
        }
    }
    // A turn that does not fit is reduced to the waypoint itself, so the neighbouring legs are
    // measured to that point.
    if (w.geometryWarning != 0)
        w.wheelOver = w.turnEnd = w.turnCentre = here;

    if (OutputSettings.TrackControlAvailable) {
        // Comes after the reduction above on purpose or not, the order matters: a radius below the
        // minimum raises the warning but keeps the computed curve.
        if (TurnRadiusHundredths(route, i) < SetupParameters.tc_radius_min)
            w.geometryWarning = 1;
        if (i == RouteMonitor.ToWaypoint && i < PrimaryRoute.count) {
            // Read from the primary route whichever route is being computed; 1852 turns nautical
            // miles into metres.
            const WP_typ& p = Wp(PrimaryRoute, i);
            TrackControl.WolDistanceMetres = static_cast<int>(Distance(p.Position(), p.wheelOver) * 1852.0);
        }
    }
}

// Waypoints with a stay are left out, because their mark just means that no curve is drawn there.
void UpdateRouteGeometryWarning(R_typ& route)
{
    route.geometryWarningAny = 0;
    for (int i = 0; i < route.count && i < kMaxRouteWaypoints; ++i)
        if (Wp(route, i).geometryWarning != 0 && Wp(route, i).delay == 0)
            route.geometryWarningAny = 1;
}

// Measures the straight from the end of this turn to the start of the next, and the arc of this
// turn. The turn geometry of both waypoints must be done before.
void ComputeLegAndTurnLength(R_typ& route, int i)
{
    if (i < 0 || i >= kMaxRouteWaypoints)
        return;
    WP_typ& w = Wp(route, i);
    if (route.count == i + 1) {
        w.turnLength = w.legStraight = 0.0f;
        return;
    }
    w.legStraight = static_cast<float>(Distance(w.turnEnd, Wp(route, i + 1).wheelOver));
    if (i == 0) {
        w.turnLength = 0.0f;
        return;
    }
    double d = std::fabs(static_cast<double>(w.course) - Wp(route, i - 1).course);
    // Folds a change across north: courses 350 and 10 differ by 340, which is a turn of 20
    // degrees.
    if (d > 180.0)
        d = 360.0 - d;
    // Radius in hundredths times the angle in radians: 100 and 90 degrees give 1.571 NM.
    w.turnLength = static_cast<float>(TurnRadiusHundredths(route, i) * d * std::numbers::pi / 18000.0);
}

// Recomputes the route in the order its parts depend on each other: defaults, courses, turns,
// lengths. Each pass runs over the whole route first, because the next one also reads neighbouring
// waypoints.
void ComputeRouteGeometry(R_typ& route)
{
    FillRouteDefaults(route);
    const int n = std::min(route.count, kMaxRouteWaypoints);
    for (int i = 0; i < n; ++i)
        UpdateLegCourse(route, i);
    for (int i = 0; i < n; ++i)
        ComputeTurnGeometry(route, i);
    UpdateRouteGeometryWarning(route);
    for (int i = 0; i < n; ++i)
        ComputeLegAndTurnLength(route, i);
}

// Cuts a long leg into sections of kLegSectionNm and returns the one nearest the position. The
// optional cache keeps the last answer, so a ship moving along the leg seldom needs the full walk.
void FindNearestLegSection(const GeoPoint& legStart, const GeoPoint& legEnd, GeoPoint& sectionStart,
                           GeoPoint& sectionEnd, const GeoPoint& position, LegSectionCache* cache)
{
    const double legLength = Distance(legStart, legEnd);
    // A leg shorter than one section is its own answer.
    if (legStart == legEnd || legLength < kLegSectionNm) {
        sectionStart = legStart;
        sectionEnd = legEnd;
        if (cache)
            *cache = {legStart, legEnd, legStart, legEnd};
        return;
    }
    // A cached section counts only for exactly the same leg ends.
    if (cache && cache->legStart == legStart && cache->legEnd == legEnd) {
        const double dE = Distance(position, legEnd);
        if (!(cache->sectionEnd == legEnd)) {
            // The cached section is kept while the position is no further from the leg's end than
            // the section's start and the following section is not nearer.
            if (dE <= Distance(cache->sectionStart, legEnd)) {
                const double s0 = SectionSum(position, cache->sectionStart, cache->sectionEnd);
                GeoPoint nextStart = cache->sectionStart, nextEnd = cache->sectionEnd;
                double azimuth = 0.0, remaining = 0.0;
                StepAlongRhumbLine(legStart, legEnd, nextStart, nextEnd, azimuth, kLegSectionNm, remaining);
                if (SectionSum(position, nextStart, nextEnd) > s0) {
                    sectionStart = cache->sectionStart;
                    sectionEnd = cache->sectionEnd;
                    return;
                }
            }
        } else if (dE <= kLegSectionNm) {
            // The cached section is the last one; it holds as long as the position is within one
            // section length of the leg's end.
            sectionStart = cache->sectionStart;
            sectionEnd = cache->sectionEnd;
            return;
        }
    }

    GeoPoint start = legStart, end = legEnd;
    GeoPoint bestStart = legStart, bestEnd = legEnd;
    double best = 99999999.0;
    double azimuth = 0.0, remaining = 0.0;
    bool found = false;
    while (StepAlongRhumbLine(legStart, legEnd, start, end, azimuth, kLegSectionNm, remaining)) {
        const double sum = SectionSum(position, start, end);
        // The sums fall towards the position and rise after it, so the first rise ends the walk:
        // 30, 22, 18, 21 keeps the third section.
        if (sum > best) {
            found = true;
            break;
        }
        best = sum;
        bestStart = start;
        bestEnd = end;
    }
    if (!found) {
        // The walk reached the remainder: take it when the position lies ahead of the best section's end.
        double legCourse = 0.0, toPosition = 0.0, d = 0.0;
        RhumbBearingDistance(d, legCourse, legStart, legEnd);
        RhumbBearingDistance(d, toPosition, bestEnd, position);
        // A cosine of zero or more means that the position is within 90 degrees of the leg's
        // course, seen from the best section's end.
        if (std::cos(deg2rad(legCourse - toPosition)) >= 0.0) {
            bestStart = start;
            bestEnd = legEnd;
        }
    }
    sectionStart = bestStart;
    sectionEnd = bestEnd;
    if (cache)
        *cache = {legStart, legEnd, bestStart, bestEnd};
}

// Tries slot n first, where the waypoint normally is, then searches by number. A sourceId of 0
// matches any source; -1 means not found or n outside the route.
int FindWaypointIndex(int n, const R_typ& route, int sourceId)
{
    if (n < 0 || n >= route.count)
        return -1;
    const WP_typ& slot = Wp(route, n);
    if (slot.number == n && (sourceId == 0 || slot.sourceId == sourceId))
        return n;
    for (int i = 0; i < route.count; ++i)
        if (Wp(route, i).number == n && (sourceId == 0 || Wp(route, i).sourceId == sourceId))
            return i;
    return -1;
}

// The route's own id matches too; the waypoints' source ids are looked at only in an extended
// route.
bool RouteHasWaypointId(int id, const R_typ& route)
{
    if (static_cast<std::uint32_t>(id) == route.id)
        return true;
    if (route.extended == 0)
        return false;
    for (int i = 0; i < route.count; ++i)
        if (Wp(route, i).sourceId == id)
            return true;
    return false;
}

bool IsNextWaypointOrderLower(int id, const R_typ& route)
{
    if (route.count < 2)
        return false;
    // The first waypoint with this id decides: numbers 4 then 3 give true, and the last waypoint,
    // having no successor, gives false.
    for (int i = 0; i < route.count; ++i)
        if (Wp(route, i).sourceId == id)
            return i + 1 < route.count && Wp(route, i + 1).number < Wp(route, i).number;
    return false;
}
