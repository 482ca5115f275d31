// Version data and support-file names of cell files.
#include "ExchangeSetFiles.h"
#include "common/DayCountDate.h"
#include "exchangeset/S63Manager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks what S63_CD::ReadCellHeader takes from a cell file: the version data, the support file
// names in the feature attributes, and the return codes. Each test writes a small cell with
// estest::WriteCell and reads it back into an S57_VerifyData, with expected dates built by the
// same day count encoder that the program has.
double CellDate(int y, int m, int d)
{
    double date = 0;
    EncodeDayCountDate(y, m, d, date);
    return date;
}

class CellHeaderFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
    S63_CD medium;
};

} // namespace

TEST_F(CellHeaderFile, UpdateWithFeatures)
{
    estest::CellHeader header;
    header.edtn = "3";
    header.updn = "1";
    // Only GB1X0001.TXT and gb1x0001.tif are expected back: the repeated name is reported once,
    // letter case is kept, and PHOTO.JPG and x are passed over.
    header.featureAttributes = {{"GB1X0001.TXT", "gb1x0001.tif"}, {"PHOTO.JPG", "GB1X0001.TXT", "x"}};
    estest::WriteCell(Path("GB100001.001"), header);
    S57_VerifyData data;
    std::vector<std::string> names;
    ASSERT_EQ(medium.ReadCellHeader(Path("GB100001.001"), &data, &names), 0);
    EXPECT_EQ(data.cellName, "GB100001");
    // WriteCell puts GB100001.000 into DSNM for every cell, so 001 can only come from the name of
    // the file on disk.
    EXPECT_EQ(data.fileExtension, "001");
    EXPECT_EQ(data.edition, 3);
    EXPECT_EQ(data.updateNumber, 1);
    EXPECT_EQ(data.updateDate, CellDate(2024, 1, 2));
    EXPECT_EQ(data.issueDate, CellDate(2024, 1, 5));
    EXPECT_FALSE(data.headerOnly);
    EXPECT_EQ(names, (std::vector<std::string>{"GB1X0001.TXT", "gb1x0001.tif"}));
    EXPECT_TRUE(medium.isoFileRead);
}

TEST_F(CellHeaderFile, CancellationHoldsOnlyItsHeader)
{
    // A default header has no feature records, so the file ends after its DSID record and is
    // reported as headerOnly.
    estest::WriteCell(Path("GB100001.002"), {});
    S57_VerifyData data;
    ASSERT_EQ(medium.ReadCellHeader(Path("GB100001.002"), &data, nullptr), 0);
    EXPECT_TRUE(data.headerOnly);
}

TEST_F(CellHeaderFile, DatesOutOfRuleKeepThePreset)
{
    // Texts of the wrong length, with letters, with month 13 or with the years 0000 and 9999 leave
    // the preset 7.0 alone. 20240230 has the right form but names no real day and gives 1.0; 2024
    // is a leap year, so 20240229 is accepted.
    struct Case {
        const char* isdt;
        double expected;
    } cases[] = {{"2024010", 7.0},
                 {"20241301", 7.0},
                 {"00000101", 7.0},
                 {"99990101", 7.0},
                 {"20240230", 1.0},
                 {"2024AB01", 7.0},
                 {"20240229", CellDate(2024, 2, 29)}};
    for (const Case& c : cases) {
        estest::CellHeader header;
        header.isdt = c.isdt;
        // An edition that is no number and an empty update number both end as -1 without failing
        // the read.
        header.edtn = "X";
        header.updn = "";
        estest::WriteCell(Path("GB100001.000"), header);
        S57_VerifyData data;
        data.issueDate = 7.0;
        ASSERT_EQ(medium.ReadCellHeader(Path("GB100001.000"), &data, nullptr), 0) << c.isdt;
        EXPECT_EQ(data.issueDate, c.expected) << c.isdt;
        EXPECT_EQ(data.edition, -1);
        EXPECT_EQ(data.updateNumber, -1);
    }
}

TEST_F(CellHeaderFile, Failures)
{
    S57_VerifyData data;
    EXPECT_EQ(medium.ReadCellHeader("", &data, nullptr), -2);
    EXPECT_EQ(medium.ReadCellHeader(Path("none.000"), &data, nullptr), -2);
    estest::WriteText(Path("GB100001.000"), "plainly not an ISO 8211 file");
    // The file exists here, so -2 comes from the null data pointer; with data given, the same file
    // gives -39.
    EXPECT_EQ(medium.ReadCellHeader(Path("GB100001.000"), nullptr, nullptr), -2);
    EXPECT_EQ(medium.ReadCellHeader(Path("GB100001.000"), &data, nullptr), -39);
    EXPECT_FALSE(medium.isoFileRead);
}
