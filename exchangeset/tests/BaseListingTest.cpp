// BASE media entries: keys, validity, register lines, STATUS.LST lines and the missing-base test.
#include "ExchangeSetFiles.h"
#include "common/DayCountDate.h"
#include "exchangeset/S63BaseListing.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Covers the entries that describe base media: how they are keyed, validated, read from and
// written to register lines, read from STATUS.LST, and compared to find bases not installed. Entry
// supplies a valid week and date by default, so a test can spoil one field at a time. The listing
// test runs as one sequence: the register it loads, extends and saves is reloaded and then
// compared with a status list.
S63_BaseEntry Entry(const std::string& code, const std::string& kind, int number,
                    const std::string& week = "WK01-24", double date = 45000)
{
    S63_BaseEntry entry;
    entry.dataServerCode = code;
    entry.kind = kind;
    entry.number = number;
    entry.week = week;
    entry.date = date;
    return entry;
}

} // namespace

TEST(BaseEntry, KeyAndValidity)
{
    EXPECT_EQ(Entry("GB", "M", 1).Key(), "GBM01");
    EXPECT_EQ(Entry("GB", "M", 100).Key(), "??B00");
    EXPECT_EQ(Entry("GB", "MM", 1).Key(), "??B00");
    EXPECT_EQ(Entry("G", "M", 1).Key(), "??B00");
    EXPECT_TRUE(Entry("GB", "B", 1).IsValid());
    EXPECT_FALSE(Entry("GB", "U", 1).IsValid());
    // The week is one character short; the line below uses the number 0, which is refused as well.
    EXPECT_FALSE(Entry("GB", "B", 1, "WK01-2").IsValid());
    EXPECT_FALSE(Entry("GB", "B", 0).IsValid());
    S63_BaseListing list;
    EXPECT_FALSE(list.Put(Entry("GB", "U", 1)));
    EXPECT_TRUE(list.Put(Entry("GB", "M", 1)));
    EXPECT_EQ(list.Get("GBM01").number, 1);
    // An unknown key gives an entry with the default kind instead of an error.
    EXPECT_EQ(list.Get("XXM01").kind, "B");
}

TEST(BaseEntry, RegisterLines)
{
    S63_BaseEntry entry;
    ASSERT_EQ(entry.FromLine("GB,WK01-24,20240105,M,1"), 0);
    EXPECT_EQ(entry.Key(), "GBM01");
    EXPECT_EQ(entry.ToLine(), "GB,WK01-24,20240105,M,1");
    struct Case {
        const char* line;
        // A proper line such as the one above has 23 characters. The seven-digit date and the
        // empty week are balanced by longer numbers to keep that length, so a length test alone
        // would not catch them. Month 13 fails as a malformed line with -57, whereas 30 February
        // passes that stage and ends in -3.
        int result;
    } cases[] = {
        {"GB,WK01-24,20240105,U,1", -57}, {"GB,WK01-24,20240105,M,x", -57}, {"GBR,WK01-24,20240105,M,1", -57},
        {"GB,WK01-24,2024010,M,12", -57}, {"GB,WK01-24,20241305,M,1", -57}, {"GB,WK01-24,20240230,M,1", -3},
        {"GB,WK01-24,2024", -2},          {"GB,,20240105,M,12345678", -57},
    };
    for (const Case& c : cases) {
        S63_BaseEntry e;
        EXPECT_EQ(e.FromLine(c.line), c.result) << c.line;
    }
}

TEST(BaseEntry, StatusLines)
{
    S63_BaseEntry quoted;
    // Quotes protect the comma inside the description. "M1" is split into kind and number, and the
    // underscore of the week becomes the hyphen used in register lines.
    ASSERT_EQ(quoted.FromStatusLine("M1,GB,WK01_24,'AVCS, Base Media 1',20240101"), 0);
    EXPECT_EQ(quoted.description, "AVCS, Base Media 1");
    EXPECT_EQ(quoted.week, "WK01-24");
    EXPECT_EQ(quoted.Key(), "GBM01");
    S63_BaseEntry plain;
    ASSERT_EQ(plain.FromStatusLine("B2,GB,WK01_24,AVCS Base 2,20240101"), 0);
    EXPECT_EQ(plain.description, "AVCS Base 2");
    EXPECT_EQ(plain.FromStatusLine("U2,GB,WK01_24,AVCS Base 2,20240101"), -58);
    EXPECT_EQ(plain.FromStatusLine("B2,GB,WK01_24,AVCS Base 2,2024010"), -58);
}

TEST(BaseListing, FilesAndMissingBases)
{
    QTemporaryDir dir;
    const std::string register_ = dir.filePath("bases.dat").toStdString();
    estest::WriteText(register_, "GB,WK01-24,20240105,M,1\r\n\r\nGB,WK02-24,20240112,M,2\r\n");
    S63_BaseListing bases;
    // The blank line ends the load with -2, but the entry read before it is kept and the one after
    // it is not taken.
    EXPECT_EQ(bases.LoadFromFile(register_), -2);
    EXPECT_EQ(bases.entries.size(), 1u);
    // A missing file also gives -2 and leaves the entries alone: GBM01 is still there when the
    // listing is saved below.
    EXPECT_EQ(bases.LoadFromFile(dir.filePath("none").toStdString()), -2);

    S63_BaseEntry described = Entry("GB", "M", 2, "WK02-24", 45300);
    described.description = "dropped";
    bases.Put(described);
    ASSERT_EQ(bases.SaveToFile(register_), 0);
    S63_BaseListing reloaded;
    ASSERT_EQ(reloaded.LoadFromFile(register_), 0);
    ASSERT_EQ(reloaded.entries.size(), 2u);
    // Register lines have no field for the description, so it does not survive saving.
    EXPECT_EQ(reloaded.Get("GBM02").description, "");
    EXPECT_FALSE(reloaded.statusRead);

    const std::string status = dir.filePath("STATUS.LST").toStdString();
    // A missing status file yields kSkipped and leaves the existing entries in place.
    EXPECT_EQ(reloaded.ReadStatusList(dir.filePath("none").toStdString()), 4);
    EXPECT_EQ(reloaded.entries.size(), 2u);
    estest::WriteText(status, "GB WK03-24  BASE      20240119 Update 3 of the service\r\n"
                              "M1,GB,WK01_24,'Base 1',20240105\r\n");
    S63_BaseListing required;
    // The heading says BASE where the accepted list below says UPDATE; the list is refused and the
    // valid M1 line is not stored.
    EXPECT_EQ(required.ReadStatusList(status), -58);
    EXPECT_TRUE(required.entries.empty());
    estest::WriteText(status, "GB WK03-24  UPDATE    20240119 Update 3 of the service\r\n"
                              "M1,GB,WK01_24,'Base 1',20240105\r\n"
                              "M2,GB,WK03_24,'Base 2, new',20240119\r\n"
                              "M3,GB,WK03_24,'Base 3',20240119\r\n"
                              "M3,GB,WK03_24,'Base 3 again',20240119\r\n");
    ASSERT_EQ(required.ReadStatusList(status), 0);
    EXPECT_TRUE(required.statusRead);
    // Four lines give three entries, because the second M3 line replaces the first under the same
    // key.
    EXPECT_EQ(required.entries.size(), 3u);
    EXPECT_EQ(required.Get("GBM03").description, "Base 3 again");

    // M1 installed with the same week, M2 older with another week, M3 absent.
    std::vector<std::string> missing;
    EXPECT_FALSE(reloaded.FindMissing(required, missing, {"M1", "M2", "M3"}));
    // Missing bases are reported by their descriptions from the status list, not by key.
    EXPECT_EQ(missing, (std::vector<std::string>{"Base 2, new", "Base 3 again"}));
    EXPECT_TRUE(reloaded.FindMissing(required, missing, {"M1"}));
    // The output is emptied on each call, so the two names of the previous call are gone.
    EXPECT_TRUE(missing.empty());
    S63_BaseListing unread;
    // Without a status list having been read, nothing is required and so nothing is missing.
    EXPECT_TRUE(reloaded.FindMissing(unread, missing, {"M1"}));
}
