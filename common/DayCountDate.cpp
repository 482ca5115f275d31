// Day-count dates and their calendar parts.
#include "common/DayCountDate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// Days from 1970-01-01 back to the day-count epoch 1899-12-30.
constexpr std::int64_t kEpochOffsetDays = 25569;

// The inverse of DaysFromCivil. It counts in years that begin on 1 March, so the leap day falls at
// the end of the year and month lengths follow one formula. Day 0 gives era 4, year 369 of the
// era, day 306 of that year and month index 10, which is 1 January 1970.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    // Rounds down for negative days too: -1 belongs to era -1. Plain division would give 0 and a
    // negative day of era, which wraps when made unsigned.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February still belong to the March year before, hence the added 1.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and January month 10. Adding -3 to an unsigned month wraps around to
    // the right value.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

int DaysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is used as an index without a check, so the caller has to make sure it is 1 to 12.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool DecodeDayCountDate(double date, DateTimeParts& parts)
{
    if (!std::isfinite(date) || date < kMinDayCountDate || date > kMaxDayCountDate)
        return false;
    // Cutting towards zero keeps the day of a negative date: -2.5 is day -2 at noon, not day -3.
    const double whole = std::trunc(date);
    std::int64_t dayNumber = static_cast<std::int64_t>(whole);
    std::int64_t ms = std::llround(std::fabs(date - whole) * double(kMsPerDay));
    // Rounding can fill the day: 1.9999999999 rounds to 86400000 ms and becomes day 2 at 00:00.
    // The step is forward for negative dates as well, because their time of day also runs forward.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++dayNumber;
    }
    CivilFromDays(dayNumber - kEpochOffsetDays, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(ms / 3600000);
    parts.minute = static_cast<int>(ms / 60000 % 60);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.millisecond = static_cast<int>(ms % 1000);
    return true;
}

bool EncodeDayCountDate(const DateTimeParts& p, double& date)
{
    // The month is checked before DaysInMonth is called, which relies on it.
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
        p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999)
        return false;
    const std::int64_t dayNumber =
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) +
        kEpochOffsetDays;
    const std::int64_t ms = ((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.millisecond;
    const double fraction = double(ms) / double(kMsPerDay);
    // Before the epoch the fraction is subtracted, matching the decoding: day -2 at 18:00 becomes
    // -2.75.
    date = dayNumber >= 0 ? double(dayNumber) + fraction : double(dayNumber) - fraction;
    return true;
}

bool EncodeDayCountDate(int year, int month, int day, double& date)
{
    DateTimeParts p;
    p.year = year;
    p.month = month;
    p.day = day;
    p.hour = p.minute = p.second = p.millisecond = 0;
    return EncodeDayCountDate(p, date);
}

double DayCountNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Seconds and milliseconds come from one clock reading, so they cannot fall on different sides
    // of a second.
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    DateTimeParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = std::min(local.tm_sec, 59); // a leap second counts as the last second
    p.millisecond = static_cast<int>(ms % 1000);
    double date = 0.0;
    EncodeDayCountDate(p, date);
    return date;
}
