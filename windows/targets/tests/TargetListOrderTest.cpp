// The target list's cell texts and its sort orders.
#include "windows/targets/AisListDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The record is zeroed before the label is copied, and the copy stops one byte short of the array,
// so a label of any length ends in a zero byte. Fields not set here stay zero.
ListedTarget Entry(const char* label, float distance, float cpa, float tcpa)
{
    ListedTarget e;
    std::memset(static_cast<void*>(&e.record), 0, sizeof e.record);
    std::strncpy(e.record.label, label, sizeof e.record.label - 1);
    e.record.distance = distance;
    e.record.cpa = cpa;
    e.record.tcpa = tcpa;
    return e;
}

// The list is taken by value, so the caller's order survives for the next case. std::sort is not
// stable: entries that compare equal may come out in any order, and an expected order is exact
// only where the keys differ.
std::vector<std::string> SortedLabels(std::vector<ListedTarget> list, int column)
{
    std::sort(list.begin(), list.end(),
              [column](const ListedTarget& a, const ListedTarget& b) { return CompareListedTargets(a, b, column); });
    std::vector<std::string> labels;
    for (const ListedTarget& e : list)
        labels.emplace_back(e.record.label);
    return labels;
}

} // namespace

TEST(TargetListOrderTest, CellTexts)
{
    // TCPA is given in minutes: 150 reads as 150 / 60 = 2.5 hr and -120 as -2.0 hr, while 99.9
    // stays in minutes. A CPA of 1023 blanks both the CPA and the TCPA text, even with a TCPA of
    // 12. A negative distance reads as lost but leaves the other two cells filled.
    struct Case {
        float distance, cpa, tcpa;
        const char *dist, *cpaText, *time;
    } cases[] = {
        {1.234f, 0.5f, 150.0f, "1.23 Nm", "0.50 Nm", "2.5 hr"},
        {1.0f, 0.5f, -120.0f, "1.00 Nm", "0.50 Nm", "-2.0 hr"},
        {1.0f, 0.5f, 99.9f, "1.00 Nm", "0.50 Nm", "99.9 min"},
        {1.0f, 1023.0f, 12.0f, "1.00 Nm", "", ""},
        {-1.0f, 0.5f, 0.0f, "(lost)", "0.50 Nm", "0.0 min"},
    };
    for (const Case& c : cases) {
        const ListedTarget e = Entry("X", c.distance, c.cpa, c.tcpa);
        EXPECT_EQ(ListedTargetCell(e, 1).toStdString(), c.dist);
        EXPECT_EQ(ListedTargetCell(e, 2).toStdString(), c.cpaText);
        EXPECT_EQ(ListedTargetCell(e, 3).toStdString(), c.time) << c.tcpa;
    }
}

TEST(TargetListOrderTest, SortOrders)
{
    // The keys differ within each numeric column, so those orders are exact. Three entries have a
    // positive, two a negative and one a zero TCPA among them only as the sign rules need.
    const std::vector<ListedTarget> list = {
        Entry("(MMSI: 2)", 3.0f, 0.2f, 0.0f),  Entry("bravo", 1.0f, 0.9f, -5.0f),
        Entry("Alpha", 2.0f, 0.4f, 1023.0f),   Entry("charlie", -1.0f, 0.1f, 8.0f),
        Entry("(MMSI: 1)", 0.5f, 0.3f, -20.0f),
    };
    struct Case {
        int column;
        std::vector<std::string> order;
    } cases[] = {
        {1, {"charlie", "(MMSI: 1)", "bravo", "Alpha", "(MMSI: 2)"}},
        // Closing (1023 counts) by CPA, then opening by CPA, then TCPA 0.
        {2, {"charlie", "Alpha", "(MMSI: 1)", "bravo", "(MMSI: 2)"}},
        // Closing by TCPA, opening with the most recent CPA first, TCPA 0 last.
        {3, {"charlie", "Alpha", "bravo", "(MMSI: 1)", "(MMSI: 2)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedLabels(list, c.column), c.order) << c.column;

    // By name: case does not matter and bracketed labels come last, in any order among themselves.
    const std::vector<std::string> byName = SortedLabels(list, 0);
    // Only the three plain names have a fixed place; for the two bracketed ones the first
    // character is enough.
    EXPECT_EQ(std::vector<std::string>(byName.begin(), byName.begin() + 3),
              (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
    EXPECT_EQ(byName[3][0], '(');
    EXPECT_EQ(byName[4][0], '(');
}
