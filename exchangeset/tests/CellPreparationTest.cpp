// Preparation of queued plain cells into the one-cell temporary exchange set.
#include "exchangeset/S63Manager.h"

#include "ExchangeSetFiles.h"
#include "RecordingReporter.h"
#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Utils.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Checks S63Manager::PrepareNextCell, which takes the next queued cell, compares its CRC and fills
// the work folder with a small exchange set. SetUp builds a plain S-57 medium by hand with one
// cell and one support file and queues that cell as the last one to load. The tests then spoil the
// CRC text, the file or the counters, and look at the result code, the work folder and the cells
// reported as failed.
std::string Crc(const std::string& path)
{
    std::uint32_t crc = 0;
    FileCRC32(crc, path);
    return CRC32ToText(crc);
}

class Preparation : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string medium = home.file("medium").toStdString();
        estest::WriteCell(medium + "/GB100001.000", {});
        estest::WriteText(medium + "/NOTE.HTM", "<p>note</p>");
        S63_CD& m = manager.medium;
        m.owner = &manager;
        m.isPlainS57 = m.authChecked = true;
        // The queue holds a pointer to this map element. A std::map keeps its elements in place
        // when others are added, so the pointer holds as long as the entry is not erased.
        S63_Cell& cell = m.cells["GB100001.000"];
        cell.fileName = "GB100001.000";
        cell.path = medium + "/GB100001.000";
        cell.crc = Crc(cell.path);
        m.supportFiles.push_back({medium + "/NOTE.HTM", "TXT", Crc(medium + "/NOTE.HTM"), false});
        manager.WorkFolder = home.file("work").toStdString() + "/";
        manager.CellQueue = {&cell};
        // One cell to load and a counter of 1 make the queued cell the last one, which is what
        // hands it the medium's leftover support files.
        manager.CellsToLoad = 1;
        manager.CellCounter = 1;
        manager.LoadingThread = &thread;
        // Keeps the text alone; the two numbers passed with it are dropped.
        manager.OnLog = [this](const std::string& text, int, int) { log.push_back(text); };
    }

    testsupport::TempProgramFolder home;
    S63Manager manager;
    estest::RecordingReporter thread;
    std::vector<std::string> log;
};

} // namespace

TEST_F(Preparation, CellAndSupportFilesGoIntoTheSetWithItsCatalogue)
{
    ASSERT_EQ(manager.PrepareNextCell(nullptr), 0);
    EXPECT_EQ(log, std::vector<std::string>{"GB100001.000 Preparing..."});
    EXPECT_EQ(manager.RemainingTime, 0);
    EXPECT_EQ(manager.CellCounter, 2);
    EXPECT_TRUE(fs::exists(manager.WorkFolder + "GB100001.000"));
    EXPECT_TRUE(fs::exists(manager.WorkFolder + "CATALOG.031"));
    // The last cell takes the medium's remaining support files; an .HTM file travels as .TXT.
    EXPECT_EQ(Crc(manager.WorkFolder + "NOTE.TXT"), manager.medium.supportFiles[0].crc);
    // SetUp gives the map entry no edition, so the 1 is the default EDTN that WriteCell put into
    // the cell file.
    EXPECT_EQ(manager.currentCell.edition, 1);

    // The queue is used up: finished, and the counter still moves on.
    EXPECT_EQ(manager.PrepareNextCell(nullptr), 3);
    EXPECT_EQ(manager.CellCounter, 3);
    // The call that finds the queue empty also clears the previous cell out of the work folder.
    EXPECT_FALSE(fs::exists(manager.WorkFolder + "GB100001.000"));
    EXPECT_TRUE(thread.FailedCells.empty());
}

TEST_F(Preparation, CrcTextMustMatchLetterForLetter)
{
    S63_Cell& cell = manager.medium.cells["GB100001.000"];
    // Changes only the case of the CRC text; the value stays the same, and the cell must still
    // fail with -46.
    for (char& c : cell.crc)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A CRC made of digits alone looks the same in lower case, so there would be nothing to test.
    if (cell.crc == Crc(cell.path))
        GTEST_SKIP() << "CRC without letters";
    EXPECT_EQ(manager.PrepareNextCell(nullptr), -46);
    EXPECT_EQ(thread.FailedCells, std::vector<std::string>{"GB100001.000"});
}

TEST_F(Preparation, MissingCellFileFailsOnlyThatCell)
{
    fs::remove(manager.medium.cells["GB100001.000"].path);
    EXPECT_EQ(manager.PrepareNextCell(nullptr), -30);
    EXPECT_EQ(thread.FailedCells, std::vector<std::string>{"GB100001.000"});
    // The failed cell has left the queue, so the next call ends normally with 3 instead of trying
    // it again.
    EXPECT_EQ(manager.PrepareNextCell(nullptr), 3);
}

TEST_F(Preparation, RemainingTimeIsTheMeanIntervalTimesTheCellsStillToCome)
{
    manager.CellsToLoad = 3;
    manager.CellCounter = 2;
    // Times are counted in days, so the last cell lies one day back. That one interval makes the
    // mean 1.0, and cells 2 and 3 of 3 are still to come, giving 1.0 * 2 = 2.0. The tolerances
    // cover the time that passes during the call.
    manager.LastCellTime = DayCountNow() - 1.0;
    ASSERT_EQ(manager.PrepareNextCell(nullptr), 0);
    EXPECT_EQ(manager.TimedCells, 1);
    EXPECT_NEAR(manager.AverageCellTime, 1.0, 0.01);
    EXPECT_NEAR(manager.RemainingTime, 2.0, 0.02);
}
