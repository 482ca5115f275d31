// The clock of the current one-second tick.
#include "state/TickClock.h"

#include <utility>

TickClockValues tickClock;

namespace {
std::function<std::time_t()> tickClockSource;
}

void SetTickClock(std::time_t now)
{
    tickClock.TickTime = static_cast<std::int32_t>(now);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 2024 arrives as 124 and is kept as 24, while 1999 stays 99.
    // mktime would therefore misread the stored copy.
    if (local.tm_year > 99)
        local.tm_year -= 100;
    tickClock.TickLocalTime = local;
}

void SetTickClockSource(std::function<std::time_t()> source)
{
    tickClockSource = std::move(source);
}

void StepTickClock()
{
    SetTickClock(tickClockSource ? tickClockSource() : std::time(nullptr));
}
