// A countdown of ticks: 0 or less is idle.
#pragma once

// Counts a running countdown down by one; true on the tick it runs out.
inline bool CountDown(int& countdown)
{
    return countdown > 0 && --countdown == 0;
}
