// The field checks at their edges: they decide which received sentences are accepted.
#include "common/FieldValidators.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FieldValidatorsTest, IntegerChecks)
{
    // A check returns true when the field is bad. The two numbers are a half-open range: 0 and 3
    // cover all of "-12".
    EXPECT_FALSE(FieldNotInt("-12", 0, 3, true));
    EXPECT_TRUE(FieldNotInt("-12", 0, 3, false));
    EXPECT_TRUE(FieldNotInt("1-2", 0, 3, true)) << "a sign only at the start index";
    // The x at index 0 lies before the range and is not looked at.
    EXPECT_FALSE(FieldNotInt("x-5", 1, 3, true)) << "the start index is 1";
    EXPECT_FALSE(FieldNotInt("abc", 1, 1, false)) << "empty range";
    // A byte above 0x7F is negative where char is signed, and still must not pass as a digit.
    EXPECT_TRUE(FieldNotInt("\xb0", 0, 1, false));

    EXPECT_FALSE(FieldIntOutOfRange("", 0, 0, 0, 5)) << "empty range reads 0";
    EXPECT_TRUE(FieldIntOutOfRange("", 0, 0, 1, 5));
    // Both integer limits belong to the range: 99 passes with an upper limit of 99, and -13 below
    // passes with a lower limit of -13.
    EXPECT_FALSE(FieldIntOutOfRange("99", 0, 2, 0, 99));
    EXPECT_TRUE(FieldIntOutOfRange("100", 0, 3, 0, 99));
    EXPECT_FALSE(FieldIntOutOfRange("-13", 0, 3, -13, 0));
    EXPECT_TRUE(FieldIntOutOfRange("-", 0, 1, 1, 5)) << "a lone sign reads 0";
    // Fourteen nines do not fit in 32 bits. The value stops at 2147483647, which equals the upper
    // limit and so passes.
    EXPECT_FALSE(FieldIntOutOfRange("99999999999999", 0, 14, 0, 2147483647)) << "saturates";
    EXPECT_TRUE(FieldIntOutOfRange("1a", 0, 2, 0, 99));
}

TEST(FieldValidatorsTest, DecimalChecks)
{
    EXPECT_TRUE(FieldNotDecimal("1.2.3", 0, 5, false));
    // One point may stand at either end, and an empty field passes as it does for integers.
    for (const char* ok : {".5", "5.", "", "12.25"})
        EXPECT_FALSE(FieldNotDecimal(ok, 0, static_cast<int>(std::string(ok).size()), false)) << ok;
    EXPECT_TRUE(FieldNotDecimal("-1.5", 0, 4, false));
    EXPECT_FALSE(FieldNotDecimal("-1.5", 0, 4, true));
    EXPECT_TRUE(FieldNotDecimal("1-5", 0, 3, true));
    // The last argument admits a minus only; a leading plus fails even when it is true.
    EXPECT_TRUE(FieldNotDecimal("+1.5", 0, 4, true));

    // Unlike the integer check, the range is half-open: 0 passes, 359.9 passes, 360 does not.
    EXPECT_TRUE(FieldDecimalOutOfRange("360", 0, 3, 0, 360)) << "the upper limit is excluded";
    EXPECT_FALSE(FieldDecimalOutOfRange("359.9", 0, 5, 0, 360));
    EXPECT_FALSE(FieldDecimalOutOfRange("0", 0, 1, 0, 360));
    EXPECT_TRUE(FieldDecimalOutOfRange("-0.1", 0, 4, 0, 360));
    EXPECT_FALSE(FieldDecimalOutOfRange("-.", 0, 2, 0, 1)) << "a sign and a point read 0";
}

TEST(FieldValidatorsTest, CharacterClassChecks)
{
    // Only upper-case hex digits are accepted, which the escape cases further down rely on as
    // well.
    EXPECT_TRUE(FieldNotHex("0a", 0, 2));
    EXPECT_FALSE(FieldNotHex("0A", 0, 2));
    EXPECT_TRUE(FieldNotUpper("AbC", 0, 3));
    EXPECT_FALSE(FieldNotUpper("ABC", 0, 3));
    EXPECT_TRUE(FieldNotUpperAlnum("A1b", 0, 3));
    EXPECT_FALSE(FieldNotUpperAlnum("A1B", 0, 3));
    EXPECT_FALSE(FieldNotAlnum("A1b", 0, 3));
    EXPECT_TRUE(FieldNotAlnum("A-b", 0, 3));
}

TEST(FieldValidatorsTest, ReservedCharactersAndEscapes)
{
    // A caret must be followed by two upper-case hex digits: "^2C" passes, while "^2" is too
    // short, "^2c" is lower case and "^G1" is not hex. A comma and a closing brace pass unescaped.
    struct Case {
        const char* text;
        bool fails;
    } cases[] = {
        {"A^2C", false}, {"A^2", true},  {"A^2c", true}, {"A^G1", true}, {"A~B", true},
        {"A\xb0", true}, {"A,B", false}, {"A!B", true},  {"A$B", true},  {"A*B", true},
        {"A\\B", true},  {"A\rB", true}, {"}", false},   {"^7E", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldHasReservedChars(c.text, 0, static_cast<int>(std::string(c.text).size())), c.fails)
            << c.text;
}

TEST(FieldValidatorsTest, SixBitArmour)
{
    // The second argument is a length, not an end index, and length 0 fails here although the
    // range checks accept empty fields.
    EXPECT_TRUE(FieldNotSixBit("0", 0));
    // These four characters are the ends of the two accepted runs, 0 to W and ` to w. The bad ones
    // below are the neighbours just outside.
    EXPECT_FALSE(FieldNotSixBit("0W`w", 4));
    for (const char* bad : {"X", "_", "x"})
        EXPECT_TRUE(FieldNotSixBit(bad, 1)) << bad;
}

TEST(FieldValidatorsTest, NullTextFailsEveryCheck)
{
    // The ranges are empty, which several checks accept for real text, so it is the null pointer
    // alone that makes these fail.
    EXPECT_TRUE(FieldNotInt(nullptr, 0, 0, true));
    EXPECT_TRUE(FieldIntOutOfRange(nullptr, 0, 0, 0, 1));
    EXPECT_TRUE(FieldNotDecimal(nullptr, 0, 0, true));
    EXPECT_TRUE(FieldDecimalOutOfRange(nullptr, 0, 0, 0, 1));
    EXPECT_TRUE(FieldNotHex(nullptr, 0, 0));
    EXPECT_TRUE(FieldNotUpper(nullptr, 0, 0));
    EXPECT_TRUE(FieldNotUpperAlnum(nullptr, 0, 0));
    EXPECT_TRUE(FieldNotAlnum(nullptr, 0, 0));
    EXPECT_TRUE(FieldHasReservedChars(nullptr, 0, 0));
    EXPECT_TRUE(FieldNotSixBit(nullptr, 1));
}

} // namespace
