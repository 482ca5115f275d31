// Targets of a silent sensor become lost; acknowledging the lost AIS frees the AIS targets being alerted.
#include "targets/LostTargets.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

using namespace targettest;

namespace {

// Each test calls Fill when it needs the full set of rows, so that table slots and rows share an
// index and a failure message's row number names the slot directly.
class LostTargetsTest : public ::testing::Test {
protected:
    // Slot i holds the target of row i.
    void Fill()
    {
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            Arpa_typ& t = TargetTable[i];
            t.id = rows[i].id;
            t.kind = rows[i].kind;
            t.status = 'T';
            t.alertState = kAlertStateLost;
        }
    }
    // The two radar rows differ only in id, which is what ties a radar target to its sensor: slot
    // 7 marks id 12 and slot 8 marks id 3012.
    struct Row {
        int id;
        std::int8_t kind;
    } rows[6] = {{12, kKindRadar},
                 {3012, kKindRadar},
                 {244000001, kKindAisVessel},
                 {244000002, kKindAisStatic},
                 {244000003, kKindTextSender},
                 {992440001, kKindAisStation}};
    TargetState state;
};

TEST_F(LostTargetsTest, EachSensorMarksOnlyItsOwnTargets)
{
    struct Case {
        int sensorSlot;
        // Character i is the status expected in slot i, so "TLTTTT" means that only id 3012 turned
        // 'L'. Slot 11 marks the four rows that are not radar targets; slots 4 and -1 mark none.
        const char* statuses; // of rows 0..5
    } cases[] = {{7, "LTTTTT"}, {8, "TLTTTT"}, {11, "TTLLLL"}, {4, "TTTTTT"}, {-1, "TTTTTT"}};
    for (const Case& c : cases) {
        // Refilled for each case, as an 'L' left by the previous sensor would otherwise be counted
        // against this one.
        Fill();
        MarkSensorTargetsLost(c.sensorSlot);
        for (std::size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(TargetTable[i].status, c.statuses[i]) << "sensor " << c.sensorSlot << " row " << i;
    }
}

TEST_F(LostTargetsTest, FreeSlotsStayFree)
{
    // Id -1 marks a free slot. Kind and status are those of a live radar target, so only the id
    // can keep the slot from being marked.
    TargetTable[0].id = -1;
    TargetTable[0].kind = kKindRadar;
    TargetTable[0].status = 'T';
    MarkSensorTargetsLost(7);
    EXPECT_EQ(TargetTable[0].status, 'T');
}

TEST_F(LostTargetsTest, ReleaseFreesAisVesselsStaticsAndStationsBeingAlerted)
{
    Fill();
    TargetTable[5].alertState = 0; // a station whose loss is not alerted stays
    ReleaseLostAisTargets();
    // Rows 0, 1 and 4 are in the lost alert state too and stay because of their kind; row 5 stays
    // because its alert state was cleared.
    const bool freed[] = {false, false, true, true, false, false};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(TargetTable[i].id == -1, freed[i]) << "row " << i;
}

} // namespace
