// The countdowns of the one-second ticks: each runs out once, on its last second; idle ones stay as they are.
#include "common/Countdown.h"

#include <gtest/gtest.h>

namespace {

TEST(CountdownTest, ACountdownRunsOutOnceAtItsLastSecond)
{
    struct Case {
        int start;
        int runsOutAt; // second (1..) at which it runs out, 0 never
    };
    const Case cases[] = {{0, 0}, {-1, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        int countdown = c.start;
        int ranOut = 0;
        for (int second = 1; second <= 5; ++second)
            if (CountDown(countdown)) {
                EXPECT_EQ(ranOut, 0) << "start " << c.start << " ran out twice";
                ranOut = second;
            }
        EXPECT_EQ(ranOut, c.runsOutAt) << "start " << c.start;
        EXPECT_EQ(countdown, c.start > 0 ? 0 : c.start) << "start " << c.start;
    }
}

} // namespace
