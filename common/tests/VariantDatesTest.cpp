// Automation dates with flag bits in their millisecond part.
#include "common/VariantDates.h"

#include "common/DayCountDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds day-count dates from calendar parts and checks the flags that EncodeFlaggedVariantDate
// keeps in their millisecond part. Encoding replaces the old milliseconds and leaves the rest of
// the time alone; DecodeFlaggedVariantDate gives back the bare day and the two wild flags.
// VariantTimeToDate is tested on its own for cutting off the time.
double Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    double date = 0.0;
    EXPECT_TRUE(EncodeDayCountDate({y, m, d, h, mi, s, ms}, date));
    return date;
}

TEST(FlaggedVariantDate, RoundTrip)
{
    const double when = Date(2024, 5, 17, 13, 45, 12, 345);
    struct Case {
        bool periodic, monthWild, dayWild, f04, f02;
        // The value is a sum of bits: f02 adds 2, f04 adds 4 and dayWild adds 8, while periodic
        // and monthWild together add 0x30. The first row is thus 0x30 + 4 + 2 = 0x36. The largest
        // sum, 0x3E, is 62 ms, so the seconds are not disturbed.
        int ms;
    } cases[] = {
        {true, true, false, true, true, 0x36}, // a periodic date with month wild
        {true, true, true, true, true, 0x3E},
        {false, false, false, true, true, 0x06}, // every other date attribute
        {false, false, true, false, false, 0x08},
        {false, false, false, false, false, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        const double encoded =
            EncodeFlaggedVariantDate(when, c.periodic, c.monthWild, c.dayWild, c.f04, c.f02);
        DateTimeParts parts;
        ASSERT_TRUE(DecodeDayCountDate(encoded, parts));
        EXPECT_EQ(parts, (DateTimeParts{2024, 5, 17, 13, 45, 12, c.ms})); // the old milliseconds are gone
        // Starting from the opposite values shows that decoding writes both flags, false ones
        // included.
        bool monthWild = !c.monthWild, dayWild = !c.dayWild;
        EXPECT_EQ(DecodeFlaggedVariantDate(encoded, monthWild, dayWild), Date(2024, 5, 17));
        EXPECT_EQ(monthWild, c.monthWild);
        EXPECT_EQ(dayWild, c.dayWild);
    }
}

TEST(FlaggedVariantDate, EncodingReplacesOldFlags)
{
    const double first = EncodeFlaggedVariantDate(Date(2020, 1, 2, 3, 4, 5), true, true, true, true, true);
    // The first date carries 0x3E; if the new bits were merely added or combined, the wild flags
    // would survive.
    const double second = EncodeFlaggedVariantDate(first, false, false, false, true, true);
    bool monthWild = true, dayWild = true;
    DecodeFlaggedVariantDate(second, monthWild, dayWild);
    EXPECT_FALSE(monthWild);
    EXPECT_FALSE(dayWild);
}

TEST(FlaggedVariantDate, DatesBeforeTheEpochAndNonsense)
{
    bool monthWild = false, dayWild = false;
    // Automation dates count from 30 December 1899, so this one is a negative number.
    const double early = EncodeFlaggedVariantDate(Date(1850, 6, 1), false, true, false, true, true);
    EXPECT_EQ(DecodeFlaggedVariantDate(early, monthWild, dayWild), Date(1850, 6, 1));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(VariantTimeToDate(nan)));
    EXPECT_EQ(VariantTimeToDate(1.0e7), 1.0e7); // not convertible: unchanged
    EXPECT_TRUE(std::isnan(DecodeFlaggedVariantDate(nan, monthWild, dayWild)));
    EXPECT_FALSE(monthWild);
    // A number that cannot be converted keeps its value and has the flag milliseconds added: f02
    // is 2 ms of the 86400000 in a day.
    EXPECT_EQ(EncodeFlaggedVariantDate(1.0e7, false, false, false, false, true), 1.0e7 + 2.0 / 86400000.0);
}

TEST(VariantTimeToDate, DropsTheTimeOfDay)
{
    // The fraction is cut towards zero, also for negative dates: -1.25 is day -1 at six in the
    // morning, so rounding down to -2 would give the wrong day.
    struct Case {
        double in, out;
    } cases[] = {
        {45000.75, 45000.0}, {45000.0, 45000.0}, {0.5, 0.0}, {-1.25, -1.0}, {-0.5, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariantTimeToDate(c.in), c.out);
}

} // namespace
