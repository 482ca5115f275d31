// The heading sentences on the docking and autopilot windows.
#include "tools/HeadingDisplays.h"
#include "alerts/tests/SensorInputAlerts.h"
#include "platform/vcl/Instruments.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"
#include "tools/APForm.h"
#include "tools/DockingForm.h"

#include <gtest/gtest.h>

using namespace sensortest;

namespace {

// One HDT sentence is fed in with the backward setting on, and the test follows its heading into
// the own ship state, its age and the two windows. The constructor sets up both heading slots and
// connects the displays before a sentence arrives.
class HeadingTest : public ::testing::Test {
protected:
    HeadingTest()
    {
        ConfigureSlot(kSlotHeading1, 1, kIdHdt);
        ConfigureSlot(kSlotHeading2, 2, kIdHdt);
        ConnectHeadingDisplays();
    }
    alerttest::AlertInputState state;
};

TEST_F(HeadingTest, BackwardSensorAndTheWindowDisplays)
{
    TAPForm ap;
    TDockingForm docking;
    ap.show();
    docking.show();
    APForm = &ap;
    DockingForm = &docking;
    ConfigureSlot(kSlotAutopilot, 1, 0);
    SetupParameters.backward = true;
    Feed(0, Sentence("HEHDT,350.0,T"));
    // With the sensor mounted backward the heading is turned half round and kept below 360: 350 +
    // 180 = 530, less 360 gives 170.
    EXPECT_FLOAT_EQ(OwnShipState.heading, 170.0f);
    EXPECT_FLOAT_EQ(OwnShipState.headingCopy, 170.0f);
    EXPECT_FLOAT_EQ(docking.iHdt->Value(), 170.0f);
    EXPECT_FLOAT_EQ(ap.iHdg->Value(), 350.0f); // the autopilot window shows the sentence's value
    EXPECT_EQ(OwnShipState.headingAge, 10);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeHeading1], 10);
}

} // namespace
