// The main ini file: defaults, clamps and conversions on reading, and the keys written back.
#include "presentation/MainIni.h"
#include "common/SystemValues.h"
#include "devtools/testsupport/ByValue.h"
#include "devtools/testsupport/TestSupport.h"
#include "net450/SensorIecSlots.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorInputSettings.h"
#include "state/MainIniValues.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks that ReadMainIni turns the keys of an ini file into the global settings with the right
// defaults, limits and unit conversions, and that WriteMainIni puts them back. Each test works in
// a temporary program folder, fills the file through Ini() or sets the globals directly, calls the
// reader or the writer, and then compares the globals or the text in the file. The settings are
// process-wide, so SetUp brings them to a known start before each test, and the table-driven test
// calls it again for every case. Messages meant for the user are collected in messages_ instead of
// being shown.
class MainIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSetupParameters(); // no file: the new-record defaults
        // Globals keep their values from one test to the next in the same process, so what an
        // earlier read or test stored is set back here by hand. A new test that changes another
        // global which reading may leave alone needs a reset here too.
        MainIniValues.HarbourModeMaxTime = 0;
        MainIniValues.HarbourModeMaxSpeed = 0;
        MainIniValues.HarbourModeSafetyContour = 1000;
        std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
        SensorInputSettings = {};
        MainIniValues.UseToolBar2 = false;
        messages_.clear();
        // Each message is stored as caption, colon, text, and the tests compare against that
        // joined form.
        ShowMainIniMessage = [this](const std::string& text, const std::string& caption) {
            messages_.push_back(caption + ": " + text);
        };
    }
    // The hook holds a pointer to this fixture, which is destroyed after the test. Left in place,
    // a later message would be pushed into a vector that no longer exists.
    void TearDown() override { ShowMainIniMessage = nullptr; }

    // Each call makes a new object for the same path, so a test can look at the file independently
    // of the object it wrote with.
    IniFile Ini() const { return IniFile(home_.file(QStringLiteral("Corvana.ini"))); }

    // A new fixture object is built for each test, so tests do not see each other's files. Cases
    // looped over inside one test do share this folder.
    testsupport::TempProgramFolder home_;
    std::vector<std::string> messages_;
};

TEST_F(MainIniTest, MissingFileGivesTheDefaults)
{
    // These two differ from a fresh record on purpose: tc_rot_max has to come through the read
    // unchanged, and alr_ack_alarm decides the default of alarm_com_type.
    SetupParameters.alr_ack_alarm = true;
    SetupParameters.tc_rot_max = 20;
    ASSERT_TRUE(ReadMainIni());
    const TSetupParameters& s = SetupParameters;
    // Keys with a record default keep the loaded record.
    EXPECT_EQ(testsupport::ByValue(s.boat_length), 100);
    EXPECT_EQ(testsupport::ByValue(s.mmsi), kNoRecordMmsi);
    EXPECT_EQ(s.tc_rot_max, 20);
    // Keys with a constant default take it.
    EXPECT_EQ(testsupport::ByValue(s.menu_toolbar), 2);
    EXPECT_EQ(testsupport::ByValue(s.alarm_com_type), 1); // from alr_ack_alarm as loaded
    EXPECT_EQ(testsupport::ByValue(s.ais_active), 8);
    // The range follows from ais_active: the default choice 8 gives 9999, while choice 4 gives 6
    // in the case table below.
    EXPECT_EQ(MainIniValues.AisActivationRange, 9999.0f);
    EXPECT_FALSE(s.rt_activate);
    EXPECT_TRUE(s.alarm_lane);
    EXPECT_TRUE(s.tc_class_AW);
    EXPECT_FALSE(s.select_wp_access);
    EXPECT_TRUE(s.alarm_sound_pc && s.alarm_sound_monitor && s.alarm_sound_keyboard);
    EXPECT_TRUE(s.ais_track_line);
    EXPECT_EQ(testsupport::ByValue(s.fitness_alarm_port), 0);
    EXPECT_EQ(MainIniValues.RouteToRadarPort, 15003);
    EXPECT_EQ(MainIniValues.RouteToRadarLocalIp, "0.0.0.0");
    EXPECT_EQ(MainIniValues.RouteToRadarAddress, "255.255.255.255");
    EXPECT_EQ(MainIniValues.UdpFromRadarPort, 10028);
    const std::string* videoNames = MainIniValues.MainWindowIni.otherVideoSourceName;
    // The first source has a name without a number; the one at index 3 is numbered from one, hence
    // "Video 4".
    EXPECT_EQ(videoNames[0], "Video");
    EXPECT_EQ(videoNames[3], "Video 4");
    EXPECT_FLOAT_EQ(MainIniValues.OffCourseAlarmLimit, 90.0f);
    EXPECT_TRUE(MainIniValues.MonitorAlarm);
    EXPECT_TRUE(MainIniValues.AlarmLegacyMode);
    EXPECT_TRUE(MainIniValues.AlarmSetNumberToType);
    EXPECT_TRUE(MainIniValues.TrackCourseAsCts);
    EXPECT_TRUE(SensorInputSettings.ais_alarm_watch);
    EXPECT_EQ(MainIniValues.MainWindowIni.ecdisVideoSource, 4);
    EXPECT_EQ(MainIniValues.MainWindowIni.otherVideoSource[3], -1);
    EXPECT_EQ(MainIniValues.HarbourModeSafetyContour, 1000);
    EXPECT_TRUE(MainIniValues.RouteHighlightAlways);
    // "0FFFFFFF": the letters and the two flags after them.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(MainIniValues.NavtexAreaMask[i], i < 28) << i;
    // Clamps apply to the record values as well.
    EXPECT_EQ(testsupport::ByValue(s.wp_spd_std), 5);
    EXPECT_EQ(s.tc_crs_delta, 5);
    EXPECT_EQ(s.tc_turn_std, 1);
    EXPECT_EQ(testsupport::ByValue(s.anchor_range), 1);
    EXPECT_EQ(MainIniValues.AlarmVolumeStep, 2);
    // With no file there are no old warning options to remove, so the notice about them must not
    // appear.
    EXPECT_TRUE(messages_.empty());
}

// One row of the table test: the keys to put in the file, an optional change to the loaded record,
// and the checks after reading. The row runs in that order, so before can set what a missing key
// falls back to.
struct Case {
    const char* name;
    std::vector<std::tuple<const char*, const char*, const char*>> lines; // section, key, value
    std::function<void()> before;                                         // record as loaded
    std::function<void()> check;
};

// A reference, not a copy, so the checks see the record as the read left it. At namespace scope
// the lambdas can use it without a capture; before steps write through SetupParameters because
// this name is const.
const TSetupParameters& S = SetupParameters;

// Numbered keys count from 1 and the arrays from 0, so sensor_port_5 lands in sensor_port[4]. In
// that first case the file's 17 is stored as 19, the same value the next case uses for its network
// slots.
const Case kCases[] = {
    {"network source of the set-up program",
     {{"NmeaPort", "sensor_port_5", "17"}},
     {},
     [] { EXPECT_EQ(S.sensor_port[4], 19); }},
    {"six-character SFI kept for a network slot",
     {{"NmeaPort", "sensor_port_2", "19"},
      {"NmeaPort", "sensor_iec_port_2", "60003"},
      {"NmeaPort", "sensor_iec_sfi_2", "GP0001"},
      {"NmeaPort", "sensor_port_3", "19"},
      {"NmeaPort", "sensor_iec_sfi_3", "GP01"},
      {"NmeaPort", "sensor_port_4", "3"},
      {"NmeaPort", "sensor_iec_port_4", "60004"},
      {"NmeaPort", "sensor_iec_sfi_4", "GP0004"}},
     {},
     [] {
         // Slot 2 has source 19 and a six-character SFI, so both values are kept. Slot 3 is also a
         // network slot, but "GP01" has four characters and is dropped. Slot 4 has source 3, so
         // its port and its SFI are ignored although both are well formed.
         EXPECT_EQ(SensorIecSlots.SensorIecPort[1], 60003);
         EXPECT_STREQ(SensorIecSlots.SensorIecSfi[1], "GP0001");
         EXPECT_STREQ(SensorIecSlots.SensorIecSfi[2], "");
         EXPECT_EQ(SensorIecSlots.SensorIecPort[3], 0);
         EXPECT_STREQ(SensorIecSlots.SensorIecSfi[3], "");
     }},
    {"texts cut to their fields",
     {{"NmeaPort", "sensor_txt_1", "a text much longer than twenty"},
      {"NmeaPort", "tcp_adr_6", "192.168.100.200.1"},
      {"ShipData", "name", "A SHIP NAME OF TWENTY-FIVE"}},
     {},
     [] {
         // The cuts leave 20, 15 and 21 characters. EXPECT_STREQ reads up to the terminating zero,
         // so it also shows that the cut text is still terminated inside its field.
         EXPECT_STREQ(S.sensor_txt[0], "a text much longer t");
         EXPECT_STREQ(S.tcp_adr[5], "192.168.100.200");
         EXPECT_STREQ(S.name, "A SHIP NAME OF TWENTY");
     }},
    {"radar targets of kind 50",
     {{"NmeaPort", "sensor_id_8", "50"}},
     {},
     [] { EXPECT_TRUE(MainIniValues.RadarTargetsKind50); }},
    {"alarm_com_type missing without alr_ack_alarm",
     {},
     [] { SetupParameters.alarm_com_type = 2; },
     [] { EXPECT_EQ(testsupport::ByValue(S.alarm_com_type), 0); }},
    {"alarm_com_type given",
     {{"ShipData", "alarm_com_type", "2"}},
     {},
     [] { EXPECT_EQ(testsupport::ByValue(S.alarm_com_type), 2); }},
    {"AIS activation range",
     {{"ShipData", "ais_active", "4"}},
     {},
     [] { EXPECT_EQ(MainIniValues.AisActivationRange, 6.0f); }},
    {"transducer in metres",
     {{"ShipData", "boat_transducer", "3"}},
     {},
     [] { EXPECT_EQ(testsupport::ByValue(S.boat_transducer), 30); }},
    {"transducer in decimetres",
     {{"ShipData", "boat_transducer", "3"}, {"ShipData", "sounder_set_to_desi", "1"}},
     {},
     [] { EXPECT_EQ(testsupport::ByValue(S.boat_transducer), 3); }},
    {"transducer not in the file is not converted again",
     {},
     [] { SetupParameters.boat_transducer = 45; },
     [] { EXPECT_EQ(testsupport::ByValue(S.boat_transducer), 45); }},
    {"show flags from text",
     {{"MenuSetup", "show_1", "1010000000000000000000"}},
     [] { std::memset(SetupParameters.show_1, 1, sizeof SetupParameters.show_1); },
     [] {
         // The before step sets all the flags, so the zeros in the text are seen to clear them.
         // Character i belongs to flag i, counted from the left, unlike the NAVTEX masks.
         for (int i = 0; i < 22; ++i)
             EXPECT_EQ(S.show_1[i], i == 0 || i == 2) << i;
     }},
    {"curved vector always off",
     {{"MenuSetup", "curved_vector", "1"}},
     {},
     [] { EXPECT_FALSE(S.curved_vector); }},
    {"safety depth defaults to the safety contour",
     {{"MenuSetup", "safety", "12"}},
     {},
     [] { EXPECT_EQ(testsupport::ByValue(S.safety_depth), 12); }},
    {"audible warning options removed",
     {{"MenuSetup", "alarm_caution", "1"}, {"MenuSetup", "alarm_resare", "0"}},
     [] { SetupParameters.alarm_posdanger = true; },
     [] {
         // The three flags end up off by different ways: alarm_resare is 0 in the file,
         // alarm_caution is 1 there, and alarm_posdanger has no key and was on in the loaded
         // record.
         EXPECT_FALSE(S.alarm_resare);
         EXPECT_FALSE(S.alarm_caution);
         EXPECT_FALSE(S.alarm_posdanger);
     }},
    {"relative course copied to the overlay",
     {{"MenuSetup", "targets_show_relcrs", "1"}},
     {},
     [] { EXPECT_TRUE(MainIniValues.ChartOverlayRelativeCourse); }},
    {"NAVTEX area mask",
     {{"MenuSetup", "nt_sel_area", "3"}, {"MenuSetup", "nt_sel_type", "0000000"}},
     {},
     [] {
         // Digits from the last one, four flags each; flags without a digit keep the
         // default (on).
         for (int i = 0; i < 26; ++i) {
             // The single digit 3 is binary 0011: flags 0 and 1 on, 2 and 3 off, and flags from 4
             // up keep the default.
             EXPECT_EQ(MainIniValues.NavtexAreaMask[i], i < 2 || i >= 4) << i;
             // Seven zero digits cover flags 0 to 27, so every flag this loop reaches is off; the
             // default would remain from flag 28 on.
             EXPECT_EQ(MainIniValues.NavtexTypeMask[i], i >= 28) << i;
         }
     }},
    {"symbol above 49",
     {{"Dialogs", "symb_imsge_3", "50"}, {"Dialogs", "symb_imsge_4", "49"}},
     {},
     [] {
         // 49 is the highest number accepted. A higher one is replaced by 40, not brought down to
         // 49.
         EXPECT_EQ(S.symb_imsge[2], 40);
         EXPECT_EQ(S.symb_imsge[3], 49);
     }},
    {"date-time text",
     {{"Dialogs", "copy_after", "2024-05-01 12:00:00"}},
     {},
     [] { EXPECT_DOUBLE_EQ(S.copy_after, 45413.5); }},
    {"unreadable date-time keeps the record",
     {{"Dialogs", "obj_sel_to", "yesterday"}},
     [] { SetupParameters.obj_sel_to = 100.25; },
     [] { EXPECT_DOUBLE_EQ(S.obj_sel_to, 100.25); }},
    {"draughts in metres",
     {{"Setup", "draught_max", "8"}, {"Setup", "draught_min", "3"}},
     {},
     [] {
         // The record holds draughts in decimetres, so 8 and 3 metres become 80 and 30. No
         // safe_depth key is given, and the value follows from the largest draught in metres: 80 /
         // 10 = 8.
         EXPECT_EQ(testsupport::ByValue(S.draught_max), 80);
         EXPECT_EQ(testsupport::ByValue(S.draught_min), 30);
         EXPECT_EQ(testsupport::ByValue(S.safe_depth), 8);
     }},
    {"safe depth rounded up",
     {{"Setup", "draught_max", "85"}, {"Setup", "draught_set_to_desi", "0"}},
     {},
     [] { EXPECT_EQ(testsupport::ByValue(S.safe_depth), 85); }},
    {"draughts in decimetres",
     {{"Setup", "draught_max", "85"}, {"Setup", "safe_depth", "4"}, {"Setup", "draught_set_to_desi", "1"}},
     {},
     [] {
         // With draught_set_to_desi on, 85 is already in decimetres and is not multiplied by ten.
         // The safe_depth key is present, so its 4 is taken instead of a value worked out from the
         // draught.
         EXPECT_EQ(testsupport::ByValue(S.draught_max), 85);
         EXPECT_EQ(testsupport::ByValue(S.safe_depth), 4);
     }},
    {"any non-zero value is true",
     {{"Setup", "radar_cursor2", "5"}, {"Setup", "show_navtex", "-1"}},
     {},
     [] {
         EXPECT_TRUE(S.radar_cursor2);
         EXPECT_TRUE(S.show_navtex);
     }},
    {"route standards clamped",
     {{"Setup", "wp_spd_std", "900"}, {"Setup", "wp_index_std", "-4"}},
     {},
     [] {
         // Values beyond a limit move to that limit: 900 down to 500, and -4 up to 0.
         EXPECT_EQ(testsupport::ByValue(S.wp_spd_std), 500);
         EXPECT_EQ(testsupport::ByValue(S.wp_index_std), 0);
     }},
    {"track-control values clamped",
     {{"Setup", "tc_crs_delta", "99"},
      {"Setup", "tc_lane_delta", "9"},
      {"Setup", "tc_index_std", "2"},
      {"Setup", "tc_turn_std", "11"},
      {"Setup", "tc_max_wol", "5"},
      {"Setup", "tc_rot_max", "40"},
      {"Setup", "tc_warning", "4"},
      {"Setup", "tc_heading_diff", "0"},
      {"Setup", "tc_position_diff", "200"}},
     {},
     [] {
         // The inputs lie on both sides of the ranges: 99, 9, 11, 40 and 200 come down to the
         // upper limit, while tc_index_std 2, tc_max_wol 5 and tc_heading_diff 0 are raised to the
         // lower one.
         EXPECT_EQ(S.tc_crs_delta, 60);
         EXPECT_EQ(S.tc_lane_delta, 5);
         EXPECT_EQ(S.tc_index_std, 5);
         EXPECT_EQ(S.tc_turn_std, 10);
         EXPECT_EQ(S.tc_max_wol, 10);
         EXPECT_EQ(S.tc_rot_max, 35);
         // 4 is within the range here; autopilot type 2 lowers the same value to 3 in the next
         // case.
         EXPECT_EQ(S.tc_warning, 4);
         EXPECT_EQ(S.tc_heading_diff, 1);
         EXPECT_EQ(S.tc_position_diff, 100);
     }},
    {"autopilot type 2",
     {{"Setup", "tc_ap_type", "2"}, {"Setup", "tc_warning", "4"}, {"MenuSetup", "alarm_wp", "1"}},
     {},
     [] {
         // The autopilot type overrides the file: alarm_wp is switched off although its key says
         // 1, and the off-course alarm is on without a key of its own.
         EXPECT_FALSE(S.alarm_wp);
         EXPECT_EQ(S.tc_warning, 3);
         EXPECT_TRUE(MainIniValues.OffCourseAlarmEnabled);
     }},
    {"autopilot type 3",
     {{"Setup", "tc_ap_type", "3"}, {"Setup", "tc_rot_max", "20"}},
     [] { SetupParameters.sensor_port[28] = 4; },
     [] {
         EXPECT_FALSE(OutputSettings.TrackControlAvailable);
         // 20 would pass the general limit of 35, but this autopilot type brings it down to 8.
         EXPECT_EQ(S.tc_rot_max, 8);
         // Clearing the port is a separate call from reading. It comes after the read, which has
         // settled that track control is not available; the port was 4 in the loaded record.
         ClearAutopilotPortWithoutTrackControl();
         EXPECT_EQ(S.sensor_port[28], 0);
     }},
    {"autopilot type above 3",
     {{"Setup", "tc_ap_type", "7"}, {"Setup", "off_course_alarm_enabled", "1"}},
     {},
     [] {
         // An unknown type is not clamped to 3 but becomes 0, and track control stays available.
         EXPECT_EQ(S.tc_ap_type, 0);
         EXPECT_TRUE(OutputSettings.TrackControlAvailable);
     }},
    {"ports marked active",
     {{"Setup", "ins_port", "5"}, {"Setup", "fitness_alarm_port", "7"}},
     {},
     [] {
         // Port numbers count from 1, so port 5 marks element 4 and port 7 marks element 6. The
         // setting itself keeps the number as written.
         EXPECT_EQ(S.port_active[4], 1);
         EXPECT_EQ(S.port_active[6], 1);
         EXPECT_EQ(SensorInputSettings.ins_port, 5);
     }},
    {"INS on position sensor 1's port",
     {},
     [] { SetupParameters.sensor_port[0] = 3; },
     [] { EXPECT_EQ(S.port_active[2], 1); }},
    {"scaled settings",
     {{"Setup", "off_course_alarm_limit", "123"},
      {"Setup", "emri_cts_smooth_distance", "250"},
      {"Setup", "alarm_volume", "30000"}},
     {},
     [] {
         // The file holds whole numbers: the alarm limit in tenths (123 gives 12.3) and the
         // smoothing distance in hundredths (250 gives 2.5). The volume is reduced to a small
         // step, 30000 giving 5.
         EXPECT_FLOAT_EQ(MainIniValues.OffCourseAlarmLimit, 12.3f);
         EXPECT_DOUBLE_EQ(MainIniValues.EmriCtsSmoothDistance, 2.5);
         EXPECT_EQ(MainIniValues.AlarmVolumeStep, 5);
     }},
    {"track days from the period index",
     {},
     [] { SetupParameters.track_period_index = 4; },
     [] { EXPECT_DOUBLE_EQ(MainIniValues.TrackSelectDays, 7.0); }},
    {"anchor range and mode",
     {{"AnchorGuard", "anchor_range", "0"}, {"AnchorGuard", "anchor_mode", "3"}},
     {},
     [] {
         EXPECT_EQ(testsupport::ByValue(S.anchor_range), 1);
         EXPECT_EQ(testsupport::ByValue(S.anchor_mode), 2);
     }},
    {"anchor range in range",
     {{"AnchorGuard", "anchor_range", "100"}, {"AnchorGuard", "anchor_mode", "1"}},
     {},
     [] {
         // 100 is inside the range and passes unchanged. The mode ends as 2 for the file's 1 here
         // just as for the 3 in the case above.
         EXPECT_EQ(testsupport::ByValue(S.anchor_range), 100);
         EXPECT_EQ(testsupport::ByValue(S.anchor_mode), 2);
     }},
    {"anchor position in degrees",
     {{"AnchorGuard", "anchor_N", "59.5"}, {"AnchorGuard", "anchor_E", "-10.25"}},
     {},
     [] {
         // 59.5 and -10.25 are exact in a 4-byte float, so an exact comparison holds. The next
         // case uses a number that is rounded on that way and expects the rounded one.
         EXPECT_EQ(testsupport::ByValue(S.anchor_N), deg2nrm(59.5));
         EXPECT_EQ(testsupport::ByValue(S.anchor_E), deg2nrm(-10.25));
     }},
    {"anchor position through a 4-byte float",
     {{"AnchorGuard", "anchor_N", "59.123456789"}},
     {},
     [] { EXPECT_EQ(testsupport::ByValue(S.anchor_N), deg2nrm(static_cast<float>(59.123456789))); }},
    {"alert sounds never all off",
     {{"Options", "alarm_sound_pc", "0"},
      {"Options", "alarm_sound_monitor", "0"},
      {"Options", "alarm_sound_keyboard", "0"}},
     {},
     [] { EXPECT_TRUE(S.alarm_sound_pc && S.alarm_sound_monitor && S.alarm_sound_keyboard); }},
    {"one alert sound off",
     {{"Options", "alarm_sound_pc", "0"}},
     {},
     [] {
         // A single sound may be off as long as another remains; the case above shows that
         // switching off all three brings them all back on.
         EXPECT_FALSE(S.alarm_sound_pc);
         EXPECT_TRUE(S.alarm_sound_monitor);
     }},
    {"standby keys stand for the harbour keys",
     {{"Options", "standby_mode_max_time", "30"}, {"Options", "standby_mode_max_speed", "6"}},
     {},
     [] {
         // The file has no harbour keys here, so the standby values are used in their place.
         EXPECT_EQ(MainIniValues.HarbourModeMaxTime, 30);
         EXPECT_DOUBLE_EQ(MainIniValues.HarbourModeMaxSpeed, 6.0);
     }},
    {"harbour keys win",
     {{"Options", "standby_mode_max_time", "30"},
      {"Options", "harbour_mode_max_time", "45"},
      {"Options", "harbour_mode_safety_contour", "5000"}},
     {},
     [] {
         // Both time keys are present and the harbour one decides: 45, not 30. The contour of 5000
         // does not take effect and the value ends as 1000.
         EXPECT_EQ(MainIniValues.HarbourModeMaxTime, 45);
         EXPECT_EQ(MainIniValues.HarbourModeSafetyContour, 1000);
     }},
    {"AIS options from [Options]",
     {{"Options", "ais_alarm_watch", "0"}, {"Options", "ais_multiport_input", "1"}},
     {},
     [] {
         // The keys are set against the expected starting values, off for the alarm watch that
         // defaults to on, and on for the multiport input that SetUp cleared.
         EXPECT_FALSE(SensorInputSettings.ais_alarm_watch);
         EXPECT_TRUE(SensorInputSettings.ais_multiport_input);
     }},
    {"tool bar 2", {{"ShipData", "menu_toolbar", "1"}}, {}, [] { EXPECT_TRUE(MainIniValues.UseToolBar2); }},
};

// Runs the rows of kCases one after another. A failed check inside a row is reported and the loop
// goes on, but a failed ReadMainIni ends the test and leaves the remaining rows unrun.
TEST_F(MainIniTest, KeysWithTheirConversionsAndClamps)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once for the whole test, so each row calls it again to drop
        // what the previous row left in the globals.
        SetUp();
        // The folder is shared by the rows, and keys from the previous row would otherwise be read
        // again.
        QFile::remove(home_.file(QStringLiteral("Corvana.ini")));
        IniFile ini = Ini();
        for (const auto& [section, key, value] : c.lines)
            ini.WriteString(section, key, value);
        // An empty std::function tests false, which is how {} in a row leaves this step out;
        // calling it would throw. The step has to follow SetUp, which would overwrite its changes.
        if (c.before)
            c.before();
        ASSERT_TRUE(ReadMainIni());
        c.check();
    }
}

TEST_F(MainIniTest, AudibleWarningChangeIsShownOnceAndWrittenBack)
{
    Ini().WriteBool("MenuSetup", "alarm_caution", true);
    ASSERT_TRUE(ReadMainIni());
    // Stops here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(messages_.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this compares the opening of
    // the message and leaves the rest of its wording free.
    EXPECT_EQ(messages_[0].rfind("Skarvon: PLEASE NOTE THE FOLLOWING ALARM BEHAVIOUR CHANGE:", 0), 0u);
    // Writing replaces the old 1 in the file by 0. That is what keeps the notice from coming up
    // again at the next read.
    ASSERT_TRUE(WriteMainIni());
    EXPECT_EQ(Ini().ReadString("MenuSetup", "alarm_caution", ""), "0");
    EXPECT_EQ(Ini().ReadString("MenuSetup", "alarm_resare", ""), "0");
    EXPECT_EQ(Ini().ReadString("MenuSetup", "alarm_posdanger", ""), "0");
    messages_.clear();
    ASSERT_TRUE(ReadMainIni());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(MainIniTest, WrittenKeysAreStoredBackAndReadTheSame)
{
    TSetupParameters& s = SetupParameters;
    // s refers to the global record, so these assignments are what WriteMainIni will store. The
    // first and last elements of the flag arrays are set to catch a text that is too short or in
    // the wrong order.
    s.ais_active = 3;
    s.language = 2;
    s.show_2[1] = true;
    s.show_2[21] = true;
    s.navtex_stations[0] = true;
    s.navtex_stations[199] = true;
    s.copy_after = 45413.5;
    s.anchor_N = deg2nrm(45.0);
    s.anchor_E = deg2nrm(-22.5);
    s.anchor_range = 50;
    s.wol_dist = 250;
    // This flag and the sensor port below are changed although no key for them may appear in the
    // file, as the checks further down confirm.
    s.true_radar = true;
    s.sensor_port[0] = 7;
    MainIniValues.DistanceOdometer = 1234.5;
    std::fill(std::begin(MainIniValues.NavtexAreaMask), std::end(MainIniValues.NavtexAreaMask), true);
    std::fill(std::begin(MainIniValues.NavtexTypeMask), std::end(MainIniValues.NavtexTypeMask), true);
    MainIniValues.NavtexAreaMask[25] = false;
    MainIniValues.TrackSelectDays = 14;
    SensorInputSettings.ais_multiport_input = true;
    OutputSettings.NavtexSendZdaRmc = true;
    MainIniValues.ChartKitVersionText = "5.3";
    // The names test how keys are made: the bracketed part and the outer spaces are dropped, so
    // "WORLD [2]" gives WORLD. "[x]" and "" leave nothing to name a key with, and those entries
    // are skipped.
    MainIniValues.MainWindowIni.chartDatabaseChecks = {
        {"WORLD [2]", true}, {"  Harbour  ", false}, {"[x]", true}, {"", true}};
    ASSERT_TRUE(WriteMainIni());

    // In the expected texts, nt_sel_area has flag 25 off. Each digit holds four flags, counted
    // from the last digit, so flags 24 to 27 share the second character: 1101 is D, giving
    // FDFFFFFF. The date 45413.5 is a day count whose fraction is the time of day, .5 being noon.
    const IniFile ini = Ini();
    struct Expect {
        const char* section;
        const char* key;
        const char* text;
    } expected[] = {
        {"ShipData", "ais_active", "3"},
        {"ShipData", "language", "2"},
        {"ShipData", "distance_odometer", "1234.5"},
        {"MenuSetup", "show_2", "0100000000000000000001"},
        {"MenuSetup", "nt_sel_area", "FDFFFFFF"},
        {"MenuSetup", "nt_sel_type", "FFFFFFFF"},
        {"MenuSetup", "wol_dist", "250"},
        {"MenuSetup", "ag_world", "0"},
        {"Dialogs", "copy_after", "2024-05-01 12:00:00"},
        {"Setup", "track_select_last_num_days", "14"},
        {"AnchorGuard", "anchor_N", "45"},
        {"AnchorGuard", "anchor_E", "-22.5"},
        {"AnchorGuard", "anchor_range", "50"},
        {"Options", "ais_multiport_input", "1"},
        {"Info", "Skarvon", "Ver. 4.8.3.1"},
        {"Info", "C-Map SDK", "5.3"},
        {"SelectedChartDBs", "WORLD", "1"},
        {"SelectedChartDBs", "Harbour", "0"},
    };
    // The default "(missing)" makes an absent key fail with a clear text instead of looking like
    // an empty value.
    for (const Expect& e : expected)
        EXPECT_EQ(ini.ReadString(e.section, e.key, "(missing)"), e.text) << e.section << " " << e.key;
    const std::string stations = ini.ReadString("Setup", "navtex_stations", "");
    ASSERT_EQ(stations.size(), 200u);
    EXPECT_EQ(stations.front(), '1');
    EXPECT_EQ(stations.back(), '1');
    // The search starts after the first character, so finding the next 1 at 199 shows that no
    // station in between was marked.
    EXPECT_EQ(stations.find('1', 1), 199u);
    // Keys the display program only reads are never written.
    EXPECT_FALSE(ini.SectionExists("NmeaPort"));
    EXPECT_FALSE(ini.ValueExists("MenuSetup", "nt_send_zda_rmc"));
    EXPECT_FALSE(ini.ValueExists("Dialogs", "true_radar"));
    EXPECT_FALSE(ini.ValueExists("ShipData", "mmsi"));
    EXPECT_EQ(ini.ReadSection("SelectedChartDBs").size(), 2u); // no key for "[x]" or ""

    // Reading the file back gives the same values.
    const TSetupParameters before = s;
    // The values to compare with were copied first, because s refers to the very record that this
    // read fills again.
    ASSERT_TRUE(ReadMainIni());
    EXPECT_EQ(testsupport::ByValue(s.ais_active), 3);
    EXPECT_TRUE(s.show_2[21]);
    EXPECT_FALSE(s.show_2[20]);
    EXPECT_DOUBLE_EQ(s.copy_after, before.copy_after);
    EXPECT_EQ(testsupport::ByValue(s.anchor_N), testsupport::ByValue(before.anchor_N));
    EXPECT_EQ(testsupport::ByValue(s.anchor_E), testsupport::ByValue(before.anchor_E));
    EXPECT_EQ(std::memcmp(s.navtex_stations, before.navtex_stations, sizeof s.navtex_stations), 0);
    EXPECT_DOUBLE_EQ(MainIniValues.DistanceOdometer, 1234.5);
    EXPECT_FALSE(MainIniValues.NavtexAreaMask[25]);
    EXPECT_TRUE(MainIniValues.NavtexAreaMask[24]);
}

TEST_F(MainIniTest, NavtexMasksKeepTheirSpareFlagsAndTakeOnlyUpperCaseDigits)
{
    // The leading 0 of the area mask stands for flags 28 to 31, which have to stay off through
    // reading and writing. In the type mask the lower-case f is not taken as a digit, so flags 0
    // to 3 keep their default.
    IniFile ini = Ini();
    ini.WriteString("MenuSetup", "nt_sel_area", "0FFFFFFF");
    ini.WriteString("MenuSetup", "nt_sel_type", "0000000f");
    ASSERT_TRUE(ReadMainIni());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(MainIniValues.NavtexTypeMask[i]) << "a lower-case digit leaves the default, flag " << i;
    ASSERT_TRUE(WriteMainIni());
    // This object was made before the write, yet it has to return the new text. The type mask
    // comes back with an upper-case F because its last four flags stayed on by default.
    EXPECT_EQ(ini.ReadString("MenuSetup", "nt_sel_area", ""), "0FFFFFFF");
    EXPECT_EQ(ini.ReadString("MenuSetup", "nt_sel_type", ""), "0000000F");
}

TEST_F(MainIniTest, WritingKeepsTheSetUpProgramsKeys)
{
    // Puts keys in the file that WriteMainIni does not own, plus one, safety, that it does. Only
    // the latter may change: 99 in the file gives way to the record's 12.
    IniFile ini = Ini();
    ini.WriteInteger("NmeaPort", "sensor_port_1", 3);
    ini.WriteBool("MenuSetup", "nt_send_zda_rmc", true);
    ini.WriteInteger("MenuSetup", "safety", 99);
    ini.WriteString("Info", "Setup", "set-up text");
    SetupParameters.safety = 12;
    ASSERT_TRUE(WriteMainIni());
    EXPECT_EQ(ini.ReadInteger("NmeaPort", "sensor_port_1", 0), 3);
    EXPECT_TRUE(ini.ReadBool("MenuSetup", "nt_send_zda_rmc", false));
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "safety", 0), 12);
    EXPECT_EQ(ini.ReadString("Info", "Setup", ""), "set-up text");
    // NmeaPort was written first and must still be the first section, so writing keeps the order
    // of the file as well as its contents.
    EXPECT_EQ(ini.ReadSections().front(), "NmeaPort");
}

TEST_F(MainIniTest, WriteFailureIsReported)
{
    // A folder in place of the file: nothing can be written.
    ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("Corvana.ini")));
    EXPECT_FALSE(WriteMainIni());
    ASSERT_EQ(messages_.size(), 1u);
    // The hook puts a colon after the caption, so the caption here is the part up to the
    // exclamation mark and the text is the sentence that follows.
    EXPECT_EQ(messages_[0], ".ini file write Error !: If message is persistent call Support!");
}

} // namespace
