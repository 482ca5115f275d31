// The ship's clock and the conversion of day-count dates to C time values.
#include "state/ShipClock.h"

#include "common/DayCountDate.h"
#include "state/SetupParameters.h"

#include <cmath>

double ShipTime()
{
    return DayCountNow() + SetupParameters.time_zone * 10 / 1440.0;
}

std::time_t DateToTimeT(double& date)
{
    if (!(date >= 0.0 && date <= 100000.0))
        date = 0.0;
    DateTimeParts parts;
    DecodeDayCountDate(std::floor(date), parts);
    std::tm t{};
    t.tm_year = parts.year - 1900;
    t.tm_mon = parts.month - 1;
    t.tm_mday = parts.day;
    t.tm_hour = 0;
    t.tm_min = 0;
    t.tm_sec = 1;
    t.tm_isdst = 0;
    return std::mktime(&t);
}
