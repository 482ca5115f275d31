// Values as the manual update window's editors take them: picked dates with their flags, and typed numbers
// read as far as they go.
#include "chartlibrary/ManualUpdateValues.h"

#include "engine/import/S57Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Round-trips a day and its flags through the manual update date encoding, where the whole part of
// the number is the day and the flags sit in the fraction as milliseconds. Damaged numbers must
// decode to an invalid day. The second test reads numbers from the front of typed text and checks
// what happens on trailing text, no digits and overflow.
TEST(ManualUpdateValues, FlaggedDatesCarryTheirFlagsInTheMilliseconds)
{
    const QDate day(2026, 3, 14);
    struct Case {
        const char* what;
        bool periodic, monthIgnored, dayIgnored;
        int flags;
    };
    // The expected flags add up: 0x06 is present in each case, a period adds 0x20, an ignored day
    // 0x08 and an ignored month 0x10. A period's start with the day ignored is 0x06 + 0x20 + 0x08
    // = 0x2E. Without a period both ignore flags are dropped.
    const Case cases[] = {
        {"a date of no period", false, false, false, 0x06},
        {"a date of no period keeps no ignore flag", false, true, true, 0x06},
        {"a period's start", true, false, false, 0x26},
        {"a period's start, the day ignored", true, false, true, 0x2E},
        {"a period's end, the month ignored", true, true, false, 0x36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double date = manualupdates::EncodeFlaggedDate(day, c.periodic, c.monthIgnored, c.dayIgnored);
        EXPECT_EQ(ce::FlaggedDateFlags(date), c.flags);
        // The fraction times the 86400000 milliseconds of a day gives the flags back, 0x2E as 46
        // ms; the tolerance covers the rounding of a double.
        EXPECT_NEAR((date - std::floor(date)) * 86400000.0, c.flags, 0.01);
        const manualupdates::FlaggedDate back = manualupdates::DecodeFlaggedDate(date);
        EXPECT_EQ(back.day, day);
        EXPECT_EQ(back.dayIgnored, (c.flags & 0x08) != 0);
        EXPECT_EQ(back.monthIgnored, (c.flags & 0x10) != 0);
    }
    // Values no picker can show are no day.
    for (double damaged : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 3e6})
        EXPECT_FALSE(manualupdates::DecodeFlaggedDate(damaged).day.isValid()) << damaged;
}

TEST(ManualUpdateValues, TypedNumbersAreReadAsFarAsTheyGo)
{
    struct IntegerCase {
        const char* text;
        std::int64_t value;
    };
    // Reading stops at the first character that does not fit, so 3.9 gives 3; no digits give 0,
    // and a number too large is held at the 64-bit maximum.
    for (const IntegerCase& c :
         {IntegerCase{"12", 12}, IntegerCase{"  -7", -7}, IntegerCase{"12abc", 12}, IntegerCase{"abc", 0},
          IntegerCase{"+", 0}, IntegerCase{"3.9", 3},
          IntegerCase{"99999999999999999999999", std::numeric_limits<std::int64_t>::max()}})
        EXPECT_EQ(manualupdates::LeadingInteger(QString::fromLatin1(c.text)), c.value) << c.text;
    struct RealCase {
        const char* text;
        std::optional<double> value;
    };
    // Text without a number is 0.0, but an overflowing 1e999 has no value at all, unlike the
    // integer reader, which holds at its limit.
    for (const RealCase& c :
         {RealCase{"12.5", 12.5}, RealCase{" 1e3 m", 1000.0}, RealCase{".5", 0.5}, RealCase{"-2.25x", -2.25},
          RealCase{"knots", 0.0}, RealCase{"1e999", std::nullopt}})
        EXPECT_EQ(manualupdates::LeadingReal(QString::fromLatin1(c.text)), c.value) << c.text;
}
