// The settings record's repairs and forced values at every start.
#include "state/SettingsRepairs.h"
#include "devtools/testsupport/ByValue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Zeroes the whole record, so a test sets only the fields it is about. The screen size of 20 lies
// within the accepted range, which keeps that repair out of the other tests.
TSetupParameters Record()
{
    TSetupParameters s;
    std::memset(&s, 0, sizeof s);
    s.screen_size = 20;
    return s;
}

// Autopilot types 0 and 1 share one table: choices 1 to 4 give 120 to 300 early and 30 to 60 late,
// and unknown choices such as 0 or 9 fall back to 60 and 30. Types 2 and 3 keep the late time at
// 30, and there choices 4 and 7 give 180.
TEST(SettingsRepairsTest, WaypointWarningTimesByChoiceAndAutopilot)
{
    struct Case {
        int warning, apType, early, late;
    } cases[] = {{1, 0, 120, 30}, {2, 1, 180, 40}, {3, 0, 240, 50}, {4, 0, 300, 60},
                 {0, 0, 60, 30},  {9, 1, 60, 30},  {1, 2, 240, 30}, {2, 3, 300, 30},
                 {3, 2, 360, 30}, {4, 2, 180, 30}, {7, 2, 180, 30}};
    for (const Case& c : cases) {
        int early = 0, late = 0;
        WaypointWarningTimes(c.warning, c.apType, &early, &late);
        EXPECT_EQ(early, c.early) << c.warning << "/" << c.apType;
        EXPECT_EQ(late, c.late) << c.warning << "/" << c.apType;
    }
}

// Both limits are included: 15 and 32 are kept, while 14 and 33 are replaced by the default and
// not moved to the nearest limit.
TEST(SettingsRepairsTest, ScreenSizeOutsideFifteenToThirtyTwoBecomesTwenty)
{
    struct Case {
        int stored, repaired;
    } cases[] = {{14, 20}, {15, 15}, {32, 32}, {33, 20}};
    for (const Case& c : cases) {
        TSetupParameters s = Record();
        s.screen_size = static_cast<std::int16_t>(c.stored);
        RepairSettingsAtStart(s);
        EXPECT_EQ(testsupport::ByValue(s.screen_size), c.repaired) << c.stored;
    }
}

// The record's length and width are zero and become 20 and 5. The bow offset of 35 and the
// starboard offset of 9 are then cut to these repaired sizes, so the dimensions have to be
// repaired before the offsets are limited.
TEST(SettingsRepairsTest, ShipDimensionsAndAntennaWithinTheHull)
{
    TSetupParameters s = Record();
    s.conn_bow = 35;
    s.gps_stbd1 = 9;
    RepairSettingsAtStart(s);
    EXPECT_EQ(testsupport::ByValue(s.boat_length), 20);
    EXPECT_EQ(testsupport::ByValue(s.boat_width), 5);
    EXPECT_EQ(testsupport::ByValue(s.conn_bow), 20);
    EXPECT_EQ(testsupport::ByValue(s.gps_stbd1), 5);
}

// The zero draught takes the maximum of 83, and the safety value rises from 5 to 8, the whole part
// of 83 / 10.
TEST(SettingsRepairsTest, DraughtStartsAtItsMaximumAndTheSafetyContourFollows)
{
    TSetupParameters s = Record();
    s.draught_max = 83;
    s.safety = 5;
    RepairSettingsAtStart(s);
    EXPECT_EQ(testsupport::ByValue(s.draught), 83);
    EXPECT_EQ(testsupport::ByValue(s.safety), 8);
    EXPECT_EQ(testsupport::ByValue(s.xfact_value), -1);
}

// Dates are day counts in which 29221 is 1 January 1980. The upper limit of 52000 is itself
// accepted, and half a day more is already outside.
TEST(SettingsRepairsTest, StoredDatesOutsideTheirRangeBecomeNineteenEighty)
{
    EXPECT_EQ(RepairStoredDate(0.0), 29221.0);
    EXPECT_EQ(RepairStoredDate(52000.5), 29221.0);
    EXPECT_EQ(RepairStoredDate(52000.0), 52000.0);
    EXPECT_EQ(RepairStoredDate(29221.0), 29221.0);
    TSetupParameters s = Record();
    s.trk_sel_after = 45000.0;
    const SettingsWorkingValues workingValues = RepairSettingsAtStart(s);
    EXPECT_EQ(testsupport::ByValue(s.copy_after), 29221.0);
    EXPECT_EQ(testsupport::ByValue(s.obj_sel_from), 29221.0);
    EXPECT_EQ(testsupport::ByValue(s.trk_sel_after), 45000.0);
    // The stored date after which tracks are selected is valid and survives, while the start date
    // was zero and is repaired, so the working start must lie before the working end.
    EXPECT_EQ(workingValues.SelectionTimeValues.trackAfter,
              workingValues.SelectionTimeValues.trackAfterOverlay);
    EXPECT_GT(workingValues.SelectionTimeValues.trackAfter, workingValues.SelectionTimeValues.trackFrom);
}

// The track-control values are multiplied by ten: speed 12 becomes 120 and turn 3 becomes 30. An
// index of zero ends at its floor of 10.
TEST(SettingsRepairsTest, RouteDefaultsFromTheTrackControlValuesWithFloors)
{
    TSetupParameters s = Record();
    s.tc_spd_std = 12;
    s.tc_index_std = 0;
    s.tc_turn_std = 3;
    RepairSettingsAtStart(s);
    EXPECT_EQ(testsupport::ByValue(s.wp_spd_std), 120);
    EXPECT_EQ(testsupport::ByValue(s.wp_index_std), 10);
    EXPECT_EQ(testsupport::ByValue(s.wp_turn_std), 30);
    EXPECT_TRUE(s.info_lane);
    // A fresh record brings the speed and turn inputs back to zero, which shows their floors of
    // 100 and 20.
    s = Record();
    RepairSettingsAtStart(s);
    EXPECT_EQ(testsupport::ByValue(s.wp_spd_std), 100);
    EXPECT_EQ(testsupport::ByValue(s.wp_turn_std), 20);
}

// The result is the bias divided by ten with the fraction cut towards zero: -60 gives -6, 120
// gives 12 and -45 gives -4. The stored offset has no influence; a stored 5 with no bias becomes
// 0.
TEST(SettingsRepairsTest, ShipClockOffsetFollowsTheComputersBias)
{
    struct Case {
        int stored, bias, expected;
    } cases[] = {{-6, -60, -6}, {0, -60, -6}, {3, 120, 12}, {0, -45, -4}, {5, 0, 0}};
    for (const Case& c : cases) {
        TSetupParameters s = Record();
        s.time_zone = static_cast<std::int16_t>(c.stored);
        AlignTimeZone(s, c.bias);
        EXPECT_EQ(testsupport::ByValue(s.time_zone), c.expected) << c.stored << " " << c.bias;
    }
}

// Starts from values that differ from the expected ones, so a forced value that was not applied
// would show. The distance of 9 comes down to 4, the value in tc_max_wol, while the rate of turn
// and the conning value are passed on in the working values.
TEST(SettingsRepairsTest, ValuesForcedAtEveryStart)
{
    TSetupParameters s = Record();
    s.pres_mode = 1;
    s.user_track_id = 77;
    s.auto_safe_haz = 5;
    s.wol_dist = 9;
    s.tc_max_wol = 4;
    s.tc_rot_max = 7;
    s.conning = 3;
    const SettingsWorkingValues workingValues = RepairSettingsAtStart(s);
    EXPECT_EQ(s.pres_mode, 0);
    EXPECT_EQ(testsupport::ByValue(s.user_track_id), 0);
    EXPECT_EQ(s.auto_safe_haz, 1);
    EXPECT_EQ(testsupport::ByValue(s.wol_dist), 4);
    EXPECT_TRUE(s.ais_alarm_cpa);
    EXPECT_EQ(s.object_mode_char, '1');
    EXPECT_EQ(testsupport::ByValue(s.data_page), 1);
    EXPECT_EQ(s.symb_imsge[0], 61);
    EXPECT_EQ(s.symb_imsge[3], 64);
    EXPECT_FLOAT_EQ(workingValues.MaxRateOfTurn, 7.0f);
    EXPECT_EQ(workingValues.ConningValue, 3);
}

} // namespace
