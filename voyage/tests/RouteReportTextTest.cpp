// The route report the text window shows: the waypoint list with its notes and totals.
#include "common/GeoTexts.h"
#include "devtools/testsupport/TestSupport.h"
#include "routes/tests/RouteTestSupport.h"
#include "voyage/RouteReport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Each test starts with a three-waypoint route installed as CurrentRoute, because WriteRouteReport
// is given just a path and takes the route from that global. TearDown puts the earlier pointer
// back, so that it does not go on pointing at a member of a destroyed fixture.
class RouteReportTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        routetest::MakeRoute(route, {{59.9, 10.5}, {59.8, 10.6, 0, 0, 0}, {59.7, 10.7}}, 0, 0, 0);
        route.wp[0].turnLength = 0.5f;
        // A leg's printed distance is the turn length plus the straight part: 0.5 + 5.5 = 6.0 NM
        // here, and 0 + 4.0 on the second leg.
        route.wp[0].legStraight = 5.5f;
        route.wp[0].course = 150.0f;
        route.wp[0].delay = 30;
        route.wp[1].turnLength = 0.0f;
        route.wp[1].legStraight = 4.0f;
        // Tenths of a knot: row 002 prints 16.0, and its 4 NM take 15 minutes.
        route.wp[1].speed = 160;
        saved = CurrentRoute;
        CurrentRoute = &route;
    }
    void TearDown() override { CurrentRoute = saved; }
    QStringList Report()
    {
        const QString path = home.file(QStringLiteral("log/route.txt"));
        WriteRouteReport(path);
        QFile file(path);
        // A report that was not written comes back as an empty list. A written but empty one would
        // still give one empty string, so the two cases stay apart.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    R_typ route;
    R_typ* saved = nullptr;
    testsupport::TempProgramFolder home;
};

TEST_F(RouteReportTextTest, ReportRowsUseTheDefaultsAndTotalTheLegs)
{
    const QStringList lines = Report();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[2],
              QStringLiteral(
                  "WP    Lat.          Lon.          Dist.   Brg.    Spd.   Lane   Turn  Delay  Leg time"));
    // Positions without the blanks after the degree sign and before the hemisphere.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^001:  59\xB0\\d\\d\\.\\d\\d\\d'N  010\xB0\\d\\d\\.\\d\\d\\d'E "))
            .match(lines[3])
            .hasMatch())
        << lines[3].toStdString();
    // A default of 0 becomes 8.0 kn in the record and the row.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("     6.0   150.0\xB0   8.0   0.10   0.10    30   ")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("  16.0   0.10   0.10     0   "))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("003: ")));
    EXPECT_TRUE(lines[5].endsWith(u'E')) << "the last row has no leg";
    // Plain copies, since EXPECT_EQ binds its arguments by reference, which a packed field would
    // not allow.
    const std::int16_t speed = route.defaultSpeed, lane = route.defaultLane, turn = route.defaultTurnRadius;
    EXPECT_EQ(speed, 80);
    EXPECT_EQ(lane, 10);
    EXPECT_EQ(turn, 10);
    // 10 NM in 45 + 15 minutes, and 30 minutes of delay: the delays count in the total time only.
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Total:                             10.0 Nm")))
        << lines[7].toStdString();
    char text[kGeoTextSize];
    // 1.5 at speed 1.0 stands for the 1.5 hours of the total, and 0.75 below for the first leg's
    // 45 minutes (6 NM at 8 kn). Blanks are removed to match the report's closer form.
    const QString total = QString::fromLatin1(FormatTimeToGo(1.5f, 1.0f, text, false)).remove(u' ');
    EXPECT_TRUE(lines[7].endsWith(total)) << lines[7].toStdString();
    const QString leg = QString::fromLatin1(FormatTimeToGo(0.75f, 1.0f, text, false)).remove(u' ');
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("   ") + leg)) << lines[3].toStdString();
}

// Long notes break after 85 characters, but one of 86 stays whole. Blank lines in a note are
// dropped.
TEST_F(RouteReportTextTest, NoteLinesAboveTheirWaypoint)
{
    const struct {
        std::string note;
        std::vector<int> lengths;
    } cases[] = {
        {std::string(200, 'a'), {85, 85, 30}},
        {std::string(86, 'b'), {86}},
        {"first\r\n\r\nthird", {5, 5}},
        {std::string(30, '\n') + "x", {1}},
    };
    for (const auto& c : cases) {
        route.wp[1].notes = c.note;
        const QStringList lines = Report();
        const qsizetype row = lines.indexOf(QRegularExpression(QStringLiteral("^002: .*")));
        ASSERT_GT(row, 0);
        const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("^001: .*"))) + 1;
        // The rows between 001 and 002 are exactly the note of waypoint 002.
        ASSERT_EQ(row - first, static_cast<qsizetype>(c.lengths.size())) << c.note;
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            EXPECT_EQ(lines[first + static_cast<qsizetype>(i)].size(), c.lengths[i]) << c.note;
    }
    std::string many;
    for (int i = 0; i < 14; ++i)
        many += "line\n";
    route.wp[1].notes = many;
    const QStringList lines = Report();
    // Fourteen note lines are cut to eleven.
    EXPECT_EQ(lines.filter(QStringLiteral("line")).size(), 11);
}

TEST_F(RouteReportTextTest, NoRouteInTheEditorWritesNothing)
{
    route.mode = kRouteDrawn;
    EXPECT_TRUE(Report().isEmpty());
}

} // namespace
