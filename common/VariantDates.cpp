// Automation dates whose millisecond part carries flag bits.
#include "common/VariantDates.h"

#include "common/DayCountDate.h"
#include "common/NumericCasts.h"

#include <cmath>

double EncodeFlaggedVariantDate(const double& date, bool periodic, bool monthWild, bool dayWild, bool flag04,
                                bool flag02)
{
    const int flags = (periodic ? kDateFlagPeriodic : 0) | (monthWild ? kDateFlagMonthWild : 0) |
                      (dayWild ? kDateFlagDayWild : 0) | (flag04 ? kDateFlag04 : 0) |
                      (flag02 ? kDateFlag02 : 0);
    double base = date;
    DateTimeParts parts;
    if (DecodeDayCountDate(date, parts)) {
        parts.millisecond = 0;
        double whole = 0.0;
        if (EncodeDayCountDate(parts, whole))
            base = whole;
    }
    // The flags are milliseconds of the time of day, which before 30 December 1899 counts away
    // from zero.
    const double flagDays = flags * (1.0 / 86400000.0);
    return base < 0.0 ? base - flagDays : base + flagDays;
}

double VariantTimeToDate(double date)
{
    DateTimeParts parts;
    double day = 0.0;
    if (!DecodeDayCountDate(date, parts) || !EncodeDayCountDate(parts.year, parts.month, parts.day, day))
        return date;
    return day;
}

double DecodeFlaggedVariantDate(double date, bool& monthWild, bool& dayWild)
{
    const double v = std::fabs(date);
    const double frac = v - std::floor(v);
    const double s = frac * 86400.0;
    int ms = TruncToInt32((s - std::floor(s)) * 1000.0 + 0.5); // 0 for a value that is not finite
    if (ms == 1000)
        ms = 0;
    monthWild = (ms & kDateFlagMonthWild) != 0;
    dayWild = (ms & kDateFlagDayWild) != 0;
    return VariantTimeToDate(date);
}
