// Data ages, their count-down with the lost reports, and the BNWAS operator-activity counter.
#include "sensors/SensorDataAge.h"
#include "alerts/AlarmManager.h"
#include "sensors/tests/SensorTestSupport.h"

#include <gtest/gtest.h>

using namespace sensortest;

namespace {

TEST(SensorDataAgeTest, MarkReportsPresentAndCountDownReportsLost)
{
    InputState state;
    MarkSensorData(kAgeDepth, 2);
    EXPECT_EQ(SensorDataAge[kAgeDepth], 2);
    EXPECT_TRUE(state.alarms.IsSensorPresent(kAgeDepth));

    unsigned reached = CountDownSensorDataAges();
    EXPECT_EQ(SensorDataAge[kAgeDepth], 1);
    EXPECT_EQ(reached & (1u << kAgeDepth), 0u);
    EXPECT_TRUE(state.alarms.IsSensorPresent(kAgeDepth));

    reached = CountDownSensorDataAges();
    EXPECT_EQ(SensorDataAge[kAgeDepth], 0);
    EXPECT_NE(reached & (1u << kAgeDepth), 0u);
    EXPECT_FALSE(state.alarms.IsSensorPresent(kAgeDepth));

    CountDownSensorDataAges();
    CountDownSensorDataAges();
    EXPECT_EQ(SensorDataAge[kAgeDepth], -1); // the count stops at -1
}

TEST(SensorDataAgeTest, MarkWithoutSecondsOrOutsideTheTable)
{
    InputState state;
    MarkSensorData(kAgeWind, 0);
    EXPECT_FALSE(state.alarms.IsSensorPresent(kAgeWind)); // no data: not reported present
    MarkSensorData(-1, 10);
    MarkSensorData(kSensorDataAgeCount, 10);
    AlarmMgr = nullptr;
    MarkSensorData(kAgeWind, 30); // works without an alert manager
    EXPECT_EQ(SensorDataAge[kAgeWind], 30);
}

TEST(SensorDataAgeTest, OperatorActivitySetsTheEventWhenEnteringTheWindow)
{
    InputState state;
    struct Step {
        int value;
        bool event;
    } steps[] = {{10, false}, {0, true}, {0, false},  {5, false},
                 {-1, false}, {3, true}, {30, false}, {9, true}};
    for (const Step& s : steps) {
        BnwasActivityEvent = false;
        NoteOperatorActivity(s.value);
        EXPECT_EQ(BnwasActivityCounter, s.value);
        EXPECT_EQ(BnwasActivityEvent, s.event) << s.value;
    }
}

} // namespace
