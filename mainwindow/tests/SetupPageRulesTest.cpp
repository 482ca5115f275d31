// Rules behind the "Setup" page: the two world-wide bases, the lines of the chart-set list, the overlay
// layer choices read back after chart loading, and which menu entries act while the loader shows.
#include "devtools/testsupport/TestSupport.h"
#include "mainwindow/AioLayerChoice.h"
#include "mainwindow/ChartDatabaseList.h"
#include "mainwindow/ChartSetRules.h"
#include "settings/SetupMenus.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The second argument is the index of the line just ticked, and the result is the index of the
// other base that must lose its tick, or -1 when there is none.
TEST(ChartSetRules, WorldBasesExcludeEachOther)
{
    // An overlay line stands between the two bases, so the expected 0 and 2 are positions in the
    // whole list, not a count of bases.
    std::vector<ChartSetLine> lines = {{"World", true}, {"(S57)", true}, {"Professional+", true}};
    EXPECT_EQ(ExcludedBaseLine(lines, 2), 0) << "ticking Professional+ unticks World";
    EXPECT_EQ(ExcludedBaseLine(lines, 0), 2) << "ticking World unticks Professional+";
    // With World already unticked there is nothing left to exclude, so ticking Professional+ gives
    // -1.
    lines[0].checked = false;
    EXPECT_EQ(ExcludedBaseLine(lines, 2), -1);
}

// The check locks only when a world base is the sole ticked line: an unticked Professional+ does
// not count against World, but a ticked "(S57)" does. No ticks, or no lines at all, leave it
// unlocked.
TEST(ChartSetRules, OnlyWorldBaseTickedLocksTheNonEncCheck)
{
    struct Case {
        std::vector<ChartSetLine> lines;
        bool locked;
    };
    const Case cases[] = {
        {{{"World", true}, {"Professional+", false}}, true},
        {{{"World", false}, {"Professional+", true}}, true},
        {{{"World", true}, {"(S57)", true}}, false},
        {{{"(S57)", true}}, false},
        {{{"World", false}}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnlyWorldBaseTicked(c.lines), c.locked) << c.lines.size();
}

TEST(ChartDatabaseList, LinesLeaveOutTheClosedAndUnlistedDatabases)
{
    // Each line holds a database name and the label shown for it. "World" and "World [3]" differ
    // on purpose, so the test can tell which of the two is matched and which is displayed.
    const std::vector<ChartListLine> installed = {{"Demo", "Demo"},
                                                  {"World", "World [3]"},
                                                  {"TestBase", "TestBase"},
                                                  {"", ""},
                                                  {"CHART SUPPLEMENTARY INFORMATION", "x"},
                                                  {"ChartletsBase", "y"},
                                                  {"(S57)", "(S57)"}};
    // Five of the seven lines drop out: four by their own names, and "(S57)" because it is passed
    // as the second argument. The last argument is the default check, and a name in the third
    // argument gets the opposite, so with true Demo is ticked and World is not.
    const std::vector<ChartListLine> lines = ChartListLines(installed, "(S57)", {"World"}, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].label, "Demo");
    EXPECT_TRUE(lines[0].checked);
    EXPECT_EQ(lines[1].label, "World [3]");
    EXPECT_FALSE(lines[1].checked) << "a line that differed from the default keeps its check";

    // With the default turned to false, the listed Demo comes out ticked and World unticked.
    // "(S57)" is no longer passed as the database to leave out, so it returns as the third line.
    const std::vector<ChartListLine> off = ChartListLines(installed, "", {"Demo"}, false);
    ASSERT_EQ(off.size(), 3u);
    EXPECT_TRUE(off[0].checked);
    EXPECT_FALSE(off[1].checked);
    EXPECT_EQ(off[2].name, "(S57)");
}

// The list grows with its lines up to a cap, and the second argument lowers that cap: 12 lines
// give 8 rows without it and 5 with it, while 3 lines stay at 3.
TEST(ChartDatabaseList, RowsShownBesideTheAlertVolume)
{
    EXPECT_EQ(ChartListRows(3, false), 3);
    EXPECT_EQ(ChartListRows(12, false), 8);
    EXPECT_EQ(ChartListRows(12, true), 5);
    EXPECT_EQ(ChartListRows(0, true), 0);
}

TEST(AioLayerChoice, StoredChoicesInOrder)
{
    testsupport::TempProgramFolder home;
    const QString ini = home.file(QStringLiteral("Supplementary.ini"));
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, bool>> switches;
        bool on;
    };
    // CAES is read first, and a value of 1 there ends the search, so the first case reports no
    // "(S63-GB)" switch. A CAES of 0 is still reported and the search goes on. Values other than 0
    // and 1, such as "on" and -1, yield no switch at all.
    const Case cases[] = {
        {"[CAES]\n80=1\n[(S63-GB)]\n80=1\n", {{"CAES", true}}, true},
        {"[(S63-GB)]\n80=0\n", {{"(S63-GB)", false}}, false},
        {"[(S63-GB)]\n80=1\n", {{"(S63-GB)", true}}, true},
        {"[CAES]\n80=0\n[(S63-GB)]\n80=1\n", {{"CAES", false}, {"(S63-GB)", true}}, true},
        {"[CAES]\n80=on\n[(S63-GB)]\n80=-1\n", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        QFile file(ini);
        // Truncating matters because the cases share one path: a shorter text would otherwise
        // leave the tail of the previous case behind it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        // Closing flushes the buffered text, which must be on disk before AioLayerSwitches opens
        // the path itself.
        file.close();
        const std::vector<AioLayerSwitch> switches = AioLayerSwitches(ini);
        std::vector<std::pair<std::string, bool>> got;
        for (const AioLayerSwitch& s : switches)
            got.emplace_back(s.database, s.on);
        EXPECT_EQ(got, c.switches) << c.text;
        EXPECT_EQ(AioLayerSwitchedOn(switches), c.on) << c.text;
    }
}

TEST(SetupMenus, EntriesThatActWhileTheLoaderShows)
{
    // The loop needs the entry constants to be consecutive from kSetupTitle to kSetupRadar. An
    // entry added between them is expected to be blocked unless it is also named in the condition.
    for (int entry = kSetupTitle; entry <= kSetupRadar; ++entry)
        EXPECT_EQ(SetupEntryAllowedWhileLoading(entry),
                  entry == kSetupChartLoader || entry == kSetupInt1 || entry == kSetupRadar)
            << entry;
}

TEST(SetupMenus, TextsFromTheLanguageFile)
{
    testsupport::TempProgramFolder home;
    const QString language = home.file(QStringLiteral("deutsch.lng"));
    QFile file(language);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only three keys are given, so the other texts checked below show the fallback for a key the
    // file lacks.
    file.write("[MenuSetup]\n2a=Karten\n2h=Karten laden\n5f=Tasten\n");
    file.close();
    const std::vector<QString> setup = SetupMenuTexts(language);
    ASSERT_EQ(setup.size(), 8u);
    EXPECT_EQ(setup[0], QStringLiteral("Karten"));
    EXPECT_EQ(setup[1], QStringLiteral("!"));
    EXPECT_EQ(setup[2], QStringLiteral("Karten laden"));
    // No key in the file supplies this text, so the built-in English one stands in; with no
    // language file the third entry falls back likewise to "Load Charts".
    EXPECT_EQ(setup[5], QStringLiteral("ENC update status"));
    EXPECT_EQ(SetupMenuTexts(QString())[2], QStringLiteral("Load Charts"));
    // The second argument decides whether the list has a sixth text: "Tasten", from key 5f, is at
    // index 5 and is gone when the argument is false.
    const std::vector<QString> aux = AuxMenuTexts(language, true);
    ASSERT_EQ(aux.size(), 6u);
    EXPECT_EQ(aux[4], QStringLiteral("Export DB Status"));
    EXPECT_EQ(aux[5], QStringLiteral("Tasten"));
    EXPECT_EQ(AuxMenuTexts(language, false).size(), 5u);
}

} // namespace
