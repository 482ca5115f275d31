// Contents of chart databases (read from a real database and kept in files) and the outdated list.
#include "ExchangeSetFiles.h"
#include "RecordingReporter.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/S63Manager.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <QDir>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Checks the lists the manager keeps about installed chart databases, and the deletion of cells
// from them. SetUp imports the demo charts into a real store and registers it as (S63-TEST). The
// tests read its contents, save them to a file in S63SYS and load them back, do the same for the
// list of outdated cells, and finally delete cells and look at what is left in the database and
// its folder.
class Contents : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        const QString folder = dir.filePath("db");
        {
            // The inner block closes the importer and the store before the database is registered
            // and the manager opens it.
            auto store = ce::ChartStore::Open(folder, true);
            ASSERT_TRUE(store);
            ce::Importer importer(*store);
            // The import must not refuse any chart, since later tests count on exactly two cells,
            // XX4DEMO1 and XX5DEMO1.
            for (const auto& r : importer.Import(QStringLiteral(CORVI_DEMO_CHARTS_DIR)))
                ASSERT_FALSE(r.Refused()) << r.Summary();
        }
        ASSERT_TRUE(ce::DatabaseRegistry::Install("(S63-TEST)", folder, 1));
    }
    std::string File(const char* relative) const { return home.file(relative).toStdString(); }

    testsupport::TempProgramFolder home;
    QTemporaryDir dir;
    S63Manager manager;
};

} // namespace

TEST_F(Contents, ReadFromTheDatabaseSavedAndLoaded)
{
    std::map<std::string, S57_VerifyData> map;
    estest::RecordingReporter thread;
    ASSERT_EQ(manager.ReadDatabaseContents("(S63-TEST)", map, &thread), 0);
    ASSERT_EQ(map.size(), 2u);
    const S57_VerifyData& cell = map.at("XX4DEMO1");
    EXPECT_EQ(cell.fileExtension, "000");
    EXPECT_GE(cell.edition, 1);
    EXPECT_EQ(cell.updateNumber, 0);
    // The cell has no updates, so its base edition is its current edition.
    EXPECT_EQ(cell.baseEdition, cell.edition);
    // With 31 December 1899 as day 1, day 40000 falls in July 2009, so this tells a real issue
    // date from the unset 1.0.
    EXPECT_GT(cell.issueDate, 40000.0);

    ASSERT_EQ(manager.SaveContentsList("(S63-TEST)", map), 0);
    // The brackets around the database name are dropped for the file name.
    EXPECT_EQ(S63Manager::ContentsListPath("(S63-TEST)"), File("S63SYS/S63-TEST contents.csv"));
    // The stale entry must be gone after loading, because the list replaces the map and is not
    // merged into it.
    std::map<std::string, S57_VerifyData> loaded{{"stale", {}}};
    ASSERT_EQ(manager.LoadContentsList("(S63-TEST)", loaded), 0);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at("XX4DEMO1").Format(), cell.Format());

    EXPECT_EQ(manager.RemoveCellFromContents("(S63-TEST)", "XX4DEMO1"), 0);
    ASSERT_EQ(manager.LoadContentsList("(S63-TEST)", loaded), 0);
    EXPECT_EQ(loaded.size(), 1u);
    // Removing a cell that is not listed counts as done, whereas the database (S57) or an empty
    // cell name gives -1.
    EXPECT_EQ(manager.RemoveCellFromContents("(S63-TEST)", "NOSUCH"), 0);
    EXPECT_EQ(manager.RemoveCellFromContents("(S57)", "XX5DEMO1"), -1);
    EXPECT_EQ(manager.RemoveCellFromContents("(S63-TEST)", ""), -1);
}

TEST_F(Contents, NamesFilesAndFormats)
{
    std::map<std::string, S57_VerifyData> map{{"A", {}}};
    // A database name needs its brackets and must not hold a path. Both faults give -64 before
    // anything is written, so not even the S63SYS folder appears.
    EXPECT_EQ(manager.SaveContentsList("S63-TEST", map), -64);
    EXPECT_EQ(manager.LoadContentsList("S63-TEST", map), -64);
    EXPECT_EQ(manager.SaveContentsList("(../x)", map), -64);
    EXPECT_FALSE(fs::exists(File("S63SYS")));
    EXPECT_EQ(manager.LoadContentsList("(S63-TEST)", map), -64); // no file yet

    const std::string path = File("S63SYS/S63-TEST contents.csv");
    // The heading line alone is a valid, empty list and clears the map.
    estest::WriteText(path, "Cellname;EDTN;UPDN;ISDT;UADT;Base cell EDTN;Base cell UPDN;\r\n");
    ASSERT_EQ(manager.LoadContentsList("(S63-TEST)", map), 0);
    EXPECT_TRUE(map.empty());
    // The heading has to match to the last character; without its final semicolon the result is
    // -57.
    estest::WriteText(path, "Cellname;EDTN;UPDN;ISDT;UADT;Base cell EDTN;Base cell UPDN\r\n");
    EXPECT_EQ(manager.LoadContentsList("(S63-TEST)", map), -57);
    estest::WriteText(path, "Cellname;EDTN;UPDN;ISDT;UADT;Base cell EDTN;Base cell UPDN;\r\n"
                            "GB100001;1;0;20240101;20240101;1;0;\r\n"
                            "GB100002;1;0;2024010;20240101;1;0;\r\n"
                            "GB100003;1;0;20240101;20240101;1;0;\r\n");
    // Reading stops at the bad date in the second row. The first cell stays in the map, and the
    // third, though correct, is not reached.
    EXPECT_EQ(manager.LoadContentsList("(S63-TEST)", map), -64);
    EXPECT_EQ(map.size(), 1u);

    // A database that does not open leaves the map as it was.
    std::map<std::string, S57_VerifyData> kept{{"K", {}}};
    // For (S63-TEST) such a file with only a heading emptied the map; here the entry K has to
    // survive both calls.
    estest::WriteText(File("S63SYS/S63-GONE contents.csv"),
                      "Cellname;EDTN;UPDN;ISDT;UADT;Base cell EDTN;Base cell UPDN;\r\n");
    EXPECT_EQ(manager.LoadContentsList("(S63-GONE)", kept), 0);
    EXPECT_EQ(manager.ReadDatabaseContents("(S63-GONE)", kept, nullptr), 0);
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(Contents, OutdatedList)
{
    // A list that does not exist yet gives 4 and leaves the outdated map empty.
    EXPECT_EQ(manager.LoadOutdatedList(), 4);
    EXPECT_TRUE(manager.outdated.empty());
    // The program's S63SYS folder, where the start reads the register of installed media.
    ASSERT_TRUE(QDir().mkpath(home.file("S63SYS")));
    EXPECT_EQ(manager.Init(), 0);
    // The first two rows name the same cell, so three rows give two entries.
    estest::WriteText(File("S63SYS/S57 outdated.csv"), "DBName;Cellname;EDTN;UPDN;Seen EDTN;Seen UPDN;\r\n"
                                                       "(S63-A);GB100001;1;0;1;2;\r\n"
                                                       "(S63-A);GB100001;1;1;1;3;\r\n"
                                                       "(S63-A);GB100002;1;0;2;0;\r\n");
    ASSERT_EQ(manager.LoadOutdatedList(), 0);
    ASSERT_EQ(manager.outdated.size(), 2u);
    // The key is the database name followed directly by the cell name. The later row replaces the
    // earlier one, so the seen update is 3 and not 2.
    EXPECT_EQ(manager.outdated.at("(S63-A)GB100001").seenUpdate, 3);
    EXPECT_TRUE(manager.IsCellOutdated("(S63-A)", "GB100002"));
    EXPECT_FALSE(manager.IsCellOutdated("(S63-A)", "GB100003"));
    EXPECT_FALSE(manager.IsCellOutdated("", "GB100002"));
    ASSERT_EQ(manager.SaveOutdatedList(), 0);
    ASSERT_EQ(manager.LoadOutdatedList(), 0);
    EXPECT_EQ(manager.outdated.size(), 2u);

    estest::WriteText(File("S63SYS/S57 outdated.csv"), "DBName;Cellname;EDTN;UPDN;Seen EDTN;Seen UPDN;\r\n"
                                                       "(S63-A);;1;0;1;2;\r\n");
    EXPECT_EQ(manager.LoadOutdatedList(), -65);
    // Init loads this list as well and passes its error on.
    EXPECT_EQ(manager.Init(), -65);
}

TEST_F(Contents, DeletingACellTakesItsObjectsFilesLogAndRegisteredUpdatesOnly)
{
    const std::string db = dir.filePath("db").toStdString();
    // Creates the folders on the way, so the files below can lie at any depth.
    const auto write = [](const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    };
    // XX4DEMO1X and XX4DEMO12 begin with the name to be deleted. They show that files are matched
    // by the whole name and not by its beginning.
    for (const char* file : {"XX4DEMO1.LLL", "XX4DEMO1X.LLL", "Updates/Registered/XX4DEMO1.001",
                             "Updates/Registered/XX4DEMO1.002", "Updates/Registered/XX4DEMO12.001",
                             "Updates/Registered/XX5DEMO1.001", "cells/XX4DEMO1/picture.tif"})
        write(db + "/" + file);

    // A longer name stands for its first eight characters; a name that would leave the folder is ignored.
    EXPECT_EQ(manager.DeleteCells("(S63-TEST)", {"XX4DEMO1.000", "../db", ""}), 0);
    std::map<std::string, S57_VerifyData> map;
    ASSERT_EQ(manager.ReadDatabaseContents("(S63-TEST)", map, nullptr), 0);
    EXPECT_EQ(map.count("XX4DEMO1"), 0u);
    EXPECT_EQ(map.count("XX5DEMO1"), 1u);
    for (const char* gone : {"XX4DEMO1.LLL", "Updates/Registered/XX4DEMO1.001", "Updates/Registered/XX4DEMO1.002",
                             "cells/XX4DEMO1/picture.tif"})
        EXPECT_FALSE(fs::exists(db + "/" + gone)) << gone;
    // Longer names, the updates of the other cell and the database file itself must remain; only
    // the cell's objects are taken out of chart.sqlite.
    for (const char* kept : {"XX4DEMO1X.LLL", "Updates/Registered/XX4DEMO12.001", "Updates/Registered/XX5DEMO1.001",
                             "chart.sqlite"})
        EXPECT_TRUE(fs::exists(db + "/" + kept)) << kept;
}

TEST_F(Contents, DeletingCellsWithoutNamesOrStoreDoesNothing)
{
    // A missing database name or an empty cell list gives -2, while a database that cannot be
    // opened gives 0 with nothing done.
    struct Case {
        std::string database;
        std::vector<std::string> cells;
        int result;
    };
    const std::string bare = dir.filePath("bare").toStdString();
    fs::create_directories(bare);
    // This folder has a log file named after the cell but no store in it.
    std::ofstream(bare + "/XX4DEMO1.LLL") << "x";
    ASSERT_TRUE(ce::DatabaseRegistry::Install("(S57 Bare)", QString::fromStdString(bare), 1));
    for (const Case& c : std::vector<Case>{{"", {"XX4DEMO1"}, -2},
                                           {"(S63-TEST)", {}, -2},
                                           {"(S57 Nowhere)", {"XX4DEMO1"}, 0},
                                           {"(S57 Bare)", {"XX4DEMO1"}, 0}})
        EXPECT_EQ(manager.DeleteCells(c.database, c.cells), c.result) << c.database;
    // Files are left alone when no store opens, even when their name fits the cell.
    EXPECT_TRUE(fs::exists(bare + "/XX4DEMO1.LLL"));
    std::map<std::string, S57_VerifyData> map;
    ASSERT_EQ(manager.ReadDatabaseContents("(S63-TEST)", map, nullptr), 0);
    EXPECT_EQ(map.size(), 2u);
}
