// The sensor-slot check: a sentence is taken only from the source and receive queue configured for the
// data it carries; the radar data senders on LAN inputs 5 and 6 are hard-wired.
#include "net450/SensorIecSlots.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

using namespace sensortest;

namespace {

const std::string kGga = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");

TEST(SlotCheckTest, PositionOnlyFromTheConfiguredSourceAndReceiveQueue)
{
    struct Case {
        int source;
        int queue;
        bool stored;
    } cases[] = {
        {kSourceNetwork, 2, true},
        {kSourceNetwork, 1, false}, // right port, wrong receive queue
        {kSourceNetwork, -1, false},
        {0, -1, false},
    };
    for (const Case& c : cases) {
        InputState state;
        ConfigureSlot(kSlotPosition1, 19, kIdGga);
        SensorIecSlots.iec_queue_data[kSlotPosition1] = 2;
        Feed(c.source, kGga, c.queue);
        EXPECT_EQ(PositionSensors.PositionSensorRecords[0].latitude != 0, c.stored)
            << c.source << "/" << c.queue;
    }
}

TEST(SlotCheckTest, SentenceIdMustMatchTheSlot)
{
    InputState state;
    ConfigureSlot(kSlotPosition1, 1, kIdGll);
    Feed(0, kGga);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].latitude, 0);
    ConfigureSlot(kSlotPosition1, 1, kIdGga);
    Feed(0, kGga);
    EXPECT_NE(PositionSensors.PositionSensorRecords[0].latitude, 0);
}

} // namespace
