// The slot a report goes to, found through the slot index, is always the one walking the table in order
// gives: over long runs of new, repeated, freed and revived targets, radar targets among them, up to a
// full table.
#include "platform/geodesy/cmgbase.h"
#include "targets/AisMessage.h"
#include "targets/TargetReport.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace targettest;

namespace {

// The slot the table's rules give a report: the first whose id (or for AIS, MMSI) is the number, else the
// first free one; -1 when the table is full.
int ExpectedSlot(int kind, std::uint32_t number)
{
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        if ((kind > 3 && t.mmsi == number) || t.id == static_cast<std::int32_t>(number))
            return slot;
    }
    for (int slot = 0; slot < kTargetSlots; ++slot)
        if (TargetTable[slot].id == -1)
            return slot;
    return -1;
}

int AisReport(std::uint32_t mmsi)
{
    aisDecoder.AisMessage.mmsi = mmsi;
    aisDecoder.AisMessage.repeat = 0;
    aisDecoder.AisMessage.navStatus = 0;
    aisDecoder.AisMessage.pos = GeoPoint{deg2nrm(5.01), deg2nrm(52.01)};
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = mmsi;
    TargetTable.TargetReport.status = 'T';
    return UpdateAisTarget(kKindAisVessel, aisDecoder.AisMessage);
}

int RadarReport(std::uint32_t number)
{
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = number;
    TargetTable.TargetReport.distance = 1.0f;
    TargetTable.TargetReport.status = 'T';
    TargetTable.TargetReport.speed = TargetTable.TargetReport.course = 1023.0f;
    return UpdateAisTarget(kKindRadar, aisDecoder.AisMessage);
}

TEST(TargetSlotIndexTest, EveryReportFindsTheSlotTheTableOrderGives)
{
    TargetState state;
    std::mt19937 random(11);
    // More vessels than slots, so that the table fills up and slots are taken over by others.
    std::vector<std::uint32_t> vessels;
    for (int i = 0; i < 2600; ++i)
        vessels.push_back(200000000u + static_cast<std::uint32_t>(random() % 500000000u));
    std::uniform_int_distribution<int> op(0, 99), pick(0, static_cast<int>(vessels.size()) - 1),
        slotPick(0, kTargetSlots - 1), radarPick(1000, 1400);
    for (int step = 0; step < 30000; ++step) {
        const int o = op(random);
        if (o < 70) {
            const std::uint32_t mmsi = vessels[static_cast<std::size_t>(pick(random))];
            const int expected = ExpectedSlot(kKindAisVessel, mmsi);
            AisReport(mmsi);
            ASSERT_EQ(TargetTable.CurrentTargetSlot, expected) << "step " << step << " vessel " << mmsi;
        } else if (o < 80) {
            const auto number = static_cast<std::uint32_t>(radarPick(random));
            const int expected = ExpectedSlot(kKindRadar, number);
            RadarReport(number);
            ASSERT_EQ(TargetTable.CurrentTargetSlot, expected) << "step " << step << " radar " << number;
        } else if (o < 97) {
            // A lost target is let go; an AIS slot keeps its MMSI and is taken up again by that vessel.
            FreeTargetSlot(slotPick(random));
        } else {
            const std::uint32_t mmsi = vessels[static_cast<std::size_t>(pick(random))];
            int expected = -1;
            for (int slot = 0; slot < kTargetSlots && expected < 0; ++slot)
                if (TargetTable[slot].kind == kKindAisVessel && TargetTable[slot].mmsi == mmsi)
                    expected = slot;
            ASSERT_EQ(FindAisVesselSlot(mmsi), expected) << "step " << step;
        }
    }
}

TEST(TargetSlotIndexTest, ASlotOverwrittenBehindTheIndexIsNotTakenForItsOldTarget)
{
    TargetState state;
    AisReport(244000001);
    ASSERT_EQ(TargetTable.CurrentTargetSlot, 0);
    // The slot is given another target without the table's functions.
    TargetTable[0].id = 244000009;
    TargetTable[0].mmsi = 244000009;
    EXPECT_EQ(FindAisVesselSlot(244000001), -1);
    AisReport(244000001);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 1);
    AisReport(244000009);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 0);
}

} // namespace
