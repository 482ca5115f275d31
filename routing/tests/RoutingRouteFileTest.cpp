// A routing answer as a route file: names, speeds, leg letters, positions and information lines of the
// $PVRK sentences, and answers received in the exchange folder refused without a route file.
#include "routing/SWRoutingManager.h"

#include "RoutingAnswers.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using routingtest::Answer;
using routingtest::AnswerPoint;

// Gives back the lines of a route file without their line ends. The text is split at each line
// feed, and the empty piece after the last one is dropped. A file that cannot be opened gives an
// empty list, just as an empty file does, so callers check the size before they index.
std::vector<std::string> Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> lines;
    const QByteArray all = file.readAll();
    for (const QByteArray& line : all.split('\n'))
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith('\r')) << line.constData();
            lines.push_back(line.chopped(1).toStdString());
        }
    return lines;
}

AnswerPoint Wp(double lat, double lon, const std::string& extra = {}, std::optional<double> speed = 12.0)
{
    AnswerPoint p;
    p.lat = lat;
    p.lon = lon;
    p.wind = 10.0;
    p.speed = speed;
    p.extra = extra;
    return p;
}

// Takes each case the whole way of an answer: the pair is written to a temporary folder, loaded by
// the manager, and the route file beside it read back. Folder and manager are new for each test
// but shared by its cases.
class RoutingRouteFileTest : public ::testing::Test {
protected:
    // The route file of an answer received in the exchange folder; its lines, empty when refused.
    // The pair is named by the request it answers unless a name is given.
    std::vector<std::string> Convert(const Answer& answer,
                                     const std::string& request = routingtest::RequestXml(),
                                     std::string name = {})
    {
        if (name.empty())
            name = answer.requestId;
        const QString base = QString::fromStdString(name);
        // Cases of one test share the folder and, by default, the request identifier. A request
        // left by an earlier case would be found by one that passes an empty request, for which no
        // .prc is written. The old .lst is removed below for the same reason: it would pass for
        // the result of this call.
        QFile::remove(dir.path() + QLatin1Char('/') + base + QStringLiteral(".prc"));
        const QString rsp =
            routingtest::WritePair(dir.path(), base, routingtest::ResponseXml(answer), request);
        const QString lst = dir.path() + QLatin1Char('/') + base + QStringLiteral(".lst");
        QFile::remove(lst);
        // Of the numbers passed, 25 comes back in the field after the position of each $PVRKP
        // sentence. 30 stands in the field after that, but only in the opening $PVRKP,8 sentence;
        // the $PVRKP,9 sentences have 0 there.
        converted = manager.LoadExchangeFiles(rsp, 25, 120, 30);
        EXPECT_EQ(converted, QFile::exists(lst));
        return converted ? Lines(lst) : std::vector<std::string>{};
    }

    QTemporaryDir dir;
    SWRoutingManager manager;
    // Result of the last Convert. It tells a refusal from a route file that exists but could not
    // be read, since both give an empty list.
    bool converted = false;
};

TEST(FormatRoutePosition, DegreesAndMinutesWithHemisphere)
{
    // Longitude comes first in the arguments, latitude first in the text. Whole degrees are
    // followed by minutes with three decimals: 60.25 is 60 degrees and 0.25 * 60 = 15 minutes, so
    // 6015.000. Only values above zero get N or E, so 0.0 is written with S and W.
    const struct {
        double lon, lat;
        const char* text;
    } cases[] = {
        {5.5, 60.25, "6015.000,N,00530.000,E"},
        {-4.125, -33.5, "3330.000,S,00407.500,W"},
        {0.0, 0.0, "0000.000,S,00000.000,W"},
        // Minutes that round up to 60 stay so, beside the truncated degrees.
        {10.0, 59.0 + 59.9999 / 60.0, "5960.000,N,01000.000,E"},
        {-179.999, 89.9, "8954.000,N,17959.940,W"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRoutePosition(c.lon, c.lat), c.text) << c.text;
}

TEST_F(RoutingRouteFileTest, EvaluatedRouteBecomesRouteSentences)
{
    Answer a;
    // Four waypoints give fifteen lines: two header sentences, the first waypoint twice (as 8 and
    // as 9), five information lines, then the other three waypoints, of which the second brings
    // three lines of settings. Both stoppage elements are read as hours: 1.5 becomes 90 minutes
    // and 0.25 becomes 15.
    a.points = {Wp(60.0, 5.0, "<LegType>RL</LegType>"),
                Wp(60.0, 3.0,
                   "<LegSpeedSetting>14.5</LegSpeedSetting><LegPowerSetting>8000</LegPowerSetting>"
                   "<LegRpmSetting>88.5</LegRpmSetting><LegType>GC</LegType><LegDistance>300</LegDistance>"
                   "<StoppageDuration>1.5</StoppageDuration>"),
                Wp(59.0, 0.0,
                   "<LegSpeedSetting>12</LegSpeedSetting><LegType>GC</LegType>"
                   "<LegDistance>300.1</LegDistance><StoppageDurationHours>0.25</StoppageDurationHours>"),
                Wp(58.0, -1.0,
                   "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>true"
                   "</LegIsTrackOptimizable><LegType>Transit</LegType>",
                   std::nullopt)};
    const std::vector<std::string> lines = Convert(a);
    ASSERT_EQ(lines.size(), 15u) << manager.GetLastError();
    EXPECT_EQ(lines[0], "$PVRKAD");
    EXPECT_EQ(lines[1].rfind("$PVRKR,", 0), 0u);
    // The prefix has seven characters, so the search starts in the second field and stops at the
    // comma that ends it. That field is left unchecked; the number of waypoints and the route name
    // follow it.
    EXPECT_EQ(lines[1].substr(lines[1].find(',', 7)), ",4,Bergen - Aberdeen");
    EXPECT_EQ(lines[2], "$PVRKP,8,6000.000,N,00500.000,E,25,30,120,0,L,N,0");
    EXPECT_EQ(lines[3], "$PVRKP,9,6000.000,N,00500.000,E,25,0,120,0,L,N,0");
    const std::vector<std::string> info = {"$PVRKI,{FR}", "$PVRKI,{TO}", "$PVRKI,{OW}",
                                           "$PVRKI,{TG}SeaWare,Evaluated",
                                           "$PVRKI,{SW}4f1c2a10-0000-4000-8000-000000000001"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 9), info);
    // A great circle of 300 NM is written as a rhumb line; its stop of 1.5 h is 90 minutes.
    EXPECT_EQ(lines[9], "$PVRKP,9,6000.000,N,00300.000,E,25,0,120,90,L,N,0");
    EXPECT_EQ(lines[10], "$PVRKI,Speed setting: 14.50 kn");
    EXPECT_EQ(lines[11], "$PVRKI,Power setting: 8000.00");
    EXPECT_EQ(lines[12], "$PVRKI,RPM setting: 88.50");
    // 300.1 NM stays a great circle; a speed setting equal to the last performance speed is not repeated.
    EXPECT_EQ(lines[13], "$PVRKP,9,5900.000,N,00000.000,W,25,0,120,15,G,N,0");
    // A transit leg keeps the route speed and lane even where both were left to the optimiser.
    EXPECT_EQ(lines[14], "$PVRKP,9,5800.000,N,00100.000,W,25,0,120,0,L,N,0");
}

TEST_F(RoutingRouteFileTest, SpeedsRoundHalvesToEven)
{
    // Speeds are written in tenths of a knot. 12.25 gives 122.5 and becomes 122, 12.75 gives 127.5
    // and becomes 128; rounding halves up would make 123 of the first. The opening sentence takes
    // the route speed, while an optimisable leg takes the performance speed, or 0 where there is
    // none.
    const struct {
        const char* routeSpeed;
        std::optional<double> performance;
        bool optimisable;
        int start, waypoint;
    } cases[] = {
        {"0", std::nullopt, false, 10, 10}, // no speed anywhere: 1.0 kn
        {"0", std::nullopt, true, 10, 0},   {"12.0", 12.25, true, 120, 122},
        {"12.0", 12.75, true, 120, 128},    {"11.25", std::nullopt, false, 112, 112},
    };
    for (const auto& c : cases) {
        Answer a;
        const std::string flags = c.optimisable ? "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable>" : "";
        a.points = {Wp(60.0, 5.0, flags, c.performance), Wp(60.0, 4.0, flags, c.performance)};
        const std::vector<std::string> lines = Convert(a, routingtest::RequestXml(c.routeSpeed));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[2], "$PVRKP,8,6000.000,N,00500.000,E,25,30," + std::to_string(c.start) + ",0,L,N,0")
            << c.routeSpeed;
        EXPECT_EQ(lines[3], "$PVRKP,9,6000.000,N,00500.000,E,25,0," + std::to_string(c.waypoint) + ",0,L,N,0")
            << c.routeSpeed;
    }
}

TEST_F(RoutingRouteFileTest, RouteNamesFitThirtyCharacters)
{
    const std::string today =
        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toLocal8Bit().toStdString();
    // The mark in brackets is removed only from a name longer than thirty characters. The first
    // name has 39 and loses the mark but keeps the blanks on both sides, hence two in a row. The
    // fourth has exactly thirty and stays whole. A name still too long without its mark is cut at
    // thirty, as the second shows.
    const struct {
        std::optional<std::string> routeId;
        std::string name;
    } cases[] = {
        {std::string("Rotterdam - New York City (Optimized) 2"), "Rotterdam - New York City  2"},
        {std::string("Bergen to Aberdeen via Lerwick, second (optimized)"), "Bergen to Aberdeen via Lerwick"},
        {std::string("Bergen - Aberdeen (evaluated) 7"), "Bergen - Aberdeen  7"},
        {std::string("Exactly thirty (evaluated) xyz"), "Exactly thirty (evaluated) xyz"},
        {std::string(), "Seaware response " + today},
        {std::nullopt, "Seaware response " + today},
    };
    for (const auto& c : cases) {
        Answer a;
        a.routeId = c.routeId;
        a.points = {Wp(60.0, 5.0), Wp(60.0, 4.0)};
        const std::vector<std::string> lines = Convert(a);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].substr(lines[1].find(",2,") + 3), c.name) << c.name;
    }
}

TEST_F(RoutingRouteFileTest, OptimisationGoalTagsTheRoute)
{
    // The tag depends on the request type and on the priority in the request. An evaluated route
    // needs no priority. An optimised one adds a short form of it, so LowestFuelConsumption
    // becomes LowestFuel, and without a priority the tag ends after Optimized.
    const struct {
        const char* requestType;
        std::string optimizer;
        const char* tag;
    } cases[] = {
        {"EvaluateRouteWithDynamics", "", "$PVRKI,{TG}SeaWare,Evaluated"},
        {"OptimizeRoute", "<Priority>LowestFuelConsumption</Priority>",
         "$PVRKI,{TG}SeaWare,Optimized,LowestFuel"},
        {"OptimizeRoute", "<Priority>FixedTargetArrivalTime</Priority>",
         "$PVRKI,{TG}SeaWare,Optimized,ArrivalTime"},
        {"OptimizeRouteWithDynamics", "<Priority>LowestTotalCost</Priority>",
         "$PVRKI,{TG}SeaWare,Optimized,TotalCost"},
        {"OptimizeRoute", "", "$PVRKI,{TG}SeaWare,Optimized"},
    };
    for (const auto& c : cases) {
        Answer a;
        a.requestType = c.requestType;
        a.points = {Wp(60.0, 5.0), Wp(60.0, 4.0)};
        const std::vector<std::string> lines = Convert(a, routingtest::RequestXml("12.0", c.optimizer));
        ASSERT_GE(lines.size(), 8u);
        // Index 7 is the fourth information line: two header sentences, two sentences for the
        // first waypoint, and then {FR}, {TO} and {OW} come before it.
        EXPECT_EQ(lines[7], c.tag);
    }
}

TEST_F(RoutingRouteFileTest, RefusedAnswersWriteNoRouteFile)
{
    Answer failed;
    failed.status = "CompletedWithError";
    failed.errorMessage = "Route crosses land";
    Answer empty;
    empty.points = {};
    Answer noRoute;
    noRoute.evaluatedRoute = false;
    Answer running = failed;
    running.status = "Running";
    running.errorMessage.reset();
    Answer foreign;
    foreign.points = {Wp(60.0, 5.0), Wp(60.0, 4.0)};
    const struct {
        const char* what;
        Answer answer;
        std::string request;
        std::string error;
        std::string name;
    } cases[] = {
        {"failed calculation, request not needed", failed, std::string(), "Route crosses land", ""},
        {"still running", running, routingtest::RequestXml(),
         "The routing service did not complete the calculation (status 2).", ""},
        {"no waypoints", empty, routingtest::RequestXml(), "The response does not contain any waypoints.",
         ""},
        {"no evaluated route", noRoute, routingtest::RequestXml(),
         "The response does not contain any waypoints.", ""},
        {"filed under another request", foreign, routingtest::RequestXml(),
         "The response does not answer request 0c9e1d2a-0000-4000-8000-00000000000f.",
         "0c9e1d2a-0000-4000-8000-00000000000f"},
    };
    // The first case has no request and still reports the service's own message, so a failed
    // status must be noticed before the request is missed. The last case passes a name other than
    // the answer's own identifier; the others leave the name empty and are filed under their own.
    for (const auto& c : cases) {
        EXPECT_TRUE(Convert(c.answer, c.request, c.name).empty()) << c.what;
        EXPECT_FALSE(converted) << c.what;
        EXPECT_EQ(manager.GetLastError(), c.error) << c.what;
    }
    // Without an answer of its own the manager has nothing to write.
    EXPECT_FALSE(
        manager.ResponseToRouteFile(dir.path() + QStringLiteral("/y.lst"), 10, nullptr, nullptr, 80, 10));
    EXPECT_EQ(manager.GetLastError(), "No response is currently loaded.");
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/y.lst")));
}

} // namespace
