// Day-count dates (days since 30 December 1899, fraction = time of day; the OLE automation date
// scale) and their calendar parts.
#pragma once

#include <cstdint>

// Calendar parts of a date and time.
struct DateTimeParts {
    int year = 1899;
    int month = 12; // 1..12
    int day = 30;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// Dates from 1 January 100 to 31 December 9999, the range of the automation date.
constexpr double kMinDayCountDate = -657434.99999999;
constexpr double kMaxDayCountDate = 2958465.99999999;

// Splits a date into calendar parts, rounded to the nearest millisecond. Before 30 December 1899
// the whole part counts the days back and the fraction still counts the time of day forward
// (-1.25 is 29 December 1899, 06:00). False for a value outside the range or not finite.
bool DecodeDayCountDate(double date, DateTimeParts& parts);

// The date of the parts. False when a part is out of range (month 1..12, day valid in its month,
// hour 0..23, minute and second 0..59, millisecond 0..999, year 100..9999).
bool EncodeDayCountDate(const DateTimeParts& parts, double& date);

// The date of year, month and day at midnight; false when invalid.
bool EncodeDayCountDate(int year, int month, int day, double& date);

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d);
// Days of month m (1..12) of year y.
int DaysInMonth(int y, int m);

// The computer's local date and time now.
double DayCountNow();
