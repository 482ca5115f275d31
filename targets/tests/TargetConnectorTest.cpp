// Association of radar-tracked targets with the AIS target of the same ship.
#include "targets/TargetConnector.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace targettest;

namespace {

// The link between the two sides: it is the AIS target's id and MMSI, and the label on the radar
// targets of the same ship.
constexpr std::int32_t kMmsi = 244123456;

// A target written straight into the table: radar targets carry their label MMSI in the AIS block.
void Put(int slot, int id, std::int8_t kind, std::uint16_t heading = kHeadingNoAisData, std::int32_t label = 0,
         int correlation = 0)
{
    // Writing here tells the connector nothing. Associations change only when the test calls
    // UpdateTarget for a slot afterwards.
    Arpa_typ& t = TargetTable[slot];
    t.id = id;
    t.kind = kind;
    t.status = 'T';
    t.heading = heading;
    t.assocFlags = 0;
    // For a radar target this byte holds the number of the TTD target it is correlated with, 0 for
    // none.
    t.aisFlags = static_cast<std::uint8_t>(correlation);
    // Must come before the label MMSI and the name are written below, as it would wipe them.
    t.staticData = AisStaticData{};
    t.label[0] = '\0';
    t.mmsi = 0;
    if (kind == kKindRadar) {
        t.staticData.mmsi = label;
    } else {
        t.mmsi = static_cast<std::uint32_t>(id);
        std::strcpy(t.staticData.name, "NORDIC STAR");
    }
}

// The base class is constructed before this body runs, so its start state is in place before the
// two targets are written.
struct Pair : TargetState {
    Pair()
    {
        Put(0, 1005, kKindRadar, 900, kMmsi); // TTD target 5 of radar 1
        Put(1, kMmsi, kKindAisVessel);
        // One update of the radar side is enough: the connector finds the AIS target by the label
        // and sets the flags of both slots.
        TargetTable.TargetConnector.UpdateTarget(0);
    }
};

} // namespace

TEST(TargetConnectorTest, RadarTargetWithHeadingAndLabelJoinsItsAisTarget)
{
    Pair p;
    // Each member carries the flags of the whole association, its own included, so both slots hold
    // the same value.
    EXPECT_EQ(TargetTable[0].assocFlags, kAssocRadar1Heading | kAssocAis);
    EXPECT_EQ(TargetTable[1].assocFlags, kAssocRadar1Heading | kAssocAis);
    EXPECT_STREQ(TargetTable[0].label, "NORDIC STAR");

    // While radar 1's button is on, its target stands for the ship and the AIS twin is hidden.
    // With the button off the AIS target shows again. In these cases show_ass_tgt_as_ais makes no
    // difference.
    struct Case {
        bool asAis, radar1, ais;
        bool radarShown, aisShown;
    } cases[] = {
        {true, true, true, true, false},
        {false, true, true, true, false},
        {true, false, true, true, true}, // a hidden source hides no other member
        {false, false, true, true, true},
    };
    for (const Case& c : cases) {
        TargetTable.TargetConnector.show_ass_tgt_as_ais = c.asAis;
        TargetTable.TargetConnector.buttons = TargetSourceButtons{c.radar1, false, c.ais};
        EXPECT_EQ(IsAssociatedTargetShown(0), c.radarShown) << c.asAis << c.radar1;
        EXPECT_EQ(IsAssociatedTargetShown(1), c.aisShown) << c.asAis << c.radar1;
    }
    EXPECT_EQ(TargetTable.TargetConnector.AisTargetOf(0), 1);
    // Asked about the AIS member itself, the connector answers with that same slot.
    EXPECT_EQ(TargetTable.TargetConnector.AisTargetOf(1), 1);

    TargetTable.TargetConnector.buttons = TargetSourceButtons{false, false, true};
    // The walk round the members skips those whose source button is off. With only AIS on it comes
    // back to its start; with radar 1 on it goes from 1 to 0 and back to 1.
    EXPECT_EQ(TargetTable.TargetConnector.NextAssociated(1), 1);
    TargetTable.TargetConnector.buttons = TargetSourceButtons{true, false, true};
    EXPECT_EQ(TargetTable.TargetConnector.NextAssociated(1), 0);
    EXPECT_EQ(TargetTable.TargetConnector.NextAssociated(0), 1);
}

TEST(TargetConnectorTest, LostRadarTargetSplitsTheAssociation)
{
    Pair p;
    // Status 'L' has no effect by itself; the update that follows takes the target out of its
    // association.
    TargetTable[0].status = 'L';
    TargetTable.TargetConnector.UpdateTarget(0);
    // The record keeps only its AIS member, which it loses too.
    EXPECT_EQ(TargetTable[0].assocFlags, 0);
    EXPECT_EQ(TargetTable[1].assocFlags, 0);
    ASSERT_FALSE(TargetTable.TargetConnector.Records().empty());
    // The update empties the record but leaves it in the list; Refresh is what removes it.
    TargetTable.TargetConnector.Refresh();
    EXPECT_TRUE(TargetTable.TargetConnector.Records().empty());
    EXPECT_EQ(TargetTable.TargetConnector.AisTargetOf(0), -1);
}

TEST(TargetConnectorTest, PlainTargetJoinsThroughItsCorrelationNumber)
{
    Pair p;
    // Neither a heading nor a label MMSI, so correlation number 5 is its only link: it matches id
    // 1005, which is 1000 + 5.
    Put(2, 1007, kKindRadar, kHeadingNoAisData, 0, 5); // TTM 7 of radar 1, correlated with TTD 5
    TargetTable.TargetConnector.UpdateTarget(2);
    const std::uint8_t all = kAssocRadar1Heading | kAssocRadar1Plain | kAssocAis;
    EXPECT_EQ(TargetTable[2].assocFlags, all);
    EXPECT_EQ(TargetTable[0].assocFlags, all);

    // A second plain target of the same radar replaces the first.
    Put(3, 1008, kKindRadar, kHeadingNoAisData, 0, 5);
    TargetTable.TargetConnector.UpdateTarget(3);
    EXPECT_EQ(TargetTable[3].assocFlags, all);
    // There is room for one plain member per radar, so the earlier one is released with its flags
    // cleared.
    EXPECT_EQ(TargetTable[2].assocFlags, 0);

    // Without the heading member the plain target has nothing to join.
    TargetTable[0].status = 'L';
    TargetTable.TargetConnector.UpdateTarget(0);
    TargetTable.TargetConnector.Refresh();
    EXPECT_EQ(TargetTable[3].assocFlags, 0);
    // The AIS target goes free as well, since no radar member is left beside it.
    EXPECT_EQ(TargetTable[1].assocFlags, 0);
}

TEST(TargetConnectorTest, RadarTwoMemberAndSourceButtons)
{
    Pair p;
    Put(4, 4003, kKindRadar, 450, kMmsi); // radar 2's TTD report of the same ship
    TargetTable.TargetConnector.UpdateTarget(4);
    EXPECT_EQ(TargetTable[4].assocFlags, kAssocRadar1Heading | kAssocRadar2Heading | kAssocAis);
    TargetTable.TargetConnector.show_ass_tgt_as_ais = true;
    // With both radar buttons on only one member is shown, and radar 1's comes before radar 2's.
    // Once radar 1's button is off, radar 2's target takes over and the AIS twin stays hidden.
    TargetTable.TargetConnector.buttons = TargetSourceButtons{true, true, true};
    EXPECT_TRUE(IsAssociatedTargetShown(0));
    EXPECT_FALSE(IsAssociatedTargetShown(4));
    EXPECT_FALSE(IsAssociatedTargetShown(1));
    TargetTable.TargetConnector.buttons = TargetSourceButtons{false, true, true};
    EXPECT_TRUE(IsAssociatedTargetShown(4));
    EXPECT_FALSE(IsAssociatedTargetShown(1));
}

TEST(TargetConnectorTest, LabelNumberIndex)
{
    TargetState state;
    TargetTable.TargetConnector.SetLabelNumber(0, 1005, 7);
    // Label numbers are kept per radar, so the same 7 can name a different target on each.
    TargetTable.TargetConnector.SetLabelNumber(1, 3005, 7);
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(0, 7), 1005);
    // A negative number takes the target's label away; a look-up without a match gives -1.
    TargetTable.TargetConnector.SetLabelNumber(0, 1005, -2);
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(0, 7), -1);
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(1, 7), 3005);
    // Index 2 stores nothing: the call is ignored and the look-up finds no target.
    TargetTable.TargetConnector.SetLabelNumber(2, 1005, 7);
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(2, 7), -1);
    Put(5, 1009, kKindRadar);
    EXPECT_EQ(TargetTable.TargetConnector.AisTargetOf(5), -1);
}
