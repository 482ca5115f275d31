// The radars' OSD, TTM, TTD and TLB sentences into the radar records and the target table.
#include "targets/RadarTargetSentences.h"
#include "targets/AisMessage.h"
#include "targets/TargetConnector.h"
#include "targets/TargetReport.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace targettest;

namespace {

// One 90-bit tracked target record of a TTD payload.
struct TtdRecord {
    // The defaults make a record that the decoder accepts, so a test changes only the field it is
    // about. With the id base 2000 used here, number 5 becomes target 2005.
    unsigned number = 5;
    unsigned bearing = 900; // 0.1 degree
    unsigned speed = 100;   // 0.1 knot
    unsigned course = 1800;
    // All twelve bits set means no heading and passes, whereas 3600, one step past 359.9 degrees,
    // is refused.
    unsigned heading = 4095;
    unsigned status = 4;
    unsigned test = 0;
    // 250 is 2.50 NM; 16383, all fourteen bits set, means that there is no distance.
    unsigned distance = 250; // 0.01 NM
    unsigned relative = 0;
    unsigned stabilised = 0;
    unsigned correlation = 0;

    std::string Armoured() const
    {
        PayloadBuilder b;
        // Order and widths are the wire layout and must not change. They add up to 90 bits, which
        // is 15 characters of 6 bits, so records can be joined without padding between them.
        b.Add(0, 2).Add(number, 10).Add(bearing, 12).Add(speed, 12).Add(course, 12).Add(heading, 12);
        b.Add(status, 3).Add(test, 1).Add(distance, 14).Add(relative, 1).Add(stabilised, 1).Add(0, 2);
        b.Add(correlation, 8);
        return b.Armoured();
    }
};

int SlotOf(int id)
{
    // Negative when no slot holds the id, which the tests use to show that a target was not
    // entered.
    return IndexedSlotOfId(id);
}

} // namespace

TEST(RadarOsdTest, FieldsAndUnits)
{
    struct Case {
        const char* sentence;
        bool accepted;
        // Expected in knots: 10 km/h is 10 / 1.852 = 5.39957, and 10 statute miles per hour is 10
        // * 1.609344 / 1.852 = 8.68976.
        float speed;
    } cases[] = {
        {"$RAOSD,,V,10.0,B,10.0,B,,,N", false, 0},        // a status needs a heading
        {"$RAOSD,35.0,,10.0,B,10.0,B,,,N", false, 0},     // a heading needs a status
        {"$RAOSD,35.0,A,10.0,B,10,B,,,K", true, 5.3995681f},
        {"$RAOSD,35.0,A,10.0,B,10,B,,,S", true, 8.6897624f},
        {"$RAOSD,35.0,A,10.0,B,10,B,,,N", true, 10.0f},
        {"$RAOSD,35.0,A,10.0,B,10,B,,", false, 0},         // eight fields
        {"$RAOSD,35.0,A,10.0,B,10,B,,,N,X", true, 10.0f}, // a tenth is not checked
        {"$RAOSD,-5.0,A,10.0,B,10,B,,,N", false, 0},
        {"$RAOSD,360,A,10.0,B,10,B,,,N", false, 0},
        {"$RAOSD,35.0,A,10.0,B,10,B,,,", false, 0}, // a speed needs its unit
    };
    for (const Case& c : cases) {
        // Made anew for each case, as the age of 5 left by an accepted sentence would hide that
        // the next one was refused.
        TargetState state;
        EXPECT_EQ(ParseOsd(1, c.sentence), c.accepted) << c.sentence;
        const RadarOwnShipRecord& own = TargetTable.RadarOwnShip[1];
        EXPECT_EQ(own.osdFresh, c.accepted ? 5 : 0) << c.sentence;
        if (c.accepted) {
            EXPECT_NEAR(own.speed, c.speed, 1e-5) << c.sentence;
            EXPECT_TRUE(own.headingValid);
            EXPECT_EQ(own.speedRef, 'B');
        }
    }
    TargetState state;
    // The same sentence is accepted for radar 1, so it is the radar index 2 that is refused here.
    EXPECT_FALSE(ParseOsd(2, "$RAOSD,35.0,A,10.0,B,10,B,,,N"));
    EXPECT_FALSE(ParseOsd(0, nullptr));
}

TEST(RadarOsdTest, AgeRunsOutAndClearsTheValidity)
{
    TargetState state;
    ASSERT_TRUE(ParseOsd(0, "$RAOSD,35.0,A,10.0,W,10,W,90,1.5,N"));
    EXPECT_TRUE(TargetTable.RadarOwnShip[0].setDriftValid);
    EXPECT_FLOAT_EQ(TargetTable.RadarOwnShip[0].drift, 1.5f);
    // An accepted OSD sets the age to 5, so the fifth countdown brings it to 0 and drops the
    // validity flags.
    for (int i = 0; i < 5; ++i)
        CountDownRadarOwnShipAges();
    EXPECT_EQ(TargetTable.RadarOwnShip[0].osdFresh, 0);
    EXPECT_FALSE(TargetTable.RadarOwnShip[0].headingValid);
    EXPECT_FALSE(TargetTable.RadarOwnShip[0].setDriftValid);
    // Both references were 'W' from the sentence and fall back to 'N' together with the validity.
    EXPECT_EQ(TargetTable.RadarOwnShip[0].courseRef, 'N');
    EXPECT_EQ(TargetTable.RadarOwnShip[0].speedRef, 'N');
}

TEST(RadarTtmTest, FieldChecksAndTheTargetEntered)
{
    const std::string name40(40, 'N');
    struct Case {
        std::string sentence;
        // The id is the base 1000 plus the target number, so "007" gives 1007. A number of 100 or
        // one written with four digits is refused.
        int id; // target id entered, 0 none; -1 accepted but only as a lost report
    } cases[] = {
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,BOAT,T,,100021.00,A", 1011},
        {"$RATTM,11,,90.0,T,7.0,20.0,T,0.5,3.0,N,BOAT,T,,,A", 0}, // bearing without distance
        {"$RATTM,11,,,,,,,,,,,L,,,", -1},                             // lost: neither needed
        {"$RATTM,100,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,,", 0},
        {"$RATTM,0011,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,,", 0},
        {"$RATTM,007,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,,", 1007},
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,-3.5,N,,T,,,", 1011}, // TCPA may be negative
        {"$RATTM,11,2.5,90.0,X,7.0,20.0,T,0.5,3.0,N,,T,,,", 0},
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,A,,,", 0}, // unknown status
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,246000,", 0},
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,235960.5,", 0},
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,235959.5,", 1011},
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,,X", 0},
        {"$RATTM,11,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,", 0}, // fourteen fields
    };
    for (const Case& c : cases) {
        TargetState state;
        const int result = ParseTtm(0, 1000, c.sentence.c_str());
        // A lost report for a target that is not in the table also returns 0, so the result alone
        // cannot tell it from a refused sentence. The TTM age does: 10 when accepted, 0 when
        // refused.
        EXPECT_EQ(result, c.id > 0 ? 2 : 0) << c.sentence;
        EXPECT_EQ(TargetTable.RadarOwnShip[0].ttmFresh, c.id != 0 ? 10 : 0) << c.sentence;
        if (c.id > 0) {
            EXPECT_GE(SlotOf(c.id), 0) << c.sentence;
        }
        if (c.id == -1) {
            // Empty fields of a lost report must read as not available, since a 0 would be a real
            // distance or bearing.
            EXPECT_EQ(TargetTable.TargetReport.distance, kNotAvailable);
            EXPECT_EQ(TargetTable.TargetReport.bearing, kNotAvailable);
            EXPECT_EQ(TargetTable.TargetReport.status, 'L');
        }
    }
}

TEST(RadarTtmTest, ValuesUnitsAndName)
{
    TargetState state;
    const std::string name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
    // Unit K applies to distance, speed and CPA alike: 10 km becomes 5.39957 NM, 20 km/h becomes
    // 10.79914 knots, and a CPA of 2 km becomes 1.07991 NM. The empty TCPA field stays not
    // available.
    const std::string s = "$RATTM,3,10,45,T,20,90,T,2,,K," + name40 + ",T,R,,M"; // 76 characters
    ASSERT_EQ(ParseTtm(1, 3000, s.c_str()), 2);
    const TargetReportRecord& r = TargetTable.TargetReport;
    EXPECT_EQ(r.number, 3003u);
    EXPECT_NEAR(r.distance, 5.3995681f, 1e-5);
    EXPECT_NEAR(r.speed, 10.799136f, 1e-4);
    EXPECT_NEAR(r.cpa, 1.0799136f, 1e-5);
    EXPECT_EQ(r.tcpa, kNotAvailable);
    EXPECT_EQ(r.acquisitionType, 'M');
    EXPECT_TRUE(r.referenceTarget);
    const Arpa_typ& t = TargetTable[SlotOf(3003)];
    // The label in the table keeps the first 32 of the 40 characters.
    EXPECT_EQ(std::string(t.label), name40.substr(0, 32));
    EXPECT_EQ(t.acquisition, 'M');
    EXPECT_NEAR(t.distance, 5.3995681f, 1e-3);
    EXPECT_NEAR(t.bearing, 45.0f, 0.05f);
}

TEST(RadarTtmTest, WithTheAssociationTheLabelNumberNamesTheTarget)
{
    TargetState state;
    // With the association on, a TTM number is looked up as a label number instead of being added
    // to the base.
    TargetTable.TargetConnector.associationEnabled = true;
    const char* ttm = "$RATTM,07,2.5,90.0,T,7.0,20.0,T,0.5,3.0,N,,T,,,";
    // No TLB has bound label number 7 yet, so no target is entered, though the sentence is valid
    // and still sets the TTM age.
    EXPECT_EQ(ParseTtm(0, 1000, ttm), 0);
    EXPECT_EQ(TargetTable.RadarOwnShip[0].ttmFresh, 10);
    // Binds label number 7 to target 12 of base 2000, that is 2012. The result is 0 because no
    // target is entered by this.
    EXPECT_EQ(ParseTlb(0, 2000, "$RATLB,12,07"), 0);
    // The identical sentence now updates 2012, and 1007 must not appear beside it.
    EXPECT_EQ(ParseTtm(0, 1000, ttm), 2);
    EXPECT_GE(SlotOf(2012), 0);
    EXPECT_LT(SlotOf(1007), 0);
}

TEST(RadarTtdTest, SentenceFrame)
{
    const std::string record = TtdRecord{}.Armoured();
    struct Case {
        // The fields after the sentence name are total, number, message identifier, payload and
        // fill bits. Each refused case breaks one of them, and a refused frame leaves the TTD age
        // at 0.
        std::string sentence;
        bool decoded;
        bool aged; // TTD age set
    } cases[] = {
        {"!RATTD,01,01,," + record + ",0", true, true},
        {"!RATTD,02,01,," + record + ",0", false, false}, // several sentences need an identifier
        {"!RATTD,01,01,3," + record + ",0", false, false},
        {"!RATTD,00,01,," + record + ",0", false, false},
        {"!RATTD,0a,01,3," + record + ",0", false, false},
        {"!RATTD,01,02,," + record + ",0", false, false}, // number above total
        {"!RATTD,01,01,," + record + ",6", false, false},
        {"!RATTD,01,01,," + record + "!,0", false, false},
    };
    for (const Case& c : cases) {
        TargetState state;
        // Needed in every round, as a fresh TargetState has the association switched off.
        TargetTable.TargetConnector.associationEnabled = true;
        EXPECT_EQ(ParseTtd(0, 2000, c.sentence.c_str()), c.decoded ? 2 : 0) << c.sentence;
        EXPECT_EQ(TargetTable.RadarOwnShip[0].ttdFresh, c.aged ? 10 : 0) << c.sentence;
        EXPECT_EQ(SlotOf(2005) >= 0, c.decoded) << c.sentence;
    }
    TargetState state;
    EXPECT_EQ(ParseTtd(0, 2000, cases[0].sentence.c_str()), 0); // association off: TTD is not read
    EXPECT_EQ(TargetTable.RadarOwnShip[0].ttdFresh, 0);
}

TEST(RadarTtdTest, RecordsAndTheirValues)
{
    TargetState state;
    TargetTable.TargetConnector.associationEnabled = true;
    TtdRecord a;
    a.heading = 1234;
    a.correlation = 9;
    a.stabilised = 1;
    a.test = 1;
    a.status = 7;
    // One record takes 15 characters, so the sixteenth cannot form another and is dropped without
    // affecting the result.
    ASSERT_EQ(DecodeTtdPayload(2000, a.Armoured() + "w"), 2); // one character left over is ignored
    const Arpa_typ& t = TargetTable[SlotOf(2005)];
    EXPECT_NEAR(t.distance, 2.5f, 0.01f);
    // The heading keeps its raw tenths of a degree, while the distance above is scaled from 250 to
    // 2.5 NM.
    EXPECT_EQ(t.heading, 1234);
    EXPECT_EQ(t.aisFlags, 9);
    // Stabilised 1 yields both through-water flags, and status 7 yields the CPA alarm together
    // with its acknowledgement. The whole value is compared, so an extra flag fails the test.
    EXPECT_EQ(t.flags, kFlagFromTtd | kFlagTest | kFlagSpeedThroughWater | kFlagCourseThroughWater |
                           kFlagRadarCpaAlarm | kFlagRadarCpaAcknowledged);

    // Status 2 without a distance passes and reports the target lost.
    TtdRecord lost;
    // The same missing distance is refused below with the default status 4; only the lost status
    // excuses it.
    lost.status = 2;
    lost.distance = 16383;
    EXPECT_EQ(DecodeTtdPayload(2000, lost.Armoured()), 2);
    // The loss shows in the age of the target already entered above, which keeps its slot.
    EXPECT_EQ(TargetTable[SlotOf(2005)].age, 61);

    struct Case {
        const char* what;
        TtdRecord r;
    } rejected[] = {
        {"number 0", [] { TtdRecord r; r.number = 0; return r; }()},
        {"status 3", [] { TtdRecord r; r.status = 3; return r; }()},
        {"status 5", [] { TtdRecord r; r.status = 5; return r; }()},
        {"no distance", [] { TtdRecord r; r.distance = 16383; return r; }()},
        {"no bearing", [] { TtdRecord r; r.bearing = 4095; return r; }()},
        {"heading 3600", [] { TtdRecord r; r.heading = 3600; return r; }()},
    };
    // The bad record comes first and a good one with number 6 follows, so the decoder has to step
    // over exactly 15 characters to find target 2006. The result is 2 because that one was
    // entered.
    for (const Case& c : rejected) {
        TargetState fresh;
        TargetTable.TargetConnector.associationEnabled = true;
        // A rejected record does not stop the next one.
        TtdRecord next;
        next.number = 6;
        EXPECT_EQ(DecodeTtdPayload(2000, c.r.Armoured() + next.Armoured()), 2) << c.what;
        EXPECT_LT(SlotOf(2000 + static_cast<int>(c.r.number)), 0) << c.what;
        EXPECT_GE(SlotOf(2006), 0) << c.what;
    }
}

TEST(RadarTtdTest, PartsAreJoinedInTheirNumberOrder)
{
    TargetState state;
    TargetTable.TargetConnector.associationEnabled = true;
    const std::string record = TtdRecord{}.Armoured();
    // The 15 characters are cut after the eighth, at bit 48, where the course ends and the heading
    // begins. Neither part holds a whole record, so target 2005 can only come from the joined
    // payload.
    const std::string second = "!RATTD,02,02,4," + record.substr(8) + ",0";
    const std::string first = "!RATTD,02,01,4," + record.substr(0, 8) + ",0";
    // Part 2 arrives first and is held; nothing is decoded until part 1 completes the set.
    EXPECT_EQ(ParseTtd(0, 2000, second.c_str()), 0);
    EXPECT_LT(SlotOf(2005), 0);
    EXPECT_EQ(ParseTtd(0, 2000, first.c_str()), 2);
    EXPECT_GE(SlotOf(2005), 0);
    encaps_collector& parts = TargetTable.RadarOwnShip[0].ttdParts;
    // The payload follows the part numbers, not the order of arrival.
    EXPECT_EQ(parts.Payload(), record);

    // A new message under the same identifier and total completes the held set again (kept duplicates).
    parts.AddPart("zz", 0, 2, 1, 4);
    // Part 1 is already held, so "zz" is not taken in and the payload stays the old one.
    EXPECT_TRUE(parts.IsComplete());
    EXPECT_EQ(parts.Payload(), record);
    parts.AddPart("zz", 3, 2, 1, 5); // another identifier starts afresh
    EXPECT_FALSE(parts.IsComplete());
    EXPECT_EQ(parts.LastFillBits(), 3);
}

TEST(RadarTlbTest, LabelsAreAppliedOnlyFromAWholeSentence)
{
    TargetState state;
    TargetTable.TargetConnector.associationEnabled = true;
    // Enters target 2005 first, so that the labels have a table slot to go to.
    ASSERT_EQ(DecodeTtdPayload(2000, TtdRecord{}.Armoured()), 2);
    const int slot = SlotOf(2005);
    ASSERT_GE(slot, 0);
    const Arpa_typ& t = TargetTable[slot];

    // The first two sentences begin with a valid pair for target 5, yet its label stays empty: one
    // bad pair, here a missing label or the number 10000, discards the whole sentence. The other
    // two show that a signed number is refused.
    for (const char* bad : {"$RATLB,5,NAME,6", "$RATLB,5,NAME,10000,X", "$RATLB,+5,NAME", "$RATLB,-5,NAME"}) {
        ParseTlb(0, 2000, bad);
        EXPECT_STREQ(t.label, "") << bad;
    }
    ParseTlb(0, 2000, "$RATLB,5,FERRY,6,07");
    EXPECT_STREQ(t.label, "FERRY");
    // "07" is kept as label number 7 for target 2006, although no such target was decoded here.
    // The binding belongs to radar 0, so radar 1 finds nothing.
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(0, 7), 2006);
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(1, 7), -1);

    struct Case {
        const char* label;
        // Nine digits, alone or after "MMSI=", set the MMSI. The first "MMSI=" and "MMSI=abc" each
        // follow a case that set one, so their 0 shows that the old value is cleared.
        std::int32_t mmsi;
    } mmsiCases[] = {
        {"244123456", 244123456}, {"MMSI=244123456", 244123456}, {"MMSI=", 0},
        {"244654321", 244654321}, {"MMSI=abc", 0},                {"-1", 0},
    };
    for (const Case& c : mmsiCases) {
        ParseTlb(0, 2000, (std::string("$RATLB,5,") + c.label).c_str());
        EXPECT_EQ(t.staticData.mmsi, c.mmsi) << c.label;
    }

    // '-2' acts as an empty label: the label number goes and the target's AIS block is cleared.
    ParseTlb(0, 2000, "$RATLB,5,244123456,6,-2");
    // Label number 7 was bound to 2006 by the FERRY sentence above and is released here, while
    // target 5 in the same sentence gets its MMSI.
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(0, 7), -1);
    EXPECT_EQ(t.staticData.mmsi, 244123456);
    // The trailing comma makes this a whole pair with an empty label, which clears the MMSI set
    // just before.
    ParseTlb(0, 2000, "$RATLB,5,");
    EXPECT_EQ(t.staticData.mmsi, 0);
    EXPECT_EQ(t.acquisition, 'N');
}
