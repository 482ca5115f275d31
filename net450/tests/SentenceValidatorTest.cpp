// Sentence validation: length, checksum, reserved characters, address field and identification.
#include "net450/SentenceValidator.h"
#include "net450/tests/Net450TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace net450test;

namespace {

// Passes single sentences to ValidateSentence and checks the verdict, the identification and the
// counters it raises. Validate builds a fresh Result per call, so the counts belong to one
// sentence, and it keeps the buffer text as found afterwards. One table holds refusals, one holds
// accepted sentences with their codes, and a last test takes the shortest and longest lengths
// allowed.
struct Result {
    bool ok = false;
    SentenceId id;
    ReceiverCounters counts;
    std::string work;
};

// Copies the sentence into a writable, zero-terminated buffer, because the validator works on the
// text in place.
Result Validate(const std::string& sentence)
{
    Result r;
    std::vector<char> buffer(sentence.begin(), sentence.end());
    buffer.push_back('\0');
    // The same buffer serves as input and as work area, so the validator has to cope with the two
    // overlapping completely.
    r.ok = ValidateSentence(buffer.data(), buffer.data(), r.id, r.counts);
    r.work = buffer.data();
    return r;
}

TEST(SentenceValidatorTest, RefusalsRaiseTheSyntaxOrChecksumCount)
{
    // The cases below swap the last two characters, the checksum digits, and leave the rest valid,
    // so that only the checksum can be at fault.
    const std::string rot = Nmea("HEROT,-0.5,A");
    struct Case {
        std::string sentence;
        int count;
    } cases[] = {
        {"$HEROT*", kCountNmeaSyntax},                                      // 7 characters
        {Nmea("HETXT,01,01,01," + std::string(62, 'x')), kCountNmeaSyntax}, // 81 characters
        {"HEROT,-0.5,A*00", kCountNmeaSyntax},                              // no start character
        {rot.substr(0, rot.size() - 2) + "00", kCountNmeaChecksum},         // XOR does not match
        {rot.substr(0, rot.size() - 2) + "za", kCountNmeaChecksum},         // not upper-case hex
        {"$HEROT,-0.5,A-35", kCountNmeaChecksum},                           // no '*'
        {Nmea("HEROT,-0.5~,A"), kCountNmeaSyntax},
        {Nmea("HEROT,-0.5\\,A"), kCountNmeaSyntax},
        {Nmea("HETXT,01,01,01,A^7"), kCountNmeaSyntax}, // escape cut by the '*'
        {Nmea("HETXT,01,01,01,A^7e"), kCountNmeaSyntax},
        {Nmea("PABCDEFGH,1"), kCountNmeaSyntax},                // proprietary address of 9
        {Nmea("HEROTX,-0.5,A"), kCountNmeaSyntax},              // address of 6 after '$'
        {Nmea("HERO,-0.5,A,1"), kCountNmeaSyntax},              // address of 4
        {Nmea("HEHDG,1,2,3,4"), kCountNmeaSyntax},              // HDG needs 5 fields
        {Nmea("GPGSV,1,1,09,1,2,3,4,5,6"), kCountNmeaSyntax},   // GSV 9 fields
        {Nmea("GPGSV,1,1,09,1,2,3,4,5,6,7"), kCountNmeaSyntax}, // GSV 10 fields
        {Nmea("IIDSE,1,1,A,1,2"), kCountNmeaSyntax},            // DSE 5 fields
    };
    for (const Case& c : cases) {
        const Result r = Validate(c.sentence);
        EXPECT_FALSE(r.ok) << c.sentence;
        EXPECT_EQ(r.counts[c.count], 1u) << c.sentence;
        // The sum shows that the other counter stayed at zero: a refusal is counted once, under
        // one cause.
        EXPECT_EQ(r.counts[kCountNmeaSyntax] + r.counts[kCountNmeaChecksum], 1u) << c.sentence;
    }
}

TEST(SentenceValidatorTest, AcceptedSentencesAreIdentified)
{
    // Proprietary sentences get 888 for both codes and queries get 777 as formatter, while an
    // unlisted formatter or talker gives 0 and is still accepted. Some field counts have gaps: GSV
    // passes with 8 or 12 fields but not with 9 or 10, DSE with 4 or 6 but not with 5.
    struct Case {
        std::string sentence;
        int formatterCode;
        int talkerCode;
        const char* talker;
        const char* formatter;
    } cases[] = {
        {Nmea("HEROT,-0.5,A"), 71, 27, "HE", "ROT"},
        {Nmea("GPGGA,,,,,,0,,,,,,,,"), 34, 23, "GP", "GGA"},
        {Nmea("PABCD,1,2,x"), 888, 888, "P", "PABCD"},
        {Nmea("PABCDEFG,1"), 888, 888, "P", "PABCDEFG"},
        {Nmea("ECGPQ,RMC"), 777, 14, "EC", "GPQ"},
        {Nmea("XXABC,1"), 0, 0, "XX", "ABC"},
        {Nmea("IIHDG,1,2,E,3,W"), 42, 32, "II", "HDG"},
        {Nmea("GPGSV,1,1,09,1,2,3,4,5"), 40, 23, "GP", "GSV"},
        {Nmea("GPGSV,1,1,09,1,2,3,4,5,6,7,8,9"), 40, 23, "GP", "GSV"},
        {Nmea("IIDSE,1,1,A,1"), 25, 32, "II", "DSE"},
        {Nmea("IIDSE,1,1,A,1,2,3"), 25, 32, "II", "DSE"},
        {Nmea("N2SALR,,001,A,V,text"), 10, 0, "N2", "ALR"},
        {Nmea("HETXT,01,01,01,A^7E"), 87, 27, "HE", "TXT"},
        {Nmea("VDTTD,01,01,,0,0", '$'), 0, 54, "VD", "TTD"}, // TTD is listed with '!'
    };
    for (const Case& c : cases) {
        const Result r = Validate(c.sentence);
        // Stops at the first refused sentence, as its identification would not be worth comparing.
        ASSERT_TRUE(r.ok) << c.sentence;
        EXPECT_EQ(r.id.formatterCode, c.formatterCode) << c.sentence;
        EXPECT_EQ(r.id.talkerCode, c.talkerCode) << c.sentence;
        EXPECT_STREQ(r.id.talker, c.talker) << c.sentence;
        EXPECT_STREQ(r.id.formatter, c.formatter) << c.sentence;
        EXPECT_EQ(r.work, c.sentence) << "the work buffer holds the sentence again";
    }
}

TEST(SentenceValidatorTest, LengthLimits)
{
    const std::string body = "HETXT,01,01,01,";
    // Nmea adds four characters: the start character, the '*' and two checksum digits. With a body
    // of 15 that leaves 80 - 4 - 15 = 61 fill characters; the table of refusals uses 62 and
    // reaches 81.
    const std::string s80 = Nmea(body + std::string(80 - 4 - body.size(), 'x'));
    ASSERT_EQ(s80.size(), 80u);
    EXPECT_TRUE(Validate(s80).ok);
    // Four letters and the four added characters give 8, the shortest accepted length; the 7
    // characters of $HEROT* are refused above.
    const std::string s8 = Nmea("PABC");
    ASSERT_EQ(s8.size(), 8u);
    EXPECT_TRUE(Validate(s8).ok);
}

} // namespace
