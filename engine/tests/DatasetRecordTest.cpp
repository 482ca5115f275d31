// The dataset information record: offsets, texts, bands and dates.
#include "engine/store/DatasetRecord.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ce;

namespace {

// Copies the bytes out because a record offset need not be aligned for the type. The value comes
// in host byte order, so the expected numbers hold on a little-endian host.
std::int32_t I32(const DatasetRecordBytes& b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

std::uint64_t U64(const DatasetRecordBytes& b, std::size_t at)
{
    std::uint64_t v;
    std::memcpy(&v, &b[at], 8);
    return v;
}

TEST(DatasetRecord, FieldsAtTheirOffsets)
{
    DatasetRecord r;
    r.bounds = {-10, -20, 30, 40};
    r.compilationScale = 80000;
    r.usageBand = 5;
    r.edition = 31;
    r.updateNumber = 3;
    // Every byte differs, so a swapped or shifted byte changes the value read back.
    r.updateApplicationDate = 0x0102030405060708ull;
    r.issueDate = 0x1112131415161718ull;
    r.producingAgency = 550;
    r.sourceAgency = 551;
    r.layerCode = 189;
    r.sourceFileName = "US4MD81M.000";
    r.datasetFileName = "US4MD81M.003";
    r.intendedUsage = 4;
    const DatasetRecordBytes b = r.Encode();
    ASSERT_EQ(b.size(), 576u);
    EXPECT_EQ(I32(b, 0), -10);
    EXPECT_EQ(I32(b, 4), -20);
    EXPECT_EQ(I32(b, 8), 30);
    EXPECT_EQ(I32(b, 12), 40);
    EXPECT_EQ(I32(b, 16), 80000);
    EXPECT_EQ(I32(b, 20), 5);
    EXPECT_EQ(b[24] | b[25] << 8, 31);
    EXPECT_EQ(b[26] | b[27] << 8, 3);
    EXPECT_EQ(U64(b, 28), 0x0102030405060708ull);
    EXPECT_EQ(U64(b, 36), 0x1112131415161718ull);
    EXPECT_EQ(I32(b, 44), 0);
    EXPECT_EQ(I32(b, 48), 550);
    EXPECT_EQ(I32(b, 52), 551);
    EXPECT_EQ(I32(b, 56), 189);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[60]), "US4MD81M.000");
    // The first text slot spans 256 bytes (60 + 256 = 316) and the second ends at 572, where the
    // last four-byte field completes the 576.
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[316]), "US4MD81M.003");
    EXPECT_EQ(I32(b, 572), 4);

    const auto back = DatasetRecord::Decode(b.data(), b.size());
    ASSERT_TRUE(back);
    // Comparing encoded bytes checks the whole round trip without naming each field.
    EXPECT_EQ(back->Encode(), b);
    EXPECT_FALSE(DatasetRecord::Decode(b.data(), 575));
    EXPECT_FALSE(DatasetRecord::Decode(nullptr, 576));
}

TEST(DatasetRecord, LongTextsAreCutAndTerminated)
{
    DatasetRecord r;
    r.sourceFileName = std::string(300, 'A');
    const DatasetRecordBytes b = r.Encode();
    // Of 300 characters 255 are kept, leaving byte 315 for the terminator; the zero at 316 shows
    // nothing spilled into the next text.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(&b[60])), 255u);
    EXPECT_EQ(b[60 + 255], 0);
    EXPECT_EQ(b[316], 0);
}

TEST(DatasetRecord, UsageBands)
{
    // Usages 1 to 6 give the usage plus one; for 0, 7 and -1 the scale decides. So 3000000 is band
    // 2 under usage 1 but band 1 under usage 0.
    struct Case {
        std::int32_t intu;
        std::uint32_t scale;
        std::int32_t band;
    } cases[] = {
        {1, 3000000, 2}, {2, 700000, 3},   {3, 200000, 4},  {4, 80000, 5},  {5, 22000, 6},
        {6, 4000, 7},    {0, 20000000, 0}, {0, 3000000, 1}, {0, 600000, 2}, {7, 200000, 3},
        {0, 90000, 4},   {0, 22000, 5},    {0, 12000, 6},   {0, 5000, 7},   {-1, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageBandForIntendedUsage(c.intu, c.scale), c.band) << c.intu << " " << c.scale;
}

TEST(DatasetRecord, Dates)
{
    // 1601-01-01 is FILETIME 0; 1970-01-01 is 116444736000000000.
    EXPECT_EQ(FileTimeFromDate(1970, 1, 1), 116444736000000000ull);
    EXPECT_EQ(FileTimeFromS57Date("20250722"), FileTimeFromDate(2025, 7, 22));
    // One day is 86400 seconds of 10000000 ticks, each 100 ns.
    EXPECT_EQ(FileTimeFromDate(2025, 7, 22) - FileTimeFromDate(2025, 7, 21), 864000000000ull);
    EXPECT_EQ(OleDateFromCivil(1899, 12, 30), 0.0);
    EXPECT_EQ(OleDateFromCivil(2000, 1, 1), 36526.0);
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"20240229", true},  {"20230229", false}, {"20251301", false}, {"2025072", false},
                 {"2025-7-2", false}, {"        ", false}, {"", false},         {"16001231", false}};
    for (const Case& c : cases) {
        // Zero marks failure here, whereas the OLE form needs an optional because 0.0 is itself a
        // valid date, 1899-12-30.
        EXPECT_EQ(FileTimeFromS57Date(c.text) != 0, c.valid) << c.text;
        EXPECT_EQ(OleDateFromS57Date(c.text).has_value(), c.valid) << c.text;
    }
}

} // namespace
