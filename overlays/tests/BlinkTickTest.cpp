// The 200 ms blink tick: light phases, the alert blink cycle and the distance run.
#include "state/BlinkTick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the blink state tick by tick through StepBlinkTick and checks the phases, counters and
// distance that come out. SetUp resets the state and the odometer, so each test counts its ticks
// from 0.
class BlinkTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBlinkTick(blink);
        odometer = 0.0;
    }
    // One tick of the state under test.
    int Step(bool blinkStopped, double sog) { return StepBlinkTick(blink, odometer, blinkStopped, sog).phase; }
    // Each change is coded as tick * 10 + phase, so 51 is phase 1 (B) at tick 5. The blink is
    // stopped from tick `ackAt` on; -1 never stops it.
    std::vector<int> PhaseChanges(int ticks, int ackAt = -1)
    {
        std::vector<int> changes;
        for (int tick = 0; tick < ticks; ++tick) {
            const int phase = Step(ackAt >= 0 && tick >= ackAt, 0.0);
            if (phase >= 0)
                changes.push_back(tick * 10 + phase);
        }
        return changes;
    }
    BlinkTickState blink;
    double odometer = 0.0;
};

TEST_F(BlinkTickTest, LightPhasesWrapAtTheirCycleLength)
{
    for (int tick = 0; tick < 9; ++tick)
        Step(true, 0.0);
    EXPECT_EQ(blink.LightPhase[0], 9);
    Step(true, 0.0);
    EXPECT_EQ(blink.LightPhase[0], 0);
    // 64 more steps after the first 10 make 74, one short of the wrap at 75.
    for (int tick = 10; tick < 74; ++tick)
        Step(true, 0.0);
    EXPECT_EQ(blink.LightPhase[8], 74);
    Step(true, 0.0);
    EXPECT_EQ(blink.LightPhase[8], 0);
}

TEST_F(BlinkTickTest, UnacknowledgedAlertBlinksOneSecondAndOnePointFour)
{
    // Phase A at ticks 0, 12, 24; phase B at 5, 17.
    EXPECT_EQ(PhaseChanges(25), (std::vector<int>{0, 51, 120, 171, 240}));
}

TEST_F(BlinkTickTest, AcknowledgeDuringPhaseBKeepsItAndStartsNoNewCycle)
{
    // Stopped at tick 7, within the phase B begun at 5: no new phase A comes at 12.
    EXPECT_EQ(PhaseChanges(40, 7), (std::vector<int>{0, 51}));
    EXPECT_EQ(blink.AlertBlinkCounter, -1);
}

TEST_F(BlinkTickTest, HarbourLabelsEveryTenthTickAndPhaseARestartsTheCount)
{
    std::vector<int> due;
    for (int tick = 0; tick < 25; ++tick)
        if (StepBlinkTick(blink, odometer, true, 0.0).harbourLabels)
            due.push_back(tick);
    EXPECT_EQ(due, (std::vector<int>{9, 19}));
    // A running blink cycle starts the count again at each phase A (ticks 0, 12, 24).
    ResetBlinkTick(blink);
    due.clear();
    for (int tick = 0; tick < 25; ++tick)
        if (StepBlinkTick(blink, odometer, false, 0.0).harbourLabels)
            due.push_back(tick);
    // Phase A at tick 12 restarts the count, so the tenth tick from there is 21, not 19.
    EXPECT_EQ(due, (std::vector<int>{9, 21}));
}

TEST_F(BlinkTickTest, DistanceRunAboveHalfAKnot)
{
    Step(true, 0.5);
    EXPECT_EQ(odometer, 0.0);
    // 18000 ticks of 0.2 s are one hour, so 12 knots run 12 nautical miles; the tolerance covers
    // rounding in the long sum.
    for (int tick = 0; tick < 18000; ++tick)
        Step(true, 12.0);
    EXPECT_NEAR(odometer, 12.0, 1e-6);
}

} // namespace
