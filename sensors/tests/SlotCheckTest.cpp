// The sensor-slot check: a sentence is taken only from the source and receive queue configured for the
// data it carries; the radar data senders on LAN inputs 5 and 6 are hard-wired.
#include "net450/Iec450Queues.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/TargetReport.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"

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
        iec_queue_data[kSlotPosition1] = 2;
        Feed(c.source, kGga, c.queue);
        EXPECT_EQ(PositionSensorRecords[0].latitude != 0, c.stored) << c.source << "/" << c.queue;
    }
}

TEST(SlotCheckTest, SentenceIdMustMatchTheSlot)
{
    InputState state;
    ConfigureSlot(kSlotPosition1, 1, kIdGll);
    Feed(0, kGga);
    EXPECT_EQ(PositionSensorRecords[0].latitude, 0);
    ConfigureSlot(kSlotPosition1, 1, kIdGga);
    Feed(0, kGga);
    EXPECT_NE(PositionSensorRecords[0].latitude, 0);
}

TEST(SlotCheckTest, VdmFromAnotherSourceOnlyWithMultiportInput)
{
    const std::string vdm = Sentence("AIVDM,1,1,,B,13aGhtw0R<OJf=6LgQ?Ad1FF05`L,0", '!');
    struct Case {
        int source;
        bool multiport;
        int decoded;
    } cases[] = {{2, false, 1}, {0, false, 0}, {0, true, 1}};
    for (const Case& c : cases) {
        InputState state;
        ConfigureSlot(kSlotAis, 3, 0);
        SensorInputSettings.ais_multiport_input = c.multiport;
        Feed(c.source, vdm);
        EXPECT_EQ(AisMessagesDecoded[1], c.decoded) << c.source << " " << c.multiport;
        EXPECT_EQ(SensorDataAge[kAgeAis], c.decoded ? 180 : 0);
    }
}

TEST(SlotCheckTest, RadarSentencesFromSlotsAndTheHardWiredLanInputs)
{
    const std::string ttm = Sentence("RATTM,11,11.4,13.6,T,7.0,20.0,T,0.0,0.0,N,,T,,100021.00,A");
    struct Case {
        int source;
        int radar; // -1: not taken
        int base;
    } cases[] = {
        {0, 0, 1000},           // slot 7
        {kSourceLan5, 0, 2000}, // LAN input 5 without any slot naming it
        {1, 1, 3000},           // slot 8
        {kSourceLan6, 1, 4000}, {2, -1, 0},
    };
    for (const Case& c : cases) {
        InputState state;
        ConfigureSlot(kSlotRadarTargets1, 1, kIdTtm);
        ConfigureSlot(kSlotRadarTargets2, 2, kIdTtdTlb);
        TargetClock.ownPositionValid = true;
        Feed(c.source, ttm);
        // The target enters the table under the source's base plus its number, with its radar's age.
        EXPECT_EQ(IndexedSlotOfId(c.base + 11) >= 0, c.radar >= 0) << c.source;
        EXPECT_EQ(RadarOwnShip[0].ttmFresh, c.radar == 0 ? 10 : 0) << c.source;
        EXPECT_EQ(RadarOwnShip[1].ttmFresh, c.radar == 1 ? 10 : 0) << c.source;
        // Only radar 1 is configured for TTM, so only its target data age is marked.
        EXPECT_EQ(SensorDataAge[kAgeRadarTargets1], c.radar == 0 ? 10 : 0) << c.source;
        EXPECT_EQ(SensorDataAge[kAgeRadarTargets2], 0) << c.source;
    }
}

TEST(SlotCheckTest, AlertSentencesOnlyFromTheirPorts)
{
    InputState state;
    ConfigureSlot(kSlotAutopilot, 3, 0);
    SetupParameters.port_alarm = 1; // COM2, 0-based
    SetupParameters.alarm_com_type = 1;
    Feed(0, Sentence("APALF,1,0,0,120000.00,W,A,V,,192,1,1,0,Heading lost") +
                Sentence("XXACN,120000,,192,1,A,C") + Sentence("XXACK,12"));
    EXPECT_TRUE(state.alarms.ReceivedSentences().empty());
    Feed(2, Sentence("APALF,1,0,0,120000.00,W,A,V,,192,1,1,0,Heading lost"));
    Feed(1, Sentence("XXACN,120000,,192,1,A,C") + Sentence("XXACK,12"));
    ASSERT_EQ(state.alarms.ReceivedSentences().size(), 3u);
    EXPECT_EQ(state.alarms.ReceivedSentences()[0],
              "ALF $APALF,1,0,0,120000.00,W,A,V,,192,1,1,0,Heading lost");
    EXPECT_EQ(state.alarms.ReceivedSentences()[1], "ACN $XXACN,120000,,192,1,A,C");
    EXPECT_EQ(state.alarms.ReceivedSentences()[2], "ACK 12");
    EXPECT_EQ(SensorDataAge[kAgeAutopilotAlerts], 35);
}

} // namespace
