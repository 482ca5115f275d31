// The S-58 sequence check of a new cell file against the present state of the cell, and its texts.
#include "exchangeset/S63Manager.h"

#include "common/DayCountDate.h"

#include <gtest/gtest.h>

namespace {

double Day(int y, int m, int d)
{
    double date = 1.0;
    EncodeDayCountDate(y, m, d, date);
    return date;
}

// Edition and update are copied into their base counterparts too, so no row can tell which of the
// two the check reads. The default for applied leaves the application date unset, as an update
// needs: the row that gives an update such a date expects -1002.
S57_VerifyData RecordS58ChecksTest(const char* extension, int edition, int update, double issue,
                                   double applied = 1.0, bool single = false)
{
    S57_VerifyData data;
    data.cellName = "GB100001";
    data.fileExtension = extension;
    data.edition = data.baseEdition = edition;
    data.updateNumber = data.baseUpdate = update;
    data.issueDate = issue;
    data.updateDate = applied;
    data.headerOnly = single;
    return data;
}

// When withPresent is false the loop passes a null pointer, so the {} written for present in those
// rows is never read.
struct Case {
    const char* what;
    bool withPresent;
    S57_VerifyData present;
    S57_VerifyData incoming;
    int expected;
};

} // namespace

TEST(S58Checks, SequenceRulesGiveTheirCodes)
{
    // The rows rely on d1 < d2 < d3. A base issued on d1 but applied on d2 gives -1002, while one
    // issued on d3 and applied on d2 is accepted.
    const double d1 = Day(2024, 1, 1), d2 = Day(2024, 2, 1), d3 = Day(2024, 3, 1);
    const S57_VerifyData installed = RecordS58ChecksTest("000", 3, 0, d1, d1);
    // Most rows change little against an accepted one. From 3/0 installed, update 3/1 gives 0 and
    // 3/2 gives -1001; after 001, extension 003 gives -1000 although its update number 2 does
    // follow 1. With headerOnly set, edition 0 gives 2 and edition 4 over 3 gives 1, so positive
    // codes are notices, not errors.
    const Case cases[] = {
        {"first update", true, installed, RecordS58ChecksTest("001", 3, 1, d2), 0},
        {"update already applied", true, RecordS58ChecksTest("000", 3, 1, d1, d1),
         RecordS58ChecksTest("001", 3, 1, d2), -2001},
        {"second update missing its first", true, installed, RecordS58ChecksTest("002", 3, 2, d2), -1001},
        {"extension not the next one", true, RecordS58ChecksTest("001", 3, 1, d1),
         RecordS58ChecksTest("003", 3, 2, d2), -1000},
        {"older edition", true, RecordS58ChecksTest("000", 4, 0, d1, d1),
         RecordS58ChecksTest("001", 3, 1, d2), -2003},
        {"newer edition", true, RecordS58ChecksTest("000", 4, 0, d1, d1),
         RecordS58ChecksTest("001", 5, 1, d2), -1103},
        {"update without a state", false, {}, RecordS58ChecksTest("001", 3, 1, d2), -1000},
        {"cancellation", true, installed, RecordS58ChecksTest("004", 0, 4, d2, 1.0, true), 2},
        {"new edition notice", true, installed, RecordS58ChecksTest("004", 4, 0, d2, 1.0, true), 1},
        {"base applied after issue", false, {}, RecordS58ChecksTest("000", 1, 0, d1, d2), -1002},
        {"base without application date", false, {}, RecordS58ChecksTest("000", 1, 0, d1), -1002},
        {"same base again", true, RecordS58ChecksTest("000", 1, 0, d2, d1),
         RecordS58ChecksTest("000", 1, 0, d2, d1), -3000},
        {"new edition over the installed", true, RecordS58ChecksTest("000", 4, 0, d1, d1),
         RecordS58ChecksTest("000", 5, 0, d3, d2), 0},
        {"older edition base", true, RecordS58ChecksTest("000", 4, 0, d1, d1),
         RecordS58ChecksTest("000", 3, 0, d3, d2), -2003},
        {"update issued before the base was applied", true, RecordS58ChecksTest("000", 3, 0, d2, d3),
         RecordS58ChecksTest("001", 3, 1, d1), -1002},
        {"update with an application date", true, installed, RecordS58ChecksTest("001", 3, 1, d2, d2), -1002},
        {"installed record without issue date", true, RecordS58ChecksTest("000", 3, 0, 1.0, d1),
         RecordS58ChecksTest("001", 3, 1, d2), -5},
        {"new record without issue date", true, installed, RecordS58ChecksTest("001", 3, 1, 1.0), -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S63Manager::CheckUpdateSequence(c.withPresent ? &c.present : nullptr, &c.incoming),
                  c.expected)
            << c.what;
    EXPECT_EQ(S63Manager::CheckUpdateSequence(&installed, nullptr), -3);
    // Apart from the cell name this is the "first update" row, which gives 0, so -1004 can only
    // come from the name.
    S57_VerifyData other = RecordS58ChecksTest("001", 3, 1, d2);
    other.cellName = "GB100002";
    EXPECT_EQ(S63Manager::CheckUpdateSequence(&installed, &other), -1004);
}

TEST(S58Checks, TextsOfTheCodes)
{
    EXPECT_EQ(S58CheckText(-1001), "[S58-1001] Update number is out of sequence");
    // The number in the text is not simply the code: -1103 is shown as S58-1003.
    EXPECT_EQ(
        S58CheckText(-1103),
        "[S58-1003] Update edition number is out of sequence. A newer edition of this ENC is available.");
    EXPECT_EQ(S58CheckText(-2003), "A more recent cell has already been loaded");
    EXPECT_EQ(S58CheckText(-3000), "The data set has been loaded previously");
    EXPECT_EQ(S58CheckText(2), "This is a cell cancellation update");
    // No row above expects 7; it stands for a code without a text of its own.
    EXPECT_EQ(S58CheckText(7), "Uknown error");
}
