// The own-ship panels' rules over values: when the wind and depth read-outs are written again, and the
// five-second averages of the depth history.
#include "mainwindow/OwnShipPanelsController.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnShipPanelsController, DepthHistoryTakesTheAverageOfEachFiveSecondsOldestFirst)
{
    OwnShipPanelsController c;
    constexpr int kLast = OwnShipPanelsController::kDepthHistorySize - 1;
    // No samples: nothing moves.
    EXPECT_FALSE(c.AverageDepthSamples());

    for (double depth : {10.0, 11.0, 15.0})
        c.AddDepthSample(depth);
    EXPECT_TRUE(c.AverageDepthSamples());
    EXPECT_DOUBLE_EQ(c.DepthHistory[kLast], 12.0);
    EXPECT_EQ(c.DepthSampleCount, 0);
    EXPECT_EQ(c.DepthSampleSum, 0.0);

    c.AddDepthSample(20.0);
    EXPECT_TRUE(c.AverageDepthSamples());
    EXPECT_DOUBLE_EQ(c.DepthHistory[kLast], 20.0);
    EXPECT_DOUBLE_EQ(c.DepthHistory[kLast - 1], 12.0);
    EXPECT_FALSE(c.AverageDepthSamples());
    EXPECT_DOUBLE_EQ(c.DepthHistory[kLast], 20.0);

    // The oldest entry drops out once the history is full.
    for (int i = 0; i < kLast; ++i) {
        c.AddDepthSample(i);
        c.AverageDepthSamples();
    }
    EXPECT_DOUBLE_EQ(c.DepthHistory[0], 20.0);
    EXPECT_DOUBLE_EQ(c.DepthHistory[kLast], kLast - 1);
}

TEST(OwnShipPanelsController, WindReadoutFollowsWindAndForARelativeWindTheOwnSpeeds)
{
    struct Case {
        float windSum, speedSum;
        bool relative;
        bool due;
    };
    // Against a shown wind sum of 100 and speed sum of 12.
    const Case cases[] = {
        {100.0f, 12.0f, false, false}, {100.05f, 12.0f, false, false}, {100.2f, 12.0f, false, true},
        {99.8f, 12.0f, false, true},   {100.0f, 15.0f, false, false},  {100.0f, 15.0f, true, true},
        {100.0f, 12.05f, true, false},
    };
    for (const Case& k : cases) {
        OwnShipPanelsController c;
        EXPECT_TRUE(c.WindReadoutDue(100.0f, 12.0f, false)); // the first is always shown
        EXPECT_EQ(c.WindReadoutDue(k.windSum, k.speedSum, k.relative), k.due)
            << k.windSum << " " << k.speedSum << " " << k.relative;
        // What was shown is remembered: the same sums again are not due.
        if (k.due) {
            EXPECT_FALSE(c.WindReadoutDue(k.windSum, k.speedSum, k.relative));
        }
    }
}

TEST(OwnShipPanelsController, DepthReadoutFollowsValidityAndAValidDepth)
{
    struct Case {
        bool valid;
        float depth;
        bool due;
    };
    // Against a shown valid depth of 8 m.
    const Case cases[] = {{true, 8.0f, false}, {true, 8.5f, true}, {false, 8.0f, true}, {false, 3.0f, true}};
    for (const Case& k : cases) {
        OwnShipPanelsController c;
        EXPECT_TRUE(c.DepthReadoutDue(true, 8.0f));
        EXPECT_EQ(c.DepthReadoutDue(k.valid, k.depth), k.due) << k.valid << " " << k.depth;
    }
    // An invalid depth is written once, whatever the depth does after.
    OwnShipPanelsController c;
    EXPECT_FALSE(c.DepthReadoutDue(false, 3.0f));
    EXPECT_TRUE(c.DepthReadoutDue(true, 3.0f));
    EXPECT_TRUE(c.DepthReadoutDue(false, 3.0f));
    EXPECT_FALSE(c.DepthReadoutDue(false, 4.0f));
}

} // namespace
