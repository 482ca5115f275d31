// The receive queue: matching, replacement of waiting sentences of the same kind, the ring bound and
// reading whole sentences.
#include "net450/NmeaQueue.h"
#include "net450/tests/Net450TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace net450test;

namespace {

// Fills an NmeaQueue with Put, empties it with Get and checks which sentences wait, in what order
// and how many fit. The messages are built here directly, without validation, so the codes passed
// in, and not the sentence text, tell the queue which formatter and talker it has. Put reports a
// full ring through its second argument, while Get takes the buffer size in its length argument
// and returns the number of characters there.
nmea_message Message(const std::string& sentence, int formatter, int talker, int sequenceId = -1,
                     const char* source = "GP0001", int port = 60003)
{
    nmea_message m;
    std::snprintf(m.text, sizeof m.text, "%s\r\n", sentence.c_str());
    std::strcpy(m.tag.source, source);
    m.port = port;
    m.id.formatterCode = formatter;
    m.id.talkerCode = talker;
    m.id.sequenceId = sequenceId;
    return m;
}

// One Get call, enough while the waiting text stays below 4096 characters. Get changes length from
// the room offered to the characters written, and the string is built from that. A refused read
// gives an empty string.
std::string ReadAll(NmeaQueue& q)
{
    char buffer[4096];
    int length = sizeof buffer;
    return q.Get(buffer, length) ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// These must be the codes the queue itself works with; 34 and 23 are also what the validator test
// expects for a GPGGA sentence.
constexpr int kGga = 34, kGll = 35, kTtm = 85, kVdm = 90;
constexpr int kGp = 23, kGn = 25;

TEST(NmeaQueueTest, MatchesOnlyItsPortAndSource)
{
    auto q = std::make_unique<NmeaQueue>(60003, "GP0001");
    bool full = false;
    EXPECT_FALSE(q->HasData());
    // First a foreign source on the right port, then the right source on a foreign port. Either
    // one alone is enough to refuse the message, and neither refusal may report the ring as full.
    EXPECT_FALSE(q->Put(Message("$A", kGga, kGp, -1, "GP0002"), full));
    EXPECT_FALSE(q->Put(Message("$A", kGga, kGp, -1, "GP0001", 60004), full));
    EXPECT_TRUE(q->Put(Message("$A", kGga, kGp), full));
    EXPECT_FALSE(full);
    EXPECT_TRUE(q->HasData());
    q->Reset();
    EXPECT_FALSE(q->HasData());

    auto bad = std::make_unique<NmeaQueue>(60003, "GP001");
    EXPECT_STREQ(bad->Sfi(), "XXXXXX");
    EXPECT_FALSE(bad->Put(Message("$A", kGga, kGp), full));
    EXPECT_TRUE(bad->Put(Message("$A", kGga, kGp, -1, "XXXXXX"), full)) << "no wildcard: the literal SFI";
}

TEST(NmeaQueueTest, SingleValueSentencesReplaceTheWaitingOneInItsPlace)
{
    auto q = std::make_unique<NmeaQueue>(60003, "GP0001");
    bool full = false;
    q->Put(Message("$GPGGA,1", kGga, kGp), full);
    q->Put(Message("$GPGLL,1", kGll, kGp), full);
    q->Put(Message("$GNGGA,1", kGga, kGn), full);
    // Formatter and talker both match the first sentence, so this one takes over its slot and is
    // read first. The GNGGA has the same formatter but another talker and keeps a slot of its own.
    q->Put(Message("$GPGGA,2", kGga, kGp), full);
    EXPECT_EQ(ReadAll(*q), "$GPGGA,2\r\n$GPGLL,1\r\n$GNGGA,1\r\n");
}

TEST(NmeaQueueTest, TargetsAndAisStationsAreKeptApart)
{
    auto q = std::make_unique<NmeaQueue>(60003, "GP0001");
    bool full = false;
    q->Put(Message("$RATTM,01,1.0", kTtm, 36), full);
    q->Put(Message("$RATTM,02,1.0", kTtm, 36), full);
    // The target number takes part in the comparison: this sentence replaces the waiting one for
    // target 01 and leaves target 02 alone.
    q->Put(Message("$RATTM,01,2.0", kTtm, 36), full);
    EXPECT_EQ(ReadAll(*q), "$RATTM,01,2.0\r\n$RATTM,02,1.0\r\n");

    const std::string a = "!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0*00";
    const std::string b = "!AIVDM,1,1,,A,13aG?P1P00PD;88MD5MTDww@2<0L,0*00"; // another MMSI
    // Differs from the first sentence at indexes 22 and 23, while the second differs at index 20.
    // The comparison must therefore reach index 20 but stop before 22, so that this one replaces
    // the first and the second stays.
    const std::string a2 = "!AIVDM,1,1,,A,13aG?P0P11PD;88MD5MTDww@2<0L,0*00";
    q->Put(Message(a, kVdm, 3), full);
    q->Put(Message(b, kVdm, 3), full);
    q->Put(Message(a2, kVdm, 3), full);
    EXPECT_EQ(ReadAll(*q), a2 + "\r\n" + b + "\r\n");

    // With a sequential identifier the comparison reaches one character further.
    const std::string f1 = "!AIVDM,2,1,3,A,53aG?P0P00PD;88MD5MTDww@2<0L,0*00";
    // The one-digit identifier moves the payload one place to the right, so the character that
    // differs is now at index 21.
    const std::string f2 = "!AIVDM,2,1,3,A,53aG?P1P00PD;88MD5MTDww@2<0L,0*00";
    q->Put(Message(f1, kVdm, 3, 3), full);
    q->Put(Message(f2, kVdm, 3, 3), full);
    EXPECT_EQ(ReadAll(*q), f1 + "\r\n" + f2 + "\r\n");
}

TEST(NmeaQueueTest, TheRingHoldsAtMost1023Sentences)
{
    auto q = std::make_unique<NmeaQueue>(60003, "GP0001");
    bool full = false;
    ASSERT_TRUE(q->Put(Message("$GPGGA,1", kGga, kGp), full));
    // 1022 text sentences join the one GGA, which makes 1023. They share formatter and talker, yet
    // each takes a new slot, so TXT is not among the replaced kinds.
    for (int i = 1; i < 1023; ++i)
        ASSERT_TRUE(q->Put(Message("$GPTXT," + std::to_string(i), 87, kGp), full));
    EXPECT_FALSE(full);
    EXPECT_FALSE(q->Put(Message("$GPTXT,x", 87, kGp), full));
    EXPECT_TRUE(full);
    // Cleared by hand, so that the check after the replacement does not see the value left by the
    // refused Put.
    full = false;
    EXPECT_TRUE(q->Put(Message("$GPGGA,2", kGga, kGp), full)) << "a replacement needs no free slot";
    EXPECT_FALSE(full);
    char buffer[100];
    int length = sizeof buffer;
    ASSERT_TRUE(q->Get(buffer, length));
    // Both sentences are 10 characters long with CR LF, so 20 characters cover exactly the first
    // two.
    EXPECT_EQ(std::string(buffer, 20), "$GPGGA,2\r\n$GPTXT,1\r\n") << "in the place of the first";
}

TEST(NmeaQueueTest, GetTakesWholeSentencesBelowTheLength)
{
    auto q = std::make_unique<NmeaQueue>(60003, "GP0001");
    bool full = false;
    char buffer[200];
    // The sentence has 82 characters and Get also writes a terminating zero, so a length of 82 is
    // one too small. The refused read sets length to 0 but leaves the sentence waiting.
    int length = 82;
    q->Put(Message("$" + std::string(79, 'a'), 87, kGp), full); // 82 with CR LF
    EXPECT_FALSE(q->Get(buffer, length));
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(q->HasData());
    length = 83;
    ASSERT_TRUE(q->Get(buffer, length));
    EXPECT_EQ(length, 82);
    EXPECT_EQ(buffer[82], '\0');

    q->Put(Message("$" + std::string(57, 'b'), 87, kGp), full); // 60 with CR LF
    q->Put(Message("$" + std::string(57, 'c'), 87, kGp), full);
    // Two sentences of 60 make 120 characters, over the 100 offered. Get stops after the first and
    // keeps the second whole for the next call. Length must be set again before each call because
    // Get overwrites it.
    length = 100;
    ASSERT_TRUE(q->Get(buffer, length));
    EXPECT_EQ(length, 60);
    EXPECT_TRUE(q->HasData());
    length = 100;
    ASSERT_TRUE(q->Get(buffer, length));
    EXPECT_EQ(buffer[1], 'c');
    EXPECT_FALSE(q->HasData());
    length = 100;
    EXPECT_FALSE(q->Get(buffer, length));
    EXPECT_EQ(length, 0);
    length = 100;
    EXPECT_FALSE(q->Get(nullptr, length));
}

TEST(NmeaQueueTest, SameSentenceChars)
{
    NmeaQueueSlot slot;
    std::strcpy(slot.text, "0123456789");
    EXPECT_TRUE(SameSentenceChars("0123456789", slot, 2, 5));
    // The x stands at index 2, the first position compared.
    EXPECT_FALSE(SameSentenceChars("01x3456789", slot, 2, 5));
    EXPECT_FALSE(SameSentenceChars("0123456789", slot, 5, 5));
    EXPECT_FALSE(SameSentenceChars("0123456789", slot, 2, 10)) << "both must be longer than to";
    EXPECT_TRUE(SameSentenceChars("0123456789", slot, 2, 9));
}

} // namespace
