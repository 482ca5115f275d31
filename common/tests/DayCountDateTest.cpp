// Day-count dates and their calendar parts.
#include "common/DayCountDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the conversion between calendar parts and day-count dates, doubles whose whole part
// counts days from 30 December 1899 and whose fraction is the time of day. The tests decode known
// dates, send samples through encoding and back, try input that is no date, and read the clock.
// For -1.25 the whole part goes one day back and the fraction gives 0.25 * 24 = 6 hours.
TEST(DayCountDate, DecodeTable)
{
    struct Case {
        double date;
        DateTimeParts parts;
    } cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0, 0}},
        {1.5, {1899, 12, 31, 12, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 0}}, // days count back, the time still forward
        {-0.5, {1899, 12, 30, 12, 0, 0, 0}},
        {2.0, {1900, 1, 1, 0, 0, 0, 0}},
        {25569.0, {1970, 1, 1, 0, 0, 0, 0}},
        {45000.75, {2023, 3, 15, 18, 0, 0, 0}},
        {45351.0, {2024, 2, 29, 0, 0, 0, 0}},
        {0.99999999999, {1899, 12, 31, 0, 0, 0, 0}}, // rounds into the next day
        {kMaxDayCountDate, {9999, 12, 31, 23, 59, 59, 999}},
        {-657434.0, {100, 1, 1, 0, 0, 0, 0}},
        {kMinDayCountDate, {100, 1, 1, 23, 59, 59, 999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        DateTimeParts parts;
        ASSERT_TRUE(DecodeDayCountDate(c.date, parts));
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(DayCountDate, RoundTrip)
{
    // The second sample lies before day 0, so it must encode as -(1 + 6.5 / 24), about -1.2708,
    // for the time to come back right.
    const DateTimeParts samples[] = {
        {2024, 5, 17, 13, 45, 12, 345}, {1899, 12, 29, 6, 30, 0, 0}, {1600, 2, 29, 23, 59, 59, 999},
        {2000, 1, 1, 0, 0, 0, 1},       {9999, 12, 31, 0, 0, 0, 0},  {100, 1, 1, 12, 0, 0, 0},
    };
    for (const DateTimeParts& p : samples) {
        double date = 0.0;
        ASSERT_TRUE(EncodeDayCountDate(p, date));
        DateTimeParts back;
        ASSERT_TRUE(DecodeDayCountDate(date, back));
        EXPECT_EQ(back, p);
    }
}

TEST(DayCountDate, RefusesWhatIsNoDate)
{
    DateTimeParts parts;
    EXPECT_FALSE(DecodeDayCountDate(std::numeric_limits<double>::quiet_NaN(), parts));
    EXPECT_FALSE(DecodeDayCountDate(std::numeric_limits<double>::infinity(), parts));
    EXPECT_FALSE(DecodeDayCountDate(3.0e6, parts));
    EXPECT_FALSE(DecodeDayCountDate(-700000.0, parts));

    // A start value that no call here would produce, so a write by a refused call shows.
    double date = 123.0;
    EXPECT_FALSE(EncodeDayCountDate(2023, 2, 29, date));
    EXPECT_FALSE(EncodeDayCountDate(2023, 13, 1, date));
    EXPECT_FALSE(EncodeDayCountDate(2023, 0, 1, date));
    EXPECT_FALSE(EncodeDayCountDate(99, 1, 1, date));
    EXPECT_FALSE(EncodeDayCountDate({2023, 1, 1, 24, 0, 0, 0}, date));
    EXPECT_FALSE(EncodeDayCountDate({2023, 1, 1, 0, 0, 0, 1000}, date));
    EXPECT_EQ(date, 123.0);
    EXPECT_TRUE(EncodeDayCountDate(2024, 2, 29, date));
    EXPECT_EQ(date, 45351.0);
}

TEST(DayCountDate, NowIsARecentDate)
{
    DateTimeParts parts;
    ASSERT_TRUE(DecodeDayCountDate(DayCountNow(), parts));
    // Reads the machine's clock, so this fails where that is set before 2024.
    EXPECT_GE(parts.year, 2024);
}

} // namespace
