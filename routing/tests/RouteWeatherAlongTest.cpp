// Weather and performance along a routed route: the curves of the graph with their values, relative
// directions and the alarm-zone steps, waypoint times, the position at a time and duration texts.
#include "RoutingAnswerText.h"
#include "platform/geodesy/cmgbase.h"
#include "routing/RouteWeatherAlong.h"
#include "routing/SWRoutingManager.h"
#include "weather/WeatherParams.h"

#include <gtest/gtest.h>

namespace {

using routing_test::Leg;

// Sets the class alone; the other fields keep their defaults, so the curves asked for depend on
// nothing else here.
TWParam Param(std::int32_t cls)
{
    TWParam p;
    p.paramClass = cls;
    return p;
}

// Four waypoints make three legs of 12 hours and one degree each. The values at a waypoint belong
// to the leg that starts there, so the last one carries none. The gaps are deliberate: the second
// leg has no wave period and the third no weather, for the tests of absent values.
std::vector<Leg> ThreeLegs()
{
    return {
        {50.0, -4.0, "2026-03-01T00:00:00", std::map<std::string, double>{{"Speed", 12.0}},
         std::map<std::string, double>{{"WindSpeed", 20.0}, {"WindDir", 190.0}, {"TotalSignWaveHeight", 2.5},
                                       {"WindWaveMeanPeriod", 6.0}}},
        {50.0, -3.0, "2026-03-01T12:00:00", std::map<std::string, double>{{"Speed", 12.0}},
         std::map<std::string, double>{{"WindSpeed", 45.0}, {"WindDir", 180.0}, {"TotalSignWaveHeight", 9.0}}},
        {50.0, -2.0, "2026-03-02T00:00:00", std::map<std::string, double>{{"Speed", 12.0}}, std::nullopt},
        {50.0, -1.0, "2026-03-02T12:00:00", std::nullopt, std::nullopt},
    };
}

TEST(RouteWeatherAlong, UnreadableWaypointTimeGivesNoCurves)
{
    // The first text has no date form at all; the second has the right form but a month, day and
    // hour out of range, so checking the pattern alone would let it through.
    for (const char* time : {"noon", "2026-13-45T99:00:00"}) {
        SCOPED_TRACE(time);
        std::vector<Leg> legs = ThreeLegs();
        legs[1].time = time;
        const auto answer =
            routing_test::ParseAnswer(routing_test::AnswerDocument("43", "EvaluateRoute", "R", legs));
        // The document itself still parses with such a time; the refusal has to come from
        // RouteTimeSeries.
        ASSERT_TRUE(answer);
        std::vector<TWAttribute> attrs;
        std::vector<std::vector<s_TimeSeriesPoint>> series;
        // One bad time in the middle of the route is enough to refuse the whole call, although the
        // other waypoints are readable.
        EXPECT_FALSE(RouteTimeSeries(answer->getEvaluatedRoute(), {Param(4)}, false, RoutingLimits{}, {},
                                     attrs, series));
    }
}

TEST(RouteWeatherAlong, CurvesCarryTheAnswersValuesPerLeg)
{
    const auto answer = routing_test::ParseAnswer(routing_test::AnswerDocument("42", "EvaluateRoute", "R", ThreeLegs()));
    ASSERT_TRUE(answer);
    std::vector<TWAttribute> attrs;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    // Without the relative flag, directions stay true directions and are not measured from the
    // leg's course.
    ASSERT_TRUE(RouteTimeSeries(answer->getEvaluatedRoute(), {Param(4), Param(10)}, false, RoutingLimits{}, {},
                                attrs, series));
    // Class 4 gives two curves and class 10 three. This has to be fatal, since the loop and the
    // checks below index by these counts.
    ASSERT_EQ(attrs.size(), 5u);
    // Class and metric in the order the curves come out; the fixed series indexes further down
    // rely on this order.
    const std::pair<int, int> expected[] = {{4, 14}, {4, 15}, {10, 24}, {10, 25}, {10, 28}};
    for (std::size_t k = 0; k < attrs.size(); ++k) {
        EXPECT_EQ(attrs[k].type, expected[k].first);
        EXPECT_EQ(attrs[k].metric, expected[k].second);
        // Three points for four waypoints, because the last waypoint starts no leg.
        ASSERT_EQ(series[k].size(), 3u) << "one point per leg";
    }
    const double start = ParseRoutingTime("2026-03-01T00:00:00");
    // A point is stamped with the time at which its leg starts.
    EXPECT_DOUBLE_EQ(series[1][0].time, start);
    EXPECT_DOUBLE_EQ(series[1][0].value, 20.0 * 0.5144); // knots made metres per second
    EXPECT_DOUBLE_EQ(series[0][0].value, 10.0);          // 190 turned round
    EXPECT_DOUBLE_EQ(series[0][1].value, 0.0);           // 180 + 180 is 360, made 0
    EXPECT_DOUBLE_EQ(series[2][0].value, 10.0);          // total waves' direction from the wind
    EXPECT_DOUBLE_EQ(series[3][1].value, 9.0);
    EXPECT_DOUBLE_EQ(series[4][0].value, 6.0);           // period from the wind waves
    EXPECT_EQ(series[4][1].value, NO_VALUE) << "absent element";
    // The third leg has no weather: its points keep no value.
    for (std::size_t k = 0; k < attrs.size(); ++k)
        EXPECT_EQ(series[k][2].value, NO_VALUE);
}

TEST(RouteWeatherAlong, RelativeDirectionsFollowTheLegCourse)
{
    // A leg heading north-west: the wind from 10 degrees seen from a course of about 315.
    std::vector<Leg> legs = {
        {50.0, -4.0, "2026-03-01T00:00:00", std::nullopt, std::map<std::string, double>{{"WindSpeed", 10.0}, {"WindDir", 190.0}}},
        {50.5, -4.8, "2026-03-01T12:00:00", std::nullopt, std::nullopt},
    };
    const auto answer = routing_test::ParseAnswer(routing_test::AnswerDocument("1", "EvaluateRoute", "R", legs));
    ASSERT_TRUE(answer);
    const auto* route = answer->getEvaluatedRoute();
    // Going half a degree north and 0.8 degrees west, which is about 0.51 degrees of latitude in
    // length at 50N, gives a course near 315.
    const double course = RoutingLegCourse(*route->getWaypointAt(0), *route->getWaypointAt(1));
    // These bounds keep 10 minus the course negative, so that adding 360 once, as the expected
    // value below does, lands in the range 0 to 360.
    EXPECT_GT(course, 270.0);
    EXPECT_LT(course, 360.0);
    std::vector<TWAttribute> attrs;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    ASSERT_TRUE(RouteTimeSeries(route, {Param(4)}, true, RoutingLimits{}, {}, attrs, series));
    // The wind of 190 is first turned round to 10, then the course is taken off: with a course of
    // 315, 10 - 315 + 360 is 55.
    EXPECT_NEAR(series[0][0].value, 10.0 - course + 360.0, 1e-9);
    EXPECT_DOUBLE_EQ(RelativeDirection(10.0, 350.0), 20.0);
}

TEST(RouteWeatherAlong, AlarmZoneStepsAroundCrossings)
{
    std::vector<Leg> legs = ThreeLegs();
    // Gives the third leg weather, which it otherwise lacks, so that the curve has a zone value to
    // hold after the crossing.
    legs[2].weather = std::map<std::string, double>{{"WindSpeed", 45.0}};
    const auto answer = routing_test::ParseAnswer(routing_test::AnswerDocument("1", "EvaluateRoute", "R", legs));
    ASSERT_TRUE(answer);
    // The second leg (1) rises over the limit half-way.
    const double mid = ParseRoutingTime("2026-03-01T18:00:00");
    // Stands in for the search for the crossing: a time of 0.0 means that the leg has none, and
    // upward is set just for the leg that has one.
    const LimitCrossingFn crossing = [mid](int leg, bool* upward) {
        if (leg != 1)
            return 0.0;
        *upward = true;
        return mid;
    };
    std::vector<TWAttribute> attrs;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    ASSERT_TRUE(RouteTimeSeries(answer->getEvaluatedRoute(), {Param(9), Param(15)}, false, RoutingLimits{}, crossing,
                                attrs, series));
    // Class 9 is passed over without failing the call, as long as another class gives a curve.
    ASSERT_EQ(attrs.size(), 1u) << "wind waves have no curve";
    EXPECT_EQ(attrs[0].type, 15);
    EXPECT_EQ(attrs[0].metric, 38);
    // The crossed leg gives two points, 0.001 either side of the crossing, instead of one at its
    // start. The line so stays flat at 1.1 and jumps almost upright to 2.1, where a plain join
    // would draw a slope.
    const std::vector<std::pair<double, double>> steps = {
        {ParseRoutingTime("2026-03-01T00:00:00"), 1.1}, {mid - 0.001, 1.1}, {mid + 0.001, 2.1},
        {ParseRoutingTime("2026-03-02T00:00:00"), 2.1}};
    ASSERT_EQ(series[0].size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_DOUBLE_EQ(series[0][i].time, steps[i].first) << i;
        EXPECT_DOUBLE_EQ(series[0][i].value, steps[i].second) << i;
    }
    // Only wind waves: no curve at all.
    EXPECT_FALSE(RouteTimeSeries(answer->getEvaluatedRoute(), {Param(9)}, false, RoutingLimits{}, {}, attrs, series));
}

TEST(RouteWeatherAlong, WaypointTimesAndPositions)
{
    std::vector<Leg> legs = ThreeLegs();
    legs[2].stoppageHours = 6.0; // waits at the third waypoint
    const auto answer = routing_test::ParseAnswer(routing_test::AnswerDocument("1", "EvaluateRoute", "R", legs));
    ASSERT_TRUE(answer);
    const auto* route = answer->getEvaluatedRoute();
    // An index below zero, one past the last of the four waypoints and a missing route all give
    // -1.0 instead of a time.
    EXPECT_EQ(RouteWaypointTime(route, -1), -1.0);
    EXPECT_EQ(RouteWaypointTime(route, 4), -1.0);
    EXPECT_EQ(RouteWaypointTime(nullptr, 0), -1.0);
    EXPECT_DOUBLE_EQ(RouteWaypointTime(route, 1), ParseRoutingTime("2026-03-01T12:00:00"));

    GeoPoint at{};
    // Longitude is enough to tell the positions apart, as the whole route lies on 50N. The
    // stoppage lasts from 00:00 to 06:00, so at 04:00 the ship has not moved on. Six of the 12
    // hours of the first leg give -4 + 0.5 = -3.5.
    const struct {
        const char* time;
        double lon;
    } cases[] = {
        {"2026-02-28T00:00:00", -4.0}, // before departure: the first waypoint
        {"2026-03-05T00:00:00", -1.0}, // after arrival: the last
        {"2026-03-02T04:00:00", -2.0}, // inside the stoppage at the third waypoint
        {"2026-03-01T06:00:00", -3.5}, // half-way along the first leg
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RoutePositionAtTime(route, &at, ParseRoutingTime(c.time))) << c.time;
        // The position is held in internal units, so it is turned into degrees before the
        // comparison.
        EXPECT_NEAR(nrm2deg(at.lon), c.lon, 1e-6) << c.time;
    }
    EXPECT_FALSE(RoutePositionAtTime(route, nullptr, 0.0));
}

TEST(RouteWeatherAlong, DurationTextsAndUnits)
{
    // Differences are in days: 2.5 is 2 days and 0.5 x 24 = 12.0 hours, and 0.05 is 1.2 hours.
    // Whole days drop the hours, 0.004 (about 0.1 hours) gives an empty text, and an end before
    // the start gives "Unknown".
    const std::pair<double, const char*> durations[] = {
        {2.5, "2 days, 12.0 hours"}, {3.0, "3 days"}, {0.05, "1.2 hours"}, {0.004, ""}, {-0.5, "Unknown"}};
    for (const auto& [d, text] : durations)
        EXPECT_EQ(FormatDuration(100.0, 100.0 + d).toStdString(), text) << d;
    // Class and expected unit; several classes share one, such as 8, 9 and 10, and class 15 has 0.
    const std::pair<int, int> units[] = {{1, 1}, {4, 32}, {5, 32}, {6, 4096}, {8, 1024}, {9, 1024}, {10, 1024},
                                         {13, 4}, {15, 0}};
    for (const auto& [cls, unit] : units)
        EXPECT_EQ(RoutingParamUnit(cls), unit) << cls;
}

} // namespace
