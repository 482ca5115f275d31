// The queue of cells of a source against the cells installed in the target database.
#include "exchangeset/S63Manager.h"

#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"

#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

namespace {

// An issue of 1.0 means that no date is given: issueDate and issueDateUnknown then keep the
// defaults of S63_Cell. Another value sets the date and clears the unknown flag, so a cell dated
// exactly 1.0 cannot be made with this helper.
S63_Cell Cell(const std::string& file, int edition, int update, double issue = 1.0)
{
    S63_Cell cell;
    cell.fileName = file;
    cell.edition = edition;
    cell.updateNumber = update;
    if (issue != 1.0) {
        cell.issueDate = issue;
        cell.issueDateUnknown = false;
    }
    return cell;
}

// The base edition and update are set equal to the current ones, as for a cell that has had
// nothing applied on top of its base. The issue date is set here even when it is the default 1.0.
S57_VerifyData Installed(const std::string& name, int edition, int update, double issue = 1.0)
{
    S57_VerifyData data;
    data.cellName = name;
    data.fileExtension = "000";
    data.edition = data.baseEdition = edition;
    data.updateNumber = data.baseUpdate = update;
    data.issueDate = issue;
    return data;
}

} // namespace

TEST(ImportDriver, QueueFollowsTheInstalledCells)
{
    testsupport::TempProgramFolder home;
    S63Manager manager;
    double early = 1.0, late = 1.0;
    EncodeDayCountDate(2024, 1, 1, early);
    EncodeDayCountDate(2024, 6, 1, late);
    S63_CD& m = manager.medium;
    m.owner = &manager;
    m.serialRead = m.authChecked = true;
    m.dataServerCode = "GB";
    // Each name is one case. AB100001 has its base installed and a new update. AB200002 is not
    // installed and ends in a cancellation, which is an edition of 0. AB300003 is cancelled while
    // installed. AB400004 is a base file at update 3 over an installed update 1, AB500005 equals
    // what is installed, and AB600006 has a higher edition but an earlier issue date.
    for (const S63_Cell& cell :
         {Cell("AB100001.000", 2, 0), Cell("AB100001.001", 2, 1), Cell("AB200002.000", 1, 0),
          Cell("AB200002.001", 1, 1), Cell("AB200002.002", 0, 2), Cell("AB300003.003", 0, 3),
          Cell("AB400004.000", 2, 3), Cell("AB500005.000", 2, 3), Cell("AB600006.000", 5, 0, early)})
        m.cells[cell.fileName] = cell;
    manager.contents = {{"AB100001", Installed("AB100001", 2, 0)},
                        {"AB300003", Installed("AB300003", 1, 2)},
                        {"AB400004", Installed("AB400004", 2, 1)},
                        {"AB500005", Installed("AB500005", 2, 3)},
                        {"AB600006", Installed("AB600006", 4, 0, late)}};
    std::vector<std::string> log;
    manager.OnLog = [&log](const std::string& text, int, int) { log.push_back(text); };

    // A later medium of the same load keeps the installed contents it was given.
    ASSERT_EQ(manager.StartExchangeSet(nullptr, nullptr, 0, true), 0);
    std::vector<std::string> queued;
    for (const S63_Cell* cell : manager.CellQueue)
        queued.push_back(cell->fileName);
    // Nine cells less three queued leaves the six skipped: AB100001.000, the three files of
    // AB200002, AB500005.000 and AB600006.000. The last one shows that edition 5 does not replace
    // edition 4 when its issue date is the earlier one.
    EXPECT_EQ(queued, (std::vector<std::string>{"AB100001.001", "AB300003.003", "AB400004.000"}));
    EXPECT_EQ(m.skippedCells, 6);
    EXPECT_EQ(log, std::vector<std::string>{"(6 cells have already been installed and have been skipped)"});
    EXPECT_EQ(manager.DatabaseName, "(S63-GB)");
    EXPECT_EQ(manager.DatabaseFolder, ce::DatabaseRegistry::DatabasesRoot().toStdString() + "(S63-GB)/");
    EXPECT_EQ(manager.NextCell, 0u);

    // No cells: nothing to load.
    m.cells.clear();
    EXPECT_EQ(manager.StartExchangeSet(nullptr, nullptr, 0, true), -35);
    // The first start left three pointers in the queue. The failed start must leave none, because
    // the cells of the medium have just been cleared.
    EXPECT_TRUE(manager.CellQueue.empty());
}

TEST(ImportDriver, AMultiMediaLoadCountsTheCellsTheListingPlacesOnItsMedia)
{
    testsupport::TempProgramFolder home;
    RegisterChartEngineClasses();
    QTemporaryDir dir;
    ASSERT_TRUE(ce::ChartStore::Open(dir.filePath("db"), true));
    // The name is the one that a start derives from the data server code GB, so the load finds
    // this database as its target.
    ASSERT_TRUE(ce::DatabaseRegistry::Install("(S63-GB)", dir.filePath("db"), 1));
    S63Manager manager;
    // Unlike the test above, manager.contents is not filled by hand and the start is called with
    // false, so the installed cells have to come from this saved list.
    ASSERT_EQ(manager.SaveContentsList("(S63-GB)", {{"AB100001", Installed("AB100001", 1, 0)},
                                                    {"AC100001", Installed("AC100001", 1, 0)}}),
              0);

    // One medium holding two exchange sets, whose listing places five and three cells on them.
    const std::string root = dir.path().toStdString();
    std::filesystem::create_directories(root + "/INFO");
    // The text "x" is neither a serial record nor a product listing. The files only have to exist,
    // since the flags and fields set below stand in for reading them.
    for (const char* file : {"/SERIAL.ENC", "/INFO/PRODUCTS.TXT"})
        std::ofstream(root + file) << "x";
    S63_MediaListing& listing = manager.mediaListing;
    listing.listingRead = true;
    listing.folder = root;
    listing.dataServerCode = "GB";
    // The vector gets its full size before a medium is used, because the start below receives a
    // pointer into it and later growth could move the elements.
    listing.exchangeSets.resize(2);
    const std::vector<std::vector<S63_Cell>> cells{
        {Cell("AB100001.000", 1, 0), Cell("AB200002.000", 1, 0), Cell("AB300003.000", 1, 0),
         // A cancellation of a cell not installed takes its base cell out of the queue.
         Cell("AB400004.000", 1, 0), Cell("AB400004.001", 0, 1)},
        {Cell("AC100001.000", 1, 0), Cell("AC200002.000", 1, 0)}};
    for (std::size_t i = 0; i < 2; ++i) {
        S63_CD& m = listing.exchangeSets[i].medium;
        m.owner = &manager;
        m.serialRead = m.authChecked = true;
        m.dataServerCode = "GB";
        m.serialPath = root + "/SERIAL.ENC";
        // The second set is listed with three cells but holds two in its map, so a total taken
        // from the maps would differ from one taken from the listing.
        m.listedCells = i == 0 ? 5 : 3;
        for (const S63_Cell& cell : cells[i])
            m.cells[cell.fileName] = cell;
    }

    ASSERT_EQ(manager.StartExchangeSet(nullptr, &listing.exchangeSets[0].medium, 0, false), 0);
    // AB200002 and AB300003 remain: AB100001 is already installed at 1/0, and the AB400004 pair
    // cancels itself out.
    EXPECT_EQ(manager.CellQueue.size(), 2u);
    // The total spans both sets and so exceeds the queue of the set being started: 8 listed cells
    // less 3 gives 5.
    EXPECT_EQ(manager.CellsToLoad, 5 + 3 - 2 - 1);
    EXPECT_EQ(manager.CellCounter, 1);
}
