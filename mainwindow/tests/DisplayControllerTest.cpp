// The display controller's rules over values: its countdowns and the symbol size factor the views start with.
#include "mainwindow/DisplayController.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayControllerTest, ACountdownRunsOutOnceAtItsLastSecond)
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
            if (DisplayController::CountDown(countdown)) {
                EXPECT_EQ(ranOut, 0) << "start " << c.start << " ran out twice";
                ranOut = second;
            }
        EXPECT_EQ(ranOut, c.runsOutAt) << "start " << c.start;
        EXPECT_EQ(countdown, c.start > 0 ? 0 : c.start) << "start " << c.start;
    }
}

TEST(DisplayControllerTest, StoredFactorOutside5To15StartsAt10)
{
    struct Case {
        int stored;
        int factor;
        const char* text;
    };
    const Case cases[] = {{0, 10, "x1.0"},  {4, 10, "x1.0"},  {5, 5, "x0.5"},
                          {12, 12, "x1.2"}, {15, 15, "x1.5"}, {16, 10, "x1.0"}};
    for (const Case& c : cases) {
        const int factor = DisplayController::StartFactor(c.stored);
        EXPECT_EQ(factor, c.factor) << c.stored;
        EXPECT_EQ(DisplayController::FactorText(factor).toStdString(), c.text) << c.stored;
    }
}

} // namespace
