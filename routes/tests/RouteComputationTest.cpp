// Legs, turns, wheel-over points, lengths and arrival times of routes, checked against GeographicLib.
#include "routes/RouteComputation.h"
#include "routes/tests/RouteTestSupport.h"

#include "routes/RouteMonitoringState.h"
#include "routes/WpDlg.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"

#include "sensors/OutputSettings.h"
#include "state/RouteCommandState.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <numbers>
#include <string>

namespace {

using namespace routetest;
using GeographicLib::Geodesic;
using GeographicLib::Rhumb;

// GeographicLib works in metres while legDist, legStraight and the radii of the route are in
// nautical miles, so both sides of a comparison meet through this factor.
constexpr double kNauticalMileMetres = 1852.0;
constexpr double kDegTol = 1e-6; // about 0.1 m

// Distance in nautical miles and course in degrees from 0 up to 360, the form the route's own
// legDist and course are compared in.
struct LegExpect {
    double dist = 0.0;
    double course = 0.0;
};
// Positions in degrees, ready for ExpectNear. For the first and last waypoint the test leaves all
// three points on the waypoint itself, as no turn is made there.
struct TurnExpect {
    double woLat = 0.0, woLon = 0.0, teLat = 0.0, teLon = 0.0, tcLat = 0.0, tcLon = 0.0;
};

LegExpect RhumbLeg(const Waypoint& a, const Waypoint& b)
{
    double s12 = 0.0, azi = 0.0;
    Rhumb::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s12, azi);
    // Rhumb gives azimuths from -180 to 180, the route gives compass courses: due west comes back
    // as -90 and becomes 270.
    if (azi < 0.0)
        azi += 360.0;
    return {s12 / kNauticalMileMetres, azi};
}

void ExpectNear(std::int32_t latUnits, std::int32_t lonUnits, double lat, double lon, const std::string& what)
{
    EXPECT_NEAR(ToDegrees(latUnits), lat, kDegTol) << what;
    // The longitude goes through LonDiff instead of a plain comparison because one test route
    // crosses 180 degrees, where the same meridian can be written as 180 or -180.
    EXPECT_NEAR(LonDiff(ToDegrees(lonUnits), lon), 0.0, kDegTol) << what;
}

struct RouteCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the suite and made
    // of letters, digits or underscores.
    std::string name;
    std::vector<Waypoint> points;
};

// Test listings name the case, not its bytes.
void PrintTo(const RouteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each leg goes 0.02 degrees (1.2 NM) north and 0.03 degrees east or west in turn. At 58.9 degrees
// north that is about 1.5 NM on courses near 38 and 322, long enough for turns of 0.20 NM radius.
std::vector<Waypoint> Zigzag(int count)
{
    std::vector<Waypoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({58.90 + i * 0.02, 10.66 + (i % 2) * 0.03, 0, 0});
    return points;
}

// Times of the route by the waypoint editor's computation, from a fixed present moment and no monitored leg.
struct EditorTimes {
    // The dialog is a member, so it is built before this body redirects CurrentRoute and sets the
    // clock, and destroyed after the destructor body has put both back. The route is held by
    // pointer, so it must outlive this object, and changes made to it later are seen by the next
    // UpdateRoute.
    explicit EditorTimes(R_typ& route) : saved(tickClock.TickTime), savedRoute(CurrentRoute)
    {
        CurrentRoute = &route;
        SetTickClock(kOrigin);
        RouteMonitor.ToWaypoint = 0;
        RouteMonitor.DistToWol = 0.0f;
        // With zone 0 the arrival text in the grid equals UTC, which the fixed arrival test needs
        // when it builds its expected text with gmtime_r.
        SetupParameters.wp_t_eta = 0;
    }
    ~EditorTimes()
    {
        SetTickClock(saved);
        CurrentRoute = savedRoute;
    }
    static constexpr std::time_t kOrigin = 1'780'000'000;
    std::time_t saved;
    R_typ* savedRoute;
    TWpDlg dlg{nullptr};
};

// Each case goes through ComputeRouteGeometry first and through the editor's UpdateRoute second.
// The expected legs, turns and straights are computed from the case's own points with
// GeographicLib, so an error in the route code can't cancel itself out.
class RouteComputationTable : public ::testing::TestWithParam<RouteCase> {
protected:
    // OutputSettings is global, so the flag is set before each case and not taken as an earlier
    // test left it.
    void SetUp() override { OutputSettings.TrackControlAvailable = false; }
};

TEST_P(RouteComputationTable, LegsTurnsLengthsAndTimesFollowTheGeodesy)
{
    const RouteCase& c = GetParam();
    R_typ& route = PrimaryRoute;
    MakeRoute(route, c.points);
    ComputeRouteGeometry(route);
    const int n = route.count;
    // The loops below index the case's points and the expectations with n, so a wrong count has to
    // end the test here.
    ASSERT_EQ(n, static_cast<int>(c.points.size()));

    // There is one leg fewer than waypoints. The last entry stays zero and is not read, since
    // turns are computed for inner waypoints only.
    std::vector<LegExpect> legs(static_cast<std::size_t>(n));
    for (int i = 0; i + 1 < n; ++i) {
        legs[i] = RhumbLeg(c.points[i], c.points[i + 1]);
        // The tolerance is relative for long legs but not tighter than 1e-5 NM, about 2 cm. A leg
        // of 0.05 NM would otherwise have to agree within a millimetre.
        EXPECT_NEAR(route.wp[i].legDist, legs[i].dist, 1e-5 * std::max(1.0, legs[i].dist)) << "leg " << i;
        EXPECT_NEAR(route.wp[i].course, legs[i].course, 1e-4) << "leg " << i;
    }

    // Turns: half the angle between the legs, the wheel-over and turn end at r / tan(x) from the waypoint
    // along the legs, the centre at r / sin(x) inside the turn.
    std::vector<TurnExpect> turns(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Waypoint& p = c.points[i];
        TurnExpect& t = turns[i];
        t = {p.lat, p.lon, p.lat, p.lon, p.lat, p.lon};
        // The ends keep the waypoint as wheel-over and turn end, so that the first straight starts
        // at the first waypoint and the last one ends at the last waypoint.
        if (i == 0 || i == n - 1)
            continue;
        const double c1 = legs[i - 1].course, c2 = legs[i].course;
        // The plain difference may go the long way round: courses 350 and 10 differ by 340, which
        // the next step turns into a turn of 20 degrees.
        double turn = std::fabs(c2 - c1);
        if (turn > 180.0)
            turn = 360.0 - turn;
        // A turn of 20 degrees gives a half angle of 80. A full reversal would give 0 and a
        // division by tan(0) below, so 0.1 degrees takes its place.
        const double half = (180.0 - turn) / 2.0 == 0.0 ? 0.1 : (180.0 - turn) / 2.0;
        // The inside of the turn: starboard when the outbound course lies clockwise of the inbound one.
        double cw = std::fmod(c2 - c1 + 360.0, 360.0);
        // Inbound 0 and outbound 90 make a starboard turn with half angle 45, so the centre bears
        // 90 + 45 = 135 from the waypoint, behind it and to the right.
        const double centreBearing = cw < 180.0 ? c2 + half : c2 - half;
        // Radii are stored in hundredths of a mile and 0 means the route's default: 20 gives 0.20
        // NM or 370.4 m.
        const double r = (p.turnRadius ? p.turnRadius : 20) / 100.0 * kNauticalMileMetres;
        const double rad = half * std::numbers::pi / 180.0;
        // For a 90 degree turn of 370.4 m radius, dT is 370.4 m and dC is 523.8 m. The sharper the
        // turn, the smaller the half angle and the longer both distances.
        const double dT = r / std::tan(rad), dC = r / std::sin(rad);
        const Geodesic& g = Geodesic::WGS84();
        // The wheel-over lies before the waypoint, so it is laid off backwards along the inbound
        // course; the turn end lies ahead on the outbound course.
        g.Direct(p.lat, p.lon, c1 + 180.0, dT, t.woLat, t.woLon);
        g.Direct(p.lat, p.lon, c2, dT, t.teLat, t.teLon);
        g.Direct(p.lat, p.lon, centreBearing, dC, t.tcLat, t.tcLon);
        // A flagged waypoint keeps its turn points on the waypoint, while the expectation still
        // holds the full turn, so the two are not comparable.
        if (route.wp[i].geometryWarning)
            continue;
        const WP_typ& w = route.wp[i];
        const std::string at = "waypoint " + std::to_string(i);
        ExpectNear(w.wheelOver.lat, w.wheelOver.lon, t.woLat, t.woLon, at + " wheel-over");
        ExpectNear(w.turnEnd.lat, w.turnEnd.lon, t.teLat, t.teLon, at + " turn end");
        ExpectNear(w.turnCentre.lat, w.turnCentre.lon, t.tcLat, t.tcLon, at + " centre");
    }

    // Sailed lengths and arrival times at the default 10 kn.
    EditorTimes times(route);
    ASSERT_TRUE(times.dlg.UpdateRoute(true));
    double hours = 0.0, total = 0.0;
    for (int i = 0; i < n; ++i) {
        // The offset is the time sailed before this waypoint, cut to whole seconds: 5 NM at 10 kn
        // are 1800 s. It is checked before the leg is added, so the first waypoint expects 0. One
        // second is allowed for rounding in the sums.
        EXPECT_NEAR(route.wp[i].etaOffset, std::trunc(hours * 3600.0), 1.0) << "eta " << i;
        if (i + 1 == n)
            break;
        const TurnExpect& here = turns[i];
        const TurnExpect& next = turns[i + 1];
        double s12 = 0.0, azi = 0.0;
        // The straight depends on the turns at both of its ends, so a warning at either waypoint
        // rules out the comparison.
        const bool flagged = route.wp[i].geometryWarning || route.wp[i + 1].geometryWarning;
        Rhumb::WGS84().Inverse(here.teLat, here.teLon, next.woLat, next.woLon, s12, azi);
        double turnLength = 0.0;
        if (i > 0) {
            double d = std::fabs(legs[i].course - legs[i - 1].course);
            if (d > 180.0)
                d = 360.0 - d;
            // Arc length from hundredths of a mile and degrees: 20 * 90 * pi / 18000 is 0.314 NM,
            // a quarter circle of 0.20 NM radius.
            turnLength =
                (c.points[i].turnRadius ? c.points[i].turnRadius : 20) * d * std::numbers::pi / 18000.0;
        }
        if (!flagged) {
            EXPECT_NEAR(route.wp[i].legStraight, s12 / kNauticalMileMetres, 1e-5) << "straight " << i;
            EXPECT_NEAR(route.wp[i].turnLength, turnLength, 1e-5) << "turn " << i;
        }
        // Times and totals are summed from the route's own lengths, flagged legs included. This
        // checks that the editor adds up what the geometry stored, while the lengths themselves
        // are checked above.
        const double sailed = static_cast<double>(route.wp[i].turnLength) + route.wp[i].legStraight;
        hours += sailed / 10.0;
        total += sailed;
    }
    // The editor keeps its totals as floats.
    EXPECT_NEAR(times.dlg.totalDistance, total, 1e-6 * std::max(1.0, total));
    EXPECT_NEAR(times.dlg.totalHours, hours, 1e-6 * std::max(1.0, hours));
}

// TurnRadii mixes explicit radii of 0.50, 1.00 and 0.05 NM with the default. VeryShortLegs uses
// the points whose inner waypoints the next test expects to be flagged, so it covers legs and
// times but not turn points. The last case fills the route to its capacity.
INSTANTIATE_TEST_SUITE_P(Routes, RouteComputationTable,
                         ::testing::Values(RouteCase{"TurnRadii",
                                                     {{58.9001333, 10.6617167, 0},
                                                      {58.95, 10.70, 50},
                                                      {58.95, 10.85, 0},
                                                      {58.90, 10.95, 100},
                                                      {58.80, 10.90, 5}}},
                                           RouteCase{"AcrossTheAntimeridian",
                                                     {{-16.5, 179.2, 0},
                                                      {-16.3, 179.9, 30},
                                                      {-16.0, -179.6, 0},
                                                      {-16.4, -179.1, 0},
                                                      {-16.6, 179.5, 0}}},
                                           RouteCase{"VeryShortLegs",
                                                     {{58.9001333, 10.6617167, 0},
                                                      {58.9009, 10.6617167, 0},
                                                      {58.9009, 10.6632, 0},
                                                      {58.9001, 10.6632, 0}}},
                                           RouteCase{"FiveHundredWaypoints", Zigzag(kMaxRouteWaypoints)}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

// A 90 degree turn of 0.20 NM radius needs 0.20 NM of leg on both sides of the waypoint, over four
// times the length of these legs. The wheel-over and turn end must then fall back exactly onto the
// waypoint.
TEST(RouteComputation, TurnsThatDoNotFitTheirLegsAreFlaggedAndKeptOnTheWaypoint)
{
    OutputSettings.TrackControlAvailable = false;
    R_typ& route = PrimaryRoute;
    // Legs of about 0.05 NM with turns of 0.20 NM radius.
    MakeRoute(route,
              {{58.9001333, 10.6617167}, {58.9009, 10.6617167}, {58.9009, 10.6632}, {58.9001, 10.6632}});
    ComputeRouteGeometry(route);
    EXPECT_EQ(route.geometryWarningAny, 1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(route.wp[i].geometryWarning, 1) << i;
        EXPECT_EQ(route.wp[i].wheelOver, route.wp[i].Position()) << i;
        EXPECT_EQ(route.wp[i].turnEnd, route.wp[i].Position()) << i;
    }
    // A stay at the waypoint is no route warning.
    route.wp[1].delay = 5;
    route.wp[2].delay = 5;
    // The warning is worked out anew on each computation, so the stays take effect here. Just the
    // route's summary flag is checked, not the flags of the two waypoints.
    ComputeRouteGeometry(route);
    EXPECT_EQ(route.geometryWarningAny, 0);
}

// Four waypoints on one meridian give a turn of 0 degrees and a half angle of 90. Wheel-over and
// turn end then coincide with the waypoint, and the centre lies exactly one radius abeam.
TEST(RouteComputation, StraightContinuationAndReversal)
{
    OutputSettings.TrackControlAvailable = false;
    R_typ& route = PrimaryRoute;
    MakeRoute(route, {{58.80, 10.66}, {58.90, 10.66}, {59.00, 10.66}, {59.10, 10.66}});
    ComputeRouteGeometry(route);
    const WP_typ& w = route.wp[1];
    EXPECT_EQ(w.geometryWarning, 0);
    EXPECT_NEAR(ToDegrees(w.wheelOver.lat), 58.90, 1e-6);
    EXPECT_NEAR(ToDegrees(w.turnEnd.lat), 58.90, 1e-6);
    // Centre one radius (0.20 NM) to port.
    double s12 = 0.0, azi = 0.0, back = 0.0;
    Geodesic::WGS84().Inverse(58.90, 10.66, ToDegrees(w.turnCentre.lat), ToDegrees(w.turnCentre.lon), s12,
                              azi, back);
    EXPECT_NEAR(s12 / kNauticalMileMetres, 0.20, 1e-6);
    // GeographicLib's -90 is due west, the port side of a northbound leg.
    EXPECT_NEAR(azi, -90.0, 1e-3);
    EXPECT_FLOAT_EQ(w.turnLength, 0.0f);
}

// The three zeros passed to MakeRoute are the route's defaults, and ComputeRouteGeometry writes
// usable values into the record itself.
TEST(RouteComputation, DefaultsOfZeroAreFilledAndWaypointZerosFollowTheDefault)
{
    R_typ& route = SecondaryRoute;
    MakeRoute(route, {{58.90, 10.66}, {58.95, 10.70}, {58.95, 10.80}}, 0, 0, 0);
    ComputeRouteGeometry(route);
    EXPECT_EQ(route.defaultSpeed, 80);
    EXPECT_EQ(route.defaultLane, 10);
    EXPECT_EQ(route.defaultTurnRadius, 10);
    EXPECT_EQ(TurnRadiusHundredths(route, 1), 10);
    route.defaultTurnRadius = 40;
    // The waypoint's own radius stays 0 and is resolved at the time of the lookup, so a later
    // change of the default reaches it. Writing the resolved value back into the waypoint would
    // break that link.
    EXPECT_EQ(TurnRadiusHundredths(route, 1), 40);
    EXPECT_EQ(route.wp[1].turnRadius, 0);
}

TEST(RouteComputation, RecordsHoldFiveHundredWaypointsATrailingSlotAndFiftyExtraPoints)
{
    R_typ route;
    EXPECT_EQ(static_cast<int>(route.wp.size()), kRouteSlotCount);
    // The extra points end exactly at the last slot, so changing one of these constants alone
    // fails here.
    EXPECT_EQ(kFirstExtraPointSlot + kMaxExtraPoints, kRouteSlotCount);
    MakeRoute(route, Zigzag(kMaxRouteWaypoints));
    route.mode = kRouteDrawn;
    ComputeRouteGeometry(route);
    // While drawing, the trailing slot 500 follows the cursor and the last leg reaches it.
    EXPECT_EQ(route.wp[kMaxRouteWaypoints].Position(), RouteCommand.CursorPosition);
}

TEST(RouteComputation, SwapExchangesEverySlotHeaderAndText)
{
    MakeRoute(PrimaryRoute, {{58.90, 10.66}, {58.95, 10.70}});
    PrimaryRoute.fromText = "Oslo";
    std::snprintf(PrimaryRoute.name, sizeof PrimaryRoute.name, "%s", "First");
    MakeRoute(SecondaryRoute, {{50.0, 1.0}, {50.1, 1.1}, {50.2, 1.0}});
    // This slot lies far beyond the three counted waypoints, so an exchange that stopped at count
    // would lose the mark.
    SecondaryRoute.wp[kFirstExtraPointSlot].turnRadius = 501;
    SwapRoutes(PrimaryRoute, SecondaryRoute);
    EXPECT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.wp[kFirstExtraPointSlot].turnRadius, 501);
    EXPECT_EQ(SecondaryRoute.fromText, "Oslo");
    EXPECT_STREQ(SecondaryRoute.name, "First");
    // The records stay where they are and exchange their contents, so a pointer to PrimaryRoute
    // now shows the route that was in SecondaryRoute.
    CurrentRoute = &PrimaryRoute;
    EXPECT_EQ(CurrentRoute->count, 3);
}

TEST(RouteComputation, FixedArrivalCountsForwardAndBack)
{
    OutputSettings.TrackControlAvailable = false;
    R_typ& route = PrimaryRoute;
    MakeRoute(route, Zigzag(6));
    ComputeRouteGeometry(route);
    EditorTimes times(route);
    // fixedEtaRow is one higher than the waypoint's index, whereas the grid's item() below takes
    // the index itself as its row.
    times.dlg.fixedEtaRow = 4; // waypoint 3
    // One day after the fixed present moment of EditorTimes, which is why waypoint 3 must get an
    // offset of 86,400 s.
    times.dlg.fixedEtaTime = 1'780'086'400;
    ASSERT_TRUE(times.dlg.UpdateRoute(true));
    EXPECT_EQ(route.wp[3].etaOffset, 86'400);
    const double leg3 = route.wp[3].turnLength + route.wp[3].legStraight;
    EXPECT_NEAR(route.wp[4].etaOffset, 86'400 + std::trunc(leg3 / 10.0 * 3600.0), 1.0);
    // Waypoint 2 is shown one leg earlier than the fixed time (zone 0).
    const double leg2 = route.wp[2].turnLength + route.wp[2].legStraight;
    // The leg's seconds are cut to whole ones before the subtraction. The text shows minutes, so a
    // difference of one second could change it.
    const long long t2 = times.dlg.fixedEtaTime - static_cast<long long>(leg2 / 10.0 * 3600.0);
    std::time_t tt = static_cast<std::time_t>(t2);
    std::tm parts{};
    gmtime_r(&tt, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.  %02d:%02d", parts.tm_mday, parts.tm_hour, parts.tm_min);
    EXPECT_EQ(times.dlg.Grid->item(2, kColEta)->text().toStdString(), text);
}

// Three reasons for a refusal, tried one at a time: a record without waypoints, a filled route in
// the empty mode, and a ready route with id 0. The mode is set back before the id is cleared so
// that the id alone causes the last refusal.
TEST(RouteComputation, UnstoredOrEmptyRoutesAreNotTimed)
{
    R_typ route;
    EditorTimes times(route);
    EXPECT_FALSE(times.dlg.UpdateRoute(false));
    MakeRoute(route, Zigzag(3));
    route.mode = kRouteEmpty;
    EXPECT_FALSE(times.dlg.UpdateRoute(false));
    route.mode = kRouteReady;
    route.id = 0;
    EXPECT_FALSE(times.dlg.UpdateRoute(false));
}

TEST(RouteComputation, LegSectionsOfTwentyMiles)
{
    // A 45 NM leg due north: sections 0-20, 20-40 and the remainder 40-45.
    const GeoPoint start = PointOf(58.0, 10.0);
    double lat2 = 0.0, lon2 = 0.0;
    Rhumb::WGS84().Direct(58.0, 10.0, 0.0, 45.0 * kNauticalMileMetres, lat2, lon2);
    const GeoPoint end = PointOf(lat2, lon2);
    auto along = [&](double nm) {
        double lat = 0.0, lon = 0.0;
        Rhumb::WGS84().Direct(58.0, 10.0, 0.0, nm * kNauticalMileMetres, lat, lon);
        return std::pair{lat, lon};
    };
    struct Probe {
        double nm;
        double from, to;
    };
    // The cache is kept from probe to probe. The step from 25 to 30 NM stays within one section,
    // the steps from 5 to 25 and from 30 to 43 must replace what is cached, and the null pointer
    // gives the uncached result for comparison.
    LegSectionCache cache{};
    for (const Probe& p : {Probe{5, 0, 20}, Probe{25, 20, 40}, Probe{30, 20, 40}, Probe{43, 40, 45}}) {
        for (LegSectionCache* c : {static_cast<LegSectionCache*>(nullptr), &cache}) {
            const auto [lat, lon] = along(p.nm);
            GeoPoint s, e;
            // The probe lies 0.01 degrees east of the leg, about 0.3 NM, so the section has to be
            // found for a point off the line. Latitudes are enough for the check since the leg
            // runs due north.
            FindNearestLegSection(start, end, s, e, PointOf(lat, lon + 0.01), c);
            EXPECT_NEAR(ToDegrees(s.lat), along(p.from).first, 1e-6) << p.nm;
            EXPECT_NEAR(ToDegrees(e.lat), along(p.to).first, 1e-6) << p.nm;
        }
    }
}

TEST(RouteComputation, WaypointIndexLookups)
{
    R_typ route;
    MakeRoute(route, Zigzag(4));
    route.extended = 1;
    route.wp[2].sourceId = 7;
    // The two waypoints of source 7 follow each other as 5 and 4, the falling order that
    // IsNextWaypointOrderLower has to report.
    route.wp[2].number = 5;
    route.wp[3].sourceId = 7;
    route.wp[3].number = 4;
    EXPECT_EQ(FindWaypointIndex(1, route, 0), 1);
    EXPECT_EQ(FindWaypointIndex(3, route, 0), -1);
    EXPECT_EQ(FindWaypointIndex(9, route, 0), -1);
    EXPECT_TRUE(RouteHasWaypointId(7, route));
    EXPECT_FALSE(RouteHasWaypointId(8, route));
    EXPECT_TRUE(IsNextWaypointOrderLower(7, route));
    EXPECT_FALSE(IsNextWaypointOrderLower(1, route));
}

} // namespace
