// Object ids, dataset keys, version keys and long names.
#include "engine/store/ObjectId.h"

#include <gtest/gtest.h>

#include <array>

using namespace ce;

namespace {

std::array<std::uint8_t, 16> BObjectIdTest(const GUID& g)
{
    return g.Bytes();
}

TEST(ObjectId, ObjectGuidLayout)
{
    // 550 is 0x0226, stored low byte first as 26 02. The feature number follows as 77 A8 FA 89 and
    // the subdivision as F5 A9; the cell name fills the last eight bytes in reading order.
    const GUID id = MakeObjectGuid(550, 0x89FAA877u, 0xA9F5, "US4MD81M");
    const std::array<std::uint8_t, 16> expected = {0x26, 0x02, 0x77, 0xA8, 0xFA, 0x89, 0xF5, 0xA9,
                                                   'U',  'S',  '4',  'M',  'D',  '8',  '1',  'M'};
    EXPECT_EQ(BObjectIdTest(id), expected);
    EXPECT_EQ(CellNameOf(id), "US4MD81M");
    const FeatureObjectId parts = FeatureObjectIdOf(id);
    EXPECT_EQ(parts.agency, 550);
    EXPECT_EQ(parts.featureNumber, 0x89FAA877u);
    EXPECT_EQ(parts.subdivision, 0xA9F5);
    EXPECT_EQ(DatasetKeyOf(id), MakeDatasetKey("US4MD81M"));
}

TEST(ObjectId, KeysAndVersions)
{
    struct Case {
        GUID key;
        bool current;
        // No value means that the key is not a version key, while -1 is a real answer: it is what
        // update 0 is stored as.
        std::optional<std::int32_t> version;
        // Keys have room for eight characters: TOOLONGNAME comes back as TOOLONGN, and SHORT
        // without its padding.
        std::string cell;
    } cases[] = {
        {MakeDatasetKey("US4MD81M"), true, std::nullopt, "US4MD81M"},
        {MakeDatasetKey("SHORT"), true, std::nullopt, "SHORT"},
        {MakeDatasetKey("TOOLONGNAME"), true, std::nullopt, "TOOLONGN"},
        {MakeVersionKey("US4MD81M", 0), false, -1, "US4MD81M"},
        {MakeVersionKey("US4MD81M", 3), false, 3, "US4MD81M"},
        {MakeObjectGuid(1, 2, 3, "AA500006"), false, std::nullopt, "AA500006"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCurrentDatasetKey(c.key), c.current) << c.cell;
        EXPECT_EQ(VersionOfKey(c.key), c.version) << c.cell;
        EXPECT_EQ(CellNameOf(c.key), c.cell);
    }
    // The first word of a version key is the update number; the base edition is -1.
    EXPECT_EQ(BObjectIdTest(MakeVersionKey("X", 0))[0], 0xFF);
    EXPECT_EQ(BObjectIdTest(MakeVersionKey("X", 2))[0], 2);
}

TEST(ObjectId, PrimitiveGuid)
{
    // The second argument comes first in the bytes, low byte first, and the first argument follows
    // as four bytes. A name of under eight characters is filled up with zeros.
    const auto b = BObjectIdTest(MakePrimitiveGuid(130, 0x01020304, "CELL"));
    const std::array<std::uint8_t, 16> expected = {4, 3, 2, 1, 130, 0, 0, 0, 'C', 'E', 'L', 'L', 0, 0, 0, 0};
    EXPECT_EQ(b, expected);
}

TEST(ObjectId, LongNames)
{
    // A long name is sixteen hex digits in either case, high digit first, split 4, 8 and 4:
    // 34E4C0AA is 887406762. Lengths of 15 and 17 are refused, and so is a space among sixteen
    // characters.
    struct Case {
        const char* text;
        bool ok;
        std::uint16_t agency;
        std::uint32_t fidn;
        std::uint16_t fids;
    } cases[] = {
        {"022634E4C0AAA9F5", true, 550, 887406762u, 43509},
        {"0226000003e90001", true, 550, 1001, 1},
        {"FFFFFFFFFFFFFFFF", true, 0xFFFF, 0xFFFFFFFFu, 0xFFFF},
        {"022634E4C0AAA9F", false, 0, 0, 0},
        {"022634E4C0AAA9F5A", false, 0, 0, 0},
        {"0226 4E4C0AAA9F5", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto id = ParseLongName(c.text);
        ASSERT_EQ(id.has_value(), c.ok) << c.text;
        // A refused text gives an empty optional, which must not be dereferenced below.
        if (!c.ok)
            continue;
        EXPECT_EQ(id->agency, c.agency) << c.text;
        EXPECT_EQ(id->featureNumber, c.fidn) << c.text;
        EXPECT_EQ(id->subdivision, c.fids) << c.text;
    }
}

} // namespace
