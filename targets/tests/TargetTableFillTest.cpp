// The whole life of a crowded table through the real paths: position reports fill all 2000 slots and the
// fill-level alerts rise on the way, a full table refuses the next vessel, ageing loses the targets, the
// operator's release and the ageing free them, and the alerts clear on the way down.
#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace targettest;

namespace {

// A class A position report 1 NM north of the own ship (52 N 5 E), under way at 12 knots.
std::string Report(std::uint32_t mmsi)
{
    return PayloadBuilder()
        .Add(1, 6)
        .Add(0, 2)
        .Add(mmsi, 30)
        .Add(0, 4)
        .Signed(-128, 8)
        .Add(120, 10)
        .Add(0, 1)
        .Signed(std::llround(5.0 * 600000.0), 28)
        .Signed(std::llround((52.0 + 1.0 / 60.0) * 600000.0), 27)
        .Add(900, 12)
        .Add(90, 9)
        .Add(10, 6)
        .Add(0, 25)
        .Armoured();
}

class TargetTableFillTest : public ::testing::Test {
protected:
    bool Active(int key) const
    {
        for (const TAlarm& a : state.alarms.Alerts)
            if (a.Key == key && a.Active)
                return true;
        return false;
    }
    int Used() const
    {
        int n = 0;
        for (int slot = 0; slot < kTargetSlots; ++slot)
            n += TargetTable[slot].id != -1;
        return n;
    }
    TargetState state;
};

TEST_F(TargetTableFillTest, FillsLosesFreesAndAlertsOnTheWay)
{
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    TargetTable.TargetSettings.LostTargetRange = 5;
    constexpr std::uint32_t kFirst = 244000000;
    for (int i = 0; i < kTargetSlots; ++i) {
        ASSERT_EQ(Decode(Report(kFirst + i)), 2) << i;
        const int used = CheckTargetFillLevel();
        ASSERT_EQ(used, i + 1);
        ASSERT_EQ(Active(1548), used >= 1901) << used;
        ASSERT_EQ(Active(1549), used >= 2000) << used;
    }
    // Full: the next vessel gets no slot, a known one is still updated.
    EXPECT_EQ(Decode(Report(kFirst + kTargetSlots)), 0);
    EXPECT_EQ(Decode(Report(kFirst + 7)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 7);

    // Two minutes without reports: lost, and alerted as lost.
    for (int second = 0; second <= 120; ++second)
        AgeTargets();
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        ASSERT_EQ(TargetTable[slot].status, 'L') << slot;
        ASSERT_EQ(TargetTable[slot].alertState, kAlertStateLost) << slot;
    }
    EXPECT_EQ(CheckTargetFillLevel(), kTargetSlots) << "lost targets keep their slots";

    // The operator releases the first half.
    for (int slot = 0; slot < 1000; ++slot)
        ReleaseLostTarget(slot);
    EXPECT_EQ(CheckTargetFillLevel(), 1000);
    EXPECT_FALSE(Active(1548));
    EXPECT_FALSE(Active(1549));

    // The rest expire; once no longer active they are freed by the ageing itself.
    for (int second = 0; second < 60; ++second)
        AgeTargets();
    EXPECT_EQ(TargetTable[1500].status, 'X');
    EXPECT_EQ(Used(), 1000) << "active targets within the lost-target range stay";
    TargetTable.TargetSettings.ActivationRange = 0.0f;
    ApplyTargetRangeChange(true);
    AgeTargets();
    EXPECT_EQ(Used(), 0);

    // Freed slots are taken again from the first.
    EXPECT_EQ(Decode(Report(kFirst + 5000)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 0);
}

} // namespace
