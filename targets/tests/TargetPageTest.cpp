// The "TGT" page handlers: list indexes to ranges, cautions and far targets.
#include "alerts/AlarmManager.h"
#include "targets/TargetPage.h"
#include "targets/TargetTable.h"

#include <gtest/gtest.h>

namespace {
bool IsAlertActive(const AlarmManager& alarms, int key)
{
    for (const TAlarm& a : alarms.Alerts)
        if (a.Key == key && a.Active)
            return true;
    return false;
}
} // namespace

namespace {

class TargetPageTest : public ::testing::Test {
protected:
    TargetPageTest()
    {
        ResetTargetTable();
        TargetTable.TargetSettings = TargetSettingsRecord{};
        AlarmMgr = &alarms;
    }
    ~TargetPageTest() override
    {
        // The manager is a member of this fixture and ends with it, so the global pointer must not
        // outlive it.
        AlarmMgr = nullptr;
        ResetTargetTable();
        TargetTable.TargetSettings = TargetSettingsRecord{};
    }
    AlarmManager alarms;
};

TEST_F(TargetPageTest, RangesFollowTheListsAndIgnoreUnknownIndexes)
{
    // List index 3 is 12 NM and 8 is no limit, which ends the caution. Index 9 is past the list
    // and leaves the range as it was.
    cmbAisRangeChange(3);
    EXPECT_EQ(TargetTable.TargetSettings.SleepingHideRange, 12);
    EXPECT_TRUE(IsAlertActive(alarms, 2028));
    cmbAisRangeChange(8);
    EXPECT_EQ(TargetTable.TargetSettings.SleepingHideRange, 9999);
    EXPECT_FALSE(IsAlertActive(alarms, 2028));
    cmbAisRangeChange(9);
    EXPECT_EQ(TargetTable.TargetSettings.SleepingHideRange, 9999);

    cmbAisActiveChange(0);
    EXPECT_EQ(TargetTable.TargetSettings.ActivationRange, 0.0f);
    cmbAisActiveChange(5);
    EXPECT_EQ(TargetTable.TargetSettings.ActivationRange, 10.0f);
    cmbAisActiveChange(-1);
    EXPECT_EQ(TargetTable.TargetSettings.ActivationRange, 10.0f);

    cmbAisLostChange(4);
    EXPECT_EQ(TargetTable.TargetSettings.LostTargetRange, 5);
    cmbAisLostChange(6);
    EXPECT_EQ(TargetTable.TargetSettings.LostTargetRange, 5);
}

TEST_F(TargetPageTest, ClassBCautionFollowsTheCheckBoxAndTheActivationRange)
{
    // Index 4 is 6 NM. A range alone raises no caution; the check box must be set too, and index 8
    // ends the caution by lifting the limit.
    cmbAisActiveChange(4);
    EXPECT_FALSE(IsAlertActive(alarms, 2029));
    ckAisClassBClick(true);
    EXPECT_TRUE(IsAlertActive(alarms, 2029));
    cmbAisActiveChange(8);
    EXPECT_FALSE(IsAlertActive(alarms, 2029));
    ckAisClassBClick(false);
    EXPECT_FALSE(IsAlertActive(alarms, 2029));
}

TEST_F(TargetPageTest, ActivationRangeRecomputesActiveUnlessSetByTheOperator)
{
    // Both targets are at 4 NM, inside the 6 NM range and outside the 3 NM one. The second was set
    // by the operator, so it stays asleep even when the range covers it.
    TargetTable[0].id = 1;
    TargetTable[0].distance = 4.0f;
    TargetTable[1].id = 2;
    TargetTable[1].distance = 4.0f;
    TargetTable[1].activeByOperator = 1;
    cmbAisActiveChange(4); // 6 NM
    EXPECT_EQ(TargetTable[0].active, 1);
    EXPECT_EQ(TargetTable[1].active, 0);
    cmbAisActiveChange(3); // 3 NM
    EXPECT_EQ(TargetTable[0].active, 0);
}

} // namespace
