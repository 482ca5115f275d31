// The limits that end standby: the speed over ground above its limit, the time since standby began run
// out; a limit of 0 is none.
#include "mainwindow/SafetySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(StandbyLimits, SpeedOverGroundAboveTheLimit)
{
    struct Case {
        double maxKn, sogKn;
        bool exceeded;
    };
    const Case cases[] = {
        {5.0, 6.0, true}, {5.0, 5.0, false}, {5.0, 3.0, false}, {0.0, 30.0, false}, {-1.0, 30.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandbySpeedExceeded(c.maxKn, c.sogKn), c.exceeded) << c.maxKn << " kn, sog " << c.sogKn;
}

TEST(StandbyLimits, TimeRunOutAfterTheLimitInMinutes)
{
    const double start = 100.25; // ship's time in days
    struct Case {
        int maxMinutes;
        double minutesRun;
        bool expired;
    };
    const Case cases[] = {
        {10, 11.0, true}, {10, 9.0, false}, {10, 0.0, false}, {0, 24 * 60.0, false}, {1, 1.5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandbyTimeExpired(c.maxMinutes, start, start + c.minutesRun / 1440.0), c.expired)
            << c.maxMinutes << " min limit, " << c.minutesRun << " min run";
}

} // namespace
