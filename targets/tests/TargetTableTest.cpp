// The target table: slot allocation and update, ageing to lost and release, tracks and fill level.
#include "targets/TargetTable.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "targets/AisMessage.h"
#include "targets/TargetDeadReckoning.h"
#include "targets/TargetHooks.h"
#include "targets/TargetReport.h"
#include "targets/UpdateAisTarget.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
// Looks for an entry that has the key and is active at once. A key that is not in the list gives
// false just like an inactive entry, so expecting false says only that the alert is not raised.
bool IsAlertActiveTargetTableTest(const AlarmManager& alarms, int key)
{
    for (const TAlarm& a : alarms.Alerts)
        if (a.Key == key && a.Active)
            return true;
    return false;
}
} // namespace

using namespace targettest;

namespace {

// Degrees become the 1/10000 minute units of AIS positions: 5.0 degrees gives 3000000. Rounding
// matters because 52 + 1/60 has no exact binary value, and truncation could end one unit low.
long long AisPositionUnits(double degrees)
{
    return std::llround(degrees * 600000.0);
}

// A class A position report from a point north of the own ship (52 N 5 E) at `miles`.
std::string ReportAt(std::uint32_t mmsi, double miles, int navStatus = 0, int sog = 120)
{
    // The fields carry no names, so their order and widths are the message layout and must add up
    // to the 168 bits of a position report. Speed and course go in as tenths (120 is 12 knots, 900
    // is 90 degrees). A mile north is one minute of latitude, hence miles / 60.
    return PayloadBuilder()
        .Add(1, 6)
        .Add(0, 2)
        .Add(mmsi, 30)
        .Add(navStatus, 4)
        .Signed(-128, 8)
        .Add(sog, 10)
        .Add(0, 1)
        .Signed(AisPositionUnits(5.0), 28)
        .Signed(AisPositionUnits(52.0 + miles / 60.0), 27)
        .Add(900, 12)
        .Add(90, 9)
        .Add(10, 6)
        .Add(0, 25)
        .Armoured();
}

// Feeds UpdateAisTarget directly through the shared report record, without a sentence. In these
// tests a result of 2 means the report was taken and 0 that it was not.
int RadarReportTargetTableTest(std::uint32_t number, float distance, char status = 'T')
{
    // Clearing the whole record first keeps fields set by an earlier report, such as fromTtd or
    // the reference letters, out of this one.
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = number;
    TargetTable.TargetReport.distance = distance;
    TargetTable.TargetReport.bearing = 0.0f;
    TargetTable.TargetReport.speed = 10.0f;
    TargetTable.TargetReport.course = 90.0f;
    TargetTable.TargetReport.status = status;
    TargetTable.TargetReport.cpa = 0.5f;
    TargetTable.TargetReport.tcpa = 12.0f;
    TargetTable.TargetReport.acquisitionType = 'A';
    return UpdateAisTarget(kKindRadar, aisDecoder.AisMessage);
}

// Base of most tests here. Members are constructed before the constructor body runs, so the own
// position copied there is the one left by the state member.
class TargetTableTest : public ::testing::Test {
protected:
    TargetTableTest()
    {
        // With both antennas at the own position, a distance reported by radar can be compared
        // directly with the target's distance from the own ship.
        TargetTable.RadarOwnShip[0].antenna = TargetTable.TargetClock.ownPosition;
        TargetTable.RadarOwnShip[1].antenna = TargetTable.TargetClock.ownPosition;
    }
    TargetState state;
};

TEST_F(TargetTableTest, ReportsTakeTheFirstFreeSlotAndUpdateTheirOwn)
{
    EXPECT_EQ(Decode(ReportAt(244000001, 1.0)), 2);
    EXPECT_EQ(Decode(ReportAt(244000002, 2.0)), 2);
    EXPECT_EQ(RadarReportTargetTableTest(1003, 3.0f), 2);
    EXPECT_EQ(TargetTable[0].id, 244000001);
    EXPECT_EQ(TargetTable[1].id, 244000002);
    EXPECT_EQ(TargetTable[2].id, 1003);
    EXPECT_EQ(TargetTable[2].kind, kKindRadar);
    EXPECT_EQ(TargetTable[2].heading, kHeadingNoAisData);
    EXPECT_NEAR(TargetTable[2].distance, 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(TargetTable[2].cpa, 0.5f);
    EXPECT_EQ(TargetTable[2].acquisition, 'A');

    // A non-zero age makes the reset visible: the second report must bring it back to 0 in slot 1,
    // and slot 3 must stay free because no new target was made.
    TargetTable[1].age = 50;
    EXPECT_EQ(Decode(ReportAt(244000002, 2.5)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 1);
    EXPECT_EQ(TargetTable[1].age, 0);
    EXPECT_NEAR(TargetTable[1].distance, 2.5f, 0.01f);
    EXPECT_EQ(TargetTable[3].id, -1);
}

TEST_F(TargetTableTest, AFreedSlotStillHoldingTheMmsiIsRevived)
{
    Decode(ReportAt(244000001, 1.0));
    Decode(ReportAt(244000002, 2.0));
    FreeTargetSlot(0);
    // Slot 0 is now free and remembers no vessel, while slot 1 is free but still holds its MMSI.
    // The returning vessel must therefore go past the first free slot and take slot 1.
    TargetTable[0].mmsi = 0;
    FreeTargetSlot(1);
    EXPECT_EQ(Decode(ReportAt(244000002, 2.0)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 1);
    EXPECT_EQ(TargetTable[1].id, 244000002);
    EXPECT_EQ(TargetTable[0].id, -1);
}

TEST_F(TargetTableTest, ReportsAreIgnoredWithoutOwnPositionOrFromTheOwnMmsi)
{
    // Without a valid own position neither an AIS nor a radar report is taken, and the table stays
    // empty.
    TargetTable.TargetClock.ownPositionValid = false;
    EXPECT_EQ(Decode(ReportAt(244000001, 1.0)), 0);
    EXPECT_EQ(RadarReportTargetTableTest(1001, 1.0f), 0);
    EXPECT_EQ(TargetTable[0].id, -1);
}

TEST_F(TargetTableTest, FarAisTargetsGetNoSlotOnceTheFirst501AreTaken)
{
    // Only the ids are written, which is enough to make slots 0 to 500 count as taken. The next
    // vessel would then be the 502nd.
    for (int slot = 0; slot <= 500; ++slot)
        TargetTable[slot].id = 100 + slot;
    TargetTable.TargetSettings.SleepingHideRange = 20;
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    // At 30 NM the vessel is outside both the 20 NM and the 10 NM range and gets nothing. At 8 NM
    // it is inside both and takes slot 501.
    EXPECT_EQ(Decode(ReportAt(244000001, 30.0)), 0);
    EXPECT_EQ(TargetTable[501].id, -1);
    EXPECT_EQ(Decode(ReportAt(244000001, 8.0)), 2);
    EXPECT_EQ(TargetTable[501].id, 244000001);
    // Radar TTM reports are never refused for distance.
    EXPECT_EQ(RadarReportTargetTableTest(1001, 30.0f), 2);
}

TEST_F(TargetTableTest, AFullTableRefusesNewTargets)
{
    for (int slot = 0; slot < kTargetSlots; ++slot)
        TargetTable[slot].id = 100000 + slot;
    // Refusal shows in two ways: the result is 0 and the current slot is -1, so a caller must not
    // index the table with it.
    EXPECT_EQ(Decode(ReportAt(244000001, 1.0)), 0);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, -1);
    EXPECT_EQ(RadarReportTargetTableTest(1001, 1.0f), 0);
}

// A full table keeps the nearest vessels: a newcomer takes the slot of the farthest lost target, else of
// the farthest sleeping one, else of the farthest of all, and only of one farther than itself.
TEST_F(TargetTableTest, AFullTableGivesTheFarthestSlotToANearerVessel)
{
    constexpr std::uint32_t kFirst = 244000000;
    TargetTable.TargetSettings.ActivationRange = 9999.0f; // "no limit"
    // Distances repeat from 5 to 19 NM in steps of one, so slots 14, 29, 44 and so on share the
    // largest. Slot 14 is the first of them and is the one expected to give way.
    for (int i = 0; i < kTargetSlots; ++i)
        ASSERT_EQ(Decode(ReportAt(kFirst + i, 5.0 + (i % 15))), 2) << i;
    // Slot 1007 lies at 7 NM (1007 % 15 is 2) and slot 1201 at 6 NM (1201 % 15 is 1). Both are
    // much nearer than the 19 NM targets, so their being chosen later shows that the lost or
    // sleeping state counts before distance.
    const int farthest = 14, lost = 1007, sleeping = 1201;
    ASSERT_NEAR(TargetTable[farthest].distance, 19.0, 0.05);

    // No lost or sleeping target: the farthest of all gives way to the vessel 0.31 NM off.
    EXPECT_EQ(Decode(ReportAt(kFirst + 5000, 0.31)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, farthest);
    EXPECT_EQ(TargetTable[farthest].id, static_cast<int>(kFirst + 5000));
    EXPECT_EQ(CheckTargetFillLevel(), kTargetSlots) << "the table stays full";

    // A sleeping target goes before the tracked ones, a lost one before both, nearer ones as well.
    TargetTable[sleeping].active = 0;
    TargetTable[lost].status = 'L';
    TargetTable[lost].alertState = kAlertStateLost;
    EXPECT_EQ(Decode(ReportAt(kFirst + 5001, 0.5)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, lost);
    // The lost slot now holds a tracked vessel, so the sleeping slot is next in line.
    EXPECT_EQ(Decode(ReportAt(kFirst + 5002, 0.5)), 2);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, sleeping);

    // A vessel no nearer than every other stays out, and the one given up can come back only nearer.
    EXPECT_EQ(Decode(ReportAt(kFirst + 6000, 19.5)), 0);
    // Other targets at 19 NM are still in the table. The returning vessel is as far off as they
    // are, not nearer, and a tie does not win a slot.
    EXPECT_EQ(Decode(ReportAt(kFirst + farthest, 19.0)), 0);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, -1);
}

TEST_F(TargetTableTest, LostReports)
{
    // The current slot reads 0 although no target was made, so it is the id of -1 that shows the
    // slot is still free.
    EXPECT_EQ(RadarReportTargetTableTest(1001, 2.0f, 'L'), 0);
    EXPECT_EQ(TargetTable.CurrentTargetSlot, 0);
    EXPECT_EQ(TargetTable[0].id, -1) << "a lost report creates nothing";

    TargetTable.TargetSettings.LostTargetRange = 5;
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    RadarReportTargetTableTest(1001, 2.0f);
    // An 'E' report for a known target is accepted, but sets the age to 61, just past the radar
    // limit of 60. The loss itself comes with the next ageing tick. At 2 NM the target is within
    // the 5 NM lost range, so it stays as lost instead of expiring.
    EXPECT_EQ(RadarReportTargetTableTest(1001, 2.0f, 'E'), 2);
    EXPECT_EQ(TargetTable[0].age, 61);
    AgeTargets();
    EXPECT_EQ(TargetTable[0].status, 'L');
    EXPECT_EQ(TargetTable[0].alertState, kAlertStateLost);
    RadarReportTargetTableTest(1001, 2.0f);
    EXPECT_EQ(TargetTable[0].alertState, 0) << "an accepted report ends the loss";
    EXPECT_EQ(TargetTable[0].status, 'T');
}

// One kind of vessel with the two ages that bound its life. Both are the last second in the old
// state: with 120 and 180, tick 120 still leaves 'T', tick 121 gives 'L', tick 180 still leaves
// 'L' and tick 181 gives 'X'.
struct AgeCase {
    const char* what;
    int navStatus;
    int sog; // 0.1 knot
    bool staticReceived;
    int lostAfter;
    int expiredAfter;
};

class TargetAgeingTest : public TargetTableTest, public ::testing::WithParamInterface<AgeCase> {};

// Each AgeTargets call is one second. The tick counts are exact, so a limit that is off by one in
// either direction fails.
TEST_P(TargetAgeingTest, LostThenExpiredThenFreed)
{
    const AgeCase& c = GetParam();
    TargetTable.TargetSettings.LostTargetRange = 5;
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    Decode(ReportAt(244000001, 1.0, c.navStatus, c.sog));
    // A non-zero epfd is what marks the static data as received here; no static message is
    // decoded.
    if (c.staticReceived)
        TargetTable[0].staticData.epfd = 1;
    Arpa_typ& t = TargetTable[0];
    for (int second = 1; second <= c.lostAfter; ++second)
        AgeTargets();
    EXPECT_EQ(t.status, 'T');
    AgeTargets();
    EXPECT_EQ(t.status, 'L');
    EXPECT_EQ(t.alertState, kAlertStateLost);
    // The loop starts at lostAfter + 2 because lostAfter + 1 ticks have already run, so it ends
    // after exactly expiredAfter ticks.
    for (int second = c.lostAfter + 2; second <= c.expiredAfter; ++second)
        AgeTargets();
    EXPECT_EQ(t.status, 'L');
    // Expired, but active and within the lost-target range on the chart: kept until released.
    AgeTargets();
    EXPECT_EQ(t.status, 'X');
    EXPECT_EQ(t.id, 244000001);
    // Being active is what kept the expired target. Once it sleeps, the next tick frees the slot,
    // which also sets repeat to 3 and clears the alert state.
    t.active = 0;
    AgeTargets();
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.repeat, 3);
    EXPECT_EQ(t.alertState, 0);
}

// The long limits of 420 and 600 s go to slow vessels that are at anchor or have no static data
// yet. Moored at 4 knots, under way at 1 knot with static data, or at speed 1023 (not available),
// a vessel gets the short limits of 120 and 180 s.
INSTANTIATE_TEST_SUITE_P(Kinds, TargetAgeingTest,
                         ::testing::Values(AgeCase{"at anchor at 1 knot", 1, 10, true, 420, 600},
                                           AgeCase{"under way at 12 knots", 0, 120, true, 120, 180},
                                           AgeCase{"moored at 4 knots", 5, 40, true, 120, 180},
                                           AgeCase{"no static data yet at 2 knots", 0, 20, false, 420, 600},
                                           AgeCase{"under way, static data received, 1 knot", 0, 10, true,
                                                   120, 180},
                                           AgeCase{"speed not available", 1, 1023, true, 120, 180}));

TEST_F(TargetTableTest, RadarAndStationTargetsAgeByTheirOwnLimits)
{
    // The limits come back through the two reference arguments and depend here on the kind alone.
    // A station is lost after 75 minutes and expires after 90.
    Arpa_typ t{};
    int lost = 0, expired = 0;
    t.kind = kKindRadar;
    TargetAgeLimits(t, lost, expired);
    EXPECT_EQ(lost, 60);
    EXPECT_EQ(expired, 90);
    t.kind = kKindAisStation;
    TargetAgeLimits(t, lost, expired);
    EXPECT_EQ(lost, 4500);
    EXPECT_EQ(expired, 5400);
}

TEST_F(TargetTableTest, LostTargetsBeyondTheLostRangeOrSleepingExpireAtOnce)
{
    TargetTable.TargetSettings.LostTargetRange = 2;
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    Decode(ReportAt(244000001, 1.0)); // near and active
    Decode(ReportAt(244000002, 3.0)); // beyond the lost range
    // Age 120 is the last tracked second for a vessel at 12 knots, so a single tick carries both
    // past it. Only the one at 1 NM is inside the 2 NM lost range and remains.
    TargetTable[0].age = TargetTable[1].age = 120;
    AgeTargets();
    EXPECT_EQ(TargetTable[0].status, 'L');
    EXPECT_EQ(TargetTable[1].id, -1) << "expired and freed in one step";

    // "0 (off)": no distance limit, the far target is kept as lost.
    TargetTable.TargetSettings.LostTargetRange = 0;
    Decode(ReportAt(244000002, 3.0));
    const int far = TargetTable.CurrentTargetSlot;
    TargetTable[far].age = 120;
    AgeTargets();
    EXPECT_EQ(TargetTable[far].status, 'L');
    EXPECT_EQ(TargetTable[far].id, 244000002);
}

// A lost target's display state after the tick, and whether a sleeping one stays lost.
TEST_F(TargetTableTest, LostTargetsTakeTheLostDisplayStates)
{
    // As the table shows, state -1 becomes 1, states 0, 1, 3 and 4 become 2, and 5 and 6 are left
    // alone. The sleeping cases start at 4 or higher, which keeps them from expiring at once.
    struct Case {
        bool active;
        std::int8_t before;
        char status;
        std::int8_t after;
    } cases[] = {{true, -1, 'L', 1}, {true, 0, 'L', 2}, {true, 1, 'L', 2}, {true, 3, 'L', 2},
                 {true, 4, 'L', 2},  {true, 5, 'L', 5}, {true, 6, 'L', 6}, {false, 4, 'L', 2},
                 {false, 5, 'L', 5}, {false, 6, 'L', 6}};
    TargetTable.TargetSettings.ActivationRange = 9999.0f;
    for (const Case& c : cases) {
        // Each case starts from an empty table so that the vessel is back in slot 0 with nothing
        // left from the case before.
        ResetTargetTable();
        ASSERT_EQ(Decode(ReportAt(244000001, 1.0)), 2);
        Arpa_typ& t = TargetTable[0];
        t.active = c.active;
        t.alertState = c.before;
        t.age = 120;
        AgeTargets();
        EXPECT_EQ(t.status, c.status) << int(c.before) << " active " << c.active;
        EXPECT_EQ(t.alertState, c.after) << int(c.before) << " active " << c.active;
    }
    // Sleeping and in a state below 4: expired and freed at once.
    ResetTargetTable();
    ASSERT_EQ(Decode(ReportAt(244000001, 1.0)), 2);
    TargetTable[0].active = 0;
    TargetTable[0].alertState = kAlertStateLost;
    TargetTable[0].age = 120;
    AgeTargets();
    EXPECT_EQ(TargetTable[0].id, -1);
}

// Range and bearing follow the own ship's moves and the position the target is drawn at.
TEST_F(TargetTableTest, RangeAndBearingFollowTheOwnShipEverySecond)
{
    ASSERT_EQ(Decode(ReportAt(244000001, 1.0)), 2);
    const Arpa_typ& t = TargetTable[0];
    EXPECT_NEAR(t.distance, 1.0, 0.01);
    // The own ship runs 0.76 NM north, the target's reports stop.
    const GeoPoint start = TargetTable.TargetClock.ownPosition;
    // The start is copied first because the result is written over the own position itself. The
    // target was 1.0 NM north, so a run of 0.76 NM leaves 0.24.
    RL_DirPosComputation(&start, &TargetTable.TargetClock.ownPosition, 0.0, 0.76);
    AgeTargets();
    EXPECT_NEAR(t.distance, 0.24, 0.01);
    EXPECT_NEAR(t.bearing, 0.0, 0.5);
    // Two more NM: the target is astern.
    const GeoPoint passed = TargetTable.TargetClock.ownPosition;
    // This run of 1.0 NM passes the target, which was 0.24 NM ahead. It ends 0.76 NM behind, so
    // the bearing turns from 0 to 180.
    RL_DirPosComputation(&passed, &TargetTable.TargetClock.ownPosition, 0.0, 1.0);
    AgeTargets();
    EXPECT_NEAR(t.distance, 0.76, 0.01);
    EXPECT_NEAR(t.bearing, 180.0, 0.5);
}

TEST_F(TargetTableTest, ReplayWithoutPlayingHoldsTheAge)
{
    Decode(ReportAt(244000001, 1.0));
    TargetTable.TargetClock.replayMode = true;
    // 500 ticks are far more than the 180 s after which this vessel would expire, so an age of 0
    // shows that time really stands still.
    for (int i = 0; i < 500; ++i)
        AgeTargets();
    EXPECT_EQ(TargetTable[0].age, 0);
    EXPECT_EQ(TargetTable[0].status, 'T');
    TargetTable.TargetClock.replayPlaying = true;
    AgeTargets();
    EXPECT_EQ(TargetTable[0].age, 1);
}

// Between reports a target stands where its last report put it, moved on by its speed over the report's
// age; from 13 s on it is left where it is.
TEST_F(TargetTableTest, TargetsMoveOnFromTheirLastReportUntilItIsThirteenSecondsOld)
{
    Decode(ReportAt(244000001, 1.0)); // 12 kn, course 090
    const Arpa_typ& t = TargetTable[0];
    const GeoPoint reported = t.reportPos;
    ASSERT_EQ(t.pos, reported);
    struct Case {
        int age;
        double miles;
    } cases[] = {{0, 0.0}, {6, 12.0 * 6 / 3600}, {12, 12.0 * 12 / 3600}};
    // Twelve knots for 6 s is 0.02 NM and for 12 s 0.04 NM. The ages are set by hand and only the
    // advance is called, so no ageing step interferes. The direction is checked only when there is
    // movement, as a zero distance has none.
    for (const Case& c : cases) {
        TargetTable[0].age = c.age;
        AdvanceTargetsSinceReport();
        double distance = 0.0, azimuth = 0.0;
        ASSERT_EQ(RL_InvPosComputation(&reported, &t.pos, &distance, &azimuth), 0);
        EXPECT_NEAR(distance, c.miles, 1e-4) << c.age;
        if (c.miles > 0) {
            EXPECT_NEAR(rad2deg(azimuth), 90.0, 0.5) << c.age;
        }
    }
    // A copy is needed because t refers to the live slot. At age 13 the function returns false and
    // the target keeps its place instead of going back to the reported position.
    const GeoPoint held = t.pos;
    TargetTable[0].age = 13;
    EXPECT_FALSE(AdvanceTargetsSinceReport());
    EXPECT_EQ(t.pos, held);
}

TEST_F(TargetTableTest, SimulatedTargetsMoveAndAreDroppedAfterTwoDays)
{
    Arpa_typ& t = TargetTable[0];
    t.id = 5001;
    t.kind = kKindSimulated;
    t.speed = 10.0f;
    t.course = 90.0f;
    // The element at index kTrackPoints holds the start of the run. The position is worked out
    // from it and the time gone by: 10 knots for 3600 s gives 10 NM on course 090.
    t.trackPos[kTrackPoints] = TargetTable.TargetClock.ownPosition;
    t.trackTime[kTrackPoints] = TargetTable.TargetClock.now - 3600;
    AgeTargets();
    double distance = 0.0, azimuth = 0.0;
    InvPosComputation(&TargetTable.TargetClock.ownPosition, &t.pos, &distance, &azimuth, 0);
    EXPECT_NEAR(distance, 10.0, 0.01);
    EXPECT_NEAR(rad2deg(azimuth), 90.0, 0.2);
    EXPECT_EQ(t.status, 0) << "simulated targets are not aged to lost";
    // 172800 s is two days. Dropping a simulated target clears its MMSI as well as its id.
    t.age = 172800;
    AgeTargets();
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.mmsi, 0u);
}

TEST_F(TargetTableTest, TracksKeepTheNewest119Points)
{
    Decode(ReportAt(244000001, 1.0));
    TargetTable.TargetSettings.TrackInterval = 0;
    Arpa_typ& t = TargetTable[0];
    for (int i = 0; i < 120; ++i) {
        // The minute must differ from the last one recorded, so it runs 1 to 59 and then wraps to
        // 0. Input must also have arrived since then, which is why the flag is set on every pass.
        TargetTable.TargetClock.minute = (i + 1) % 60;
        TargetTable.TargetClock.now += 60;
        TargetTable.TargetClock.inputArrived = true;
        RecordTargetTracks();
    }
    EXPECT_EQ(t.trackCount, 119);
    const std::int32_t last = TargetTable.TargetClock.now;
    EXPECT_EQ(t.trackTime[118], last);
    // Of 120 recordings a minute apart, 119 are kept. The oldest kept is 118 minutes before the
    // newest; the one at 119 minutes has been shifted out.
    EXPECT_EQ(t.trackTime[0], last - 118 * 60) << "the first recording was dropped";
    EXPECT_EQ(t.trackCourse[0], 900);
    EXPECT_EQ(t.trackSpeed[0], 120);

    // No input since the last minute, or the same minute: nothing recorded.
    TargetTable.TargetClock.minute = 5;
    // The minute is new but the flag was not set again. Nothing is recorded, which shows that an
    // earlier recording used the flag up.
    RecordTargetTracks();
    EXPECT_EQ(t.trackTime[118], last);
    TargetTable.TargetClock.inputArrived = true;
    TargetTable.TargetClock.now += 60;
    RecordTargetTracks();
    EXPECT_EQ(t.trackTime[118], TargetTable.TargetClock.now);
    TargetTable.TargetClock.inputArrived = true;
    TargetTable.TargetClock.now += 1;
    RecordTargetTracks();
    EXPECT_EQ(t.trackTime[118], TargetTable.TargetClock.now - 1);
}

TEST_F(TargetTableTest, TrackPointsFollowTheInterval)
{
    Decode(ReportAt(244000001, 1.0));
    TargetTable.TargetSettings.TrackInterval = 3;
    struct Step {
        int minute;
        int count;
    };
    // A point needs more than the interval, not just the interval: from 10 to 13 is three minutes
    // and adds none, 14 does. The same holds for 17 and 18. Minute 2 follows 18 across the hour
    // and still adds a point.
    for (const Step& s :
         {Step{10, 1}, Step{12, 1}, Step{13, 1}, Step{14, 2}, Step{17, 2}, Step{18, 3}, Step{2, 4}}) {
        TargetTable.TargetClock.minute = s.minute;
        TargetTable.TargetClock.inputArrived = true;
        RecordTargetTracks();
        EXPECT_EQ(TargetTable[0].trackCount, s.count) << "minute " << s.minute;
    }
}

TEST_F(TargetTableTest, FillLevelAlertsOnCrossing)
{
    struct Step {
        int used;
        bool nearlyFull;
        bool full;
    };
    // The steps go up and down across both limits. 1901 used slots raise alert 1548 and 2000 raise
    // 1549; going down, 1999 clears only 1549 and 1900 clears the other.
    for (const Step& s : {Step{1900, false, false}, Step{1901, true, false}, Step{2000, true, true},
                          Step{1999, true, false}, Step{1900, false, false}}) {
        for (int slot = 0; slot < kTargetSlots; ++slot)
            TargetTable[slot].id = slot < s.used ? slot + 100 : -1;
        EXPECT_EQ(CheckTargetFillLevel(), s.used);
        EXPECT_EQ(IsAlertActiveTargetTableTest(state.alarms, 1548), s.nearlyFull) << s.used;
        EXPECT_EQ(IsAlertActiveTargetTableTest(state.alarms, 1549), s.full) << s.used;
    }
}

TEST_F(TargetTableTest, ResetClearsTargetsButNotTheOwnSlot)
{
    Decode(ReportAt(244000001, 1.0));
    // The own slot is marked by hand to show that the reset passes it by. For targets the reset
    // clears the MMSI too, so a vessel is not led back to its old slot as after FreeTargetSlot.
    TargetTable[kOwnAisSlot].id = 7;
    ResetTargetTable();
    EXPECT_EQ(TargetTable[0].id, -1);
    EXPECT_EQ(TargetTable[0].mmsi, 0u);
    EXPECT_EQ(TargetTable[kOwnAisSlot].id, 7);
}

TEST_F(TargetTableTest, RangeChangesDropFarTargetsInTheCrowdedPart)
{
    for (int slot = 0; slot < 501; ++slot)
        TargetTable[slot].id = 100 + slot;
    TargetTable[0].id = -1;
    Decode(ReportAt(244000001, 30.0)); // slot 0
    Decode(ReportAt(244000002, 30.0)); // slot 501
    Decode(ReportAt(244000003, 5.0));  // slot 502
    // The ranges are set only after the reports; with them in force, the vessel at 30 NM would
    // have been refused slot 501.
    TargetTable.TargetSettings.SleepingHideRange = 20;
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    ApplyTargetRangeChange(true);
    EXPECT_EQ(TargetTable[0].age, 0);
    // 600 is the longest expiry age of the vessel cases above, so later ageing can drop the
    // target. Slot 0 is just as far off but lies in the first 501 and is left alone.
    EXPECT_EQ(TargetTable[501].age, 600);
    EXPECT_EQ(TargetTable[502].age, 0);
    EXPECT_EQ(TargetTable[502].active, 1);
    EXPECT_EQ(TargetTable[501].active, 0);
}

TEST_F(TargetTableTest, RepeatedReportsDoNotOverrideDirectOnes)
{
    // Builds the same report as ReportAt, but with a repeat indicator of 2 and a speed of 5 knots.
    // It is refused while direct data 30 s old are held, leaving both age and distance untouched.
    const auto repeated = [](double miles) {
        return PayloadBuilder()
            .Add(1, 6)
            .Add(2, 2)
            .Add(244000001, 30)
            .Add(0, 4)
            .Signed(-128, 8)
            .Add(50, 10)
            .Add(0, 1)
            .Signed(AisPositionUnits(5.0), 28)
            .Signed(AisPositionUnits(52.0 + miles / 60.0), 27)
            .Add(900, 12)
            .Add(90, 9)
            .Add(10, 6)
            .Add(0, 25)
            .Armoured();
    };
    Decode(ReportAt(244000001, 1.0));
    TargetTable[0].age = 30;
    EXPECT_EQ(Decode(repeated(2.0)), 0);
    EXPECT_EQ(TargetTable[0].age, 30);
    EXPECT_NEAR(TargetTable[0].distance, 1.0f, 0.01f);
}

TEST_F(TargetTableTest, VesselWatchAlertFollowsCrossings)
{
    TargetTable.TargetSettings.AisVesselWatch = 1;
    TargetTable.TargetSettings.AisDisplayOn = true;
    bool crossing = true;
    // The hook captures the flag by reference, so changing it alters what the next report finds. A
    // non-zero object number means a crossing, and each report raises or clears the alert anew.
    TargetHooks.findCrossedObject = [&](const GeoPoint&, const GeoPoint&) { return crossing ? 17 : 0; };
    Decode(ReportAt(244000001, 1.0));
    EXPECT_TRUE(IsAlertActiveTargetTableTest(state.alarms, 1000));
    crossing = false;
    Decode(ReportAt(244000001, 1.0));
    EXPECT_FALSE(IsAlertActiveTargetTableTest(state.alarms, 1000));
}

TEST_F(TargetTableTest, ProprietaryTargetsArePlacedByTheirDegrees)
{
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = 9004;
    TargetTable.TargetReport.longitude = 5.0;
    // Distance and bearing stay 0 in the report, so the place can come only from the degrees: 0.1
    // degree of latitude north of the own ship is 6 NM.
    TargetTable.TargetReport.latitude = 52.1;
    std::snprintf(TargetTable.TargetReport.label, sizeof TargetTable.TargetReport.label, "STREAMER 4");
    EXPECT_EQ(UpdateAisTarget(kKindProprietary, aisDecoder.AisMessage), 2);
    EXPECT_EQ(TargetTable[0].kind, kKindProprietary);
    EXPECT_STREQ(TargetTable[0].label, "STREAMER 4");
    EXPECT_NEAR(TargetTable[0].distance, 6.0f, 0.05f);
}

} // namespace

namespace {

TEST_F(TargetTableTest, TtmWhileTtdIsFreshOnlyTakesCpaReferenceAndAcquisition)
{
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = 2005;
    TargetTable.TargetReport.distance = 2.0f;
    TargetTable.TargetReport.bearing = 90.0f;
    TargetTable.TargetReport.speed = 8.0f;
    TargetTable.TargetReport.course = 180.0f;
    TargetTable.TargetReport.fromTtd = true;
    TargetTable.TargetReport.ttdStatusCode = 2;
    TargetTable.TargetReport.ttdStabilised = true;
    aisDecoder.AisMessage.heading = 1800;
    aisDecoder.AisMessage.aisFlags = 7; // correlation number
    ASSERT_EQ(UpdateAisTarget(kKindRadar, aisDecoder.AisMessage), 2);
    Arpa_typ& t = TargetTable[0];
    // The whole flag word is compared, so a stray extra flag fails as well. Heading and
    // correlation number come from the AIS message record, while speed and course are also stored
    // as tenths (8 knots as 80).
    EXPECT_EQ(t.flags, kFlagFromTtd | kFlagRadarCpaAlarm | kFlagRadarCpaAcknowledged |
                           kFlagSpeedThroughWater | kFlagCourseThroughWater);
    EXPECT_EQ(t.heading, 1800);
    EXPECT_EQ(t.aisFlags, 7);
    EXPECT_EQ(t.sog, 80);
    EXPECT_EQ(t.cog, 1800);

    // Number 2005 belongs to the first radar, whose TTD data now count as fresh. The TTM below
    // differs in distance, speed and course, so taking over any of these would show.
    TargetTable.RadarOwnShip[0].ttdFresh = 5;
    const GeoPoint before = t.pos;
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = 2005;
    TargetTable.TargetReport.distance = 5.0f;
    TargetTable.TargetReport.speed = 20.0f;
    TargetTable.TargetReport.course = 10.0f;
    TargetTable.TargetReport.cpa = 0.3f;
    TargetTable.TargetReport.tcpa = 4.0f;
    TargetTable.TargetReport.referenceTarget = true;
    TargetTable.TargetReport.acquisitionType = 'M';
    EXPECT_EQ(UpdateAisTarget(kKindRadar, aisDecoder.AisMessage), 2);
    EXPECT_EQ(t.pos, before);
    EXPECT_FLOAT_EQ(t.speed, 8.0f);
    EXPECT_FLOAT_EQ(t.cpa, 0.3f);
    EXPECT_FLOAT_EQ(t.tcpa, 4.0f);
    EXPECT_EQ(t.acquisition, 'M');
    EXPECT_TRUE(t.flags & kFlagReference);
    EXPECT_TRUE(t.flags & kFlagFromTtd);

    // Once the TTD data are stale the TTM report takes over.
    TargetTable.RadarOwnShip[0].ttdFresh = 0;
    // The same report is given again; only the freshness has changed. It now replaces the motion
    // and removes what the TTD had supplied: its flag, the heading and the correlation number.
    EXPECT_EQ(UpdateAisTarget(kKindRadar, aisDecoder.AisMessage), 2);
    EXPECT_FALSE(t.flags & kFlagFromTtd);
    EXPECT_EQ(t.aisFlags, 0);
    EXPECT_EQ(t.heading, kHeadingNoAisData);
    EXPECT_FLOAT_EQ(t.speed, 20.0f);
}

TEST_F(TargetTableTest, RelativeBearingAndMotionBecomeTrue)
{
    OwnShipState.headingCopy = 90.0f;
    OwnShipState.cog = 90.0f;
    OwnShipState.sog = 10.0f;
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = 1007;
    TargetTable.TargetReport.distance = 1.0f;
    TargetTable.TargetReport.bearing = 0.0f; // dead ahead
    TargetTable.TargetReport.bearingRef = 'R';
    TargetTable.TargetReport.courseRef = 'R';
    // The relative bearing 0 plus heading 90 gives 90. The relative velocity of 10 knots at 270
    // plus the own 10 knots at 090 cancels to zero, leaving no direction to compute, so the course
    // is 270 - 180 = 90.
    TargetTable.TargetReport.speed = 10.0f; // closing on us at our own speed: stopped over ground
    TargetTable.TargetReport.course = 270.0f;
    ASSERT_EQ(UpdateAisTarget(kKindRadar, aisDecoder.AisMessage), 2);
    const Arpa_typ& t = TargetTable[0];
    EXPECT_NEAR(t.bearing, 90.0f, 0.2f);
    EXPECT_NEAR(t.distance, 1.0f, 0.01f);
    EXPECT_NEAR(t.speed, 0.0f, 1e-4f);
    EXPECT_NEAR(t.course, 90.0f, 1e-3f) << "exactly opposite: reported course less 180";
    // OwnShipState is global, so it is put back to keep this heading and speed out of later tests.
    OwnShipState = OwnShipSensorState{};
}

// This test does not use the fixture, so it resets the global records it depends on itself.
TEST(ToTrueMotionTest, AddsTheOwnVelocity)
{
    OwnShipState = OwnShipSensorState{};
    OwnShipState.cog = 0.0f;
    OwnShipState.sog = 10.0f;
    TargetTable.RadarOwnShip[0] = RadarOwnShipRecord{};
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.speed = 10.0f;
    TargetTable.TargetReport.course = 90.0f;
    // Own 10 knots north plus 10 knots east gives the square root of 200, about 14.1 knots, on
    // 045.
    ToTrueMotion(0, false, false);
    EXPECT_NEAR(TargetTable.TargetReport.speed, std::sqrt(200.0f), 1e-4f);
    EXPECT_NEAR(TargetTable.TargetReport.course, 45.0f, 1e-4f);

    // Fresh own-ship data of the radar replace the own course and speed.
    TargetTable.RadarOwnShip[1].osdFresh = 3;
    TargetTable.RadarOwnShip[1].course = 180.0f;
    TargetTable.RadarOwnShip[1].speed = 5.0f;
    TargetTable.RadarOwnShip[1].courseRef = 'B';
    TargetTable.RadarOwnShip[1].speedRef = 'B';
    TargetTable.TargetReport.speed = 5.0f;
    TargetTable.TargetReport.course = 270.0f;
    // The radar's own 5 knots south plus 5 knots west gives about 7.1 knots on 225. Using the own
    // ship's 10 knots north instead would give about 11.2 knots on 333, so the two sources cannot
    // be confused.
    ToTrueMotion(1, false, false);
    EXPECT_NEAR(TargetTable.TargetReport.speed, std::sqrt(50.0f), 1e-4f);
    EXPECT_NEAR(TargetTable.TargetReport.course, 225.0f, 1e-4f);
    TargetTable.RadarOwnShip[1] = RadarOwnShipRecord{};
}

} // namespace
