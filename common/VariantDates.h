// Automation dates whose millisecond part carries flag bits (date attributes of chart objects).
#pragma once

// Flag bits carried as milliseconds.
constexpr int kDateFlagPeriodic = 0x20;
constexpr int kDateFlagMonthWild = 0x10;
constexpr int kDateFlagDayWild = 0x08;
constexpr int kDateFlag04 = 0x04;
constexpr int kDateFlag02 = 0x02;

// The date cut to whole seconds plus the chosen flags as milliseconds of its time of day. A date
// that cannot be converted keeps its raw value before the flags are added.
double EncodeFlaggedVariantDate(const double& date, bool periodic, bool monthWild, bool dayWild, bool flag04,
                                bool flag02);

// The calendar day (midnight) of an automation date; the value unchanged when it cannot be converted.
double VariantTimeToDate(double date);

// Reads the month-wild and day-wild flags from the millisecond part and returns the calendar day.
double DecodeFlaggedVariantDate(double date, bool& monthWild, bool& dayWild);
