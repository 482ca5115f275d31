// Millisecond clock and sleeping, after the original platform's calls.
#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock (time since boot); wraps to 0 after 2^32 ms (49.7 days), so compare
// tick counts by unsigned subtraction.
std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();

// Suspends the calling thread for at least `ms` milliseconds; 0 only yields.
void Sleep(std::uint32_t ms);
