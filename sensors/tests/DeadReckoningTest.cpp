// The dead-reckoning record and the moves between the position records and the own-ship state.
#include "sensors/DeadReckoning.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sensortest;

namespace {

// Every record gets a non-zero position, quality and antenna distance first, so the checks show
// that the clear is selective: the fix fields go to 0 while the 0.01 offset survives.
TEST(DeadReckoningTest, ClearSensorFixesKeepsTheAntennaOffsets)
{
    InputState state;
    for (PositionSensorRecord& r : PositionSensors.PositionSensorRecords) {
        r.latitude = 5;
        r.fixQuality = 2;
        r.antennaDistance = 0.01f;
    }
    ClearSensorFixes();
    for (const PositionSensorRecord& r : PositionSensors.PositionSensorRecords) {
        EXPECT_EQ(r.latitude, 0);
        EXPECT_EQ(r.fixQuality, 0);
        EXPECT_FLOAT_EQ(r.antennaDistance, 0.01f);
    }
    // The cleared mode is -1, not 0, so filling the whole record with zeros would fail here.
    EXPECT_EQ(PositionSensors.PositionSensorRecords[2].deadReckoningMode, -1);
}

TEST(DeadReckoningTest, OriginRunsOnGyroAndLogWhenAliveElseOverGround)
{
    // The ages decide, and course and speed are chosen separately. In the third case heading age
    // 10 gives the heading 90 with 'D', while log age -1 gives the speed over ground 8 with 'X'.
    // Ages 0 and -1 both count as not alive.
    struct Case {
        std::int8_t headingAge, logAge;
        float cog, sog;
        char cogSource, sogSource;
    } cases[] = {
        {10, 10, 90.0f, 12.0f, 'D', 'D'},
        {0, 0, 45.0f, 8.0f, 'X', 'X'},
        {10, -1, 90.0f, 8.0f, 'D', 'X'},
    };
    for (const Case& c : cases) {
        InputState state;
        // The four inputs all differ, so each expected number can come from one source only.
        OwnShipState.heading = 90.0f;
        OwnShipState.speedThroughWater = 12.0f;
        OwnShipState.cog = 45.0f;
        OwnShipState.sog = 8.0f;
        OwnShipState.headingAge = c.headingAge;
        OwnShipState.speedLogAge = c.logAge;
        const GeoPoint p{deg2nrm(5.0), deg2nrm(55.0)};
        SetDeadReckoningOrigin(p, 3);
        // This is a reference into the table, so the check after the second call below sees the
        // record as that call left it.
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[2];
        EXPECT_EQ(r.longitude, p.lon);
        EXPECT_EQ(r.latitude, p.lat);
        EXPECT_EQ(r.unchanged, 0);
        EXPECT_FLOAT_EQ(r.cog, c.cog);
        EXPECT_FLOAT_EQ(r.sog, c.sog);
        EXPECT_EQ(r.cogSource, c.cogSource);
        EXPECT_EQ(r.sogSource, c.sogSource);
        EXPECT_EQ(r.deadReckoningMode, 3);
        // The same position with mode -1 marks the record as unchanged, where mode 3 left the mark
        // at 0.
        SetDeadReckoningOrigin(p, -1);
        EXPECT_EQ(r.unchanged, 1);
    }
}

// The first argument is the index of the record for the main position and its quality data, the
// second the index for the secondary position, of which only the coordinates are checked. The
// records hold coordinates converted by deg2nrm and the state holds degrees, hence the 1e-6
// tolerance.
TEST(DeadReckoningTest, TakeSensorPositions)
{
    InputState state;
    PositionSensorRecord& r = PositionSensors.PositionSensorRecords[1];
    r.longitude = deg2nrm(-3.5);
    r.latitude = deg2nrm(50.25);
    r.fixQuality = 2;
    r.talkerIndex = 6;
    r.satellites = 11;
    r.hdop = 0.7;
    r.unchanged = 1;
    r.status = 'S';
    PositionSensors.PositionSensorRecords[0].longitude = deg2nrm(1.0);
    PositionSensors.PositionSensorRecords[0].latitude = deg2nrm(2.0);
    TakeSensorPositions(1, 0);
    const OwnShipSensorState& s = OwnShipState;
    EXPECT_NEAR(s.longitude, -3.5, 1e-6);
    EXPECT_NEAR(s.latitude, 50.25, 1e-6);
    EXPECT_EQ(s.fixQuality, 2);
    EXPECT_EQ(s.talkerIndex, 6);
    EXPECT_EQ(s.satellites, 11);
    EXPECT_FLOAT_EQ(s.hdop, 0.7f);
    EXPECT_EQ(s.positionUnchanged, 1);
    EXPECT_EQ(s.status, 'S');
    EXPECT_NEAR(s.secondaryLongitude, 1.0, 1e-6);
    EXPECT_NEAR(s.secondaryLatitude, 2.0, 1e-6);

    // Index -1 selects no record. The coordinates are then set to exactly 0 rather than kept from
    // the call above, and the status becomes a space, not a zero byte.
    TakeSensorPositions(-1, -1);
    EXPECT_EQ(s.longitude, 0.0);
    EXPECT_EQ(s.latitude, 0.0);
    EXPECT_EQ(s.secondaryLongitude, 0.0);
    EXPECT_EQ(s.secondaryLatitude, 0.0);
    EXPECT_EQ(s.fixQuality, 0);
    EXPECT_EQ(s.talkerIndex, 0);
    EXPECT_EQ(s.status, ' ');
}

TEST(DeadReckoningTest, TakeSensorCourseSpeedLimits)
{
    // One row serves both the main and the secondary values, because both records get the same
    // course and speed. A course of 361 or a speed of 102.3 is not taken, whereas a course of -5
    // is replaced by 0 and its speed of 1 is still accepted.
    struct Case {
        float cog, sog; // of the records
        float selectedCog, selectedSog, secondaryCog, secondarySog;
    } cases[] = {
        {100.0f, 10.0f, 100.0f, 10.0f, 100.0f, 10.0f},
        {361.0f, 102.3f, 7.0f, 3.0f, 8.0f, 4.0f}, // not available: the previous values stay
        {-5.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},    // below 0 becomes 0
    };
    for (const Case& c : cases) {
        InputState state;
        // Four different starting values show whether a value was kept, and that main and
        // secondary were not swapped: the second case must end with 7, 3, 8 and 4.
        OwnShipState.cog = 7.0f;
        OwnShipState.sog = 3.0f;
        OwnShipState.secondaryCog = 8.0f;
        OwnShipState.secondarySog = 4.0f;
        for (int i = 0; i < 2; ++i) {
            PositionSensors.PositionSensorRecords[i].cog = c.cog;
            PositionSensors.PositionSensorRecords[i].sog = c.sog;
            PositionSensors.PositionSensorRecords[i].cogSource = 'P';
        }
        TakeSensorCourseSpeed(0, 1);
        EXPECT_FLOAT_EQ(OwnShipState.cog, c.selectedCog) << c.cog;
        EXPECT_FLOAT_EQ(OwnShipState.sog, c.selectedSog) << c.cog;
        EXPECT_FLOAT_EQ(OwnShipState.secondaryCog, c.secondaryCog) << c.cog;
        EXPECT_FLOAT_EQ(OwnShipState.secondarySog, c.secondarySog) << c.cog;
    }
    InputState state;
    OwnShipState.secondaryCog = 8.0f;
    OwnShipState.cog = 7.0f;
    // Without a record the two courses behave differently: the main one keeps its 7, the secondary
    // one drops from 8 to 0.
    TakeSensorCourseSpeed(-1, -1);
    EXPECT_FLOAT_EQ(OwnShipState.cog, 7.0f);
    EXPECT_FLOAT_EQ(OwnShipState.secondaryCog, 0.0f);
}

TEST(DeadReckoningTest, HeadingCopyIsTheHeadingWhileItHasAnAge)
{
    InputState state;
    OwnShipState.heading = 33.0f;
    PositionSensors.PositionSensorRecords[0].cog = 44.0f;
    OwnShipState.headingAge = 4;
    TakeSensorCourseSpeed(0, -1);
    EXPECT_FLOAT_EQ(OwnShipState.headingCopy, 33.0f);
    // Only the age changes and the heading is still 33, so the switch to the record's course of 44
    // depends on the age and not on the heading value.
    OwnShipState.headingAge = 0;
    TakeSensorCourseSpeed(0, -1);
    EXPECT_FLOAT_EQ(OwnShipState.headingCopy, 44.0f);
}

TEST(DeadReckoningTest, PanelLabelsAndSources)
{
    struct Case {
        std::int8_t headingAge, logAge;
        const char* course;
        const char* speed;
        char courseSource, speedSource;
    } cases[] = {
        {10, 10, "HDT", "STW", 'D', 'D'},
        {0, 0, "COG", "SOG", 'X', 'X'},
    };
    for (const Case& c : cases) {
        InputState state;
        OwnShipState.headingAge = c.headingAge;
        OwnShipState.speedLogAge = c.logAge;
        // Starts at 1 so that the 0 expected below proves that showing the panel resets it.
        OwnShipState.fixQuality = 1;
        const DeadReckoningPanelView v = ShowDeadReckoningPanel();
        EXPECT_STREQ(v.courseLabel, c.course);
        EXPECT_STREQ(v.speedLabel, c.speed);
        // The reset request follows the heading age alone: true for age 10, false for age 0.
        EXPECT_EQ(v.resetCourseCorrection, c.headingAge > 0);
        EXPECT_EQ(OwnShipState.courseSource, c.courseSource);
        EXPECT_EQ(OwnShipState.speedSource, c.speedSource);
        EXPECT_EQ(OwnShipState.fixQuality, 0);
        EXPECT_EQ(OwnShipState.talkerIndex, 11);
        // The same index 11 must reach both the own-ship state and the third record, the one that
        // SetDeadReckoningOrigin fills.
        EXPECT_EQ(PositionSensors.PositionSensorRecords[2].talkerIndex, 11);
        EXPECT_EQ(PositionSensors.PositionSensorRecords[2].status, ' ');
        EXPECT_TRUE(mainWindowState.DeadReckoningPanelShown);
    }
}

TEST(DeadReckoningTest, PanelStopsTrackControlWithoutPositionSensorOne)
{
    // Reason 3 needs both conditions: type 0 or 1, and an age of exactly 0. Types 2 and 3 give 0
    // even at age 0, and for type 0 the ages 5 and -1 give 0 as well.
    struct Case {
        int apType;
        int age;
        int reason;
    } cases[] = {{0, 0, 3}, {1, 0, 3}, {2, 0, 0}, {3, 0, 0}, {0, 5, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        InputState state;
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.apType);
        SensorData.SensorDataAge[kAgePosition1] = c.age;
        EXPECT_EQ(ShowDeadReckoningPanel().trackControlStopReason, c.reason) << c.apType << " " << c.age;
    }
}

} // namespace
