// The own AIS transponder's position reports as position, course, speed and heading source.
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetInputState.h"

#include <gtest/gtest.h>

#include <string>

using namespace sensortest;

namespace {

// Message 1 of MMSI 244000009 at 5.01 E 52.01 N, SOG 10.0 knots, COG 45.5, heading 90.
constexpr const char* kOwnReport = "13`dU2@01TPFsiPMhbL1ijm20000";

class OwnVesselAisTest : public ::testing::Test {
protected:
    // Routes the position, course and speed, and heading roles to the transponder's VDO sentence
    // before any report is fed. A test that wants a role left out overrides its slot afterwards.
    OwnVesselAisTest()
    {
        // Must equal the MMSI inside kOwnReport, by which the report counts as the own vessel's.
        SetupParameters.mmsi = 244000009;
        ConfigureSlot(kSlotAis, 1, 0);
        ConfigureSlot(kSlotPosition1, 1, kIdPositionVdo);
        ConfigureSlot(kSlotCogSog1, 1, kIdCogVdo);
        ConfigureSlot(kSlotHeading1, 1, kIdHeadingVdo);
        PositionSensors.ActivePositionSensor = 0;
    }
    ~OwnVesselAisTest() override { ResetTargetTable(); }
    // A single-part sentence: total 1, number 1, no message identifier, channel A, and 0 fill bits
    // after the payload.
    int FeedReport() { return Feed(0, Sentence(std::string("AIVDO,1,1,,A,") + kOwnReport + ",0", '!')); }
    targettest::TargetInputState state;
};

TEST_F(OwnVesselAisTest, ConfiguredRolesTakeTheTransponderData)
{
    // Only bit 0 of the result is checked; other bits may be set as well.
    EXPECT_EQ(FeedReport() & 1, 1);
    // Held by reference, so the checks after the second report read the updated record.
    const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
    EXPECT_EQ(r.longitude, deg2nrm(5.01));
    EXPECT_EQ(r.latitude, deg2nrm(52.01));
    EXPECT_EQ(r.fixQuality, 9);
    EXPECT_EQ(r.unchanged, 0);
    EXPECT_FLOAT_EQ(r.cog, 45.5f);
    EXPECT_FLOAT_EQ(r.sog, 10.0f);
    EXPECT_EQ(r.cogSource, 'P');
    EXPECT_FLOAT_EQ(OwnShipState.heading, 90.0f);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeHeading1], 10);
    EXPECT_EQ(SensorData.SensorDataAge[kAgePosition1], 10);
    // Degrees and decimal minutes: 52.01 degrees is 52 degrees and 0.01 * 60 = 0.600 minutes,
    // hence "5200.600".
    EXPECT_STREQ(OwnShipState.positionText, "5200.600,N,00500.600,E");
    EXPECT_EQ(TargetTable[kOwnAisSlot].mmsi, 244000009u);

    // The same position again raises the unchanged count from 0 to 1.
    FeedReport();
    EXPECT_EQ(r.unchanged, 1);
}

TEST_F(OwnVesselAisTest, RolesNotConfiguredForTheTransponderKeepTheirData)
{
    // Only the sentence id changes to 0; the AIS slot keeps its setting, so the report is still
    // decoded.
    ConfigureSlot(kSlotPosition1, 1, 0);
    ConfigureSlot(kSlotHeading1, 1, 0);
    ConfigureSlot(kSlotCogSog1, 1, 0);
    FeedReport();
    // Zero is the value before any report, which shows that nothing was written to the record.
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].longitude, 0);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].sog, 0.0f);
    EXPECT_EQ(OwnShipState.heading, 0.0f);
    EXPECT_EQ(TargetTable[kOwnAisSlot].mmsi, 244000009u) << "the own slot still gets the report";
}

} // namespace
