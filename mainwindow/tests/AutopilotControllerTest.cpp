// The autopilot track control's counting rules: the sensor comparisons' hysteresis and the minutes of
// missing sensors in track mode.
#include "mainwindow/AutopilotController.h"

#include <gtest/gtest.h>

namespace {

TEST(AutopilotController, DifferenceCountsAboveTheLimitAndRestartsBelowFourFifthsOfIt)
{
    struct Case {
        int count;
        double difference;
        int after;
    };
    // Against a limit of 2.5: above it up, below 2.0 back to 0, between kept.
    const Case cases[] = {{0, 3.0, 1}, {4, 2.6, 5}, {4, 2.5, 4}, {4, 2.0, 4}, {4, 1.99, 0}, {0, 0.0, 0}};
    for (const Case& c : cases) {
        int count = c.count;
        AutopilotController::CountDifference(count, c.difference, 2.5);
        EXPECT_EQ(count, c.after) << c.count << " " << c.difference;
    }
}

TEST(AutopilotController, TenMinutesInARowOfMissingSensorsHandBackOnce)
{
    AutopilotController c;
    for (int minute = 1; minute < 10; ++minute)
        EXPECT_FALSE(c.CountMissingSensorMinute(true)) << minute;
    // A complete minute starts the count again.
    EXPECT_FALSE(c.CountMissingSensorMinute(false));
    EXPECT_EQ(c.TrackControlMissCount, 0);
    for (int minute = 1; minute < 10; ++minute)
        EXPECT_FALSE(c.CountMissingSensorMinute(true)) << minute;
    EXPECT_TRUE(c.CountMissingSensorMinute(true));
    EXPECT_FALSE(c.CountMissingSensorMinute(true));
}

} // namespace
