// The routing manager: answer pairs loaded into the route slots or refused with their reason, the weather
// quantities an answer carries, the route coloured by the limits and the crossings of a limit, slot swaps,
// and the service's time texts.
#include "routing/SWRoutingManager.h"

#include "RoutingAnswers.h"
#include "platform/geodesy/cmgbase.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using routingtest::Answer;
using routingtest::AnswerPoint;

// Days since 30 December 1899 of a calendar time.
double Days(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // The days are a whole number and the clock time is their fraction: 06:00:00 is 21600 / 86400
    // = 0.25. A date before the base gives a negative count of days.
    return QDate(1899, 12, 30).daysTo(QDate(y, mo, d)) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

AnswerPoint Point(double lat, double lon, const std::string& time, double wind, double waves,
                  double speed = 12.0)
{
    AnswerPoint p;
    p.lat = lat;
    p.lon = lon;
    p.time = time;
    p.wind = wind;
    p.windDir = 270.0;
    p.waves = waves;
    p.speed = speed;
    return p;
}

class SWRoutingManagerTest : public ::testing::Test {
protected:
    // The name defaults to a1, so a second pair written without a name replaces the first. Cases
    // whose files must exist side by side give their own names. An empty request leaves the .prc
    // file out.
    QString Pair(const Answer& answer, const std::string& request = routingtest::RequestXml(),
                 const QString& name = QStringLiteral("a1"))
    {
        return routingtest::WritePair(dir.path(), name, routingtest::ResponseXml(answer), request);
    }

    // Four waypoints six hours apart; the wind rises over 40 kn in the middle of the leg given.
    Answer RisingWind(int leg)
    {
        // For leg 1 the winds are 30, 30, 50 and 50 kn, so the limit of 40 is crossed between
        // waypoints 1 and 2 and nowhere else. The waves stay at 2 m, which leaves the decision to
        // the wind. The waypoints lie on one parallel, one degree apart, going west.
        Answer a;
        const char* times[] = {"2026-03-05T00:00:00", "2026-03-05T06:00:00", "2026-03-05T12:00:00",
                               "2026-03-05T18:00:00"};
        for (int i = 0; i < 4; ++i)
            a.points.push_back(Point(60.0, 4.0 - i, times[i], i <= leg ? 30.0 : 50.0, 2.0));
        return a;
    }

    QTemporaryDir dir;
    SWRoutingManager manager;
};

TEST(ParseRoutingTime, ReadsByPositionWithoutZone)
{
    // Fields are taken from fixed places, so the offset +02:00 and the fraction .750 have no
    // effect. A text too short to hold a time gives 0. In the last case year and hour cannot be
    // read and fall back to 1899 and 12, while month, day and minutes are used as they stand.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2013-05-07T08:30:00Z", Days(2013, 5, 7, 8, 30)},
        {"2026-12-31T23:59:59.750+02:00", Days(2026, 12, 31, 23, 59, 59)},
        {"2013-05-07", 0.0},
        {"", 0.0},
        // Fields that are not numbers take their defaults: 1899-12-30, 12:00:00.
        {"xxxx-05-07Txx:30:00", Days(1899, 5, 7, 12, 30)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseRoutingTime(c.text), c.expected) << c.text;
    EXPECT_THROW(ParseRoutingTime("2013-02-30T08:30:00"), std::runtime_error);
    EXPECT_THROW(ParseRoutingTime("2013-05-07T25:00:00"), std::runtime_error);
}

TEST_F(SWRoutingManagerTest, LoadsAnAnswerIntoTheSlotItNames)
{
    Answer a = RisingWind(1);
    const QString path = Pair(a);
    ASSERT_TRUE(manager.LoadRoutingFiles(path, 1)) << manager.GetLastError();
    EXPECT_TRUE(manager.HasRoute(1));
    EXPECT_FALSE(manager.HasRoute(2));
    // Slot 0 stands for the active slot, here 1, so this must agree with the first check.
    EXPECT_TRUE(manager.HasRoute(0));
    EXPECT_EQ(manager.GetRouteName(), "Bergen - Aberdeen");

    // Any slot number but 1 loads slot 2.
    ASSERT_TRUE(manager.LoadRoutingFiles(path, 7));
    EXPECT_TRUE(manager.HasRoute(2));
    // An empty path empties the slot and succeeds.
    EXPECT_TRUE(manager.LoadRoutingFiles(QString(), 2));
    EXPECT_FALSE(manager.HasRoute(2));
    EXPECT_TRUE(manager.HasRoute(1));

    a.routeId.reset();
    ASSERT_TRUE(manager.LoadRoutingFiles(Pair(a), 1));
    EXPECT_EQ(manager.GetRouteName(), "Unnamed");
}

TEST_F(SWRoutingManagerTest, RefusedAnswersLeaveTheSlotEmptyWithTheirReason)
{
    // The slot holds a route first: a refused answer never stays in its place.
    const QString good = Pair(RisingWind(1), routingtest::RequestXml(), QStringLiteral("good"));
    Answer failed = RisingWind(1);
    failed.status = "CompletedWithError";
    failed.errorMessage = "No weather data for the area";
    // The service writes its own texts with "&nbsp;": a blank, never a refused answer.
    Answer blanks = failed;
    // Plain XML knows the entity amp but not nbsp, so the second has to be dealt with apart from
    // the parser's own entities. It comes out as an ordinary blank.
    blanks.errorMessage = "No&nbsp;weather data &amp; no&nbsp;route";
    Answer withoutMessage = failed;
    withoutMessage.errorMessage.reset();
    // Only the first waypoint loses its weather. The other three still have theirs, and the answer
    // is refused all the same: the first waypoint decides.
    Answer lateWeather = RisingWind(1);
    lateWeather.points[0].wind.reset();
    lateWeather.points[0].windDir.reset();
    lateWeather.points[0].waves.reset();
    const QString missing = dir.path() + QStringLiteral("/nothing.rsp");

    const struct {
        const char* what;
        QString path;
        std::string error;
    } cases[] = {
        {"missing", missing, "Could not find file " + missing.toStdString()},
        {"failed calculation", Pair(failed, routingtest::RequestXml(), QStringLiteral("f")),
         "No weather data for the area"},
        {"message with entities", Pair(blanks, routingtest::RequestXml(), QStringLiteral("e")),
         "No weather data & no route"},
        {"failed without message", Pair(withoutMessage, routingtest::RequestXml(), QStringLiteral("m")),
         "The routing service did not complete the calculation (status 4)."},
        {"first waypoint without weather", Pair(lateWeather, routingtest::RequestXml(), QStringLiteral("w")),
         "No weather data found in response file " + (dir.path() + QStringLiteral("/w.rsp")).toStdString()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(manager.LoadRoutingFiles(good, 2));
        EXPECT_FALSE(manager.LoadRoutingFiles(c.path, 2)) << c.what;
        EXPECT_FALSE(manager.HasRoute(2)) << c.what;
        EXPECT_EQ(manager.GetLastError(), c.error) << c.what;
    }

    // A numeric character reference is no entity the reader knows.
    Answer numeric = failed;
    // This reference means a blank too, yet it is refused. Only the start of the message is
    // compared, so the text after the error number is left open.
    numeric.errorMessage = "No&#32;weather";
    EXPECT_FALSE(manager.LoadRoutingFiles(Pair(numeric, routingtest::RequestXml(), QStringLiteral("n")), 2));
    EXPECT_EQ(manager.GetLastError().rfind(
                  "XML parser failed to accept response file. Other character expected (179)", 0),
              0u)
        << manager.GetLastError();

    // Not a response document at all, and a response without its request.
    SaveTextFileUtf16(dir.path() + QStringLiteral("/x.rsp"), "<Weather_File_Info/>");
    EXPECT_FALSE(manager.LoadRoutingFiles(dir.path() + QStringLiteral("/x.rsp"), 2));
    EXPECT_EQ(manager.GetLastError().rfind("XML parser failed to accept response file. ", 0), 0u)
        << manager.GetLastError();
    // The response itself is complete, so the error has to come from the absent .prc. Once a
    // request with nothing but an identifier is written below, the search succeeds and the parser
    // refuses that request with a wording of its own.
    const QString lone = Pair(RisingWind(1), std::string(), QStringLiteral("lone"));
    EXPECT_FALSE(manager.LoadRoutingFiles(lone, 2));
    EXPECT_FALSE(manager.HasRoute(2));
    EXPECT_EQ(manager.GetLastError(),
              "Could not find request file " + (dir.path() + QStringLiteral("/lone.prc")).toStdString());
    SaveTextFileUtf16(dir.path() + QStringLiteral("/lone.prc"),
                      "<Request><requestID>x</requestID></Request>");
    EXPECT_FALSE(manager.LoadRoutingFiles(lone, 2));
    EXPECT_EQ(manager.GetLastError().rfind("XML parser failed to accept request file. ", 0), 0u);
}

TEST_F(SWRoutingManagerTest, WeatherQuantitiesFollowTheFirstWaypoint)
{
    // A quantity needs its full set of values. Wind takes direction and speed, so the first case
    // has only the alarm zone, for which a wind speed is enough. The last case yields no quantity
    // at all, and then the load itself must fail. The names are compared in their order too.
    const struct {
        const char* weather;
        std::vector<std::string> names;
    } cases[] = {
        {"<WindSpeed>12</WindSpeed>", {"Alarm zone"}},
        {"<WindDir>90</WindDir><WindSpeed>12</WindSpeed>", {"Wind", "Alarm zone"}},
        {"<AirPressure>1000</AirPressure><OceanCurrentDir>1</OceanCurrentDir><OceanCurrentSpeed>1</"
         "OceanCurrentSpeed>"
         "<Precipitation>0</Precipitation><SeaSurfaceTemperature>9</SeaSurfaceTemperature><SwellDir>1</"
         "SwellDir>"
         "<SwellHeight>1</SwellHeight><SwellMeanPeriod>8</SwellMeanPeriod><TotalSignWaveHeight>2</"
         "TotalSignWaveHeight>"
         "<WindDir>1</WindDir><WindSpeed>1</WindSpeed><WindWaveDir>1</WindWaveDir><WindWaveHeight>1</"
         "WindWaveHeight>"
         "<WindWaveMeanPeriod>5</WindWaveMeanPeriod>",
         {"Pressure", "Current", "Rain/Snow", "Sea Temp.", "Swell Waves", "Total Waves", "Wind", "Wind Waves",
          "Alarm zone"}},
        // A swell without its period is not a swell.
        {"<SwellDir>1</SwellDir><SwellHeight>1</SwellHeight>", {}},
    };
    for (const auto& c : cases) {
        Answer a;
        for (int i = 0; i < 2; ++i) {
            AnswerPoint p;
            p.lat = 60;
            p.lon = 4 - i;
            p.speed = 12;
            p.extra = routingtest::WeatherXml(c.weather);
            a.points.push_back(p);
        }
        const bool loaded = manager.LoadRoutingFiles(Pair(a), 1);
        EXPECT_EQ(loaded, !c.names.empty()) << c.weather;
        std::vector<std::string> names;
        if (const std::vector<TWParam>* params = manager.GetWeatherParams())
            for (const TWParam& p : *params) {
                names.push_back(p.name);
                EXPECT_TRUE(p.active && p.filled);
            }
        EXPECT_EQ(names, c.names) << c.weather;
    }
}

TEST_F(SWRoutingManagerTest, LimitsAreReachedAtTheirValue)
{
    // A wind is over once it is more than 0.01 under the limit: at 40 a wind of 40.0 is over and
    // 39.99 still within, and 25.49 is within 25.5. A limit of 0.01 is used up by that margin and
    // reads back as 0, while the larger ones come back whole.
    const struct {
        double limit, wind;
        int kind;
        double readBack;
    } cases[] = {
        {40.0, 40.0, kRoutePointOver, 40.0},    {40.0, 39.99, kRoutePointWithin, 40.0},
        {0.0, 0.5, kRoutePointOver, 0.0},       {0.01, 0.5, kRoutePointOver, 0.0},
        {25.5, 25.49, kRoutePointWithin, 25.5},
    };
    for (const auto& c : cases) {
        Answer a;
        a.points = {Point(60, 4, "2026-03-05T00:00:00", c.wind, 1.0),
                    Point(60, 3, "2026-03-05T06:00:00", c.wind, 1.0)};
        ASSERT_TRUE(manager.LoadRoutingFiles(Pair(a), 1));
        manager.SetWindLimit(c.limit);
        EXPECT_NEAR(manager.GetWindLimit(), c.readBack, 1e-12) << c.limit;
        const std::vector<TWRoutePoint>* points = manager.GetRoutePoints(1);
        // A point stands for the leg that starts at it, so two waypoints give one point and the
        // last waypoint has none.
        ASSERT_TRUE(points && points->size() == 1u);
        EXPECT_EQ(points->front().alarmState, c.kind) << c.limit << " " << c.wind;
    }
    // Modes run from 0 to 2, and a value outside is brought to the nearer end.
    manager.SetRelativeDirectionMode(7);
    EXPECT_EQ(manager.GetRelativeDirectionMode(), 2);
    manager.SetRelativeDirectionMode(-1);
    EXPECT_EQ(manager.GetRelativeDirectionMode(), 0);
}

TEST_F(SWRoutingManagerTest, ColouredRouteMarksWhereTheWindCrossesTheLimit)
{
    ASSERT_TRUE(manager.LoadRoutingFiles(Pair(RisingWind(1)), 1));
    const std::vector<TWRoutePoint>& points = *manager.GetRoutePoints(1);
    // Three legs give three points, and the crossing inside leg 1 adds a fourth between waypoints
    // 1 and 2. That point carries the state that begins there, which is over.
    ASSERT_EQ(points.size(), 4u);
    const int kinds[] = {kRoutePointWithin, kRoutePointWithin, kRoutePointOver, kRoutePointOver};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i].alarmState, kinds[i]) << i;
    // The wind 30 -> 50 kn passes 39.99 kn half way: three hours into leg 1, on its rhumb line.
    EXPECT_NEAR(points[2].time, Days(2026, 3, 5, 9) - 0.01 / 20.0 * 0.25, 1e-6);
    // The crossing lies at (39.99 - 30) / 20 = 0.4995 of the leg, about 2.997 hours after 06:00.
    // The coloured route must use the very time FindLimitCrossing gives. Null may be passed where
    // the direction is not wanted.
    EXPECT_NEAR(points[2].time, manager.FindLimitCrossing(1, nullptr, false, 1), 1e-12);
    const GeoPoint a{deg2nrm(3.0), deg2nrm(60.0)}, c{points[2].lon, points[2].lat};
    double along = 0, course = 0;
    RL_InvPosComputation(&a, &c, &along, &course);
    // Times are in days and the speed is 12 kn, so the time from waypoint 1 times 24 times 12
    // gives nautical miles: 2.997 hours is about 35.96. The course due west comes back as -90, not
    // 270.
    EXPECT_NEAR(along, 12.0 * (points[2].time - points[1].time) * 24.0, 1e-3);
    EXPECT_NEAR(rad2deg(course), -90.0, 1e-3);

    // The same rise in the first or the last leg adds no crossing point.
    for (int leg : {0, 2}) {
        ASSERT_TRUE(manager.LoadRoutingFiles(Pair(RisingWind(leg)), 2));
        EXPECT_EQ(manager.GetRoutePoints(2)->size(), 3u) << leg;
    }
    // Changing a limit recolours both slots: at 60 kn nothing is over.
    manager.SetWindLimit(60.0);
    // The strongest wind in either route is 50 kn, so a limit of 60 leaves no point over, and that
    // must hold for the slot that is not active as well.
    for (int slot : {1, 2})
        for (const TWRoutePoint& p : *manager.GetRoutePoints(slot))
            EXPECT_EQ(p.alarmState, kRoutePointWithin);
}

TEST_F(SWRoutingManagerTest, LegsWithoutOneCrossingHaveNone)
{
    // The limits are 40 kn and 8 m, and the ship is over while either is reached. Going up, the
    // first crossing counts; going down, the last, for only then are both under. In the last case
    // the wind is under after 3 hours, but waves from 10 to 7 m pass 8 after two thirds of six
    // hours, so 4 is expected. One up and one down gives no crossing.
    const struct {
        const char* what;
        double wind1, wind2, waves1, waves2;
        double expected; // 0 none, else hours into the leg
        bool upward;
    } cases[] = {
        {"wind over at both ends", 45, 50, 1, 1, 0, false},
        {"wind up, waves down", 30, 50, 9, 7, 0, false},
        {"wind down", 50, 30, 1, 1, 3, false},
        {"waves up", 10, 10, 6, 10, 3, true},
        {"both up: the earlier", 30, 50, 6, 10, 3, true},
        {"both down: the later", 50, 30, 10, 7, 4, false},
    };
    for (const auto& c : cases) {
        Answer a;
        a.points = {Point(60, 4, "2026-03-05T00:00:00", c.wind1, c.waves1),
                    Point(60, 3, "2026-03-05T06:00:00", c.wind2, c.waves2)};
        ASSERT_TRUE(manager.LoadRoutingFiles(Pair(a), 1));
        // The flag starts as the opposite of the expected value, so a call that left it untouched
        // would fail the check.
        bool upward = !c.upward;
        const double t = manager.FindLimitCrossing(0, &upward, false, 1);
        if (c.expected == 0) {
            EXPECT_EQ(t, 0.0) << c.what;
            continue;
        }
        EXPECT_NEAR((t - Days(2026, 3, 5)) * 24.0, c.expected, 0.05) << c.what;
        EXPECT_EQ(upward, c.upward) << c.what;
    }
}

TEST_F(SWRoutingManagerTest, SlotsSwapUnderTheActiveNumber)
{
    ASSERT_TRUE(manager.LoadRoutingFiles(Pair(RisingWind(1)), 1));
    EXPECT_FALSE(manager.SetActiveSlot(3));
    EXPECT_EQ(manager.GetActiveSlot(), 1);
    // Swapping exchanges the contents, not the active number. Slot 1 stays active and is now
    // empty, so slot 0 has no route until slot 2 is made active.
    manager.SwapSlots();
    EXPECT_EQ(manager.GetActiveSlot(), 1);
    EXPECT_FALSE(manager.HasRoute(0));
    EXPECT_TRUE(manager.HasRoute(2));
    EXPECT_EQ(manager.GetRoutePoints(1)->size(), 0u);
    EXPECT_TRUE(manager.SetActiveSlot(2));
    EXPECT_EQ(manager.GetRouteName(), "Bergen - Aberdeen");
    // Pointers are compared, so both calls must return the same list and not equal copies. A slot
    // number such as 5 gives null here, although loading takes any number but 1 as slot 2.
    EXPECT_EQ(manager.GetRoutePoints(0), manager.GetRoutePoints(2));
    EXPECT_EQ(manager.GetRoutePoints(5), nullptr);
}

} // namespace
