// Multi-media sets: MEDIA.TXT and the exchange sets of the medium in hand, PRODUCTS.TXT, and the count of
// new, updated and cancelled products against the installed cells.
#include "ExchangeSetFiles.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63MediaListing.h"
#include "exchangeset/S63ProductListing.h"

#include "common/DayCountDate.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A cell line of PRODUCTS.TXT: fields 6 to 34 filled with placeholders.
std::string ProductLine(const std::string& cell, const std::string& issued, const std::string& edition,
                        const std::string& updated, const std::string& update, const std::string& location,
                        const std::string& rest = "")
{
    // These are fields 1 to 5. The filler below adds 29 more, so the location is field 35, and the
    // replacement cells, if given, follow as field 36.
    std::string line = cell + "," + issued + "," + edition + "," + updated + "," + update;
    for (int field = 6; field <= 34; ++field)
        line += ",x";
    line += "," + location;
    if (!rest.empty())
        line += "," + rest;
    return line;
}

std::string ProductsText(const std::vector<std::string>& cellLines,
                         const std::string& header = ":DATE 20261207 12:30\r\n:VERSION 2\r\n:CONTENT FULL\r\n:ENC")
{
    // The header is passed without a final line end, which is added here. It has to end with its
    // section line, since the cell lines follow directly.
    std::string text = header + "\r\n";
    for (const std::string& line : cellLines)
        text += line + "\r\n";
    return text;
}

double Day(int y, int m, int d)
{
    double date = 0;
    EncodeDayCountDate(y, m, d, date);
    return date;
}

class MediaListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init fails if this folder is missing, and the tests below need a started manager to
        // register and look up base media.
        fs::create_directories(home.file("S63SYS").toStdString());
        manager.Init();
        root = home.file("M1").toStdString();
    }
    // MEDIA.TXT of a medium of a two-medium BASE set, with its exchange-set lines.
    void WriteMedia(const std::string& folder, const std::string& header, const std::string& mediumLine,
                    const std::vector<std::string>& sets)
    {
        // The order is fixed: the header with its columns, the line of the medium itself, then one
        // line for each exchange set.
        std::string text = header + "\r\n" + mediumLine + "\r\n";
        for (const std::string& line : sets)
            text += line + "\r\n";
        estest::WriteText(folder + "/MEDIA.TXT", text);
    }
    // An exchange set sub-folder that the quick reading accepts: its serial file.
    void WriteSet(const std::string& folder, const std::string& setId, const std::string& type = "BASE")
    {
        estest::WriteText(folder + "/" + setId + "/ENC_ROOT/SERIAL.ENC",
                          estest::SerialRecord("GB", "WK50-26", "20261207", type, "02.00", " 01,01"));
    }
    testsupport::TempProgramFolder home;
    S63Manager manager;
    std::string root;
};

// The fields stand in fixed columns: server and week from 1, date from 13, type from 21, then M
// with the medium number at 31 and X with the number of media at 34. The padding blanks are part
// of the format.
const char* kBaseHeader = "GBWK50_26   20261207BASE      M01X02";
// The first field is the medium's own key, which the set lines repeat before the semicolon, as in
// M1;B1.
const char* kMediumLine = "M1,'Test Service Medium 1','Waters of the test'";

} // namespace

TEST(ProductListing, HeaderAndCellLines)
{
    testsupport::TempProgramFolder home;
    const std::string path = home.file("PRODUCTS.TXT").toStdString();
    // The number of products is checked even where the reading fails, because the good lines read
    // up to then stay in the listing.
    struct Case {
        const char* what;
        std::string text;
        int result;
        std::size_t products;
    };
    const std::string good = ProductLine("GB100001.000", "20260101", "3", "20260601", "4", "M1;B1");
    // Section lines have to match exactly, in case and without a trailing blank. Most faults give
    // -59, but a date that does not exist gives -3. A bad cell line does not end the reading: the
    // good lines before and after it are kept, two in that case, and the result is still -59.
    // Cutting the good line at its last comma removes the location and leaves 34 fields.
    const Case cases[] = {
        {"good header", ProductsText({good}), 0, 1},
        {"trailing blank after :ENC", ProductsText({good}, ":DATE 20261207 12:30\r\n:VERSION 2\r\n:CONTENT FULL\r\n:ENC "),
         -59, 0},
        {"lower-case section", ProductsText({good}, ":DATE 20261207 12:30\r\n:VERSION 2\r\n:CONTENT FULL\r\n:enc"), -59,
         0},
        {"version 3", ProductsText({good}, ":DATE 20261207 12:30\r\n:VERSION 3\r\n:CONTENT FULL\r\n:ENC"), -59, 0},
        {"hour 24", ProductsText({good}, ":DATE 20261207 24:30\r\n:VERSION 2\r\n:CONTENT FULL\r\n:ENC"), -59, 0},
        {"30 February", ProductsText({good}, ":DATE 20260230 12:30\r\n:VERSION 2\r\n:CONTENT FULL\r\n:ENC"), -3, 0},
        {"only a short cell line", ProductsText({"GB100001.000,20260101,3"}), -59, 0},
        {"a bad line among good ones",
         ProductsText({good, "GB100002.000,20260101,3", ProductLine("GB100003.000", "20260101", "1", "", "", "M2;B2")}),
         -59, 2},
        {"34 fields", ProductsText({good.substr(0, good.rfind(','))}), -59, 0},
        {"negative edition", ProductsText({ProductLine("GB100004.000", "20260101", "-1", "", "0", "M1;B1")}), -59, 0},
        {"header only", ":DATE 20261207 12:30\r\n:VERSION 2\r\n:CONTENT FULL\r\n", -59, 0},
    };
    for (const Case& c : cases) {
        estest::WriteText(path, c.text);
        // A new listing for each case, so the product count cannot include entries from the case
        // before.
        S63_ProductListing listing;
        EXPECT_EQ(listing.Read(path, "GB", false), c.result) << c.what;
        EXPECT_EQ(listing.products.size(), c.products) << c.what;
    }
}

TEST(ProductListing, NamesLocationsAndReplacements)
{
    testsupport::TempProgramFolder home;
    const std::string path = home.file("PRODUCTS.TXT").toStdString();
    // Also covers version 1, partial content, a second section and a cell name without an
    // extension. Products of both sections end up in the same list.
    estest::WriteText(path, ProductsText({ProductLine("GB100001.000", "20260101", "3", "20260601", "4", "M1;B1"),
                                          ProductLine("GB100002.000", "20260101", "0", "", "", "M2;B5",
                                                      "GB100007;GB100008,"),
                                          ":ECS", ProductLine("GB100003", "20260101", "2", "", "x", "M2;B2")},
                                         ":DATE 20261207 12:30\r\n:VERSION 1\r\n:CONTENT PARTIAL\r\n:ENC"));
    S63_ProductListing listing;
    ASSERT_EQ(listing.Read(path, "GB", true), 0);
    EXPECT_FALSE(listing.fullContent);
    ASSERT_EQ(listing.products.size(), 3u);
    // The key is the data server code followed by the cell name without its extension, so GB and
    // GB100001 give GBGB100001.
    const S63_ProductEntry first = listing.Get("GBGB100001");
    EXPECT_EQ(first.cellName, "GB100001");
    EXPECT_EQ(first.edition, 3);
    EXPECT_EQ(first.updateNumber, 4);
    EXPECT_TRUE(first.replacements.empty());
    EXPECT_FALSE(first.IsCancelled());
    const S63_ProductEntry cancelled = listing.Get("GBGB100002");
    // The line was written with M2;B5. The medium part is changed on reading, while the set part
    // stays.
    EXPECT_EQ(cancelled.location, "M1;B5");
    // The replacements are split at the semicolon, and the comma after the last one adds no empty
    // name.
    EXPECT_EQ(cancelled.replacements, (std::vector<std::string>{"GB100007", "GB100008"}));
    // The line has edition 0 and names replacement cells. Its empty update fields are accepted.
    EXPECT_TRUE(cancelled.IsCancelled());
    // An update field that is not a number, "x" here, counts as 0 and does not make the line
    // faulty.
    EXPECT_EQ(listing.Get("GBGB100003").updateNumber, 0);
    // An unknown key gives an empty entry and no error, so a caller has to look at the cell name.
    EXPECT_TRUE(listing.Get("GBGB999999").cellName.empty());
    EXPECT_EQ(listing.Read("", "GB", false), -2);
}

TEST_F(MediaListing, HeaderAndExchangeSetLines)
{
    struct Case {
        const char* what;
        std::string header;
        std::vector<std::string> sets;
        int result;
        std::size_t entries;
    };
    // Faults are treated in three ways. A bad header refuses the file with -35 and no entries. A
    // set line of the wrong form is skipped and the rest is read with result 0. An impossible date
    // stops the parse with -3 and keeps the sets read before it, which is one here.
    const Case cases[] = {
        {"two sets, one per medium", kBaseHeader,
         {"M1;B1,20261207,'Set one','North',x,y", "M2;B2,20261207,'Set two','South',x,y"}, 0, 2},
        {"columns 31 and 34 not M and X", "GBWK50_26   20261207BASE      N01Y02", {"M1;B1,20261207,'A','B',x,y"},
         -35, 0},
        {"short header", "GBWK50_26   20261207BASE", {"M1;B1,20261207,'A','B',x,y"}, -35, 0},
        {"no type", "GBWK50_26   20261207SPARE     M01X02", {"M1;B1,20261207,'A','B',x,y"}, -35, 0},
        {"unquoted title and nothing after the subtitle are skipped", kBaseHeader,
         {"M1;B1,20261207,Set one,North,x,y", "M1;B2,20261207,'Set two','South'", "M1;B3,20261207,'C','D',x,y"}, 0,
         1},
        {"31 February ends the parse", kBaseHeader,
         {"M1;B1,20261207,'A','B',x,y", "M1;B2,20260231,'C','D',x,y"}, -3, 1},
        {"commas inside a quoted title", kBaseHeader, {"M1;B1,20261207,'Set, one','North, far',x,y"}, 0, 1},
    };
    for (const Case& c : cases) {
        WriteMedia(root, c.header, kMediumLine, c.sets);
        S63_MediaListing listing;
        // The listing stands alone in this test, so its link to the manager has to be set by hand.
        listing.owner = &manager;
        EXPECT_EQ(listing.ParseMediaFile(root + "/MEDIA.TXT"), c.result) << c.what;
        EXPECT_EQ(listing.exchangeSets.size(), c.entries) << c.what;
    }
    S63_MediaListing listing;
    listing.owner = &manager;
    WriteMedia(root, kBaseHeader, kMediumLine, {"M1;B1,20261207,'Set, one','North, far',x,y"});
    ASSERT_EQ(listing.ParseMediaFile(root + "/MEDIA.TXT"), 0);
    // The underscore of WK50_26 in the header becomes a hyphen, the form that the register entries
    // use as well.
    EXPECT_EQ(listing.week, "WK50-26");
    EXPECT_EQ(listing.dataServerCode, "GB");
    EXPECT_EQ(listing.mediumNumber, 1);
    // Taken from X02 in the header. The file lists one set, so the number of media does not follow
    // from the set lines.
    EXPECT_EQ(listing.mediaCount, 2);
    EXPECT_EQ(listing.mediaName, "Test Service Medium 1");
    EXPECT_EQ(listing.serviceName, "Waters of the test");
    // The quotes are removed, and the comma inside them has not split the field.
    EXPECT_EQ(listing.exchangeSets[0].title, "Set, one");
    EXPECT_EQ(listing.exchangeSets[0].subtitle, "North, far");
    EXPECT_EQ(listing.exchangeSets[0].setKey, "M1;B1");
    EXPECT_EQ(listing.ParseMediaFile(""), -2);
    EXPECT_EQ(listing.ParseMediaFile(root + "/NONE.TXT"), -35);
}

TEST_F(MediaListing, QuickReadingOfTheMediumInHand)
{
    // Three cases in one listing: B1 is on this medium and has products, B2 is on it without
    // products, and B3 belongs to the second medium.
    WriteMedia(root, kBaseHeader, kMediumLine,
               {"M1;B1,20261207,'Set one','North',x,y", "M1;B2,20261207,'Set two','East',x,y",
                "M2;B3,20261207,'Set three','South',x,y"});
    // Only the two sets of the medium in hand get a folder, as B3 could not be found on this disc.
    WriteSet(root, "B1");
    WriteSet(root, "B2");
    // No product is placed on B2: it is offered unticked.
    estest::WriteText(root + "/INFO/PRODUCTS.TXT",
                      ProductsText({ProductLine("GB100001.000", "20260101", "1", "", "0", "M1;B1"),
                                    ProductLine("GB100002.000", "20260101", "1", "", "0", "M1;B1"),
                                    ProductLine("GB100003.000", "20260101", "1", "", "0", "M2;B3")}));
    S63_MediaListing& listing = manager.mediaListing;
    // The path is given with a trailing slash, which the stored folder no longer has.
    ASSERT_EQ(listing.Read(root + "/", true, false), 0);
    ASSERT_TRUE(listing.listingRead);
    EXPECT_EQ(listing.folder, root);
    ASSERT_EQ(listing.exchangeSets.size(), 3u);
    const auto& sets = listing.exchangeSets;
    EXPECT_TRUE(sets[0].medium.authChecked);
    EXPECT_TRUE(sets[1].medium.authChecked);
    // The set on the second medium is listed, but not read.
    EXPECT_FALSE(sets[2].medium.authChecked);
    // The counts come from the locations in PRODUCTS.TXT: two lines name M1;B1 and none names
    // M1;B2.
    EXPECT_EQ(sets[0].medium.listedCells, 2);
    EXPECT_EQ(sets[1].medium.listedCells, 0);
    EXPECT_TRUE(sets[0].selected);
    EXPECT_FALSE(sets[1].selected);
    // Products are placed on it: chosen, though not loadable from this medium.
    EXPECT_TRUE(sets[2].selected);

    // The operator's ticks come back when the same medium is read again.
    listing.exchangeSets[0].selected = false;
    listing.exchangeSets[1].selected = true;
    ASSERT_EQ(listing.Read(root, true, true), 0);
    EXPECT_FALSE(listing.exchangeSets[0].selected);
    EXPECT_TRUE(listing.exchangeSets[1].selected);

    const S63_BaseEntry entry = listing.MakeBaseEntry();
    // A medium of a multi-media BASE set is registered with kind M, and its number is that of the
    // medium.
    EXPECT_EQ(entry.kind, "M");
    EXPECT_EQ(entry.number, 1);
    EXPECT_EQ(entry.week, "WK50-26");

    // Without a product listing the quick reading fails.
    fs::remove(root + "/INFO/PRODUCTS.TXT");
    // The code is the one for a malformed listing. The failed reading also takes back listingRead,
    // which the earlier readings had set.
    EXPECT_EQ(listing.Read(root, true, false), -59);
    EXPECT_FALSE(listing.listingRead);
}

TEST_F(MediaListing, UpdateMediumKeepsItsOwnSetAndRequiredBases)
{
    // MEDIA.TXT of an update medium can name sets of the base media too. M1;B1 is dropped on
    // reading, and the medium's own U1;U1 is kept.
    WriteMedia(root, "GBWK51-26   20261214UPDATE    M01X01", "U1,'Test Service Update','Waters of the test'",
               {"M1;B1,20261207,'Set one','North',x,y", "U1;U1,20261214,'Update one','All',x,y"});
    WriteSet(root, "U1", "UPDATE");
    estest::WriteText(root + "/INFO/PRODUCTS.TXT",
                      ProductsText({ProductLine("GB100001.000", "20260101", "1", "", "1", "U1;U1")}));
    // The first line describes the update itself. Each line after it names a base medium that has
    // to be installed, with server, week, title and date.
    estest::WriteText(root + "/INFO/STATUS.LST", "GB WK51-26  UPDATE    20261214 Update 1 of the service\r\n"
                                                 "M1,GB,WK50_26,'Test Service Medium 1',20261207\r\n");
    S63_MediaListing& listing = manager.mediaListing;
    ASSERT_EQ(listing.Read(root, true, false), 0);
    ASSERT_EQ(listing.exchangeSets.size(), 1u);
    EXPECT_EQ(listing.exchangeSets[0].setId, "U1");
    EXPECT_TRUE(listing.exchangeSets[0].selected);
    const S63_BaseEntry entry = listing.MakeBaseEntry();
    EXPECT_EQ(entry.kind, "U");
    EXPECT_EQ(entry.number, 1);
    // An update medium gives an entry that is not valid for the register, which holds base media
    // and refuses kind U.
    EXPECT_FALSE(entry.IsValid());
    // The first medium of the BASE set is required and not installed yet; once registered, nothing is missing.
    std::vector<std::string> missing;
    EXPECT_FALSE(manager.CheckRequiredBasesForMedia(listing, missing));
    // The missing medium is reported by its title from STATUS.LST, a name that the operator can
    // recognise, and not by its key.
    EXPECT_EQ(missing, (std::vector<std::string>{"Test Service Medium 1"}));
    // Server, week, date and number are those of the M1 line in STATUS.LST, with the week in its
    // hyphen form.
    S63_BaseEntry base;
    base.dataServerCode = "GB";
    base.week = "WK50-26";
    base.date = Day(2026, 12, 7);
    base.kind = "M";
    base.number = 1;
    ASSERT_EQ(manager.RegisterBase(base), 0);
    // The list still holds the title from the first call, so the check for an empty list shows
    // that the call clears it.
    EXPECT_TRUE(manager.CheckRequiredBasesForMedia(listing, missing));
    EXPECT_TRUE(missing.empty());
}

TEST_F(MediaListing, NewUpdatedAndCancelledProducts)
{
    WriteMedia(root, kBaseHeader, kMediumLine, {"M1;B1,20261207,'Set one','North',x,y"});
    WriteSet(root, "B1");
    estest::WriteText(
        root + "/INFO/PRODUCTS.TXT",
        ProductsText({ProductLine("GB100001.000", "20260101", "1", "20260601", "2", "M1;B1"), // same as installed
                      ProductLine("GB100002.000", "20260301", "1", "20260601", "2", "M1;B1"), // later issue date
                      ProductLine("GB100003.000", "20260101", "1", "", "0", "M1;B1"),         // not installed
                      ProductLine("GB100004.000", "20260101", "0", "", "0", "M1;B1", "GB100009"), // cancelled
                      ProductLine("GB100005.000", "20260101", "0", "", "0", "M1;B1")}));      // edition 0 only
    ASSERT_EQ(manager.mediaListing.Read(root, true, false), 0);
    std::map<std::string, S57_VerifyData> installed;
    // GB100003 and GB100004 are left out on purpose. The three others start with equal values, so
    // the differences in the result come from the listing lines.
    for (const char* cell : {"GB100001", "GB100002", "GB100005"}) {
        S57_VerifyData& d = installed[cell];
        d.cellName = cell;
        d.edition = 1;
        d.updateNumber = 2;
        d.issueDate = Day(2026, 1, 1);
        d.updateDate = Day(2026, 6, 1);
    }
    // Brings the installed cell to the edition 0 and update 0 that its line lists.
    installed["GB100005"].edition = 0;
    installed["GB100005"].updateNumber = 0;
    // Starting at -1 shows that the call sets all three counts and does not add to what it finds.
    int created = -1, updated = -1, cancelled = -1;
    EXPECT_TRUE(manager.CountNewProducts(created, updated, cancelled, installed));
    EXPECT_EQ(created, 1);
    // GB100002 counts as updated although its edition and update number equal the installed ones:
    // the listed issue date is 1 March and the installed one 1 January.
    EXPECT_EQ(updated, 1);
    // Two lines have edition 0, yet one is counted. Edition 0 alone is thus not enough to make a
    // cancelled product.
    EXPECT_EQ(cancelled, 1);

    // Everything installed as listed: nothing to count.
    installed["GB100002"].issueDate = Day(2026, 3, 1);
    installed["GB100003"] = installed["GB100001"];
    fs::remove(root + "/INFO/PRODUCTS.TXT");
    EXPECT_FALSE(manager.CountNewProducts(created, updated, cancelled, installed));
}
