// Own-ship geometry offsets from the ship data, position-source selection and radar choice.
#include "sensors/ShipGeometry.h"

#include "sensors/OwnShipGeometry.h"
#include "sensors/PositionSensorRecord.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the distances and directions that ComputeShipGeometryOffsets derives from the ship's
// dimensions and antenna positions. Each test adjusts the global settings prepared by SetUp, runs
// the computation and compares the results in PositionSensors and OwnShipGeometry with vectors
// written out in metres. This constant converts those metres to nautical miles, the unit of the
// stored distances; directions are in radians. The computation must be run again after every
// change of a setting, as the results are stored values.
constexpr double kNm = 1.0 / 1852.0;

// A known hull: 100 m long, 20 m wide.
class ShipGeometryTest : public testing::Test {
protected:
    // Bow values are metres aft of the bow and starboard values are positive to starboard, so GPS
    // 1 lies 30 m behind the bow and 5 m right of the centre line. All fields are set anew because
    // they are globals that other tests change.
    void SetUp() override
    {
        TSetupParameters& sp = SetupParameters;
        sp.boat_length = 100;
        sp.boat_width = 20;
        sp.conn_bow = 20;
        sp.conn_stbd = 0;
        sp.gps_bow1 = 30;
        sp.gps_stbd1 = 5;
        sp.gps_bow2 = 40;
        sp.gps_stbd2 = -5;
        sp.radar_bow1 = 25;
        sp.radar_stbd1 = 0;
        sp.radar_bow2 = 35;
        sp.radar_stbd2 = 2;
        sp.dpt_bow = 50;
        MainIniValues.AnchorBowOffset = 2;
        MainIniValues.AnchorStbdOffset = 3;
        PositionSensors.ActivePositionSensor = 0;
        PositionSensors.PositionSourceSelectors[0] = 0;
        PositionSensors.PositionSourceSelectors[1] = 1;
        OwnShipGeometry.SelectedArpaRadar = true;
    }

    // Takes the expected offset as components in metres, x along the ship and y across it. A zero
    // vector has no direction of its own and must be stored as 0.
    static void ExpectOffset(const ShipOffset& o, double x, double y)
    {
        EXPECT_FLOAT_EQ(o.distance, float(std::hypot(x, y) * kNm));
        EXPECT_FLOAT_EQ(o.direction, (x == 0 && y == 0) ? 0.0f : float(std::atan2(y, x)));
    }

    // The outline is compared with a far tighter tolerance than the float offsets: 1e-12, in
    // nautical miles and radians.
    static void ExpectOutline(int i, double distanceMetres, double direction)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(OwnShipGeometry.outline[i].distance, distanceMetres * kNm, 1e-12);
        EXPECT_NEAR(OwnShipGeometry.outline[i].direction, direction, 1e-12);
    }
};

TEST_F(ShipGeometryTest, KnownHullFromGps1)
{
    ComputeShipGeometryOffsets();

    // Position sensors relative to the conning position; record 2 copies the active sensor.
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[0].antennaDistance, float(std::hypot(10, 5) * kNm));
    // The components are the antenna position minus the conning position: 30 - 20 = 10 and 5 - 0 =
    // 5 for GPS 1, and 40 - 20 = 20 and -5 - 0 = -5 for GPS 2.
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[0].antennaBearing, float(std::atan2(5, 10)));
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[1].antennaDistance,
                    float(std::hypot(20, -5) * kNm));
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[1].antennaBearing, float(std::atan2(-5, 20)));
    EXPECT_EQ(PositionSensors.PositionSensorRecords[2].antennaDistance,
              PositionSensors.PositionSensorRecords[0].antennaDistance);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[2].antennaBearing,
              PositionSensors.PositionSensorRecords[0].antennaBearing);
    // Selectors 0 and 1 name GPS 1 and GPS 2, so the two position sources repeat the offsets of
    // records 0 and 1.
    ExpectOffset(OwnShipGeometry.positionSource[0], 10, 5);
    ExpectOffset(OwnShipGeometry.positionSource[1], 20, -5);

    // Reference point GPS 1 (bow 30, stbd 5).
    ExpectOffset(OwnShipGeometry.anchor, 30 - 2, 3 - 5);
    ExpectOffset(OwnShipGeometry.echoSounder, 30 - 50, -5);
    ExpectOffset(OwnShipGeometry.radar[0], 30 - 25, 0 - 5);
    ExpectOffset(OwnShipGeometry.radar[1], 30 - 35, 2 - 5);
    ExpectOffset(OwnShipGeometry.shipCentre, 30 - 50, 5);

    // Seen from GPS 1, the bow is 30 m ahead and 5 m to port, and the stern is 30 - 100 = -70 m.
    // With a half width of 10 m, the starboard side is 10 - 5 = 5 m away and the port side 10 + 5
    // = 15 m. Port points use the positive distance and negate the angle.
    ExpectOutline(kOutlineBow, std::hypot(30, -5), std::atan2(-5, 30));
    ExpectOutline(kOutlineStbdShoulder, std::hypot(10, 5), std::atan2(5, 10));
    ExpectOutline(kOutlineStbdStern, std::hypot(-70, 5), std::atan2(5, -70));
    ExpectOutline(kOutlinePortStern, std::hypot(-70, 15), -std::atan2(15, -70));
    ExpectOutline(kOutlinePortShoulder, std::hypot(10, 15), -std::atan2(15, 10));
}

TEST_F(ShipGeometryTest, ReferencePointBySelection)
{
    // The first selector also decides the reference point: 0 is GPS 1, 1 is GPS 2 and 2 follows
    // the active sensor. With selectors 2 and 0 and active sensor 1, the reference is GPS 2 at
    // 40/-5. A selector or active sensor out of range falls back to the conning position at 20/0
    // with a zero source offset.
    struct Case {
        const char* name;
        int first, second, active;
        int refBow, refStbd;
        double src0x, src0y, src1x, src1y; // expected position-source offsets (0,0 = none)
    } cases[] = {
        {"gps 1", 0, 1, 0, 30, 5, 10, 5, 20, -5},
        {"gps 2", 1, 0, 0, 40, -5, 20, -5, 10, 5},
        {"active sensor 1", 2, 2, 0, 30, 5, 10, 5, 10, 5},
        {"active sensor 2", 2, 0, 1, 40, -5, 20, -5, 10, 5},
        {"selector out of range", 3, -1, 0, 20, 0, 0, 0, 0, 0},
        {"active out of range", 2, 2, 5, 20, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PositionSensors.PositionSourceSelectors[0] = c.first;
        PositionSensors.PositionSourceSelectors[1] = c.second;
        PositionSensors.ActivePositionSensor = c.active;
        ComputeShipGeometryOffsets();
        ExpectOffset(OwnShipGeometry.positionSource[0], c.src0x, c.src0y);
        ExpectOffset(OwnShipGeometry.positionSource[1], c.src1x, c.src1y);
        ExpectOffset(OwnShipGeometry.echoSounder, c.refBow - 50, -c.refStbd);
        ExpectOffset(OwnShipGeometry.shipCentre, c.refBow - 50, c.refStbd);
    }
}

TEST_F(ShipGeometryTest, RadarOrderFollowsSelectedArpaRadar)
{
    // With the flag cleared the two radars change places: entry 0 now holds the second radar, 35 m
    // aft of the bow, and entry 1 the first, at 25 m.
    OwnShipGeometry.SelectedArpaRadar = false;
    ComputeShipGeometryOffsets();
    ExpectOffset(OwnShipGeometry.radar[0], 30 - 35, 2 - 5);
    ExpectOffset(OwnShipGeometry.radar[1], 30 - 25, 0 - 5);
    EXPECT_FALSE(OwnShipGeometry.SelectedArpaRadar) << "the computation leaves the selection as it is";
}

// Selector 9 is out of range, so the conning position becomes the reference. With conn_bow 0 it
// coincides with the bow, which makes both distance and direction 0.
TEST_F(ShipGeometryTest, CentreLineReferenceAndOddLength)
{
    // Reference on the centre line (conning position): the bow point lies dead ahead.
    PositionSensors.PositionSourceSelectors[0] = 9;
    SetupParameters.boat_length = 101;
    SetupParameters.conn_bow = 0;
    ComputeShipGeometryOffsets();
    ExpectOutline(kOutlineBow, 0, 0);
    ExpectOffset(OwnShipGeometry.shipCentre, 0 - 50, 0); // 101 / 2 truncates to 50
    // The stern uses the full length of 101 m, so only the ship centre is affected by the halving.
    // Both sides are 20 / 2 = 10 m away, giving mirrored angles.
    ExpectOutline(kOutlineStbdStern, std::hypot(-101, 10), std::atan2(10, -101));
    ExpectOutline(kOutlinePortStern, std::hypot(-101, 10), -std::atan2(10, -101));

    SetupParameters.conn_bow = 15;
    // A negative length shows that the halving truncates towards zero: -101 / 2 is -50, which puts
    // the centre at 15 + 50 = 65 m. Rounding down would give 66.
    SetupParameters.boat_length = -101;
    ComputeShipGeometryOffsets();
    // The bow point depends only on the reference position, so the negative length leaves it 15 m
    // dead ahead.
    ExpectOutline(kOutlineBow, 15, 0);
    ExpectOffset(OwnShipGeometry.shipCentre, 15 + 50, 0);
}

} // namespace
