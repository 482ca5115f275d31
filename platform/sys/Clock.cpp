// Millisecond clock and sleeping.
#include "platform/sys/Clock.h"

#include <chrono>
#include <thread>

// Derives both tick counts from the steady clock, which changes to the system time do not move,
// and makes Sleep a yield or a timed sleep.
std::uint64_t GetTickCount64()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint32_t GetTickCount()
{
    // Keeps the low 32 bits: 2^32 + 5 ms gives 5.
    return static_cast<std::uint32_t>(GetTickCount64());
}

void Sleep(std::uint32_t ms)
{
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
