// What the network sentence inputs keep of received bytes, where radar datagrams go, and the socket error
// texts.
#include "sensors/NetworkSentenceText.h"
#include "sensors/LanTextInput.h"
#include "sensors/SocketErrorText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text side of network input. Received bytes go through StoreNetworkText into the
// LanTextInput record of one input, and the tests then read back what that record holds. The
// records are global and stored text is appended to them, so the fixture empties them around each
// test. The two plain tests need no such state: they check the mapping from a radar sender address
// to an input index and the mapping from a socket error number to its text.
class NetworkSentenceTextTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        for (LanTextInputRecord& in : LanTextInput)
            in = LanTextInputRecord{};
    }
    static bool Store(int input, const std::string& bytes)
    {
        return StoreNetworkText(input, bytes.data(), bytes.size());
    }
};

TEST_F(NetworkSentenceTextTest, KeepsTextFromTheFirstSentenceStartToTheEndOrAZeroByte)
{
    const struct {
        std::string received;
        bool stored;
        // The nine-byte minimum counts received bytes, not kept ones: the last row delivers 13
        // bytes, keeps 8 characters and is still stored. Its explicit length is needed because a
        // string built from the bare literal would end at the zero byte.
        std::string kept;
    } cases[] = {
        {"$IIHDT,1", false, ""},                               // 8 bytes, a sentence though it is
        {"$IIHDT,12", true, "$IIHDT,12"},                      // 9 bytes
        {"xx$GPGGA,1*00\r\n", true, "$GPGGA,1*00\r\n"},        // garbage before the sentence
        {"noise without start", false, ""},                    // neither '$' nor '!'
        {"ab!AIVDM,1,1\r\n", true, "!AIVDM,1,1\r\n"},          // encapsulated sentence
        {std::string("$GPGLL,1\0tail", 13), true, "$GPGLL,1"}, // a zero byte ends the text
    };
    for (const auto& c : cases) {
        Clear();
        EXPECT_EQ(Store(0, c.received), c.stored) << c.received;
        EXPECT_EQ(LanTextInput[0].text, c.kept) << c.received;
    }
}

TEST_F(NetworkSentenceTextTest, OwnInputsStopTakingOverTheBacklogLimitRadarInputsNever)
{
    const std::string sentence = "$IIHDT,123.4,T*00\r\n";
    for (int input : {1, 4, 5})
        LanTextInput[input].text.assign(kLanTextBacklogLimit + 1, 'x');
    // A refused sentence leaves the backlog as it was; nothing is cut or dropped to make room.
    EXPECT_FALSE(Store(1, sentence));
    EXPECT_EQ(LanTextInput[1].text.size(), kLanTextBacklogLimit + 1);
    for (int input : {4, 5}) {
        EXPECT_TRUE(Store(input, sentence));
        EXPECT_EQ(LanTextInput[input].text.size(), kLanTextBacklogLimit + 1 + sentence.size());
    }
    // Exactly at the limit an own input still takes the text.
    LanTextInput[2].text.assign(kLanTextBacklogLimit, 'x');
    // The limit is tested before the append, so the text may end up longer than the limit by one
    // delivery.
    EXPECT_TRUE(Store(2, sentence));
}

TEST(RadarSenders, MapToTheirLanTextInputs)
{
    const struct {
        // The first octet sits in the highest byte: 0xAC1F0306 is AC.1F.03.06, that is 172.31.3.6.
        // A sender that is not listed gives -1, which must not be used as an index.
        std::uint32_t address;
        int input;
    } cases[] = {
        {0xAC1F0306, 4},  // 172.31.3.6
        {0xC0A81F65, 4},  // 192.168.31.101
        {0xAC1F0307, 5},  // 172.31.3.7
        {0xC0A81F66, 5},  // 192.168.31.102
        {0x0A000005, -1}, // 10.0.0.5
        {0x7F000001, -1}, // 127.0.0.1
    };
    for (const auto& c : cases)
        EXPECT_EQ(RadarSenderInput(c.address), c.input) << std::hex << c.address;
}

TEST(SocketErrorTexts, NumberAndTextOrTheUnknownForm)
{
    EXPECT_EQ(SocketErrorText(10061), "#10061 Connection refused.");
    EXPECT_EQ(SocketErrorText(10013), "#10013 Permissin denied");
    EXPECT_EQ(SocketErrorText(10051), "#10051 Network is unreachable. ");
    EXPECT_EQ(SocketErrorText(11004), "#11004 Valid name, no data record of requested type.");
    EXPECT_EQ(SocketErrorText(12345), "Error #: 12345");
    // Goes from the Qt error value to the Winsock number 10061 first, since the texts are looked
    // up by number.
    EXPECT_EQ(SocketErrorText(SocketErrorNumber(QAbstractSocket::ConnectionRefusedError)),
              "#10061 Connection refused.");
}

} // namespace
