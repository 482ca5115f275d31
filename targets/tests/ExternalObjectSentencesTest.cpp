// $PRTNS positions, targets and contours and the $DN point sets: where each lands, what is refused, and
// the data ages that take them off the chart.
#include "targets/ExternalObjectSentences.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/SensorDataAge.h"
#include "state/MainWindowState.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetInputState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace sensortest;

namespace {

// Feeds sentences to slot 0 and reads the outcome from three global places: the external object
// record, the sensor data ages and the target table. The fixture starts each test with an empty
// record and table and a valid, live own position, and its destructor clears the record, the table
// and the live flag again. Ignored contour and point blocks are shown by comparing the whole
// record with a copy taken before; refused tracked objects by an id lookup that gives -1.
class ExternalObjectSentencesTest : public ::testing::Test {
protected:
    ExternalObjectSentencesTest()
    {
        TargetTable.ExternalObjects = ExternalObjectRecord{};
        ResetTargetTable();
        TargetTable.TargetClock.ownPositionValid = true;
        TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.0), deg2nrm(53.0)};
        // Tracked objects enter the table only while this is set; the last test clears it to show
        // that.
        mainWindowState.LivePositionReceived = true;
    }
    ~ExternalObjectSentencesTest() override
    {
        TargetTable.ExternalObjects = ExternalObjectRecord{};
        ResetTargetTable();
        mainWindowState.LivePositionReceived = false;
    }
    targettest::TargetInputState state;
};

TEST_F(ExternalObjectSentencesTest, ContourBlocksAroundTheReferencePosition)
{
    Feed(0, Sentence("PRTNS,P,53.1,5.4,45.0"));
    // The expected values are float literals because the comparison is exact, and double literals
    // could convert to a slightly different position.
    EXPECT_EQ(TargetTable.ExternalObjects.position, (GeoPoint{deg2nrm(5.4f), deg2nrm(53.1f)}));
    EXPECT_EQ(SensorData.SensorDataAge[kExternalContourAge], 0) << "the position alone marks no contour data";

    // Block 13 fills points 108..116; a pair with a zero or a far value gives no point.
    Feed(0, Sentence("PRTNS,C,13,0,100,100,-100,100,0,50,200000,5,1,1,2,2,3,3,4,4,5,5"));
    EXPECT_EQ(SensorData.SensorDataAge[kExternalContourAge], 120);
    // The bearing is the direction of the pair plus the 45.0 sent with the position: 100,100 lies
    // at 45 and gives 90, -100,100 lies at -45 and gives 0. The range is the pair's length in
    // metres divided by 1852, in nautical miles.
    const struct {
        int index;
        double bearing, range;
    } cases[] = {{108, 90.0, std::hypot(100, 100) / 1852},
                 {109, 0.0, std::hypot(100, 100) / 1852},
                 {110, 0.0, 0.0},
                 {111, 0.0, 0.0},
                 {116, 90.0, std::hypot(5, 5) / 1852}};
    for (const auto& c : cases) {
        EXPECT_NEAR(TargetTable.ExternalObjects.contourBearing[c.index], c.bearing, 1e-6) << c.index;
        EXPECT_NEAR(TargetTable.ExternalObjects.contourRange[c.index], c.range, 1e-9) << c.index;
    }
    // The point just before the block stays empty, which shows that block 13 starts at (13 - 1) *
    // 9 = 108.
    EXPECT_EQ(TargetTable.ExternalObjects.contourRange[107], 0.0);

    // Block 14 would start at point 117: ignored, though its data are fresh.
    ExternalObjectRecord before = TargetTable.ExternalObjects;
    Feed(0, Sentence("PRTNS,C,14,0,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100"));
    EXPECT_EQ(std::memcmp(&before, &TargetTable.ExternalObjects, sizeof before), 0);
}

TEST_F(ExternalObjectSentencesTest, PointListAndSinglePoints)
{
    Feed(0, Sentence("DNCN,2,5310.500,N,00524.000,E,5311.000,N,00525.000,E,5311.500,N,00526.000,E,"
                     "5312.000,N,00527.000,W,9912.500,N,00528.000,E,7"));
    EXPECT_EQ(SensorData.SensorDataAge[kExternalPointAge], 60);
    // Block 2 starts at point (2 - 1) * 5 = 5. The fields are degrees and minutes: 5310.500 is 53
    // + 10.5 / 60 = 53.175, and 00524.000 is 5.4.
    EXPECT_EQ(TargetTable.ExternalObjects.points[5], (GeoPoint{deg2nrm(5.4), deg2nrm(53.175)}));
    // The fourth position of the block; its W makes the longitude negative.
    EXPECT_EQ(TargetTable.ExternalObjects.points[8], (GeoPoint{deg2nrm(-5.45), deg2nrm(53.2)}));
    EXPECT_EQ(TargetTable.ExternalObjects.points[9], GeoPoint{}) << "a refused position leaves its point";
    EXPECT_EQ(TargetTable.ExternalObjects.points[4], GeoPoint{});

    const struct {
        const char* address;
        int index;
    } singles[] = {{"DNPSR", kExternalPointSR},
                   {"DNPST", kExternalPointST},
                   {"DNPET", kExternalPointET},
                   {"DNPER", kExternalPointER}};
    for (const auto& s : singles) {
        Feed(0, Sentence(std::string(s.address) + ",1,5310.500,N,00524.000,E"));
        EXPECT_EQ(TargetTable.ExternalObjects.points[s.index], (GeoPoint{deg2nrm(5.4), deg2nrm(53.175)}))
            << s.address;
    }
    // Blocks outside 1..24 are ignored.
    const ExternalObjectRecord before = TargetTable.ExternalObjects;
    // By the same count block 25 would start at point 120 and block 0 at -5, just outside either
    // end.
    Feed(0, Sentence("DNCN,25,5310.500,N,00524.000,E,5311.000,N,00525.000,E,5311.500,N,00526.000,E,"
                     "5312.000,N,00527.000,E,5312.500,N,00528.000,E,7"));
    Feed(0, Sentence("DNCN,0,5310.500,N,00524.000,E,5311.000,N,00525.000,E,5311.500,N,00526.000,E,"
                     "5312.000,N,00527.000,E,5312.500,N,00528.000,E,7"));
    EXPECT_EQ(std::memcmp(&before, &TargetTable.ExternalObjects, sizeof before), 0);
}

TEST_F(ExternalObjectSentencesTest, TrackedObjectsEnterTheTargetTable)
{
    Feed(0, Sentence("PRTNS,T,T,3,53.12,5.41,4.5,270.0,TAIL"));
    // The id is 9000 plus the number in the sentence, here 3.
    const int slot = IndexedSlotOfId(9003);
    ASSERT_GE(slot, 0);
    const Arpa_typ& t = TargetTable[slot];
    EXPECT_EQ(t.kind, kKindProprietary);
    EXPECT_NEAR(nrm2deg(t.pos.lon), 5.41, 1e-5);
    EXPECT_NEAR(nrm2deg(t.pos.lat), 53.12, 1e-5);
    EXPECT_FLOAT_EQ(t.speed, 4.5f);
    EXPECT_FLOAT_EQ(t.course, 270.0f);
    EXPECT_STREQ(t.label, "TAIL");

    // Without a live own position, or with an invalid first value, nothing enters.
    Feed(0, Sentence("PRTNS,T,T,4,400.0,5.41,4.5,270.0,X"));
    // Cleared only after object 4 was sent, so that one is refused for its value 400.0 alone, and
    // object 5, whose values are valid, for the missing live position alone.
    mainWindowState.LivePositionReceived = false;
    Feed(0, Sentence("PRTNS,T,T,5,53.12,5.41,4.5,270.0,Y"));
    EXPECT_EQ(IndexedSlotOfId(9004), -1);
    EXPECT_EQ(IndexedSlotOfId(9005), -1);
}

} // namespace
