// The clock of the current one-second tick: the program's one clock, read by the other timers for their
// hour and minute steps, by the recorders and by the target table.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// The program's one clock.
struct TickClockValues {
    // Seconds since 1970-01-01 of the current tick.
    std::int32_t TickTime = 0;
    // The broken-down local time of TickTime; the year counts from 2000 (reduced by 100 once when above 99).
    std::tm TickLocalTime{};
};
extern TickClockValues tickClock;

// Sets both to `now` (seconds since 1970).
void SetTickClock(std::time_t now);

// Where the clock step reads the time; empty: the PC clock.
void SetTickClockSource(std::function<std::time_t()> source);
// The clock step of the one-second tick (and of the initialisation): both values from the source.
void StepTickClock();
