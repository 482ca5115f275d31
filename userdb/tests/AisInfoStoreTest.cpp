// The AIS information store: station records read back as written, messages listed newest first with the
// expired ones deleted, and two messages of the same second both kept.
#include "userdb/tests/UserDbFixture.h"

#include "userdb/AisInfoStore.h"

namespace {

using AisInfoStoreTest = UserDbFixture;

// Exercises station records, keyed by station number, and messages, keyed by their time, side by
// side in one store. The cases check that neither kind is taken for the other and that listing
// messages also removes expired ones.
constexpr std::uint32_t kNow = 1700000000u;

TEST_F(AisInfoStoreTest, StationRecordsAreReadBackAsWrittenAndCut)
{
    Open();
    std::string data;
    EXPECT_FALSE(ReadAisInfo(2320061, data, 50));
    ASSERT_TRUE(WriteAisInfo(2320061, std::string(50, 'a')));
    ASSERT_TRUE(WriteAisInfo(2320061, std::string(40, 'b') + std::string(20, 'c'))); // replaces it
    // Of the 60 characters stored, the limit of 50 returns 40 b and 10 c. The cut happens on
    // reading: the later read with limit 100 gets all 60.
    ASSERT_TRUE(ReadAisInfo(2320061, data, 50));
    EXPECT_EQ(data, std::string(40, 'b') + std::string(10, 'c'));
    EXPECT_TRUE(AisInfoMessages(kNow, 0, 200).empty()) << "a station is no message";

    CloseUserDatabase();
    Open();
    ASSERT_TRUE(ReadAisInfo(2320061, data, 100));
    EXPECT_EQ(data.size(), 60u);
}

TEST_F(AisInfoStoreTest, MessagesNewestFirstExpiredOnesDeleted)
{
    Open();
    ASSERT_TRUE(WriteAisInfo(2320061, std::string(50, 's')));
    // 31 days of 86400 seconds.
    const std::uint32_t month = 2678400;
    EXPECT_EQ(AddAisInfoMessage(kNow - month - 10, "old\ntext"), kNow - month - 10);
    EXPECT_EQ(AddAisInfoMessage(kNow - 100, "first\nA"), kNow - 100);
    EXPECT_EQ(AddAisInfoMessage(kNow - 100, "second\nB"), kNow - 99) << "the same second: the next one";
    EXPECT_EQ(AddAisInfoMessage(kNow + 5, "later\nC"), kNow + 5);
    EXPECT_EQ(AddAisInfoMessage(12345, "no time"), 0u) << "a station key is no message time";

    // The upper limit kNow + 1 leaves out the message at kNow + 5, and the one 10 seconds older
    // than the month is expired.
    std::vector<AisInfoMessage> list = AisInfoMessages(kNow + 1, kNow - month, 200);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].data, "second\nB");
    EXPECT_EQ(list[1].data, "first\nA");
    // With an expiry limit of 0 nothing is too old, so the old message's absence shows it was
    // deleted, not just left out.
    list = AisInfoMessages(kNow + 10, 0, 200);
    ASSERT_EQ(list.size(), 3u) << "the expired message went on the first listing";
    EXPECT_EQ(list[0].key, kNow + 5);
    std::string data;
    EXPECT_TRUE(ReadAisInfo(2320061, data, 50)) << "stations stay";
}

} // namespace
