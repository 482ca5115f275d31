// CATALOG.031 into the cell map.
#include "ExchangeSetFiles.h"
#include "common/DayCountDate.h"
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Manager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using estest::CatalogueItem;

namespace {

// Checks how S63_CD::ReadCatalog turns a catalogue into cells, support files, counters and return
// codes. Tests write a CATALOG.031 into a temporary folder, mostly through Read, and then inspect
// the medium, which needs a manager as its owner and that folder as its catalogue folder. The two
// tests that loop over catalogues clear the cells or take a fresh S63_CD for each pass. The final
// test covers the file name and CRC text helpers and needs no fixture.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.Init();
        medium.owner = &manager;
        // Ends in a slash and so equals the prefix that Under builds, which lets the tests compare
        // paths as plain strings.
        medium.catalogFolder = dir.path().toStdString() + "/";
    }
    int Read(const std::vector<CatalogueItem>& items)
    {
        // An ASSERT that fails inside the helper only leaves the helper, so ReadCatalog still runs
        // afterwards, though the test is already marked as failed.
        estest::WriteCatalogue(Path(), items);
        return medium.ReadCatalog(Path());
    }
    std::string Path() const { return dir.filePath("CATALOG.031").toStdString(); }
    std::string Under(const std::string& relative) const { return dir.path().toStdString() + "/" + relative; }

    QTemporaryDir dir;
    S63Manager manager;
    S63_CD medium;
};

} // namespace

TEST_F(Catalogue, StructuredFolderAttachesSignatureAndSupportFiles)
{
    // Edition and update number come from the folders: GB/GB100001/3/0 gives edition 3, update 0.
    // The catalogue uses backslashes, the stored paths forward slashes.
    ASSERT_EQ(Read({{"GB\\GB100001\\3\\0\\GB100001.000", "BIN", "1A2B3C"},
                    {"GB\\GB100001\\3\\0\\GBI00001.000", "BIN", "99"},
                    {"GB\\GB100001\\3\\0\\GB100001.TXT", "TXT", "ABCDEF01"}}),
              0);
    ASSERT_EQ(medium.cells.size(), 1u);
    const S63_Cell& cell = medium.cells.at("GB100001.000");
    EXPECT_EQ(cell.edition, 3);
    EXPECT_EQ(cell.updateNumber, 0);
    // CRC texts are filled with zeros on the left to eight digits, so 1A2B3C becomes 001A2B3C and
    // 99 becomes 00000099.
    EXPECT_EQ(cell.crc, "001A2B3C");
    EXPECT_EQ(cell.path, Under("GB/GB100001/3/0/GB100001.000"));
    // GBI00001 is recognised as the signature of GB100001 because the third character 1 turns into
    // I.
    EXPECT_EQ(cell.signaturePath, Under("GB/GB100001/3/0/GBI00001.000"));
    EXPECT_EQ(cell.signatureCrc, "00000099");
    ASSERT_EQ(cell.supportFiles.size(), 1u);
    EXPECT_EQ(cell.supportFiles[0].crc, "ABCDEF01");
    // The text file is listed after its cell and hangs on that cell, so the medium's own list
    // stays empty.
    EXPECT_TRUE(medium.supportFiles.empty());
    EXPECT_TRUE(medium.hasStructuredPaths);
    EXPECT_TRUE(medium.isoFileRead);
    EXPECT_EQ(medium.baseCellCount, 1);
    // The catalogue holds four entries, counting its own, yet the signature, the text file and
    // CATALOG.031 itself do not count as cells.
    EXPECT_EQ(medium.listedCells, 1);
    EXPECT_EQ(medium.listedBaseCells, 1);
}

TEST_F(Catalogue, SupportFileBeforeItsCellGoesToTheMedium)
{
    // Order matters for the text file, which finds no cell to hang on yet, but not for the
    // signature, which still reaches a cell listed after it.
    ASSERT_EQ(Read({{"GB\\GB100001\\3\\0\\GB100001.TXT", "TXT", "ABCDEF01"},
                    {"GB\\GB100001\\3\\0\\GBI00001.000"},
                    {"GB\\GB100001\\3\\0\\GB100001.000"}}),
              0);
    const S63_Cell& cell = medium.cells.at("GB100001.000");
    EXPECT_EQ(cell.signaturePath, Under("GB/GB100001/3/0/GBI00001.000"));
    EXPECT_TRUE(cell.supportFiles.empty());
    ASSERT_EQ(medium.supportFiles.size(), 1u);
}

TEST_F(Catalogue, CommentOverridesTheFolder)
{
    // The first cell has no comment and takes update 1 from its folder. The second sits in a
    // folder 1 as well, but UPDN=2 in its comment wins.
    ASSERT_EQ(Read({{"GB\\GB100001\\3\\1\\GB100001.001"},
                    {"GB\\GB100002\\3\\1\\GB100002.001", "BIN", "",
                     "VERSION=1.0,EDTN=3,UPDN=2,UADT=20240301,ISDT=20240305"}}),
              0);
    EXPECT_EQ(medium.cells.at("GB100001.001").updateNumber, 1);
    EXPECT_TRUE(medium.cells.at("GB100001.001").updateDateUnknown);
    const S63_Cell& cell = medium.cells.at("GB100002.001");
    EXPECT_EQ(cell.updateNumber, 2);
    EXPECT_FALSE(cell.updateDateUnknown);
    EXPECT_FALSE(cell.issueDateUnknown);
    double date = 0;
    EncodeDayCountDate(2024, 3, 5, date);
    EXPECT_EQ(cell.issueDate, date);
    // Both files end in .001, so they are listed as cells without counting as base cells.
    EXPECT_EQ(medium.baseCellCount, 0);
    EXPECT_EQ(medium.listedCells, 2);
}

TEST_F(Catalogue, CommentErrors)
{
    // The edition is compared only when the result is 0; in the other rows -1 is a filler. A
    // number may have trailing letters (3A gives 3) but must start with a digit. Month 13 gives
    // -39, while 30 February has the right form and gives -3. After "==" the edition stays at -1
    // although EDTN=5 follows, whereas empty items between commas do no harm.
    struct Case {
        const char* comment;
        int result;
        int edition;
    } cases[] = {
        {"VERSION=2.0", -37, -1}, {"EDTN=X", -39, -1},        {"EDTN=0", 0, 0},          {"EDTN=3A", 0, 3},
        {"UADT=2024", -39, -1},   {"UADT=20241301", -39, -1}, {"ISDT=20240230", -3, -1}, {"EDTN", -39, -1},
        {"==,EDTN=5", 0, -1},     {",,EDTN=4,", 0, 4},        {"OTHER=1,EDTN=2", 0, 2},
    };
    for (const Case& c : cases) {
        // Each pass uses the same cell name, so the map is emptied to make sure the edition comes
        // from this pass.
        medium.cells.clear();
        EXPECT_EQ(Read({{"GB100001.000", "BIN", "", c.comment}}), c.result) << c.comment;
        if (c.result == 0) {
            EXPECT_EQ(medium.cells.at("GB100001.000").edition, c.edition) << c.comment;
        }
    }
}

TEST_F(Catalogue, ReadmeOnlyAtTheRoot)
{
    ASSERT_EQ(Read({{"README.TXT", "TXT"}}), 0);
    EXPECT_EQ(medium.readmePath, Under("README.TXT"));
    // Being the readme does not take the file out of the support files; it is kept in both places.
    ASSERT_EQ(medium.supportFiles.size(), 1u);

    // Lower case, or a folder other than the root, makes it an ordinary support file that leaves
    // readmePath empty.
    for (const char* other : {"readme.txt", "GB\\README.TXT"}) {
        S63_CD again;
        again.owner = &manager;
        again.catalogFolder = medium.catalogFolder;
        estest::WriteCatalogue(Path(), {{other, "TXT"}});
        ASSERT_EQ(again.ReadCatalog(Path()), 0);
        EXPECT_EQ(again.readmePath, "") << other;
        EXPECT_EQ(again.supportFiles.size(), 1u) << other;
    }
    // ENC_ROOT counts as the root too, and the path keeps that folder.
    S63_CD root;
    root.owner = &manager;
    root.catalogFolder = medium.catalogFolder;
    estest::WriteCatalogue(Path(), {{"ENC_ROOT\\README.TXT", "TXT"}});
    ASSERT_EQ(root.ReadCatalog(Path()), 0);
    EXPECT_EQ(root.readmePath, Under("ENC_ROOT/README.TXT"));
}

TEST_F(Catalogue, FlatCatalogueAndBoundingBox)
{
    // Without folders the edition stays at -1, and the update number comes from the extension:
    // .000 gives 0, .002 gives 2. The four numbers are south, west, north and east.
    ASSERT_EQ(Read({{"GB100001.000", "BIN", "1A2B3C", "", 59.5, -151.5, 60.0, -151.25}, {"GB100001.002"}}),
              0);
    const S63_Cell& cell = medium.cells.at("GB100001.000");
    EXPECT_EQ(cell.edition, -1);
    EXPECT_EQ(cell.updateNumber, 0);
    EXPECT_FLOAT_EQ(cell.southLat, 59.5f);
    EXPECT_FLOAT_EQ(cell.eastLon, -151.25f);
    EXPECT_EQ(medium.cells.at("GB100001.002").updateNumber, 2);
    EXPECT_FALSE(medium.hasStructuredPaths);
}

TEST_F(Catalogue, NamesThatLeaveTheFolderAreIgnored)
{
    // The first name climbs two folders up; the second enters GB and then climbs two, ending one
    // above the start. Both are dropped without an error, and the good entry after them is still
    // read.
    ASSERT_EQ(Read({{"..\\..\\GB100001.000"}, {"GB\\..\\..\\x.TXT"}, {"GB100002.000"}}), 0);
    EXPECT_EQ(medium.cells.size(), 1u);
    EXPECT_TRUE(medium.supportFiles.empty());
}

TEST_F(Catalogue, Failures)
{
    // An empty name and a missing file share -2, while a file that exists but is not ISO 8211
    // gives -39.
    EXPECT_EQ(medium.ReadCatalog(""), -2);
    EXPECT_EQ(medium.ReadCatalog(Under("none.031")), -2);
    estest::WriteText(Path(), "this is not ISO 8211 at all, just some text");
    EXPECT_EQ(medium.ReadCatalog(Path()), -39);
    EXPECT_FALSE(medium.isoFileRead);
    // Without an owner the result is -1 even though the catalogue is well formed.
    S63_CD orphan;
    estest::WriteCatalogue(Path(), {});
    EXPECT_EQ(orphan.ReadCatalog(Path()), -1);
}

TEST(FileNames, Helpers)
{
    EXPECT_EQ(CellToSignatureName("GB100001"), "GBI00001");
    EXPECT_EQ(CellToSignatureName("GB700001"), "GB700001");
    EXPECT_EQ(CellToSignatureName("GB10001"), "");
    EXPECT_EQ(SignatureToCellName("GBP00001"), "GB800001");
    EXPECT_EQ(SignatureToCellName("GBP0001"), "");
    EXPECT_TRUE(IsAIOFileName("GB800001.000"));
    EXPECT_TRUE(IsAIOFileName("GBP00001.000"));
    EXPECT_FALSE(IsAIOFileName("GB100001.000"));
    EXPECT_FALSE(IsSignatureFileName("GB100001.000"));
    EXPECT_TRUE(IsSignatureFileName("GBI00001.000"));
    EXPECT_FALSE(IsSignatureFileName("GBI00001.TXT"));
    EXPECT_FALSE(IsSignatureFileName("GBI0001.000"));
    EXPECT_EQ(PadCrcText("1A2B3C", 8), "001A2B3C");
    // An empty CRC stays empty instead of turning into eight zeros, and a text longer than the
    // width is not cut.
    EXPECT_EQ(PadCrcText("", 8), "");
    EXPECT_EQ(PadCrcText("123456789", 8), "123456789");
}
