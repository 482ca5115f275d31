// Lines of the contents list and the outdated list.
#include "common/DayCountDate.h"
#include "exchangeset/S57Contents.h"

#include <gtest/gtest.h>

// Checks the text lines behind two semicolon-separated lists: S57_VerifyData for the contents of a
// database and S57_OutdatedEntry for outdated cells. Both are parsed and formatted back, and
// broken lines must give the right result code.
TEST(ContentsLine, RoundTripAndErrors)
{
    S57_VerifyData data;
    data.cellName = "GB100001";
    data.edition = 3;
    data.updateNumber = 2;
    data.baseEdition = 3;
    data.baseUpdate = 0;
    // Dates that were not set are written as 18991231, which reads back as day 1.0.
    EXPECT_EQ(data.Format(), "GB100001;3;2;18991231;18991231;3;0;");
    S57_VerifyData back;
    ASSERT_EQ(back.Parse(data.Format()), 0);
    EXPECT_EQ(back.Format(), data.Format());
    EXPECT_EQ(back.issueDate, 1.0);
    EXPECT_EQ(back.fileExtension, "000");

    // A date of the wrong form gives -64, but 30 February has the right form and gives -3. A line
    // that breaks off early gives -2.
    struct Case {
        const char* line;
        int result;
    } cases[] = {
        {"GB100001;3;2;2024010;20240101;3;0;", -64},
        {"GB100001;3;2;20241301;20240101;3;0;", -64},
        {"GB100001;3;2;00000101;20240101;3;0;", -64},
        {"GB100001;3;2;20240230;20240101;3;0;", -3},
        {";3;2;20240101;20240101;3;0;", -64},
        {"GB100001;x;2;20240101;20240101;3;0;", -64},
        {"GB100001;3;2;", -2},
        {"GB100001;3;2;20240101;20240101;3;0;", 0},
    };
    for (const Case& c : cases) {
        S57_VerifyData d;
        EXPECT_EQ(d.Parse(c.line), c.result) << c.line;
    }
    // An entry without a cell name has no line at all.
    EXPECT_EQ(S57_VerifyData().Format(), "");
}

TEST(OutdatedLine, RoundTripAndErrors)
{
    S57_OutdatedEntry entry;
    ASSERT_EQ(entry.Parse("(S63-PRIMAR);GB100001;3;0;4;0;"), 0);
    EXPECT_EQ(entry.Format(), "(S63-PRIMAR);GB100001;3;0;4;0;");
    // An empty cell name or a number with letters gives -65, and a text far too short for a line
    // gives -2.
    EXPECT_EQ(entry.Parse("(S63);;3;0;4;0;"), -65);
    EXPECT_EQ(entry.Parse("(S63);GB1;3;0;x;0;"), -65);
    EXPECT_EQ(entry.Parse("short"), -2);
    EXPECT_EQ(S57_OutdatedEntry().Format(), "");
}
