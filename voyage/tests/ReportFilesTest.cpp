// The report generators' input files: route.rpd from the current route, config.chd and route.chd for the
// charts report, and reading them back as the generators do.
#include "state/SetupParameters.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "state/RouteRecords.h"
#include "voyage/ReportChartsData.h"
#include "voyage/ReportInputFiles.h"
#include "voyage/ReportRouteData.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Fills report data from a route or a chart database name, saves it as the generators' text files
// and compares the bytes, then parses them back to show that both sides agree on the format. The
// fixture makes PrimaryRoute the current route and clears it around each test; Route() fills it,
// Rpd() runs Fill, SaveToFile and Read in one go, and Lines() cuts the result into lines. A file
// that cannot be opened reads as "<missing>", which keeps it apart from an empty one. The parsing
// tests at the end need no route or folder and feed damaged text directly.
std::string Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

class ReportFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
    }
    void TearDown() override { ClearRoute(PrimaryRoute); }
    // A stored current route through the given legs: (NM, knots tenths) per leg.
    R_typ& Route(int waypoints)
    {
        R_typ& r = PrimaryRoute;
        r.id = 7;
        // A route in this mode qualifies for the reports. Tests overwrite the mode after the call
        // to get a route that does not.
        r.mode = kRouteReady;
        r.count = waypoints;
        std::strcpy(r.name, "Harbour");
        for (int i = 0; i < waypoints; ++i) {
            WP_typ& w = r.wp[static_cast<std::size_t>(i)];
            // Waypoints lie 0.1 degree, or 6 minutes, of latitude apart on one meridian. Fields
            // not set here keep what an earlier call in the same test left in them.
            w.lat = deg2nrm(12.0 + 34.5 / 60.0 + i * 0.1);
            w.lon = deg2nrm(-(45.0 + 6.7005 / 60.0)); // clear of the truncation to thousandths
            w.course = 45.0f;
        }
        return r;
    }
    std::string Rpd()
    {
        TReportRouteData data;
        data.Fill();
        const QString path = QDir(home.path()).filePath(QStringLiteral("route.rpd"));
        EXPECT_TRUE(data.SaveToFile(path));
        return Read(path);
    }
    // Splits at CR LF and drops text after the last one, so the number of lines also proves that
    // the last line is terminated.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
            lines.push_back(text.substr(from, at - from));
            from = at + 2;
        }
        return lines;
    }
    testsupport::TempProgramFolder home;
};

TEST_F(ReportFilesTest, NoQualifyingRouteGivesFourEmptyLines)
{
    // The four lines are the header alone: title, a second line, total distance and total time.
    // They are written even when empty, because waypoint rows are found by their place after them.
    EXPECT_EQ(Rpd(), "\r\n\r\n\r\n\r\n");
    for (int mode : {kRouteDrawn, kRouteEdited}) {
        Route(3).mode = mode;
        EXPECT_EQ(Rpd(), "\r\n\r\n\r\n\r\n") << mode;
    }
}

TEST_F(ReportFilesTest, WaypointLinesCarryLegsTotalsAndEscapedNotes)
{
    R_typ& r = Route(3);
    std::strcpy(r.name2, "Outer");
    // Speeds are in tenths of a knot, so the 8.0 kn put in place of 0 appears as 80 in the record.
    r.defaultSpeed = 0; // becomes 8.0 kn, in the route record too
    r.wp[0].legStraight = 12.3f;
    // The note is trimmed at both ends, the bar becomes \sep and the CR LF becomes \n, since a raw
    // bar or line end would split the row. Reading back gives a plain LF, without the CR.
    r.wp[0].notes = "  a|b\r\nc \t";
    r.wp[1].legStraight = 12.0f;
    r.wp[1].speed = 10; // 1.0 kn: 12 hours, and the stay of -30 minutes shortens the total
    r.wp[1].delay = -30;
    r.wp[2].delay = 45; // the last waypoint's stay neither shows nor counts
    const std::vector<std::string> lines = Lines(Rpd());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Harbour /--/ Outer");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "24.3");
    // 12.3 NM at 8.0 kn is 1.5375 hours and 12.0 NM at 1.0 kn is 12 hours; less the half hour of
    // stay that is 13.0375 hours, or 13 hr 02 min. Counting the last stay of 45 minutes would give
    // 13 hr 47 min.
    EXPECT_EQ(lines[3], "13 hr 02 min");
    EXPECT_EQ(lines[4], "1| 12\xB0 34.500' N|045\xB0 06.700' W|12.3|045.0\xB0|8.0|0.10|0.10||1 hr 32 min|a\\sepb\\nc|");
    EXPECT_EQ(lines[5].substr(lines[5].find("W|")), "W|12.0|045.0\xB0|1.0|0.10|0.10||12 hr 00 min||");
    // No leg leaves the last waypoint, so its leg fields are empty, but the separators stay to
    // keep the number of columns.
    EXPECT_EQ(lines[6].substr(lines[6].find("W|")), "W|||||||||");
    EXPECT_EQ(r.defaultSpeed, 80);

    // Read back as the generator reads it: the note comes back whole.
    const TReportRouteData back = ParseRouteReportFile(QByteArray::fromStdString(Rpd()));
    ASSERT_EQ(back.Waypoints.size(), 3u);
    EXPECT_EQ(back.Waypoints[0].Notes, "a|b\nc");
    EXPECT_EQ(back.Waypoints[0].LegTime, "1 hr 32 min");
    EXPECT_EQ(back.Title, "Harbour /--/ Outer");
}

TEST_F(ReportFilesTest, OneWaypointAndTimeTexts)
{
    Route(1).wp[0].notes = "Pilot";
    const std::vector<std::string> lines = Lines(Rpd());
    ASSERT_EQ(lines.size(), 5u);
    // With one waypoint there is no leg: the totals are zero texts, not empty ones as without a
    // route, and the note still stands in its own column.
    EXPECT_EQ(lines[2], "0.0");
    EXPECT_EQ(lines[3], "0 min 00 s");
    EXPECT_EQ(lines[4], "1| 12\xB0 34.500' N|045\xB0 06.700' W||||||||Pilot|");
    // A day and a half keeps its minutes and ends in "min".
    const std::string days = ReportTimeText(36.0);
    EXPECT_EQ(days.substr(days.size() - 3), "min") << days;
    EXPECT_EQ(ReportTimeText(12.3 / 8.0), "1 hr 32 min");
}

TEST_F(ReportFilesTest, ChartsConfigLines)
{
    std::strcpy(SetupParameters.name, "Corvina");
    SetupParameters.mmsi = 211000123;
    // The two empty lines belong to the exchange set's root and serial. They stay in place for
    // other databases, so the two option words keep their line numbers.
    struct Case {
        const char* database;
        bool official, allScales;
        const char* expected;
    } cases[] = {
        {"ENC", true, true, "Corvina\r\nMMSI 211000123\r\nENC\r\n\r\n\r\nofficial\r\npyramid\r\n"},
        {"Professional+", false, false, "Corvina\r\nMMSI 211000123\r\nProfessional+\r\n\r\n\r\nall\r\ncoverage\r\n"},
        // Nine characters beginning "(S63": not an exchange set.
        {"(S63-ABC)", true, true, "Corvina\r\nMMSI 211000123\r\n(S63-ABC)\r\n\r\n\r\nofficial\r\npyramid\r\n"},
    };
    for (const Case& c : cases) {
        TReportChartsData data;
        ASSERT_TRUE(data.Fill(c.database, c.official, c.allScales));
        const QString path = QDir(home.path()).filePath(QStringLiteral("config.chd"));
        ASSERT_TRUE(data.SaveConfigFile(path));
        EXPECT_EQ(Read(path), c.expected) << c.database;
        const ChartsReportConfig back = ParseChartsConfigFile(QByteArray::fromStdString(Read(path)));
        EXPECT_EQ(back.database, c.database);
        EXPECT_EQ(back.officialOnly, c.official);
        EXPECT_EQ(back.allScales, c.allScales);
    }
}

TEST_F(ReportFilesTest, ExchangeSetRootAndSerial)
{
    // The last folder is named by the two characters between "(S63-" and ")" in the database name.
    const QString root = QDir(home.path()).filePath(QStringLiteral("S63SYS/Products/AB"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/ENC_ROOT")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/INFO")));
    // The QFile closes when the lambda ends, so the text is on disk before Fill reads it. The
    // lambda must return void, because ASSERT_TRUE leaves it with a plain return.
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(root + QStringLiteral("/INFO/PRODUCTS.TXT"), "products\r\n");
    // The serial file needs 35 characters before its line end: 12 + 23 passes, 12 + 22 does not.
    // The serial itself is the ten characters after "GB". A bad file still lets Fill succeed, but
    // empties both root and serial.
    struct Case {
        QByteArray serial;
        bool valid;
    } cases[] = {
        {QByteArray("GB1234567890") + QByteArray(23, 'x') + "\r\n", true}, // 35 characters
        {QByteArray("GB1234567890") + QByteArray(22, 'x') + "\r\n", false},
        {QByteArray(), false},
    };
    for (const Case& c : cases) {
        write(root + QStringLiteral("/SERIAL.ENC"), c.serial);
        TReportChartsData data;
        ASSERT_TRUE(data.Fill("(S63-AB)", true, true));
        if (c.valid) {
            EXPECT_EQ(QDir::cleanPath(QString::fromStdString(data.EncRoot)), QDir::cleanPath(root + "/ENC_ROOT"));
            EXPECT_EQ(data.ExchangeSetSerial, "1234567890");
        } else {
            EXPECT_EQ(data.EncRoot, "") << c.serial.toStdString();
            EXPECT_EQ(data.ExchangeSetSerial, "");
        }
    }
    QFile::remove(root + QStringLiteral("/INFO/PRODUCTS.TXT"));
    // With 40 characters the serial file is long enough, so its length cannot be the reason for
    // the refusal below.
    write(root + QStringLiteral("/SERIAL.ENC"), QByteArray(40, 'y'));
    TReportChartsData data;
    data.EncRoot = (root + QStringLiteral("/ENC_ROOT")).toStdString();
    std::string message;
    EXPECT_FALSE(data.ValidateEncRoot(message));
    EXPECT_NE(message.find("PRODUCTS.TXT' does not exist."), std::string::npos) << message;
}

TEST_F(ReportFilesTest, ChartsRouteFile)
{
    const QString path = QDir(home.path()).filePath(QStringLiteral("route.chd"));
    R_typ& r = Route(3);
    r.defaultLane = 10;
    r.wp[1].lane = 25;
    // The from line is taken from the first line of the first waypoint's note; the to line comes
    // from toText.
    r.wp[0].notes = "Pilot station\nboards here";
    r.toText = "Anchorage";
    {
        TReportChartsData data;
        ASSERT_TRUE(data.Fill("Demo", true, true));
        ASSERT_TRUE(data.SaveRouteFile(path));
        const std::string text = Read(path);
        // Lanes are stored in hundredths, and the widest one is written with a decimal comma: 25
        // against the default 10 gives 0,25.
        const std::string head = "Harbour\r\nPilot station\r\nAnchorage\r\n0,25\r\n";
        ASSERT_EQ(text.substr(0, head.size()), head);
        EXPECT_EQ(text.substr(head.size(), text.find("\r\n", head.size()) - head.size()),
                  std::to_string(r.wp[0].lat) + "|" + std::to_string(r.wp[0].lon) + "|");
        const ChartsReportRoute back = ParseChartsRouteFile(QByteArray::fromStdString(text));
        EXPECT_DOUBLE_EQ(back.maxLane, 0.25);
        ASSERT_EQ(back.points.size(), 3u);
        // A point is a pair of longitude and latitude, the reverse of the order in the file, so
        // second is the latitude.
        EXPECT_EQ(back.points[2].second, r.wp[2].lat);
        EXPECT_EQ(back.from, "Pilot station");
    }
    // A route being edited, or of one waypoint: no route file, and an old one goes.
    for (int count : {3, 1}) {
        Route(count).mode = count == 3 ? kRouteEdited : kRouteReady;
        TReportChartsData data;
        ASSERT_TRUE(data.Fill("Demo", true, true));
        EXPECT_TRUE(data.RoutePoints.empty());
        // The first pass removes the file saved above. The second finds none, and that must count
        // as success too.
        ASSERT_TRUE(data.SaveRouteFile(path));
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(ReportInputParsing, DamagedInputGivesEmptyFields)
{
    const TReportRouteData route = ParseRouteReportFile("only a title");
    EXPECT_EQ(route.Title, "only a title");
    EXPECT_TRUE(route.Waypoints.empty());
    const TReportRouteData row = ParseRouteReportFile("\r\n\r\n\r\n\r\n1|2\r\n");
    ASSERT_EQ(row.Waypoints.size(), 1u);
    EXPECT_EQ(row.Waypoints[0].Lat, "2");
    EXPECT_EQ(row.Waypoints[0].Notes, "");
    // 1e999 is too large for a double and gives a lane of 0. The row starting with x is dropped,
    // while the row after it is still read, as longitude 6 and latitude 5.
    const ChartsReportRoute bad = ParseChartsRouteFile("t\r\nf\r\nt\r\n1e999\r\nx|1|\r\n5|6|\r\n");
    EXPECT_EQ(bad.maxLane, 0.0);
    ASSERT_EQ(bad.points.size(), 1u);
    EXPECT_EQ(bad.points[0], std::make_pair(6, 5));
}

} // namespace
