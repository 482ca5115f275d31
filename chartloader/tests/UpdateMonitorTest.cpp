// The update monitor's comparison of a medium's cell files with the installed cells, and its notice text.
#include "chartloader/ChartUpdateMonitor.h"

#include <gtest/gtest.h>

namespace {

// A field left at 0 is also flagged unknown, so a row that gives no dates exercises the comparison
// without them. Entry("GB100001.003", 1, 3, 44000) has a known issue date and an unknown update
// date.
S63_Cell Entry(const std::string& file, int edition, int update, double issue = 0, double applied = 0)
{
    S63_Cell cell;
    cell.fileName = file;
    cell.edition = edition;
    cell.updateNumber = update;
    cell.issueDate = issue;
    cell.issueDateUnknown = issue == 0;
    cell.updateDate = applied;
    cell.updateDateUnknown = applied == 0;
    return cell;
}

// The base is given the same edition and update as the cell's present state, as if nothing had
// been applied on top of it. The default issue date of 45000 is later than the 44000 and 40000
// used in the rows whose medium is older, so those rows need no date of their own here.
S57_VerifyData Installed(int edition, int update, double issue = 45000, double applied = 45000)
{
    S57_VerifyData data;
    data.edition = edition;
    data.updateNumber = update;
    data.baseEdition = edition;
    data.baseUpdate = update;
    data.issueDate = issue;
    data.updateDate = applied;
    return data;
}

} // namespace

TEST(UpdateMonitor, CountsNewAndUpdatedCellFiles)
{
    // `medium` lists files with their extension, while `installed` is keyed by the bare cell name:
    // GB100001.000 and GB100001.001 both belong to the installed GB100001.
    struct Case {
        const char* what;
        std::vector<S63_Cell> medium;
        std::map<std::string, S57_VerifyData> installed;
        int newCells, updatedCells;
        std::string text;
    };
    // Files are counted, not cells: a base with updates 1 and 2 of a cell that is not installed
    // gives 3. Edition 0 stands for a cancellation, which counts as an update for an installed
    // cell and takes the cell's base out of the count when both come on the same medium. A .000
    // file with a non-zero update number is a re-issue that already holds its updates.
    const std::vector<Case> cases{
        {"all installed at the same edition and update", {Entry("GB100001.000", 1, 0)},
         {{"GB100001", Installed(1, 0)}}, 0, 0, ""},
        {"a new cell as base and two updates counts three times",
         {Entry("GB100001.000", 1, 0), Entry("GB100001.001", 1, 1), Entry("GB100001.002", 1, 2)}, {}, 3, 0,
         "3 new cells"},
        {"an update issued before the installed cell is held back by its date",
         {Entry("GB100001.003", 1, 3, 44000)}, {{"GB100001", Installed(1, 2)}}, 0, 0, ""},
        {"an update without dates is not held back", {Entry("GB100001.003", 1, 3)},
         {{"GB100001", Installed(1, 2)}}, 0, 1, "1 updated cells"},
        {"a cell cancelled on the same medium before it was installed counts not at all",
         {Entry("GB100001.000", 1, 0), Entry("GB100001.001", 0, 1)}, {}, 0, 0, ""},
        {"the cancellation of an installed cell is an update", {Entry("GB100001.001", 0, 1)},
         {{"GB100001", Installed(1, 0)}}, 0, 1, "1 updated cells"},
        {"a re-issue holding its updates, newer than installed", {Entry("GB100001.000", 2, 1)},
         {{"GB100001", Installed(1, 4)}}, 0, 1, "1 updated cells"},
        {"a re-issue no newer than the installed base", {Entry("GB100001.000", 2, 1)},
         {{"GB100001", Installed(2, 1)}}, 0, 0, ""},
        {"new and updated together", {Entry("GB100001.001", 1, 1), Entry("GB100002.000", 1, 0)},
         {{"GB100001", Installed(1, 0)}}, 1, 1, "1 new, 1 updated cells"},
    };
    for (const Case& c : cases) {
        std::map<std::string, S63_Cell> cells;
        // Keyed by the full file name, a cell's base and updates stay separate entries, and the
        // map hands them over sorted, .000 before .001, whatever their order in the row. Two
        // entries with the same name in one row would collapse into the later one.
        for (const S63_Cell& e : c.medium)
            cells[e.fileName] = e;
        // No row expects -1, so a count that is left unwritten, or added to instead of set, fails
        // the row.
        int added = -1, updated = -1;
        CountNewCells(cells, c.installed, added, updated);
        EXPECT_EQ(added, c.newCells) << c.what;
        EXPECT_EQ(updated, c.updatedCells) << c.what;
        // The text is made from the counts just returned, not from the expected ones, so it checks
        // the two functions together. With both counts 0 it has to be empty.
        EXPECT_EQ(UpdateNoticeText(added, updated), c.text) << c.what;
    }
}

TEST(UpdateMonitor, CountsNewAndUpdatedOverlayCells)
{
    // There is no text column here, as only the counting differs for the overlay; the notice text
    // is checked with the cell files above.
    struct Case {
        const char* what;
        std::vector<S63_Cell> medium;
        std::map<std::string, S57_VerifyData> loaded;
        int newCells, updatedCells;
    };
    // The rows mark where the overlay departs from the ordinary cells. A re-issue at edition 1,
    // update 2 counts as an update although exactly that state is loaded, while the ordinary count
    // gives 0 for a re-issue matching the installed cell.
    const std::vector<Case> cases{
        {"nothing loaded: every cell file is new", {Entry("GB800001.000", 1, 0), Entry("GB800001.001", 1, 1)}, {}, 2,
         0},
        {"loaded at the same edition and update", {Entry("GB800001.001", 1, 1)}, {{"GB800001", Installed(1, 1)}}, 0,
         0},
        // Dates are not compared for the overlay.
        {"a later update, dated before the loaded cell", {Entry("GB800001.002", 1, 2, 40000)},
         {{"GB800001", Installed(1, 1)}}, 0, 1},
        {"a cancellation of a loaded cell", {Entry("GB800001.003", 0, 3)}, {{"GB800001", Installed(1, 2)}}, 0, 1},
        {"a re-issue holding updates counts even when loaded", {Entry("GB800001.000", 1, 2)},
         {{"GB800001", Installed(1, 2)}}, 0, 1},
        {"an older edition", {Entry("GB800001.001", 1, 1)}, {{"GB800001", Installed(2, 0)}}, 0, 0},
    };
    for (const Case& c : cases) {
        std::map<std::string, S63_Cell> cells;
        for (const S63_Cell& cell : c.medium)
            cells[cell.fileName] = cell;
        // As above, -1 is a value no row expects, so both counts must really be set.
        int created = -1, updated = -1;
        CountNewAioCells(cells, c.loaded, created, updated);
        EXPECT_EQ(created, c.newCells) << c.what;
        EXPECT_EQ(updated, c.updatedCells) << c.what;
    }
}
