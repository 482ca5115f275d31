// Data ages, their count-down with the lost reports, and the BNWAS operator-activity counter.
#include "sensors/SensorDataAge.h"
#include "sensors/tests/SensorTestSupport.h"

#include <gtest/gtest.h>

using namespace sensortest;

namespace {

// Walks the activity counter through a list of values and checks that the event appears on a step
// from outside the window to inside, as from 10 to 0 or from -1 to 3, but not on a move within it,
// as from 0 to 5.
TEST(SensorDataAgeTest, OperatorActivitySetsTheEventWhenEnteringTheWindow)
{
    InputState state;
    struct Step {
        int value;
        bool event;
    } steps[] = {{10, false}, {0, true}, {0, false},  {5, false},
                 {-1, false}, {3, true}, {30, false}, {9, true}};
    for (const Step& s : steps) {
        SensorData.BnwasActivityEvent = false;
        NoteOperatorActivity(s.value);
        EXPECT_EQ(SensorData.BnwasActivityCounter, s.value);
        EXPECT_EQ(SensorData.BnwasActivityEvent, s.event) << s.value;
    }
}

} // namespace
