// The main window's clock values.
#include "app/ProgramClock.h"

// Keeps one PC time both as seconds and as local calendar fields.
std::uint32_t ClockSeconds = 0;
std::tm ClockLocalTime{};

void RefreshProgramClock(std::time_t now)
{
    ClockSeconds = static_cast<std::uint32_t>(now);
    std::tm local{};
    localtime_r(&now, &local);
    // For 2024, 124 becomes 24; 1999 stays 99.
    if (local.tm_year > 99)
        local.tm_year -= 100;
    ClockLocalTime = local;
}
