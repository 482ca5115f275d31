// The clock of the current one-second tick.
#include "app/TickClock.h"

std::int32_t TickTime = 0;
std::tm TickLocalTime{};

void SetTickClock(std::time_t now)
{
    TickTime = static_cast<std::int32_t>(now);
    std::tm local{};
    localtime_r(&now, &local);
    if (local.tm_year > 99)
        local.tm_year -= 100;
    TickLocalTime = local;
}
