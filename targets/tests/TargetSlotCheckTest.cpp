// Radar target and AIS sentences are taken only from the sources their inputs name.
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "targets/AisMessage.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetInputState.h"

#include <gtest/gtest.h>

using namespace sensortest;

namespace {

TEST(SlotCheckTest, VdmFromAnotherSourceOnlyWithMultiportInput)
{
    const std::string vdm = Sentence("AIVDM,1,1,,B,13aGhtw0R<OJf=6LgQ?Ad1FF05`L,0", '!');
    struct Case {
        int source;
        bool multiport;
        int decoded;
    } cases[] = {{2, false, 1}, {0, false, 0}, {0, true, 1}};
    for (const Case& c : cases) {
        targettest::TargetInputState state;
        ConfigureSlot(kSlotAis, 3, 0);
        SensorInputSettings.ais_multiport_input = c.multiport;
        Feed(c.source, vdm);
        EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], c.decoded) << c.source << " " << c.multiport;
        EXPECT_EQ(SensorData.SensorDataAge[kAgeAis], c.decoded ? 180 : 0);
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
        targettest::TargetInputState state;
        ConfigureSlot(kSlotRadarTargets1, 1, kIdTtm);
        ConfigureSlot(kSlotRadarTargets2, 2, kIdTtdTlb);
        TargetTable.TargetClock.ownPositionValid = true;
        Feed(c.source, ttm);
        // The target enters the table under the source's base plus its number, with its radar's age.
        EXPECT_EQ(IndexedSlotOfId(c.base + 11) >= 0, c.radar >= 0) << c.source;
        EXPECT_EQ(TargetTable.RadarOwnShip[0].ttmFresh, c.radar == 0 ? 10 : 0) << c.source;
        EXPECT_EQ(TargetTable.RadarOwnShip[1].ttmFresh, c.radar == 1 ? 10 : 0) << c.source;
        // Only radar 1 is configured for TTM, so only its target data age is marked.
        EXPECT_EQ(SensorData.SensorDataAge[kAgeRadarTargets1], c.radar == 0 ? 10 : 0) << c.source;
        EXPECT_EQ(SensorData.SensorDataAge[kAgeRadarTargets2], 0) << c.source;
    }
}

} // namespace
