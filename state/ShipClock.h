// The ship's clock and the conversion of day-count dates to C time values.
#pragma once

#include <ctime>

// The computer's local time plus the ship's clock offset (SetupParameters.time_zone steps of
// 10 minutes), as a day-count date.
double ShipTime();

// C time value of the date's day at 00:00:01 local time (no daylight saving), through mktime.
// A date below 0, above 100000 days or not a number is first replaced by 0 in the caller's variable.
// The result is a 64-bit time_t, so dates after 2038 do not wrap; -1 when mktime fails.
std::time_t DateToTimeT(double& date);
