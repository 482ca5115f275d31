// The 200 ms blink tick: light phases, the alert blink cycle and the distance run.
#include "state/BlinkTick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BlinkTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBlinkTick();
        BlinkTick.DistanceOdometer = 0.0;
    }
};

TEST_F(BlinkTickTest, LightPhasesWrapAtTheirCycleLength)
{
    for (int tick = 0; tick < 9; ++tick)
        StepBlinkTick(true, 0.0);
    EXPECT_EQ(BlinkTick.LightPhase[0], 9);
    StepBlinkTick(true, 0.0);
    EXPECT_EQ(BlinkTick.LightPhase[0], 0);
    for (int tick = 10; tick < 74; ++tick)
        StepBlinkTick(true, 0.0);
    EXPECT_EQ(BlinkTick.LightPhase[8], 74);
    StepBlinkTick(true, 0.0);
    EXPECT_EQ(BlinkTick.LightPhase[8], 0);
}

std::vector<int> PhaseChanges(int ticks, int ackAt = -1)
{
    std::vector<int> changes;
    for (int tick = 0; tick < ticks; ++tick) {
        const int phase = StepBlinkTick(ackAt >= 0 && tick >= ackAt, 0.0);
        if (phase >= 0)
            changes.push_back(tick * 10 + phase);
    }
    return changes;
}

TEST_F(BlinkTickTest, UnacknowledgedAlertBlinksOneSecondAndOnePointFour)
{
    // Phase A at ticks 0, 12, 24; phase B at 5, 17.
    EXPECT_EQ(PhaseChanges(25), (std::vector<int>{0, 51, 120, 171, 240}));
}

TEST_F(BlinkTickTest, AcknowledgeDuringPhaseBKeepsItAndStartsNoNewCycle)
{
    EXPECT_EQ(PhaseChanges(40, 7), (std::vector<int>{0, 51}));
    EXPECT_EQ(BlinkTick.AlertBlinkCounter, -1);
}

TEST_F(BlinkTickTest, DistanceRunAboveHalfAKnot)
{
    StepBlinkTick(true, 0.5);
    EXPECT_EQ(BlinkTick.DistanceOdometer, 0.0);
    for (int tick = 0; tick < 18000; ++tick)
        StepBlinkTick(true, 12.0);
    EXPECT_NEAR(BlinkTick.DistanceOdometer, 12.0, 1e-6);
}

} // namespace
