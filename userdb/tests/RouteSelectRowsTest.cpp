// The selection window's route rows: their order by each sort mode and the lines of a search.
#include "userdb/RouteSelectRows.h"

#include <gtest/gtest.h>

namespace {

// Checks the order of the route rows for each sort mode and the lines a search leaves of them. The
// tests share three sample rows, whose names, times and distances are chosen so that the modes
// give differing orders. SortRouteRows reorders the rows themselves; RouteListLines then builds
// the texts in that order and writes into each row the number of its line, so the rows must be
// sorted first.
std::vector<RouteSelectRow> Rows()
{
    std::vector<RouteSelectRow> rows(3);
    rows[0].name = "bravo";
    rows[0].owner = "Mr. ABBOT";
    rows[0].from = "Homer";
    rows[0].id = 1;
    rows[0].time = 300;
    rows[0].fromDistance = 5.0;
    rows[0].toDistance = 1.0;
    rows[0].passingDistance = 0.5;
    rows[1].name = "Alpha";
    rows[1].owner = "Harbour";
    rows[1].id = 2;
    rows[1].time = 100;
    rows[1].fromDistance = 1.0;
    rows[1].toDistance = 7.0;
    rows[1].passingDistance = 1.0;
    rows[2].name = "\xE5        3"; // unnamed
    rows[2].id = 3;
    rows[2].time = 200;
    rows[2].fromDistance = 3.0;
    rows[2].toDistance = 3.0;
    rows[2].passingDistance = 3.0;
    return rows;
}

std::vector<std::int32_t> Ids(const std::vector<RouteSelectRow>& rows)
{
    std::vector<std::int32_t> ids;
    for (const RouteSelectRow& r : rows)
        ids.push_back(r.id);
    return ids;
}

TEST(RouteSelectRowsTest, EachSortMode)
{
    // By the distance from the start, 5.0, 1.0 and 3.0 for ids 1, 2 and 3 give the order 2, 3, 1:
    // the nearest comes first.
    const struct {
        int mode;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {kSortName, {2, 1, 3}}, // case ignored; the unnamed row by its upper-cased lead character
        {kSortFrom, {2, 3, 1}},    {kSortTo, {1, 3, 2}},
        {kSortPassing, {1, 2, 3}}, {kSortAge, {1, 3, 2}}, // newest first
    };
    for (const auto& c : cases) {
        // A fresh copy for each mode, so that no result depends on the order left by the one
        // before.
        std::vector<RouteSelectRow> rows = Rows();
        SortRouteRows(rows, c.mode);
        EXPECT_EQ(Ids(rows), c.ids) << "mode " << c.mode;
    }
}

TEST(RouteSelectRowsTest, SearchListsMatchingRowsAndNumbersTheirLines)
{
    std::vector<RouteSelectRow> rows = Rows();
    SortRouteRows(rows, kSortName);
    // The text may stand anywhere in the field and its case is ignored: "ab" is found in "Mr.
    // ABBOT" but not in "Harbour".
    std::vector<std::string> lines = RouteListLines(rows, true, kSearchOwner, "ab");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "bravo                          Mr. ABBOT");
    EXPECT_EQ(rows[1].listIndex, 0) << "bravo, second of the sorted rows, is the first line";
    // A row that is not listed gets -1, so a line number from an earlier search cannot linger.
    EXPECT_EQ(rows[0].listIndex, -1);

    // With the search switched off every row is listed, and line numbers equal row positions.
    lines = RouteListLines(rows, false, kSearchName, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(0, 10), "#        3") << "an unnamed route shows its id after a #";
    EXPECT_EQ(rows[2].listIndex, 2);

    lines = RouteListLines(rows, true, kSearchName, "ALP");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 5), "Alpha");
    EXPECT_TRUE(RouteListLines(rows, true, kSearchFrom, "nowhere").empty());
}

} // namespace
