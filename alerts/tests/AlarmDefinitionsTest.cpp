// The alert definition table and what an identifier says about its alert.
#include "alerts/AlarmDefinitions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Pins the size of the table, its two ends and the values its columns may take, so adding a row
// means changing the count here.
TEST(AlarmDefinitionsTest, TableHoldsEachIdentifierOnceInItsOrder)
{
    const std::vector<TAlarmBoxMsg> rows = BuildAlarmDefinitions();
    ASSERT_EQ(rows.size(), 84u);
    EXPECT_EQ(rows.front().Id, 0);
    EXPECT_EQ(rows.front().Text, "ALARM");
    EXPECT_EQ(rows.back().Id, 1038);
    std::set<int> ids;
    for (const TAlarmBoxMsg& row : rows) {
        // The second member of the insert result is false for a repeated identifier.
        EXPECT_TRUE(ids.insert(row.Id).second) << row.Id;
        // The table leaves this field at 0; the standard numbers come from StandardBamId, tested
        // below.
        EXPECT_EQ(row.BamId, 0) << row.Id;
        EXPECT_TRUE(row.Category == 'A' || row.Category == 'B') << row.Id;
        EXPECT_TRUE(row.FontSize == 15 || row.FontSize == 32) << row.Id;
    }
}

// Samples of both categories, both font sizes and both persistence values, looked up by identifier
// so that the position of a row does not matter.
TEST(AlarmDefinitionsTest, RowsCarryTextCategoryPersistenceAndFont)
{
    struct Case {
        int id;
        const char* text;
        char category;
        int persistent;
        int fontSize;
    } cases[] = {
        {257, "Crossing\nSafety Contour", 'A', 1, 15},
        {258, "Lost CPA", 'A', 0, 32},
        {530, "Lost Sensor\nRadar Arpa 1", 'B', 0, 15},
        {561, "Back-up Navigator\nalarm active", 'B', 1, 15},
        {1027, "Refer to paper charts or S52 presentation", 'B', 1, 15},
        {767, "WARNING", 'B', 0, 32},
    };
    const std::vector<TAlarmBoxMsg> rows = BuildAlarmDefinitions();
    for (const Case& c : cases) {
        const auto it =
            std::find_if(rows.begin(), rows.end(), [&](const TAlarmBoxMsg& r) { return r.Id == c.id; });
        // A missing row has to end the test here, before the iterator is dereferenced.
        ASSERT_NE(it, rows.end()) << c.id;
        EXPECT_EQ(it->Text, c.text);
        EXPECT_EQ(it->Category, c.category) << c.id;
        EXPECT_EQ(it->Persistent, c.persistent) << c.id;
        EXPECT_EQ(it->FontSize, c.fontSize) << c.id;
    }
}

// Bit 256 means alarm and outranks 512 for warning, which outranks 1024 for caution: 1000 is 512 +
// 256 + 232 and so an alarm. Numbers lose 1024 from that identifier on, so 1030 gives 6; 1024
// itself would give 0 and yields 999, as does 1000.
TEST(AlarmDefinitionsTest, PriorityBitsAndLegacyNumbers)
{
    struct Case {
        int id;
        int priority;
        int number;
    } cases[] = {
        {0, kPriorityNone, 0},        {257, kPriorityAlarm, 257},    {511, kPriorityAlarm, 511},
        {767, kPriorityWarning, 767}, {524, kPriorityWarning, 524},  {569, kPriorityWarning, 569},
        {1025, kPriorityCaution, 1},  {1030, kPriorityCaution, 6},   {1038, kPriorityCaution, 14},
        {1000, kPriorityAlarm, 999},  {1024, kPriorityCaution, 999}, {0x700, kPriorityAlarm, 0x700 - 1024},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultPriority(c.id), c.priority) << c.id;
        EXPECT_EQ(AlertNumberOfId(c.id), c.number) << c.id;
    }
}

// Several identifiers may share a standard number: 524 and 1033 both give 173, while 265 and 266
// share 175 and differ by instance.
TEST(AlarmDefinitionsTest, StandardBamIdentifiers)
{
    struct Case {
        int id;
        bool known;
        int bamId;
        int instance;
    } cases[] = {
        {257, true, 171, 0}, {261, true, 172, 0}, {524, true, 173, 0}, {1033, true, 173, 0},
        {260, true, 174, 0}, {265, true, 175, 1}, {266, true, 175, 2}, {556, true, 176, 0},
        {558, true, 170, 1}, {559, true, 170, 2}, {538, false, 0, 0},  {1034, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The instance starts at -1 so that one left unwritten cannot pass for the expected 0.
        int bamId = 0, instance = -1;
        EXPECT_EQ(StandardBamId(c.id, bamId, instance), c.known) << c.id;
        if (c.known) {
            EXPECT_EQ(bamId, c.bamId) << c.id;
            EXPECT_EQ(instance, c.instance) << c.id;
        }
    }
}

} // namespace
