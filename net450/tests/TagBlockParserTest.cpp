// Tag blocks of received lines: framing, checksums, parameters and the count each fault raises.
#include "net450/TagBlockParser.h"
#include "net450/tests/Net450TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace net450test;

namespace {

const std::string kRot = Nmea("HEROT,-0.5,A");

struct Parsed {
    bool ok = false;
    TagBlockData tag;
    ReceiverCounters counts;
    std::string work;
};

Parsed Parse(const std::string& line, const char* own = "EI0001")
{
    Parsed p;
    // The parser writes to its work buffer, and here line and work are the same memory, so it
    // needs a writable copy that ends in a zero byte.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    // The false at the end makes a later tag block discard the fields read from an earlier one.
    p.ok = ParseTagBlocks(buffer.data(), buffer.data(), p.tag, p.counts, own, false);
    p.work = buffer.data();
    return p;
}

// The one count a refused line raised, or -1 when none or several.
int RaisedCount(const ReceiverCounters& c)
{
    int found = -1;
    for (int i = 0; i < kReceiverCountTotal; ++i) {
        if (c[i] == 0)
            continue;
        // A second raised count, or one above 1, gives -2, which matches no expected value;
        // untouched counts give -1.
        if (found != -1 || c[i] != 1)
            return -2;
        found = i;
    }
    return found;
}

TEST(TagBlockParserTest, RefusedLinesRaiseOneCountEach)
{
    // The numbers include the '*' and the two checksum digits: 11 characters of parameters, 64
    // times x and 3 make 78, the longest block allowed. block79 gets a correct checksum below, so
    // its length is its only fault.
    const std::string block78 = "s:HE0001,t:" + std::string(78 - 3 - 11, 'x');
    const std::string block79 = block78 + "x";
    // Some lines show the order of the parser's tests: the block with '~' also has a wrong
    // checksum, 00, but raises the syntax count. In the line with "-45" the digits are right,
    // since the exclusive or of "s:HE0001" is 45 in hex; only the missing '*' makes it a checksum
    // fault.
    struct Case {
        std::string line;
        int count;
    } cases[] = {
        {kRot, kCountTagFraming},                           // no tag block
        {"\\" + kRot, kCountTagFraming},                    // odd backslashes before the sentence
        {"\\\\" + Tag("s:HE0001") + kRot, kCountTagSyntax}, // empty tag block
        {Tag("s:HE0001") + "$HE~ROT", kCountNmeaSyntax},    // '~' in the sentence
        {"\\s:HE~001*00\\" + kRot, kCountTagSyntax},        // '~' in a tag block
        {"\\s:HE$001*00\\" + kRot, kCountTagFraming},     // a start character in a block ends the leading run
        {Tag("s:HE0001") + kRot + "$", kCountNmeaSyntax}, // a second start character
        {Tag("s:HE0001") + "x" + kRot, kCountTagFormatting}, // text between blocks and sentence
        {"\\" + block79 + "*" + Hex2(Xor(block79)) + "\\" + kRot, kCountTagSyntax},
        {Tag("s:"), kCountTagFormatting},              // 5 characters
        {"\\s:HE0001*4e\\" + kRot, kCountTagChecksum}, // lower-case checksum
        {"\\s:HE0001*AA\\" + kRot, kCountTagChecksum},
        {"\\s:HE0001-45\\" + kRot, kCountTagChecksum}, // no '*'
        {Tag("s:HE001") + kRot, kCountTagSyntax},
        {Tag("s:HE00001") + kRot, kCountTagSyntax},
        {Tag("s:HE00A1") + kRot, kCountTagSyntax},
        {Tag("s:^E0001") + kRot, kCountTagSyntax},
        {Tag("s:H*0001") + kRot, kCountTagSyntax},
        {Tag("n:0") + kRot, kCountTagSyntax},
        {Tag("n:1000") + kRot, kCountTagSyntax},
        {Tag("s:HE0001,n:") + kRot, kCountTagSyntax},
        {Tag("g:2-1-1") + kRot, kCountTagSyntax},
        {Tag("g:1-2-100") + kRot, kCountTagSyntax},
        {Tag("g:1-2") + kRot, kCountTagSyntax},
        {Tag("g:1-12345678-1") + kRot, kCountTagSyntax},
        {Tag(",s:HE0001") + kRot, kCountTagSyntax},
        {Tag("s:HE0001,") + kRot, kCountTagSyntax},
        {Tag("s:HE0001,,n:1") + kRot, kCountTagSyntax},
        {Tag("s*HE0001") + kRot, kCountTagSyntax},
        {Tag("s:HE0001,x") + kRot, kCountTagFormatting},
        {Tag("s:HE0001,t:^7") + kRot, kCountTagSyntax},
        {Tag("sxHE0001") + kRot, kCountTagSyntax},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.line);
        EXPECT_FALSE(p.ok) << c.line;
        EXPECT_EQ(RaisedCount(p.counts), c.count) << c.line;
    }
}

TEST(TagBlockParserTest, ASourceBlockLeavesTheSentenceInTheWorkBuffer)
{
    const Parsed p = Parse(Tag("s:HE0001") + kRot);
    ASSERT_TRUE(p.ok);
    EXPECT_STREQ(p.tag.source, "HE0001");
    EXPECT_TRUE(p.tag.hasSource);
    // A line count of -1 stands for a line without "n:"; a count that was read is at least 1.
    EXPECT_EQ(p.tag.lineCount, -1);
    EXPECT_EQ(p.work, kRot);
    EXPECT_EQ(RaisedCount(p.counts), -1);
}

TEST(TagBlockParserTest, ParametersAreRead)
{
    // The line count 999 and the group id 99 are the highest accepted; 1000 and 100 are among the
    // refused lines above. The "c:" parameter passes although its value is no number.
    const Parsed p = Parse(Tag("s:HE0001,n:999,g:1-1-99,d:EI0001,c:whatever,t:A^2C text") + kRot);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.tag.lineCount, 999);
    EXPECT_EQ(p.tag.groupSentence, 1);
    EXPECT_EQ(p.tag.groupTotal, 1);
    EXPECT_EQ(p.tag.groupId, 99);
    EXPECT_STREQ(p.tag.destination, "EI0001");
    EXPECT_TRUE(p.tag.toOwnStation);
    EXPECT_FALSE(p.tag.toOtherStation);
    EXPECT_EQ(p.tag.text, "A^2C text") << "escapes stay as received";

    const Parsed other = Parse(Tag("d:VR0001") + kRot);
    ASSERT_TRUE(other.ok);
    EXPECT_TRUE(other.tag.toOtherStation);
    EXPECT_FALSE(other.tag.toOwnStation);
}

// A line count is all digits, 1 to 999, leading zeros allowed.
TEST(TagBlockParserTest, LineCountsWithLeadingZeros)
{
    // The value decides, not the number of digits: 0000999 has seven digits and gives 999, while
    // 0001000 is refused as 1000 and 00000 as 0.
    const struct {
        const char* tag;
        int lineCount; // -1: the block is refused
    } cases[] = {{"s:HE0001,n:00001", 1},  {"s:HE0001,n:0000999", 999}, {"s:HE0001,n:0001000", -1},
                 {"s:HE0001,n:00000", -1}, {"s:HE0001,n:", -1},         {"s:HE0001,n:0001a", -1}};
    for (const auto& c : cases) {
        const Parsed p = Parse(Tag(c.tag) + kRot);
        EXPECT_EQ(p.ok, c.lineCount > 0) << c.tag;
        if (p.ok) {
            EXPECT_EQ(p.tag.lineCount, c.lineCount) << c.tag;
        }
    }
}

TEST(TagBlockParserTest, OnlyTheLastBlockOfALineCounts)
{
    const Parsed p = Parse(Tag("s:HE0001") + Tag("n:12") + kRot);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.tag.lineCount, 12);
    EXPECT_FALSE(p.tag.hasSource);
    EXPECT_EQ(p.work, kRot);

    // One faulty block makes the line invalid even when a later block is sound.
    const Parsed bad = Parse("\\s:HE0001*00\\" + Tag("n:12") + kRot);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(RaisedCount(bad.counts), kCountTagChecksum);
}

TEST(TagBlockParserTest, BlockLengthLimits)
{
    const std::string text73 = "t:" + std::string(73, 'y'); // 75 + 3 = 78 characters
    const Parsed p = Parse(Tag(text73) + kRot);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.tag.text.size(), 73u);
    // One character more makes 2 + 74 + 3 = 79, which is refused although the checksum is correct.
    const Parsed longer = Parse(Tag(text73 + "y") + kRot);
    EXPECT_FALSE(longer.ok);
    EXPECT_EQ(RaisedCount(longer.counts), kCountTagSyntax);
}

TEST(TagBlockParserTest, ALineEndingAfterItsBlocksPassesWithoutSentence)
{
    const Parsed p = Parse(Tag("s:HE0001,n:3"));
    EXPECT_TRUE(p.ok);
    // With nothing after the block, work begins with a backslash and not with a start character. A
    // true result therefore does not promise a sentence, and the caller still has to validate what
    // is in the buffer.
    EXPECT_EQ(p.work[0], '\\') << "the validator refuses what is left";
}

TEST(TagBlockParserTest, EncapsulationSentenceAndKeepFields)
{
    // The payload holds characters such as ';', '@' and '<', which must reach the work buffer
    // unchanged; '!' starts the sentence in place of '$'.
    const std::string vdm = Nmea("AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", '!');
    const Parsed p = Parse(Tag("s:AI0001,n:5") + vdm);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.work, vdm);

    std::string line = Tag("s:HE0001") + Tag("n:7") + kRot;
    TagBlockData tag;
    ReceiverCounters counts;
    // A value left over from before, to show that the parser resets the counts it is given.
    counts[kCountForwarded] = 5;
    // With true as the last argument the fields of the first block survive the second; with false,
    // as in Parse, the source would be gone.
    ASSERT_TRUE(ParseTagBlocks(line.data(), line.data(), tag, counts, "EI0001", true));
    EXPECT_TRUE(tag.hasSource) << "kept from the first block";
    EXPECT_EQ(tag.lineCount, 7);
    EXPECT_EQ(counts[kCountForwarded], 0u) << "the counts describe this line alone";
}

} // namespace
