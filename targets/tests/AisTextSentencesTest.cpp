// Text messages, alarm acknowledgements and voyage data as the target window sends them to the AIS unit:
// payload, splitting over sentences, fill bits, fields and the limits of typed values.
#include "targets/AisTextSentences.h"

#include "targets/AisBits.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The comma-separated fields of a sentence, without its checksum.
std::vector<std::string> Fields(const std::string& sentence)
{
    EXPECT_GE(sentence.size(), 5u);
    EXPECT_EQ(sentence.substr(sentence.size() - 2), "\r\n");
    std::vector<std::string> out;
    // Cuts off the '*' with the checksum and line end behind it.
    const std::string body = sentence.substr(0, sentence.find('*'));
    std::stringstream in(body);
    for (std::string field; std::getline(in, field, ',');)
        out.push_back(field);
    // getline gives no field after a trailing comma: "a," yields only "a", so the empty last field
    // is added here.
    if (!body.empty() && body.back() == ',')
        out.emplace_back();
    return out;
}

TEST(AisTextSentencesTest, PayloadSplitsOverSentencesWithFillBitsInTheLast)
{
    // With safety set the payload has one character per text character, otherwise five more: 150
    // characters give 42 + 54 + 54 = 150 or 42 + 54 + 59 = 155. The lengths 48, 49, 108 and 109
    // lie on both sides of the steps to two and to three sentences.
    const struct {
        int chars;
        bool safety;
        std::vector<std::size_t> parts;
    } cases[] = {
        {150, true, {42, 54, 54}}, {30, false, {35}},         {48, true, {48}},           {49, true, {48, 1}},
        {108, true, {48, 60}},     {109, true, {42, 54, 13}}, {150, false, {42, 54, 59}},
    };
    for (const auto& c : cases) {
        AisTextMessage m;
        m.text = std::string(static_cast<std::size_t>(c.chars), 'W');
        m.safety = c.safety;
        m.channel = 3;
        m.sequence = 2;
        m.ownMmsi = 211000001;
        const std::vector<std::string> sentences = BroadcastSentences(m);
        // Ends the test on a wrong count, because the loop uses the sentence index for c.parts as
        // well.
        ASSERT_EQ(sentences.size(), c.parts.size()) << c.chars;
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            const std::vector<std::string> f = Fields(sentences[i]);
            ASSERT_EQ(f.size(), 8u) << sentences[i];
            EXPECT_EQ(f[0], "!AIBBM");
            EXPECT_EQ(f[1], std::to_string(c.parts.size()));
            EXPECT_EQ(f[2], std::to_string(i + 1));
            EXPECT_EQ(f[3], "2");
            // The channel and the message number below stand only in the first sentence; later
            // ones leave both fields empty.
            EXPECT_EQ(f[4], i == 0 ? "3" : "");
            EXPECT_EQ(f[5], i == 0 ? (c.safety ? "14" : "8") : "");
            EXPECT_EQ(f[6].size(), c.parts[i]) << c.chars << " part " << i;
            EXPECT_EQ(f[7], i + 1 < c.parts.size() ? "0" : "2");
        }
    }
}

TEST(AisTextSentencesTest, PayloadsCarryTheText)
{
    AisTextMessage m;
    m.text = "MAYDAY @ 5";
    m.safety = true;
    AisPayload p;
    p.Unpack(AisTextPayload(m).c_str());
    char text[16] = {};
    p.Text(text, 0, 9);
    // The text ends at '@', whose six-bit value is 0, and the blank before it is dropped.
    EXPECT_STREQ(text, "MAYDAY");

    // The telegram form: header 26, own country 211 in two values, then each character shifted by two
    // bits, the first character's high bits in the header.
    m.safety = false;
    m.text = "AB";
    m.ownMmsi = 211000001;
    p.Unpack(AisTextPayload(m).c_str());
    ASSERT_EQ(p.Chars(), 7);
    // The six-bit values of 'A' and 'B' are 1 and 2, so the last three entries come to 40, 4 and
    // 8. Each character's two high bits end one value and its four low bits begin the next.
    const std::uint32_t expected[] = {26,
                                      211 / 16,
                                      211 % 64,
                                      0,
                                      40 + (('A' & 63) >> 4),
                                      (('A' & 15) << 2) | (('B' & 63) >> 4),
                                      ('B' & 15) << 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p.Field(6 * i, 6), expected[i]) << i;
}

TEST(AisTextSentencesTest, AddressedMessagesNameTheirDestination)
{
    AisTextMessage m;
    m.text = std::string(60, 'X');
    m.safety = true;
    m.channel = 1;
    m.sequence = 0;
    const std::vector<std::string> s = AddressedSentences(m, 244123456);
    ASSERT_EQ(s.size(), 2u);
    const std::vector<std::string> first = Fields(s[0]);
    // One field more than the broadcast form has, for the destination.
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[0], "!AIABM");
    EXPECT_EQ(first[4], "244123456");
    EXPECT_EQ(first[5], "1");
    // Addressed safety text goes out as message 12, where the broadcast form uses 14.
    EXPECT_EQ(first[6], "12");
    const std::vector<std::string> second = Fields(s[1]);
    ASSERT_EQ(second.size(), 9u);
    EXPECT_EQ(second[2], "2");
    EXPECT_EQ(second[4], "");
    // The first sentence takes 48 of the 60 characters, which leaves 12.
    EXPECT_EQ(second[7].size(), 12u);
}

TEST(AisTextSentencesTest, TypedTextKeepsWhatAMessageMayCarry)
{
    // Letters become capitals. Control characters, braces, the tilde and bytes above 127 are
    // dropped without a blank in their place, so "tab\there" closes up to "TABHERE". What remains
    // is cut at 150 characters.
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"hello world", "HELLO WORLD"},
        {"tab\there\nnew", "TABHERENEW"},
        {"{curly} ~tilde", "CURLY TILDE"},
        {std::string(200, 'a'), std::string(150, 'A')},
        {"\xe9t\xe9", "T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AisTextOf(c.typed), c.kept) << c.typed;
}

TEST(AisTextSentencesTest, VoyageDataKeepsItsValuesInRange)
{
    VoyageData v;
    v.typeCode = 71;
    v.draught = 25.5;
    v.persons = 8191;
    // The comma and the asterisk delimit fields and checksum in a sentence, so neither may pass
    // into the destination.
    v.destination = "ROTTERDAM,NL*";
    v.etaDay = 31;
    v.etaMonth = 13;
    v.etaHour = 25;
    v.etaMinute = 70;
    v.navStatus = 5;
    const std::vector<std::string> f = Fields(VoyageDataSentence(v));
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[0], "$AIVSD");
    EXPECT_EQ(f[1], "71");
    EXPECT_EQ(f[2], "25.5");
    EXPECT_EQ(f[3], "8191");
    EXPECT_EQ(f[4], "ROTTERDAMNL");
    EXPECT_EQ(f[5], "246000");
    // Hour 25 is limited to 24 and minute 70 to 60, followed by 00 for the seconds; likewise month
    // 13 becomes 12 below.
    EXPECT_EQ(f[6], "31");
    EXPECT_EQ(f[7], "12");
    EXPECT_EQ(f[8], "5");
    EXPECT_EQ(f[9], "");

    v = VoyageData{};
    const std::vector<std::string> none = Fields(VoyageDataSentence(v));
    EXPECT_EQ(none[1], "") << "no type chosen";
    // An empty destination is sent as a single blank, unlike the missing type, whose field stays
    // empty.
    EXPECT_EQ(none[4], " ") << "no destination";
    // Nine characters reach just past the '*', so the checksum digits are not compared.
    EXPECT_EQ(AlarmAcknowledgement(7).substr(0, 9), "$AIACK,7*");
}

} // namespace
