// The progress record and its log queue, the session log lines and the SUMMARY block of a load.
#include "chartloader/ChartLoadThread.h"

#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Manager.h"

#include <QDateTime>

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

// Set overwrites the whole record, so a reader sees just the newest values, while AddLog appends,
// so no line is lost when several arrive between two reads.
TEST(ProgressRecord, LastValuesWinAndLinesQueueInOrder)
{
    S63_ProgressData record;
    record.Set(1, 10, "first", "a");
    record.Set(2, 20, "second", "b");
    // Set raises Changed and Get drops it again, which lets a reader skip a redraw when nothing
    // new was set.
    EXPECT_TRUE(record.Changed);
    int position = 0, total = 0;
    std::string caption, detail;
    record.Get(position, total, caption, detail);
    EXPECT_EQ(std::tie(position, total, caption, detail),
              std::make_tuple(2, 20, std::string("second"), std::string("b")));
    EXPECT_FALSE(record.Changed);

    // On an empty queue TakeLog returns false and leaves the caller's message as it was, so the
    // return value must be checked before the text is used.
    S63_LogMessage message;
    message.Text = "untouched";
    EXPECT_FALSE(record.TakeLog(message));
    EXPECT_EQ(message.Text, "untouched");
    // The first flag comes back as TimeStamped; the second line carries the other two,
    // ContinuesLine and Keep.
    record.AddLog("one", true, false, false);
    record.AddLog("two", false, true, true);
    ASSERT_TRUE(record.TakeLog(message));
    EXPECT_EQ(message.Text, "one");
    EXPECT_TRUE(message.TimeStamped);
    ASSERT_TRUE(record.TakeLog(message));
    EXPECT_EQ(message.Text, "two");
    EXPECT_TRUE(message.ContinuesLine);
    EXPECT_TRUE(message.Keep);
    EXPECT_FALSE(record.TakeLog(message));
}

TEST(ProgressRecord, CellProgressOfTheLoadingThread)
{
    S63_ProgressData record;
    S63Manager manager;
    LoadProgressState loader;
    // The thread reports through this pointer in the shared loader state. The record and the state
    // are declared before the thread, so they outlive it.
    loader.g_s63ProgressData = &record;
    g_s63Manager = &manager;
    manager.CellsToLoad = 4;
    // CellCounter counts from 1 and names the cell in work: the caption says 2 of 4, while
    // Position counts the cells already done, 2 - 1 = 1.
    manager.CellCounter = 2;
    // RemainingTime is in days, so 2.0 / 24 reads as two hours.
    manager.RemainingTime = 2.0 / 24;
    ChartLoadThread thread(loader);
    thread.ReportCellProgress();
    EXPECT_EQ(record.Position, 1);
    EXPECT_EQ(record.Total, 4);
    EXPECT_EQ(record.Caption, "Loading chart cell 2 of 4");
    EXPECT_EQ(record.Detail, "Estimated time remaining: 2 hours");
    // A database state report does not always take over the caption: 5 and 3 leave the cell line
    // standing, 10 and 30 replace it.
    thread.ReportDatabaseStateProgress(5, 3);
    EXPECT_EQ(record.Caption, "Loading chart cell 2 of 4");
    thread.ReportDatabaseStateProgress(10, 30);
    EXPECT_EQ(record.Caption, "Updating chart database state...");
    // The manager is a local of this test, so the global must be cleared before it goes. The
    // checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
    g_s63Manager = nullptr;
}

// The finalisation of an interrupted session has no cell count of its own: the record stands full.
TEST(ProgressRecord, FinalisingAnInterruptedDatabaseStandsAtAHundredPercent)
{
    // The using declarations take over the base constructor and make ShowFinalizingImport public
    // here, so the test can call it directly without running a finalisation.
    struct Finalising : FinalizeDBThread {
        using FinalizeDBThread::FinalizeDBThread;
        using FinalizeDBThread::ShowFinalizingImport;
    };
    S63_ProgressData record;
    LoadProgressState loader;
    loader.g_s63ProgressData = &record;
    Finalising thread(loader);
    thread.ShowFinalizingImport();
    EXPECT_EQ(record.Position, 100);
    EXPECT_EQ(record.Total, 100);
    EXPECT_EQ(record.Caption, "Finalizing import...");
    EXPECT_EQ(record.Detail, "This may take up to an hour. Please wait.");
}

TEST(SessionLog, StampedIndentedAndPlainLines)
{
    testsupport::TempProgramFolder home;
    LoadProgressState loader;
    ChartLoadThread thread(loader);
    thread.LogFileName = home.file("session.log").toStdString();
    // The second argument asks for a time stamp, the third for the indent when there is no stamp.
    // The indent of 15 blanks is as wide as the stamp: 8 for the date, 1, 5 for the time, 1, so
    // the texts line up.
    thread.WriteLogFile("stamped", true, true);
    thread.WriteLogFile("indented", false, true);
    thread.WriteLogFile("plain", false, false);
    // The file is read while the thread object still exists, so each call must have written its
    // line out by the time it returns.
    std::ifstream in(thread.LogFileName);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(\d\d\.\d\d\.\d\d \d\d:\d\d stamped\n {15}indented\nplain\n)")))
        << text;
    // A folder that does not exist loses the line quietly.
    thread.LogFileName = home.file("missing/session.log").toStdString();
    thread.WriteLogFile("lost", true, false);
}

namespace {

// Both dates are day counts as EncodeDayCountDate makes them. The agency is the same for each
// record.
S57_VerifyData VerifyRecord(const std::string& name, int edition, int update, double issue, double applied)
{
    S57_VerifyData data;
    data.cellName = name;
    data.edition = edition;
    data.updateNumber = update;
    data.issueDate = issue;
    data.updateDate = applied;
    data.agencyCode = 550;
    return data;
}

} // namespace

TEST(Summary, BlockOfALoad)
{
    LoadProgressState loader;
    ChartLoadThread thread(loader);
    // With nothing loaded and nothing failed, the block shrinks to a single statement.
    thread.WriteSummary({}, {}, {});
    EXPECT_EQ(thread.SummaryLines,
              (std::vector<std::string>{std::string(73, '-'), "SUMMARY", "", "No changes to SENC.", ""}));

    double issue = 1.0, applied = 1.0;
    EncodeDayCountDate(2024, 2, 3, issue);
    EncodeDayCountDate(2024, 3, 4, applied);
    // The update number picks the date shown: AB123456 stands at update 1 and shows its
    // updateDate, 04.03.2024; AB999999 at update 0 shows its issueDate, 03.02.2024.
    const std::map<std::string, S57_VerifyData> contents = {
        {"AB123456", VerifyRecord("AB123456", 2, 1, issue, applied)},
        {"AB999999", VerifyRecord("AB999999", 1, 0, issue, applied)}};
    // Files are grouped by cell, giving "000,001" for AB123456. The GONE cells were loaded but are
    // not in the contents, which makes them withdrawn; nine of them show the break after eight
    // names.
    std::vector<std::string> loaded = {"AB123456.000", "AB123456.001"};
    for (int i = 1; i <= 9; ++i)
        loaded.push_back("GONE000" + std::to_string(i) + ".000");
    // The third list holds the files that failed. AB999999 is in the contents and shows its
    // present state, NEW00001 is not and is marked so. The comparison below covers all of
    // SummaryLines, so this call must also replace the block of the first one.
    thread.WriteSummary(contents, loaded, {"AB999999.001", "AB999999.002", "NEW00001.000"});
    const std::vector<std::string> expected = {
        std::string(73, '-'),
        "SUMMARY",
        "",
        "Issuing authority: ",
        "Cell: AB123456  (Edition 2, Update 1, Issue date 04.03.2024) Cells files loaded: 000,001",
        "",
        "The following cells have been withdrawn and are no longer available for display:",
        "GONE0001, GONE0002, GONE0003, GONE0004, GONE0005, GONE0006, GONE0007, GONE0008",
        "GONE0009",
        "",
        "WARNING! The cell files listed below were NOT LOADED. Review logs for details.",
        std::string(73, '-'),
        "Cell: AB999999  (Edition 1, Update 0, Issue date 03.02.2024) Cells files NOT LOADED: 001,002",
        "Cell: NEW00001 (Not present in SENC) Cell files NOT LOADED: 000",
        std::string(73, '-'),
        "WARNING! The cell files listed above were NOT LOADED. Review logs for details.",
    };
    EXPECT_EQ(thread.SummaryLines, expected);
}
