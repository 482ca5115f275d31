// Importing exchange sets cell by cell into a named database: per-cell logs, answers to errors, the marker
// of a database in update, finalisation, and the shared NOAA and S-58 test sets.
#include "exchangeset/S57Importer.h"
#include "RecordingReporter.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Manager.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs S57Importer on small folders and on shared sets, and checks the installed database, the
// per-cell logs and the marker file. Importing wires the importer's callbacks to vectors and its
// questions to a RecordingReporter; Import then sends a source into the database "(S57)", and
// Dataset reads back what was stored. Some tests skip the real import and call OnMessage,
// OnCellDone or Finalize directly to pin the answers and texts. Those that need a current cell
// name first import an empty folder under that name. The manager is reachable through a global
// only between SetUp and TearDown.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Existing files are overwritten and others stay, so the demo cells can be copied into a folder
// that already holds a broken cell.
void CopyFolder(const QString& from, const std::string& to)
{
    fs::create_directories(to);
    fs::copy(from.toStdString(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

class Importing : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        // The trailing slash is needed: the tests append log and marker names directly to this
        // text.
        folder = (ce::DatabaseRegistry::DatabasesRoot() + "(S57)/").toStdString();
        // The prefix records how a line was to be written: "S " stamped, "I " indented, two blanks
        // for neither. Stamped wins if both are set, and checks on whole lines must include the
        // prefix.
        importer.OnLogFile = [this](const std::string& text, bool stamped, bool indented) {
            logFile.push_back((stamped ? "S " : indented ? "I " : "  ") + text);
        };
        importer.OnLog = [this](const std::string& text, int, int) { log.push_back(text); };
        importer.OnStatus = [this](const std::string& text) { status.push_back(text); };
        // The importer gets a plain pointer. thread is declared before importer and therefore
        // outlives it.
        importer.ownerThread = &thread;
        importer.automaticAnswers = true;
        g_s63Manager = &manager;
    }
    // Runs before the members are destroyed, so the global does not point at a dead manager.
    void TearDown() override { g_s63Manager = nullptr; }

    bool Import(const std::string& source, const std::string& cell = "SET")
    {
        return importer.ImportExchangeSet(source, "(S57)", cell, folder, 0);
    }
    std::string Source(const char* name) const { return dir.filePath(name).toStdString(); }
    // Opens the store anew on each call, so it shows what is on disk and not what the importer
    // holds. An empty result can mean no such database, a store that does not open or no such
    // cell.
    std::optional<ce::DatasetRow> Dataset(const std::string& cell) const
    {
        const auto installed = ce::DatabaseRegistry::Find("(S57)");
        if (!installed)
            return std::nullopt;
        auto store = ce::ChartStore::Open(installed->folder, false);
        return store ? store->DatasetByCell(cell) : std::nullopt;
    }
    // A folder holding one cell file that is no S-57 cell at all.
    std::string BrokenSet(const char* name)
    {
        const std::string source = Source(name);
        fs::create_directories(source);
        std::ofstream(source + "/GB100001.000") << "not an S-57 cell";
        return source;
    }

    testsupport::TempProgramFolder home;
    QTemporaryDir dir;
    S63Manager manager;
    estest::RecordingReporter thread;
    S57Importer importer;
    std::string folder;
    std::vector<std::string> logFile, log, status;
};

} // namespace

TEST_F(Importing, CellsAreImportedWithTheirLogsAndTheMarker)
{
    const std::string source = Source("demo");
    CopyFolder(QStringLiteral(CORVI_DEMO_CHARTS_DIR), source);
    ASSERT_EQ(importer.BeginSession(), 0);
    // Only one cell is named, yet both demo cells are imported: the source folder decides what is
    // loaded, not this argument.
    ASSERT_TRUE(Import(source, "XX4DEMO1.000"));
    EXPECT_TRUE(Dataset("XX4DEMO1"));
    EXPECT_TRUE(Dataset("XX5DEMO1"));
    EXPECT_EQ(thread.LoadedCount, 2);
    EXPECT_EQ(thread.FailedCells.size(), 0u);
    const std::string cellLog = ReadText(folder + "XX4DEMO1.LLL");
    EXPECT_NE(cellLog.find("Starting Import for XX4DEMO1"), std::string::npos) << cellLog;
    EXPECT_NE(cellLog.find("Loaded successfully"), std::string::npos) << cellLog;
    EXPECT_EQ(ReadText(folder + "dravn-updating.dat"), "(S57)\r\n");
    EXPECT_EQ(std::count(status.begin(), status.end(), "compiling..."), 2);
    EXPECT_EQ(std::count(status.begin(), status.end(), "verifying..."), 2);

    // Later imports of the run leave the marker alone; finalisation removes it.
    fs::remove(folder + "dravn-updating.dat");
    // The marker was removed by hand above, so its absence after this import shows that a later
    // import does not write it. It is then made again to give Finalize something to remove.
    ASSERT_TRUE(Import(source));
    EXPECT_FALSE(fs::exists(folder + "dravn-updating.dat"));
    std::ofstream(folder + "dravn-updating.dat") << "(S57)\r\n";
    S63_ProgressData progress;
    importer.progressData = &progress;
    EXPECT_EQ(importer.Finalize("(S57)", folder, true), S_OK);
    // progress is a local that dies before the importer does, so the pointer is taken back.
    importer.progressData = nullptr;
    EXPECT_FALSE(fs::exists(folder + "dravn-updating.dat"));
    EXPECT_EQ(progress.Position, 100);
    EXPECT_EQ(progress.Detail, "Please wait...");
    EXPECT_EQ(importer.Finalize("", folder, true), E_INVALIDARG);
}

// A database that cannot be made is reported with that reason, and one that no cell reached has nothing to
// finalise (no error follows a load whose every cell was refused).
TEST_F(Importing, FailuresOfTheDatabaseSayWhy)
{
    ASSERT_EQ(importer.Connect(), S_OK);
    // S_FALSE is still a success code: nothing to finalise is not an error, and no error text is
    // left.
    EXPECT_EQ(importer.Finalize("(S57)", folder, true), S_FALSE);
    EXPECT_TRUE(importer.LastError().empty());

    // A file where the database's folder belongs.
    fs::create_directories(ce::DatabaseRegistry::DatabasesRoot().toStdString());
    // Dropping the last character removes the trailing slash, which turns the folder's path into a
    // file name. With a file in that place the folder cannot be made.
    std::ofstream(folder.substr(0, folder.size() - 1)) << "not a folder";
    const std::string source = Source("demo");
    CopyFolder(QStringLiteral(CORVI_DEMO_CHARTS_DIR), source);
    EXPECT_FALSE(Import(source, "XX4DEMO1.000"));
    const std::string line = "S Import aborted, error message: cannot make the chart database (S57)";
    EXPECT_NE(std::find(logFile.begin(), logFile.end(), line), logFile.end())
        << ::testing::PrintToString(logFile);
    EXPECT_FALSE(Dataset("XX4DEMO1"));
}

TEST_F(Importing, NothingHappensWithoutSourceOrName)
{
    EXPECT_FALSE(Import(Source("missing")));
    // Source("") is the temporary folder, which exists, so this call is refused for its empty
    // database name. Both refusals come before a connection, a log line or a database is made.
    EXPECT_FALSE(importer.ImportExchangeSet(Source(""), "", "X", folder, 0));
    EXPECT_FALSE(importer.IsConnected());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ce::DatabaseRegistry::Find("(S57)"));
}

TEST_F(Importing, RefusedCellIsSkippedAndTheRestGoesOn)
{
    const std::string source = BrokenSet("broken");
    CopyFolder(QStringLiteral(CORVI_DEMO_CHARTS_DIR), source);
    importer.BeginSession();
    // One broken and two demo cells share the folder. The import as a whole succeeds, and the
    // refused cell shows only in FailedCells, its status and its own log.
    ASSERT_TRUE(Import(source));
    EXPECT_FALSE(Dataset("GB100001"));
    EXPECT_TRUE(Dataset("XX4DEMO1"));
    EXPECT_EQ(thread.FailedCells.size(), 1u);
    EXPECT_EQ(thread.LoadedCount, 2);
    const std::string cellLog = ReadText(folder + "GB100001.LLL");
    EXPECT_NE(cellLog.find("Import Errors/Warnings:\n" + std::string(44, '-')), std::string::npos) << cellLog;
    EXPECT_NE(cellLog.find("(Import of file was skipped)"), std::string::npos) << cellLog;
    EXPECT_NE(cellLog.find("NOT loaded"), std::string::npos) << cellLog;
    EXPECT_NE(std::find(status.begin(), status.end(), "NOT loaded (See Log)"), status.end());
}

TEST_F(Importing, StopAnsweredByTheOperatorEndsTheSetQuietly)
{
    const std::string source = BrokenSet("stop");
    CopyFolder(QStringLiteral(CORVI_DEMO_CHARTS_DIR), source);
    // With automatic answers on, the handler would not be asked.
    importer.automaticAnswers = false;
    std::string asked;
    thread.importMessageHandler = [&](const std::string& message, const std::string& cell) {
        asked = cell;
        // The operator's replies count from 1 and the importer's answers from 0, so this 3 becomes
        // answer 2, the stop.
        return 3;
    };
    // A stop is no failure: the import returns true and leaves the log empty, unlike the abort,
    // which returns false and logs its reason.
    ASSERT_TRUE(Import(source, "GB100001.000"));
    EXPECT_EQ(asked, "GB100001.000");
    EXPECT_FALSE(Dataset("XX4DEMO1")); // the demo cells come after the broken one
    EXPECT_TRUE(log.empty());
    EXPECT_NE(ReadText(folder + "GB100001.LLL").find("(Import was stopped)"), std::string::npos);
}

TEST_F(Importing, AbortIsReportedAsCancelledByTheUser)
{
    // Abort before the import: the component is asked to stop and reports the cancel at the first cell.
    const std::string source = Source("abort");
    CopyFolder(QStringLiteral(CORVI_DEMO_CHARTS_DIR), source);
    importer.Connect();
    thread.importMessageHandler = nullptr;
    // Takes the place of the handler from SetUp but keeps recording. Cancel is thus called from
    // inside the running import, at its first status text.
    importer.OnStatus = [this](const std::string& text) {
        status.push_back(text);
        importer.Cancel();
    };
    EXPECT_FALSE(Import(source));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "(Loading process aborted by user)...");
    EXPECT_EQ(log.back(), "Import aborted, error message: The operation was cancelled by the user.");
}

TEST_F(Importing, MessagesOfNorwegianCellsHideTwoKnownWarnings)
{
    importer.Connect();
    // Holds a chart line, a heading, the two warnings to hide and one real problem, so that hiding
    // too much shows as well as hiding too little.
    const std::string text =
        "Chart: NO123456\nNon critical errors\r\n"
        "Error: [LG0101]  meaningless value of 'WATLEV' in <Underwater/awash rock>\n"
        "Error: [LG0063] (T1553) value of 'scamin' is above compilation scale (object is "
        "invisible)\nA real problem";
    fs::create_directories(folder);
    for (const char* cell : {"NO123456.000", "GB123456.000"}) {
        logFile.clear();
        // The cell name of the run comes from the import call; set it through a quiet import of nothing.
        importer.ImportExchangeSet(dir.path().toStdString(), "(S57)", cell, folder, 0);
        logFile.clear();
        int answer = 0;
        // Called directly with the eight-character name, while the name with its extension comes
        // from the import above.
        importer.OnMessage(2, std::string(cell).substr(0, 8), text, &answer);
        EXPECT_EQ(answer, 0);
        const bool norwegian = cell[0] == 'N';
        const auto shown = std::count_if(logFile.begin(), logFile.end(), [](const std::string& l) {
            return l.find("[LG0") != std::string::npos;
        });
        // The filter goes by the cell: the same text shows none of the two warnings for NO123456
        // and both for GB123456. A hidden pair must be replaced by a line with its count.
        EXPECT_EQ(shown, norwegian ? 0 : 2) << cell;
        const bool counted = std::find(logFile.begin(), logFile.end(),
                                       "I (2 insignificant warnings were supressed)") != logFile.end();
        EXPECT_EQ(counted, norwegian) << cell;
        EXPECT_NE(std::find(logFile.begin(), logFile.end(), "I Non critical errors"), logFile.end());
        const std::string cellLog = ReadText(folder + std::string(cell).substr(0, 8) + ".LLL");
        // The chart line is left out of the log for either cell.
        EXPECT_EQ(cellLog.find("Chart:"), std::string::npos);
        EXPECT_EQ(cellLog.find("(2 insignificant warnings were supressed)") != std::string::npos, norwegian);
    }
}

TEST_F(Importing, AnswersToErrors)
{
    importer.Connect();
    importer.ImportExchangeSet(dir.path().toStdString(), "(S57)", "GB100001.000", folder, 0);
    fs::create_directories(folder);
    struct Case {
        const char* first;
        bool automatic;
        // proposed is the value answer holds before the call, reply is what the operator's handler
        // returns, and the last number is the answer expected.
        int proposed, reply, answer;
    } cases[] = {
        {"Critical Errors", true, 0, 0, 1}, {"Non critical errors", true, 0, 0, 0},
        {"Critical Errors", true, 2, 0, 0}, {"Warnings", true, 2, 0, 0},
        {"Warnings", true, 1, 0, 1},        {"Warnings", false, 0, 1, 0},
        {"Warnings", false, 0, 2, 1},       {"Warnings", false, 0, 3, 2},
    };
    // In automatic mode a proposed 2 becomes 0 even for critical errors, a proposed 0 becomes 1
    // only under the heading "Critical Errors", and a proposed 1 stays. When the operator is
    // asked, the proposal does not count: replies 1, 2 and 3 give 0, 1 and 2.
    for (const Case& c : cases) {
        importer.automaticAnswers = c.automatic;
        thread.importMessageHandler = [&c](const std::string&, const std::string&) { return c.reply; };
        int answer = c.proposed;
        importer.OnMessage(2, "GB100001", std::string(c.first) + "\nline", &answer);
        EXPECT_EQ(answer, c.answer) << c.first << " " << c.proposed << " " << c.reply;
    }
    int answer = 2;
    // An empty text has nothing to ask about, so the proposed 2 is turned into 0 although
    // automatic answers are off by now.
    importer.OnMessage(1, "GB100001", "", &answer);
    EXPECT_EQ(answer, 0);
    // Set again because the call before has overwritten it.
    answer = 2;
    importer.OnMessage(2, "GB100001", "", &answer);
    EXPECT_EQ(answer, 0);
}

TEST_F(Importing, CellResultFlags)
{
    importer.Connect();
    // Passes 2 as the last argument where the other tests pass 0; the cancellation line is
    // expected in the log at the end.
    importer.ImportExchangeSet(dir.path().toStdString(), "(S57)", "GB100001.000", folder, 2);
    fs::create_directories(folder);
    struct Case {
        // 0x10000000 outranks 0x80000000: together they mean not loaded, while 0x80000000 alone
        // means loaded with errors. No flags at all counts as success, but an unknown bit alone
        // gives an empty status.
        std::uint32_t flags;
        const char* status;
    } cases[] = {
        {0x20000000u, "loaded successfully"},
        {0x10000000u | 0x80000000u, "NOT loaded (See Log)"},
        {0x80000000u, "loaded with ERRORS (See Log)"},
        {0x40000000u, "loaded with WARNINGS (See Log)"},
        {0, "loaded successfully"},
        {0x00000001u, ""},
    };
    for (const Case& c : cases) {
        status.clear();
        importer.OnCellDone("GB100001", c.flags);
        // Exactly one status per call is required, even when its text is empty.
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0], c.status) << std::hex << c.flags;
    }
    // Looked up after all six calls, although the errors came from the third: results are added to
    // the cell's log and do not replace it.
    EXPECT_NE(ReadText(folder + "GB100001.LLL")
                  .find("INFO: This is a cell cancellation update.\nLoaded with Errors\n\n"),
              std::string::npos);
}

TEST_F(Importing, FinalisationProgressAndRemainingTime)
{
    S63_ProgressData progress;
    importer.progressData = &progress;
    importer.Connect();
    int answer = 1;
    // Code 32 carries the percentage as text. One figure gives no speed yet, so the detail only
    // says that the time is being estimated, and the answer is set from 1 to 0.
    importer.OnMessage(32, "", "40", &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(progress.Detail, "Estimating remaining time...");
    EXPECT_EQ(progress.Caption, "Finalizing import...");
    importer.OnMessage(64, "", "30", &answer);
    EXPECT_EQ(progress.Detail, "");
    // Text that is no number takes the bar to 100 with a waiting message.
    importer.OnMessage(32, "", "x", &answer);
    EXPECT_EQ(progress.Position, 100);
    EXPECT_EQ(progress.Detail, "Please wait...");
    importer.progressData = nullptr;

    // Ten minutes from 40 to 50 percent leave 51 minutes.
    EXPECT_EQ(RemainingTimeText(10.0 / 1440 / 10 * 51), "Estimated time remaining: 51 minutes");
    // The argument is in days: 1.5 gives one day and twelve hours, and 0.0001 is under nine
    // seconds. In the line above, 10 minutes for 10 percent make one minute per percent, times 51.
    EXPECT_EQ(RemainingTimeText(1.5), "Estimated time remaining: 1 days, 12 hours");
    EXPECT_EQ(RemainingTimeText(0.0001), "Estimated time remaining: Less than 1 minute");
    EXPECT_EQ(RemainingTimeText(-1), "Unknown");
}

TEST_F(Importing, AgencyNamesAreCached)
{
    // An empty name for 550 is taken to mean that no list is installed, so the test is skipped and
    // not failed.
    const std::string noaa = importer.AgencyName(550);
    if (noaa.empty())
        GTEST_SKIP() << "no agency list installed";
    EXPECT_EQ(importer.AgencyName(550), noaa);
    EXPECT_EQ(importer.AgencyName(0xFFFFFFF0u), "");
}

// The shared NOAA sets one after the other, then the faulty S-58 sets: their errors are logged per cell and
// do not stop the others.
TEST_F(Importing, SharedExchangeSets)
{
    const QString data = testsupport::SharedDataDir();
    // The empty case is decided first; otherwise the search would run in "/enc" at the root of the
    // file system.
    const QStringList noaa =
        data.isEmpty() ? QStringList() : QDir(data + "/enc").entryList({"*_ENC_ROOT"}, QDir::Dirs);
    if (noaa.isEmpty())
        GTEST_SKIP() << "shared data not present";
    // One session covers all sets, so LoadedCount grows across the imports and must end equal to
    // the number of sets, with one cell in each.
    importer.BeginSession();
    for (const QString& set : noaa) {
        const std::string cell = set.left(8).toStdString();
        ASSERT_TRUE(Import((data + "/enc/" + set).toStdString(), cell + ".000")) << cell;
        EXPECT_TRUE(Dataset(cell)) << cell;
        EXPECT_NE(ReadText(folder + cell + ".LLL").find("Starting Import for " + cell), std::string::npos);
    }
    EXPECT_EQ(thread.LoadedCount, noaa.size());
    for (const char* faulty : {"AA500006", "AA500007"}) {
        const QString source = data + "/enc/s58_negative_tests/" + faulty + "/ENC_ROOT";
        if (!QDir(source).exists())
            continue;
        // The import returns true for a faulty set as well; its errors are found only in the
        // cell's log.
        ASSERT_TRUE(Import(source.toStdString(), std::string(faulty) + ".000")) << faulty;
        const std::string cellLog = ReadText(folder + faulty + ".LLL");
        EXPECT_NE(cellLog.find("Starting Import for"), std::string::npos) << faulty;
        const auto row = Dataset(faulty);
        if (std::string(faulty) == "AA500007") {
            // Its update refers to records the cell does not hold: the cell stays at its base, and the log
            // names each S-58 check the update fails beside the reader's own words.
            EXPECT_NE(cellLog.find("Import Errors/Warnings:"), std::string::npos) << cellLog;
            for (const char* told :
                 {"update 1 refused: [S58-29] Invalid number of records/pointers in the following FFPC-NFPT",
                  "update 1 refused: [S58-32] Record update does not refer to a valid record NAME",
                  "update 1 refused: [S58-33] Attribute update does not refer to valid record NAME and",
                  "An update to RCNM=100,RCID=45 failed", "Loaded with Errors"})
                EXPECT_NE(cellLog.find(told), std::string::npos) << told << "\n" << cellLog;
            ASSERT_TRUE(row);
            // The refused update must not leave its number behind: the stored cell still stands at
            // 0.
            EXPECT_EQ(row->updateNumber, 0);
        } else {
            ASSERT_TRUE(row);
        }
    }
    // Looked up again after the faulty sets, to show that these did not disturb the cells stored
    // before.
    for (const QString& set : noaa)
        EXPECT_TRUE(Dataset(set.left(8).toStdString()));
    EXPECT_EQ(importer.Finalize("(S57)", folder, false), S_OK);
}

// A cell's updates arriving in a later set rebuild it from the kept files.
TEST_F(Importing, UpdatesOfALaterSetRebuildTheCell)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    // Two source folders keep the base apart from its updates, so the second import cannot find
    // the base in its own source.
    const std::string first = Source("base"), second = Source("updates");
    fs::create_directories(first);
    fs::create_directories(second);
    fs::copy_file(base.toStdString(), first + "/US4MD81M.000");
    for (const char* update : {"US4MD81M.001", "US4MD81M.002", "US4MD81M.003"})
        fs::copy_file(QFileInfo(base).path().toStdString() + "/" + update, second + "/" + update);
    ASSERT_TRUE(Import(first, "US4MD81M.000"));
    ASSERT_TRUE(Dataset("US4MD81M"));
    EXPECT_EQ(Dataset("US4MD81M")->updateNumber, 0);
    // This folder holds only .001 to .003. The base must come from what the first import kept, and
    // all three updates are applied in this one call although only .001 is named.
    ASSERT_TRUE(Import(second, "US4MD81M.001"));
    EXPECT_EQ(Dataset("US4MD81M")->updateNumber, 3);
}
