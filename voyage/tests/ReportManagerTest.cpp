// The route report worker running the real route report generator: screen pages, PDF, the generator's own
// failures and a missing generator, each ending in the event the window polls for.
#include "common/GeoTexts.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "state/RouteRecords.h"
#include "userdb/UserObjectRecords.h"
#include "voyage/ReportManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include <sched.h>

namespace {

// Runs the real generator through the report manager and checks its pages, its PDF, its error
// texts and its command line. A run goes from PrepareData, which writes the input file, through a
// Start call that only hands the job to the worker, to an event that Finished collects once the
// worker is idle. Failures of the generator therefore show up in the event and in GetLastError,
// not in the result of Start. The fixture clears the current route around each test and names the
// generators' folder in the program's ini file, which a test can change for a later run.
class ReportManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        UseGenerators(QStringLiteral(CORVI_REPORT_GENERATORS));
    }
    void TearDown() override { ClearRoute(PrimaryRoute); }
    void UseGenerators(const QString& folder)
    {
        IniFile(home.file(QStringLiteral("Corvana.ini")))
            .WriteString("Reports", "GeneratorFolder", folder.toStdString());
    }
    static void StoredRoute()
    {
        R_typ& r = PrimaryRoute;
        r.id = 3;
        r.mode = kRouteReady;
        r.count = 3;
        std::strcpy(r.name, "Fairway");
        for (int i = 0; i < 3; ++i) {
            r.wp[static_cast<std::size_t>(i)].lat = deg2nrm(54.0 + i * 0.25);
            r.wp[static_cast<std::size_t>(i)].lon = deg2nrm(10.5);
            // The last waypoint gets a leg length too, but no leg leaves it, so the report's total
            // is 15.0 + 15.0 = 30.0.
            r.wp[static_cast<std::size_t>(i)].legStraight = 15.0f;
        }
        // The bar is also the column separator of the input file, so finding this note whole in
        // the PDF shows that it was escaped and restored.
        r.wp[1].notes = "Pilot | boarding";
    }
    // The run's event once the worker is idle again.
    static int Finished(ReportManager& m)
    {
        // The event is taken after the worker is idle; asked earlier, the manager might not have
        // one yet. Taking it uses it up, so call this once for each Start.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return m.IsIdle(); }));
        return m.TakeEvent();
    }
    static QString PdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    testsupport::TempProgramFolder home;
};

TEST_F(ReportManagerTest, ScreenPagesThenPdfOfTheCurrentRoute)
{
    StoredRoute();
    TReportRouteManager m;
    ASSERT_TRUE(m.PrepareData());
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Temp/Route/route.rpd"))));
    ASSERT_TRUE(m.StartScreen());
    ASSERT_EQ(Finished(m), kReportReady) << m.GetLastError();
    EXPECT_EQ(m.TakeEvent(), kReportNoEvent) << "an event is taken once";
    ASSERT_GE(m.GetPageCount(), 1);
    QSvgRenderer page;
    struct Case {
        int number;
        bool loads;
    } cases[] = {{0, false}, {1, true}, {m.GetPageCount() + 1, false}};
    // Pages count from 1, so 0 and one past the last are the nearest numbers outside the range.
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetPage(c.number, &page), c.loads) << c.number;
        if (!c.loads) {
            EXPECT_EQ(m.GetLastError(),
                      "Page number " + std::to_string(c.number) + " is outside range of created pages.");
        }
    }
    // The last GetPage call failed, yet the renderer still holds page 1: a refused page number
    // leaves it untouched.
    EXPECT_TRUE(page.isValid());
    // Page 1 exists, so the null renderer is the sole reason for this failure.
    EXPECT_FALSE(m.GetPage(1, nullptr));
    EXPECT_EQ(m.GetLastError(), "Metafile pointer provided to route reporter GetPage is NULL.");

    // The PDF keeps the screen pages; it holds the route's waypoints and its note.
    const QString pdf = home.file(QStringLiteral("fairway.pdf"));
    ASSERT_TRUE(m.PrepareData());
    ASSERT_TRUE(m.StartPdf(pdf));
    // A PDF run ends in an event of its own, so the window can tell it from finished screen pages.
    ASSERT_EQ(Finished(m), kReportPdfSaved) << m.GetLastError();
    EXPECT_EQ(m.GetPdfPath(), pdf);
    EXPECT_GE(m.GetPageCount(), 1);
    EXPECT_TRUE(m.GetPage(1, &page));
    // The checks so far do not need the tool; without it the test ends here as skipped, not as
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = PdfText(pdf);
    QStringList expected{QStringLiteral("Fairway"), QStringLiteral("Pilot | boarding"), QStringLiteral("30.0")};
    for (int i = 0; i < 3; ++i)
        for (const bool longitude : {false, true}) {
            const WP_typ& w = PrimaryRoute.wp[static_cast<std::size_t>(i)];
            char position[kGeoTextSize];
            // The expected texts go through the same formatter as the program's own positions. Its
            // Windows-1252 result has to be converted before it can be compared with the UTF-8
            // text of pdftotext.
            expected << FromCp1252(FormatLatLon(EngineToFileUnits(longitude ? w.lon : w.lat), position, longitude))
                            .trimmed();
        }
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
}

// The worker waits behind everything else the program does: it runs under the idle scheduling policy.
TEST_F(ReportManagerTest, TheWorkerRunsAtTheLowestPriority)
{
    // Linux lists a process's threads as folders named by thread id under /proc/self/task, and
    // that id is what sched_getscheduler takes.
    const auto idleThreads = [] {
        std::set<int> ids;
        for (const QString& task :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (sched_getscheduler(task.toInt()) == SCHED_IDLE)
                ids.insert(task.toInt());
        return ids;
    };
    // Comparing with the threads found before keeps an idle thread from elsewhere from passing the
    // test. The policy must already be set when the manager's constructor returns.
    const std::set<int> before = idleThreads();
    TReportRouteManager m;
    const std::set<int> after = idleThreads();
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](int id) { return !before.contains(id); }));
}

TEST_F(ReportManagerTest, FailuresEndInTheErrorEvent)
{
    TReportRouteManager m;
    // No route: the generator refuses and says why in its error file, which is then gone.
    ASSERT_TRUE(m.PrepareData());
    // PrepareData and StartScreen both succeed without a route; the refusal comes from the
    // generator itself.
    ASSERT_TRUE(m.StartScreen());
    EXPECT_EQ(Finished(m), kReportError);
    EXPECT_EQ(m.GetLastError(), "Route report generator failed.\nReason: No route to report.");
    EXPECT_EQ(m.GetPageCount(), 0);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("VrlReportRoute_error.txt"))));

    // A folder without the generators.
    UseGenerators(home.path());
    // The manager was built before the folder changed, so the new setting must take effect without
    // a new manager. The route is now valid, which leaves the absent generator as the cause.
    StoredRoute();
    ASSERT_TRUE(m.PrepareData());
    ASSERT_TRUE(m.StartPrint());
    EXPECT_EQ(Finished(m), kReportError);
    EXPECT_EQ(m.GetLastError(), "VrlReportRoute.exe is missing.");
}

TEST(ReportCommands, CommandWordsAndDefaultColours)
{
    // Colours are passed as decimal numbers: 0xFFFFFF becomes 16777215 and 0xF0F0F0 becomes
    // 15790320. Of the three commands, screen alone takes them.
    const std::int32_t colours[3] = {0, 0xFFFFFF, 0xF0F0F0};
    using Words = std::vector<std::string>;
    EXPECT_EQ(ReportCommandArguments(kReportScreen, colours, {}), (Words{"screen", "0", "16777215", "15790320"}));
    EXPECT_EQ(ReportCommandArguments(kReportPrint, colours, {}), Words{"print"});
    EXPECT_EQ(ReportCommandArguments(kReportPdf, colours, QStringLiteral("/x/a b.pdf")), (Words{"pdf", "/x/a b.pdf"}));
    // An unknown command gives an empty list, without even a command word.
    EXPECT_TRUE(ReportCommandArguments(7, colours, {}).empty());
    // Values with the top bit set stay signed in the text, so a minus sign must appear. Index 1 is
    // the first colour, as index 0 holds the command word.
    const std::int32_t system[3] = {-2147483640, -2147483643, -2147483633};
    EXPECT_EQ(ReportCommandArguments(kReportScreen, system, {})[1], "-2147483640");
}

} // namespace
