// Course, heading, speed, rate of turn, rudder, depth, temperature, wind and set-and-drift sentences.
#include "sensors/MotionSentences.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sensortest;

namespace {

// A sentence is stored when the slot wants its type, its status and units fit, and course and
// speed are in range. OSD gives the course 36.0, not the heading 35.1 before it, and its source
// letters come from the sentence; VTG sets both to 'P'.
TEST(CourseSentencesTest, VtgAndOsdCourseAndSpeed)
{
    struct Case {
        const char* body;
        int slotId;
        bool stored;
        // The defaults let refused cases leave out the values, which are not compared for them.
        float cog = 0.0f, sog = 0.0f;
        char cogSource = 0, sogSource = 0;
    } cases[] = {
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", kIdVtg, true, 54.7f, 5.5f, 'P', 'P'},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", kIdVtg, true, 54.7f, 5.5f, 'P', 'P'}, // no mode: 'A'
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,D", kIdVtg, true, 54.7f, 5.5f, 'P', 'P'},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,N", kIdVtg, false},
        {"GPVTG,054.7,T,034.4,M,005.5,K,010.2,K,A", kIdVtg, false}, // speed not in knots
        {"GPVTG,360.5,T,034.4,M,005.5,N,010.2,K,A", kIdVtg, false},
        {"GPVTG,054.7,T,034.4,M,-1.0,N,010.2,K,A", kIdVtg, false},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", kIdCogRmc, false}, // slot wants RMC
        {"RAOSD,35.1,A,36.0,B,12.3,W,,,N", kIdCogOsd, true, 36.0f, 12.3f, 'B', 'W'},
        {"RAOSD,35.1,A,400.0,B,12.3,W,,,N", kIdCogOsd, false},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because the refused ones expect course and age still at 0.
        InputState state;
        // Slots count the ports from 1 and Feed counts its sources from 0, so port 1 here is
        // source 0 below.
        ConfigureSlot(kSlotCogSog1, 1, c.slotId);
        // Without a fix in the record the course would be refused whatever the sentence says.
        PositionSensors.PositionSensorRecords[0].fixQuality = 1;
        Feed(0, Sentence(c.body));
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
        if (c.stored) {
            EXPECT_FLOAT_EQ(r.cog, c.cog) << c.body;
            EXPECT_FLOAT_EQ(r.sog, c.sog) << c.body;
            EXPECT_EQ(r.cogSource, c.cogSource) << c.body;
            EXPECT_EQ(r.sogSource, c.sogSource) << c.body;
            EXPECT_EQ(SensorData.SensorDataAge[kAgeCogSog1], 10) << c.body;
        } else {
            EXPECT_EQ(r.cog, 0.0f) << c.body;
            EXPECT_EQ(SensorData.SensorDataAge[kAgeCogSog1], 0) << c.body;
        }
    }
}

// The second course slot belongs to record 1 and has its own age. The same sentence is fed twice,
// so the fix quality alone decides: at 0 it is dropped, at 2 it is stored.
TEST(CourseSentencesTest, CourseWaitsForAFixOfItsRecord)
{
    InputState state;
    ConfigureSlot(kSlotCogSog2, 1, kIdVtg);
    Feed(0, Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"));
    EXPECT_EQ(PositionSensors.PositionSensorRecords[1].cog, 0.0f);
    PositionSensors.PositionSensorRecords[1].fixQuality = 2;
    Feed(0, Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"));
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[1].cog, 54.7f);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeCogSog2], 10);
}

// Two HDT sensors, heading 1 on source 0 and heading 2 on source 1. The state member is built
// before the constructor body runs, so the slots are configured on top of it.
class HeadingTest : public ::testing::Test {
protected:
    HeadingTest()
    {
        ConfigureSlot(kSlotHeading1, 1, kIdHdt);
        ConfigureSlot(kSlotHeading2, 2, kIdHdt);
    }
    InputState state;
};

// In the table type 0 is the active autopilot link and 3 an inactive one. The talker matters as
// well as the sentence: HE passes in both, GP just while the link is inactive, and HC is refused.
TEST_F(HeadingTest, HdtAndThsAcceptance)
{
    struct Case {
        int apType;
        int source;
        const char* body;
        int id;
        bool taken;
    } cases[] = {
        {3, 0, "HEHDT,123.4,T", kIdHdt, true},
        {3, 0, "GPHDT,123.4,T", kIdHdt, true},  // GPS compass while the link is not active
        {0, 0, "GPHDT,123.4,T", kIdHdt, false}, // with the link active only gyro talkers count
        {0, 0, "HEHDT,123.4,T", kIdHdt, true},
        {3, 0, "HCHDT,123.4,T", kIdHdt, false}, // magnetic compass never
        {3, 0, "HEHDT,,T", kIdHdt, false},      // empty heading
        {3, 0, "HEHDT,123.4,M", kIdHdt, false}, // not true
        {3, 0, "HEHDT,361.0,T", kIdHdt, false},
        {3, 0, "HETHS,123.4,A", kIdThs, true},
        {3, 0, "HETHS,123.4,V", kIdThs, false},
        {3, 0, "HETHS,123.4,A", kIdHdt, false}, // slot wants HDT
    };
    for (const Case& c : cases) {
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.apType);
        ConfigureSlot(kSlotHeading1, 1, c.id);
        // The fixture's state lasts through the whole loop, so both headings are zeroed or an
        // accepted case would make the next refused one look taken.
        OwnShipState.heading = 0.0f;
        OwnShipState.headingCopy = 0.0f;
        const int flags = Feed(c.source, Sentence(c.body));
        EXPECT_EQ(OwnShipState.heading == 123.4f, c.taken) << c.body << " type " << c.apType;
        EXPECT_EQ(OwnShipState.headingCopy == 123.4f, c.taken) << c.body;
        // The result of Feed must be exactly the heading flag, or 0 when the sentence is refused.
        EXPECT_EQ(flags, c.taken ? kResultHeadingStored : 0) << c.body;
    }
}

// A GPS talker with the link active is refused from a serial port in the table above, but accepted
// from the network. Slot port 19 is the one that matches kSourceNetwork.
TEST_F(HeadingTest, HeadingFromTheNetworkWithTheLinkActive)
{
    SetupParameters.tc_ap_type = 0;
    ConfigureSlot(kSlotHeading1, 19, kIdHdt);
    Feed(kSourceNetwork, Sentence("GPHDT,77.0,T"));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 77.0f);
}

// The age of sensor 1 decides where sensor 2 writes: above 0 into heading2, below 0 into the main
// heading, and at exactly 0 nowhere, with its own age left untouched.
TEST_F(HeadingTest, SecondSensorDependsOnTheFirstOnesAge)
{
    struct Case {
        int age1;
        float heading, heading2;
        int age2;
    } cases[] = {
        {5, 0.0f, 200.0f, 10},  // sensor 1 alive: heading 2 only
        {0, 0.0f, 0.0f, 0},     // age exactly 0: nothing
        {-1, 200.0f, 0.0f, 10}, // sensor 1 lost: sensor 2 takes over
    };
    for (const Case& c : cases) {
        OwnShipState.heading = OwnShipState.heading2 = 0.0f;
        // Ages are set by hand, so the three situations need no sentences from sensor 1 and no
        // passing of time.
        SensorData.SensorDataAge[kAgeHeading1] = c.age1;
        SensorData.SensorDataAge[kAgeHeading2] = 0;
        Feed(1, Sentence("HEHDT,200.0,T"));
        EXPECT_FLOAT_EQ(OwnShipState.heading, c.heading) << c.age1;
        EXPECT_FLOAT_EQ(OwnShipState.heading2, c.heading2) << c.age1;
        EXPECT_EQ(SensorData.SensorDataAge[kAgeHeading2], c.age2) << c.age1;
    }
}

// The steps share one state and build on each other: a refused sentence carries a new value, and
// the check that the previous one still stands proves the refusal.
TEST(SpeedLogTest, OsdVbwAndPvrkc)
{
    InputState state;
    // The slot is configured again before each group, since the speed log takes just the sentence
    // type it is set to.
    ConfigureSlot(kSlotSpeedLog, 1, kIdLogOsd);
    Feed(0, Sentence("RAOSD,35.1,A,36.0,B,12.3,W,,,N"));
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 12.3f);
    Feed(0, Sentence("RAOSD,35.1,A,36.0,B,14.0,B,,,N")); // speed over the bottom is no speed log value
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 12.3f);

    ConfigureSlot(kSlotSpeedLog, 1, kIdLogVbw);
    Feed(0, Sentence("VDVBW,10.1,0.2,A,0.0,0.0,A,0.1,A,0.0,V"));
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 10.1f);
    EXPECT_EQ(OwnShipState.longitudinalGroundSpeedAge, -1); // still 0: stays inactive
    Feed(0, Sentence("VDVBW,10.2,0.2,A,9.8,0.3,A,0.1,A,0.0,V"));
    EXPECT_FLOAT_EQ(OwnShipState.longitudinalGroundSpeed, 9.8f);
    EXPECT_EQ(OwnShipState.longitudinalGroundSpeedAge, 10);
    EXPECT_FLOAT_EQ(OwnShipState.transverseGroundSpeed, 0.3f);
    EXPECT_EQ(OwnShipState.sternTransverseGroundSpeedAge, -1);
    // Status V on the water speed refuses 10.3, so 10.2 from the sentence before remains.
    Feed(0, Sentence("VDVBW,10.3,0.2,V,9.8,0.3,V"));
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 10.2f);

    // One PVRKC sentence feeds three slots, so speed log, depth and wind are all configured before
    // it. Depth and wind get an age of 30, against 10 for the ground speed above.
    ConfigureSlot(kSlotSpeedLog, 1, kIdLogPvrkc);
    ConfigureSlot(kSlotDepth, 1, kIdDepthPvrkc);
    ConfigureSlot(kSlotWind, 1, 0);
    Feed(0, Sentence("PVRKC,1,2,11.5,42.0,0.0,270.0,8.5"));
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 11.5f);
    EXPECT_FLOAT_EQ(OwnShipState.depth, 42.0f);
    EXPECT_EQ(OwnShipState.depthAge, 30);
    EXPECT_FLOAT_EQ(OwnShipState.trueWindDirection, 270.0f);
    EXPECT_FLOAT_EQ(OwnShipState.trueWindSpeed, 8.5f);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 30);
}

// While heading 2 has no data, a turn rate is taken from any source, even 3, which no slot uses.
// The exception is a rate of exactly zero on the autopilot port: source 2 is port 3, so 0.0 is
// refused there and 2.5 accepted.
TEST(RateOfTurnTest, SourcesAndStatus)
{
    struct Case {
        int source;
        const char* body;
        int heading1Age;
        bool taken;
    } cases[] = {
        {0, "HEROT,0.0,A", 10, true},  // from the gyro
        {2, "HEROT,0.0,A", 10, false}, // zero from the autopilot port
        {2, "HEROT,2.5,A", 10, true},  // heading 2 has no data: any source
        {0, "HEROT,2.5,V", 10, false}, {3, "HEROT,2.5,A", 10, true},
    };
    for (const Case& c : cases) {
        InputState state;
        ConfigureSlot(kSlotHeading1, 1, kIdHdt);
        ConfigureSlot(kSlotAutopilot, 3, 0);
        SensorData.SensorDataAge[kAgeHeading1] = c.heading1Age;
        // A value no case sends. Starting from 0 would hide whether the accepted rate 0.0 was
        // stored.
        OwnShipState.rateOfTurn = -99.0f;
        Feed(c.source, Sentence(c.body));
        EXPECT_EQ(OwnShipState.rateOfTurn != -99.0f, c.taken) << c.source << " " << c.body;
        EXPECT_EQ(OwnShipState.rotAge, c.taken ? 20 : 0) << c.body;
    }
    // With both heading sensors alive only their sources count.
    InputState state;
    ConfigureSlot(kSlotHeading1, 1, kIdHdt);
    ConfigureSlot(kSlotHeading2, 2, kIdHdt);
    // Positive ages make both sensors alive, which narrows the accepted sources to 0 and 1: the
    // rate from 3 is dropped, the one from heading 2's source is stored.
    SensorData.SensorDataAge[kAgeHeading1] = SensorData.SensorDataAge[kAgeHeading2] = 5;
    Feed(3, Sentence("HEROT,2.5,A"));
    EXPECT_EQ(OwnShipState.rotAge, 0);
    Feed(1, Sentence("HEROT,2.5,A"));
    EXPECT_FLOAT_EQ(OwnShipState.rateOfTurn, 2.5f);
}

// Each side has its own status: starboard is valid and stored, port is marked V and stays 0. One
// valid side is enough to set the age. No slot is needed for this sentence.
TEST(RudderTest, StatusPerSide)
{
    InputState state;
    Feed(4, Sentence("AGRSA,5.5,A,-3.0,V"));
    EXPECT_FLOAT_EQ(OwnShipState.starboardRudder, 5.5f);
    EXPECT_FLOAT_EQ(OwnShipState.portRudder, 0.0f);
    EXPECT_EQ(OwnShipState.rudderAge, 10);
}

// An empty field keeps the last value instead of storing 0. The set is the true direction, 45.0,
// not the magnetic 40.0 next to it.
TEST(EnvironmentTest, TemperatureAndSetAndDrift)
{
    InputState state;
    Feed(5, Sentence("YXMTW,17.5,C"));
    EXPECT_FLOAT_EQ(OwnShipState.waterTemperature, 17.5f);
    Feed(5, Sentence("SDMTW,,C"));
    EXPECT_FLOAT_EQ(OwnShipState.waterTemperature, 17.5f);

    Feed(5, Sentence("IIVDR,45.0,T,40.0,M,1.5,N"));
    EXPECT_DOUBLE_EQ(OwnShipState.setDirection, 45.0);
    EXPECT_DOUBLE_EQ(OwnShipState.driftSpeed, 1.5);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeSetDrift], 10);
    Feed(5, Sentence("IIVDR,,,,,,N"));
    EXPECT_DOUBLE_EQ(OwnShipState.setDirection, 45.0);
}

// Speeds are stored in m/s: 10 knots are 10 * 0.5144 = 5.144, and 36 km/h are 36 * 0.2778 =
// 10.0008. A relative angle of 90 on heading 90 gives the true direction 180. At 10 knots into a
// true wind of 5 m/s the relative wind is 5 + 5.144 = 10.144.
TEST(WindTest, MwvRelativeAndTrue)
{
    struct Case {
        const char* body;
        float heading, sog;
        float trueDir, trueSpeed, relAngle, relSpeed;
    } cases[] = {
        {"WIMWV,90.0,R,10.0,M,A", 0.0f, 0.0f, 90.0f, 10.0f, 90.0f, 10.0f},
        {"WIMWV,90.0,R,10.0,M,A", 90.0f, 0.0f, 180.0f, 10.0f, 90.0f, 10.0f},
        // calm at rest: no wind vector, the direction is taken opposite to the bearing
        {"WIMWV,90.0,R,0.0,M,A", 0.0f, 0.0f, 270.0f, 0.0f, 90.0f, 0.0f},
        {"WIMWV,0.0,R,10.0,N,A", 0.0f, 0.0f, 0.0f, 5.144f, 0.0f, 5.144f},
        {"WIMWV,0.0,R,36.0,K,A", 0.0f, 0.0f, 0.0f, 10.0008f, 0.0f, 10.0008f},
        // true wind from ahead while making way: relative wind is stronger and from ahead
        {"WIMWV,0.0,T,5.0,M,A", 0.0f, 10.0f, 0.0f, 5.0f, 0.0f, 10.144f},
        // true wind from the beam at rest
        {"WIMWV,270.0,T,4.0,M,A", 0.0f, 0.0f, 270.0f, 4.0f, 270.0f, 4.0f},
    };
    for (const Case& c : cases) {
        InputState state;
        ConfigureSlot(kSlotWind, 1, 0);
        // The conversion between relative and true wind uses these two, so they must be set before
        // the sentence is fed.
        OwnShipState.headingCopy = c.heading;
        OwnShipState.sog = c.sog;
        Feed(0, Sentence(c.body));
        EXPECT_NEAR(OwnShipState.trueWindDirection, c.trueDir, 1e-3) << c.body;
        EXPECT_NEAR(OwnShipState.trueWindSpeed, c.trueSpeed, 1e-3) << c.body;
        EXPECT_NEAR(OwnShipState.relativeWindAngle, c.relAngle, 1e-3) << c.body;
        EXPECT_NEAR(OwnShipState.relativeWindSpeed, c.relSpeed, 1e-3) << c.body;
        EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 30) << c.body;
    }
}

// Refused are status V, an angle above 360 and a missing status. The last differs from VTG, where
// a missing mode counts as 'A'.
TEST(WindTest, RefusedWind)
{
    const char* const bodies[] = {"WIMWV,90.0,R,10.0,M,V", "WIMWV,400.0,R,10.0,M,A", "WIMWV,90.0,R,10.0,M"};
    for (const char* body : bodies) {
        InputState state;
        ConfigureSlot(kSlotWind, 1, 0);
        Feed(0, Sentence(body));
        EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0) << body;
        EXPECT_FLOAT_EQ(OwnShipState.trueWindSpeed, 0.0f) << body;
    }
    InputState state;
    Feed(0, Sentence("WIMWV,90.0,R,10.0,M,A")); // no wind slot
    EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
}

// windAngle and windSpeed are the input of ConvertWind, and true means they hold a relative wind.
// The call also changes windAngle, turning it from the bow angle 45 into the compass bearing 30 +
// 45 = 75, so the angle must be set again before another conversion.
TEST(WindTest, ConvertWindOnAMovingShip)
{
    InputState state;
    // Relative wind 45 degrees on the starboard bow at 10 m/s, ship heading 30 at 10 kn.
    OwnShipState.headingCopy = 30.0f;
    OwnShipState.sog = 10.0f;
    OwnShipState.windAngle = 45.0f;
    OwnShipState.windSpeed = 10.0f;
    ConvertWind(true);
    const double v = 10 * 0.5144;
    const double b = 75.0 * M_PI / 180, h = 30.0 * M_PI / 180;
    // The ship's own motion is subtracted from the measured wind, east and north apart: about 7.09
    // and -1.87 m/s, which gives a true wind of 7.33 m/s from 104.8 degrees. As the east part is
    // positive, atan2 needs no shift into 0 to 360.
    const double e = 10 * std::sin(b) - v * std::sin(h), n = 10 * std::cos(b) - v * std::cos(h);
    EXPECT_NEAR(OwnShipState.trueWindSpeed, std::hypot(e, n), 1e-4);
    EXPECT_NEAR(OwnShipState.trueWindDirection, std::atan2(e, n) * 180 / M_PI, 1e-3);
    EXPECT_FLOAT_EQ(OwnShipState.windAngle, 75.0f);

    // Back from true to relative gives the same relative wind.
    OwnShipState.windAngle = OwnShipState.trueWindDirection;
    // The true wind just computed becomes the input for the way back, with heading and speed
    // unchanged, so the original 10 m/s must come out again.
    OwnShipState.windSpeed = OwnShipState.trueWindSpeed;
    ConvertWind(false);
    EXPECT_NEAR(OwnShipState.relativeWindSpeed, 10.0, 1e-3);
    // The relative angle comes out from the ship's course line, here 45 degrees either way.
    EXPECT_NEAR(std::min(OwnShipState.relativeWindAngle, 360.0f - OwnShipState.relativeWindAngle), 45.0,
                1e-2);
}

} // namespace
