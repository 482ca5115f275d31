// The main window's clock: PC time in seconds since 1970 and its local broken-down time, refreshed
// every second by the one-second timer; the user-object records and the replay file read them.
#pragma once

#include <cstdint>
#include <ctime>

extern std::uint32_t ClockSeconds;
// Local time of ClockSeconds; tm_year is the year less 1900, less a further 100 when above 99.
extern std::tm ClockLocalTime;

// Sets both from a PC time.
void RefreshProgramClock(std::time_t now);
