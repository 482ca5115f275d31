// The clock of the current one-second tick, read by the other timers for their hour and minute steps.
#pragma once

#include <cstdint>
#include <ctime>

// Seconds since 1970-01-01 of the current tick.
extern std::int32_t TickTime;
// The broken-down local time of TickTime; the year counts from 2000 (reduced by 100 once when above 99).
extern std::tm TickLocalTime;

// Sets both to `now` (seconds since 1970).
void SetTickClock(std::time_t now);
