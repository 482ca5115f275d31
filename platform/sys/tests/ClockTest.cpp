// Tick counts and sleeping.
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, TickCountIsMonotonicMilliseconds)
{
    std::uint32_t last = GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = GetTickCount();
        EXPECT_LT(std::uint32_t(now - last), 0x80000000u); // never goes back, across a wrap too
        last = now;
    }
    const std::uint64_t before = GetTickCount64();
    Sleep(10);
    EXPECT_GE(GetTickCount64() - before, 9u); // slept at least the time asked for, give or take rounding
    Sleep(0);

    // The 32-bit count is the low half of the 64-bit one.
    const std::uint64_t a = GetTickCount64();
    const std::uint32_t t = GetTickCount();
    const std::uint64_t b = GetTickCount64();
    EXPECT_LE(std::uint32_t(t - std::uint32_t(a)), std::uint32_t(b - a));
}
