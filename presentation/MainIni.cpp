// The main ini file Corvana.ini: reading at start, writing back at every save.
#include "presentation/MainIni.h"

#include "common/IniSections.h"
#include "common/NavGeometry.h"
#include "common/SystemValues.h"
#include "net450/SensorIecSlots.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteMonitoring.h"
#include "sensors/NavtexMask.h"
#include "sensors/NmeaPortSection.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorInputSettings.h"
#include "state/MainIniValues.h"
#include "state/SetupIniKeys.h"
#include "state/SetupParameters.h"

#include <cmath>
#include <exception>

// Loads the program's settings from the main ini file into SetupParameters, MainIniValues and a
// few variables private to this code, and saves a chosen part of them again. ReadMainIni goes
// through the sections in a fixed order, because later ones use or override values from earlier
// ones, and then DeriveValues brings the numbers into range. WriteMainIni collects the values
// through WriteAll and has them put into the file in one edit. Errors are reported through this
// hook, which the rest of the program may set.
std::function<void(const std::string& text, const std::string& caption)> ShowMainIniMessage;

namespace {

// The record and the ini file use different numbers for the network as a port: 17 in the file
// becomes 19 in the record.
constexpr int kNetworkSource = 19;
constexpr int kSetupNetworkSource = 17;
// Length of each show_ flag array; reader and writer share it, so both handle the same number of
// flags.
constexpr int kShowFlags = 22;
constexpr int kNavtexStations = 200;
// Indexed by ais_active, 0 to 8; entry 4 is 6 and the default index 8 gives 9999.
constexpr float kAisActivationRanges[] = {0, 1, 2, 3, 6, 10, 15, 20, 9999};
// Days for each track_period_index, 0 to 10. They serve as the default when
// track_select_last_num_days is not in the file.
constexpr double kTrackPeriods[] = {0, 1, 2, 3, 7, 14, 30, 90, 1000, 2000, 3000};

// Keys nothing else in the program takes: read here, and some of them written back.
bool AlarmSendRemoveAlr = false;
// The four AlarmSend flags and AlarmStdAlfIds are read from [Setup] but not saved, so WriteMainIni
// leaves their lines in the file as they are.
bool AlarmSendAddedActiveAlr = false;
bool AlarmSendWarnings = false;
bool AlarmSendCautions = false;
bool AlarmStdAlfIds = false;
bool TtdCorrIsTargetNum = false;
bool RouteCheckRemoveDuplicates = false;
std::string RouteExchangeFolder; // pelmora_route_folder; empty: the route-exchange manager's own
bool RouteDrawRecenterActive = false;
// The last selected route and its tour flag travel through [Info]: read at start and written at
// each save.
int LastSelectedRoute1 = 0;
bool LastSelectedRoute1WpTour = false;

// Shown by ReadMenuSetup when one of the three old alarm options is still on in the file.
const char* const kAlarmChangeText = "PLEASE NOTE THE FOLLOWING ALARM BEHAVIOUR CHANGE:\n\nThe options for "
                                     "adding an audible alarm to warnings "
                                     "for caution areas, restricted areas and 'possible danger'\nhas been "
                                     "removed in order to comply with current "
                                     "standards for alarms and warnings. (Check the 'Safe' menu)";

// One path for reading, writing and the separate loaders that ReadSetup calls.
QString MainIniPath()
{
    return ProgramPath("Corvana.ini");
}

// With no hook set the message is dropped, so callers still learn of a failure from the bool that
// ReadMainIni or WriteMainIni returns.
void Show(const std::string& text, const std::string& caption)
{
    if (ShowMainIniMessage)
        ShowMainIniMessage(text, caption);
}

using inisection::CopyText;
using inisection::FieldText;
using inisection::FlagsText;
using inisection::Numbered;
using inisection::Section;
using inisection::Writer;

// A record field read under the key of its own name.
#define SAME_NAMED(sec, field) SetupParameters.field = sec.Get(#field, SetupParameters.field)

// Port n is kept at index n - 1. Numbers outside 1 to 12, such as 0 or the network's 19, are
// ignored and so cannot write outside that range.
void MarkComPortActive(int port)
{
    if (port >= 1 && port <= 12)
        SetupParameters.port_active[port - 1] = 1;
}

// Has to run before ReadSetup, which falls back on sensor_port[0] for the port to mark active.
void ReadNmeaPort(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    const Section sec(ini, "NmeaPort");
    for (int n = 1; n <= 30; ++n) {
        const int i = n - 1;
        // The current value is the default, so a missing key changes nothing. For example
        // sensor_port_4=17 puts 19 into sensor_port[3].
        int port = sec.Int(Numbered("sensor_port_", n), s.sensor_port[i]);
        s.sensor_port[i] = static_cast<std::uint8_t>(port == kSetupNetworkSource ? kNetworkSource : port);
    }
    ReadNmeaPortSlotsAndPorts(sec, s, kNetworkSource);
    MainIniValues.PeerStationName1 = sec.Text("export_id", "");
    MainIniValues.PeerStationName2 = sec.Text("export_id2", "");
    // Derived from the record and not from a key of its own, so it stays below the slot reading.
    MainIniValues.RadarTargetsKind50 = s.sensor_id[7] == 50;
}

void ReadShipData(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    const Section sec(ini, "ShipData");
    // The set-up program may give the transducer depth in metres; the record holds decimetres.
    ReadShipDimensions(sec, s);
    MainIniValues.AnchorBowOffset = sec.Int("anchor_bow", MainIniValues.AnchorBowOffset);
    MainIniValues.AnchorStbdOffset = sec.Int("anchor_stbd", MainIniValues.AnchorStbdOffset);
    s.screen_size = sec.Get("screen_size", s.screen_size);
    // The default 2 is neither 0 nor 1 and lets DeriveValues choose the toolbar from the screen's
    // shape.
    s.menu_toolbar = static_cast<std::int16_t>(sec.Int("menu_toolbar", 2));
    // -1 stands for "not given"; the type then follows alr_ack_alarm as it is in the record at
    // this moment, 1 when set and 0 when not.
    s.alarm_com_type = static_cast<std::int16_t>(sec.Int("alarm_com_type", -1));
    if (s.alarm_com_type == -1)
        s.alarm_com_type = s.alr_ack_alarm ? 1 : 0;
    // An index outside 0 to 8 is kept in the record but leaves AisActivationRange as it was, since
    // the table has nine entries.
    s.ais_active = static_cast<std::int16_t>(sec.Int("ais_active", 8));
    if (s.ais_active >= 0 && s.ais_active <= 8)
        MainIniValues.AisActivationRange = kAisActivationRanges[s.ais_active];
    // The present name is the default, so a file without the key keeps it.
    CopyText(s.name, sec.Text("name", FieldText(s.name)));
    s.mmsi = sec.Get("mmsi", s.mmsi);
    s.language = sec.Get("language", s.language);
    s.ais_persons = sec.Get("ais_persons", s.ais_persons);
    MainIniValues.DistanceOdometer = sec.Float("distance_odometer", 0.0);
}

// Most keys default to the value already in the record. Some instead have a fixed default, and a
// few are forced after reading whatever the file says.
void ReadMenuSetup(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    const Section sec(ini, "MenuSetup");
    for (int n = 1; n <= 20; ++n)
        s.chartset[n - 1] = sec.Get(Numbered("chartset_", n), s.chartset[n - 1]);
    s.hints = sec.Get("hints", s.hints);
    s.user_res = sec.Get("user_res", s.user_res);
    s.user_chart = sec.Get("user_chart", s.user_chart);
    sec.Flags("show_1", s.show_1, kShowFlags);
    sec.Flags("show_2", s.show_2, kShowFlags);
    sec.Flags("show_3", s.show_3, kShowFlags);
    sec.Flags("show_4", s.show_4, kShowFlags);
    sec.Flags("show_std", s.show_std, kShowFlags);
    s.boat_off = sec.Get("boat_off", s.boat_off);
    s.boat_sens = sec.Get("boat_sens", s.boat_sens);
    s.boat_vector = sec.Get("boat_vector", s.boat_vector);
    s.shipsign = sec.Get("shipsign", s.shipsign);
    s.shipoutline = sec.Get("shipoutline", s.shipoutline);
    s.curved_vector = sec.Get("curved_vector", s.curved_vector);
    s.ais_range = sec.Get("ais_range", s.ais_range);
    s.ais_track = sec.Get("ais_track", s.ais_track);
    s.ais_lost = sec.Get("ais_lost", s.ais_lost);
    s.ais_track_del = sec.Get("ais_track_del", s.ais_track_del);
    s.ais_hideB = sec.Get("ais_hideB", s.ais_hideB);
    MainIniValues.TargetsShowAton = sec.Bool("targets_show_aton", MainIniValues.TargetsShowAton);
    MainIniValues.TargetsShowSart = sec.Bool("targets_show_sart", MainIniValues.TargetsShowSart);
    MainIniValues.TargetsShowSarAir = sec.Bool("targets_show_sarair", MainIniValues.TargetsShowSarAir);
    MainIniValues.TargetsShowName = sec.Bool("targets_show_name", MainIniValues.TargetsShowName);
    MainIniValues.TargetsShowRelCourse = sec.Bool("targets_show_relcrs", MainIniValues.TargetsShowRelCourse);
    // A copy, not a key of its own: the overlay starts with the same relative-course choice as the
    // targets.
    MainIniValues.ChartOverlayRelativeCourse = MainIniValues.TargetsShowRelCourse;
    MainIniValues.TargetsCpaPosAll = sec.Bool("targets_cpa_pos_all", MainIniValues.TargetsCpaPosAll);
    // Defaults to off and not to the record's value, so a file without the key turns it off.
    s.rt_activate = sec.Bool("rt_activate", false);
    s.safe_fwd = sec.Get("safe_fwd", s.safe_fwd);
    s.safe_sector = sec.Get("safe_sector", s.safe_sector);
    s.auto_safe_haz = sec.Get("auto_safe_haz", s.auto_safe_haz);
    s.cpa_time = sec.Get("cpa_time", s.cpa_time);
    s.time_zone = sec.Get("time_zone", s.time_zone);
    s.cpa_dist = sec.Get("cpa_dist", s.cpa_dist);
    s.alarm_lane = sec.Bool("alarm_lane", true);
    // Forced off after the read above, so the file cannot turn it on. The same is done below for
    // ais_alarm_cpa, ag_world and ais_lost_alarm, and WriteMenuSetup saves what the record then
    // holds.
    s.curved_vector = false;
    s.user_safe = sec.Get("user_safe", s.user_safe);
    s.wol_dist = sec.Get("wol_dist", s.wol_dist);
    s.safety = sec.Get("safety", s.safety);
    // The default is the safety value read on the line before, so the order matters: safety=20
    // without a safety_depth key gives a safety_depth of 20.
    s.safety_depth = static_cast<std::int16_t>(sec.Int("safety_depth", s.safety));
    s.ais_alarm_cpa = sec.Get("ais_alarm_cpa", s.ais_alarm_cpa);
    s.ais_alarm_cpa = false;
    s.radar_multicol = sec.Get("radar_multicol", s.radar_multicol);
    s.alarm_gps = sec.Get("alarm_gps", s.alarm_gps);
    s.alarm_wp = sec.Get("alarm_wp", s.alarm_wp);
    s.ag_world = false;
    s.alarm_resare = sec.Get("alarm_resare", s.alarm_resare);
    s.alarm_caution = sec.Get("alarm_caution", s.alarm_caution);
    s.ais_lost_alarm = false;
    s.ais_show_cpa = sec.Get("ais_show_cpa", s.ais_show_cpa);
    s.alarm_posdanger = sec.Get("alarm_posdanger", s.alarm_posdanger);
    // Both words are the ones the danger highlights window edits, and -1 means that everything is
    // highlighted.
    MainIniValues.AgndHighlightFlags = sec.Int("agnd_highlight", MainIniValues.AgndHighlightFlags);
    MainIniValues.RouteHighlightFlags = sec.Int("route_highlight", MainIniValues.RouteHighlightFlags);
    // Fixed in code; there is no key for it.
    MainIniValues.RouteHighlightAlways = true;
    s.wheel_zoom = sec.Get("wheel_zoom", s.wheel_zoom);
    MainIniValues.WarningSpecialAreas = sec.Bool("warning_special", MainIniValues.WarningSpecialAreas);
    MainIniValues.WarningNavHazards = sec.Bool("warning_navhazards", MainIniValues.WarningNavHazards);
    // warning_repeat_60s and nt_send_zda_rmc belong to the output side (LoadOutputSettings).
    if (s.alarm_resare || s.alarm_caution || s.alarm_posdanger) {
        // All three are cleared before the message is shown. Once a save has written them as off,
        // the next start stays silent.
        s.alarm_resare = s.alarm_caution = s.alarm_posdanger = false;
        Show(kAlarmChangeText, "Skarvon");
    }
    // The masks are kept as hex text, and this default applies when the key is missing.
    // WriteMenuSetup turns them back into text.
    NavtexMaskFromHex(sec.Text("nt_sel_area", "0FFFFFFF"), MainIniValues.NavtexAreaMask, true);
    NavtexMaskFromHex(sec.Text("nt_sel_type", "0FFFFFFF"), MainIniValues.NavtexTypeMask, true);
}

// Loads the choices last made in the dialogs. Its counterpart WriteDialogs saves them all except
// true_radar.
void ReadDialogs(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    const Section sec(ini, "Dialogs");
    s.copy_after = sec.Date("copy_after", s.copy_after);
    s.obj_sel_from = sec.Date("obj_sel_from", s.obj_sel_from);
    s.obj_sel_to = sec.Date("obj_sel_to", s.obj_sel_to);
    s.obj_sel_after = sec.Date("obj_sel_after", s.obj_sel_after);
    s.obj_sel_fixed = sec.Get("obj_sel_fixed", s.obj_sel_fixed);
    s.obj_show_date = sec.Get("obj_show_date", s.obj_show_date);
    s.symb_show = sec.Get("symb_show", s.symb_show);
    s.line_show = sec.Get("line_show", s.line_show);
    s.obj_sel_color = sec.Get("obj_sel_color", s.obj_sel_color);
    s.symb_btn = sec.Get("symb_btn", s.symb_btn);
    // The keys count from 1 and the array from 0, so symb_imsge_1 fills element 0.
    for (int n = 1; n <= 17; ++n) {
        std::uint8_t& symbol = s.symb_imsge[n - 1];
        symbol = sec.Get(Numbered("symb_imsge_", n), symbol);
        // Symbol numbers above 49 are replaced by 40, not by the nearest valid number: 49 stays
        // and 50 becomes 40.
        if (symbol > 49)
            symbol = 40;
    }
    s.trk_sel_from = sec.Date("trk_sel_from", s.trk_sel_from);
    s.trk_sel_to = sec.Date("trk_sel_to", s.trk_sel_to);
    s.trk_sel_after = sec.Date("trk_sel_after", s.trk_sel_after);
    s.ship_pos2_show = sec.Get("ship_pos2_show", s.ship_pos2_show);
    s.ship_pos_swap = sec.Get("ship_pos_swap", s.ship_pos_swap);
    s.wp_t_eta = sec.Get("wp_t_eta", s.wp_t_eta);
    s.wp_eta_curr = sec.Get("wp_eta_curr", s.wp_eta_curr);
    s.true_radar = sec.Get("true_radar", s.true_radar);
    s.pres_mode = sec.Get("pres_mode", s.pres_mode);
}

// Reads [Setup] and, on the way, runs the sensor input, output and route monitoring loaders on the
// same file. It relies on the ports from ReadNmeaPort and overrides one alarm set by
// ReadMenuSetup.
void ReadSetup(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    const Section sec(ini, "Setup");
    s.draught = sec.Get("draught", s.draught);
    // The set-up program may give the draughts in metres; the record holds decimetres.
    if (const DraughtsRead draughts = ReadDraughts(sec, s); draughts.inMetres && draughts.maxInFile)
        s.safe_depth = static_cast<std::int16_t>((s.draught_max + 9) / 10);
    s.alarm_volume = sec.Get("alarm_volume", s.alarm_volume);
    ReadSetupSwitches(sec, s);
    // The macro makes the key from the field's name, so renaming one of these three fields would
    // also change the key that is looked up, while WriteSetup would still write the old one.
    SAME_NAMED(sec, alarm_ag);
    SAME_NAMED(sec, info_lane);
    SAME_NAMED(sec, radar_hicol);
    s.radar_head = sec.Get("radar_head", s.radar_head);
    s.radar_head2 = sec.Get("radar_head2", s.radar_head2);
    s.radar_range = sec.Get("radar_range", s.radar_range);
    s.radar_range2 = sec.Get("radar_range2", s.radar_range2);
    s.radar_transp = sec.Get("radar_transp", s.radar_transp);
    s.radar_select = sec.Get("radar_select", s.radar_select);
    s.radar_select2 = sec.Get("radar_select2", s.radar_select2);
    s.wp_spd_std = sec.Get("wp_spd_std", s.wp_spd_std);
    s.wp_index_std = sec.Get("wp_index_std", s.wp_index_std);
    s.wp_turn_std = sec.Get("wp_turn_std", s.wp_turn_std);
    s.conning = sec.Get("conning", s.conning);
    // Read as a number, where anything but 0 means on; WriteSetup saves 1 or 0.
    s.radar_cursor2 = sec.Int("radar_cursor2", s.radar_cursor2) != 0;
    s.show_navtex = sec.Int("show_navtex", s.show_navtex) != 0;
    sec.Flags("navtex_stations", s.navtex_stations, kNavtexStations);

    // The sensor input's keys (ins_port, monitor_forward_port, alarm_receive_ack_silence and the [Options]
    // AIS keys) are read by its own loader.
    LoadSensorInputSettings(MainIniPath());
    // Uses ins_port from the loader just run, so the two must stay in this order. Below 1 means
    // not set, and the first sensor port takes its place.
    const int insPort = SensorInputSettings.ins_port >= 1 ? SensorInputSettings.ins_port : s.sensor_port[0];
    MarkComPortActive(insPort);
    s.fitness_alarm_port = sec.Int("fitness_alarm_port", 0);
    // 0 means there is no such port, so nothing is marked active.
    if (s.fitness_alarm_port > 0)
        MarkComPortActive(s.fitness_alarm_port);

    // Autopilot type 2 turns off the waypoint alarm that ReadMenuSetup may have turned on, so
    // [MenuSetup] has to be read first.
    s.tc_ap_type = sec.Get("tc_ap_type", s.tc_ap_type);
    if (s.tc_ap_type == 2)
        s.alarm_wp = false;
    // vdr_port, fitness_alarm_mode, bnwas_tag_in_eve, the proprietary port and the track-control decision
    // (no link for autopilot type 3) belong to the output side.
    LoadOutputSettings(MainIniPath());
    LoadRouteMonitorSettings(MainIniPath());
    ReadTrackControlLimits(sec, s);
    MainIniValues.TcNp5000UpdateState = sec.Int("tc_np5000_update_state", 0);
    s.tc_class_AW = sec.Bool("tc_class_AW", true);
    s.select_wp_access = sec.Bool("select_wp_access", false);
    MainIniValues.Unit3Enabled = sec.Bool("unit_3", false);
    MainIniValues.MonitorAlarm = sec.Bool("monitor_alarm", true);
    AlarmSendRemoveAlr = sec.Bool("alarm_send_remove_alr", false);
    AlarmSendAddedActiveAlr = sec.Bool("alarm_send_added_active_alr", false);
    MainIniValues.AlarmSetNumberToType = sec.Bool("alarm_set_number_to_type", true);
    AlarmSendWarnings = sec.Bool("alarm_send_warnings", false);
    AlarmSendCautions = sec.Bool("alarm_send_cautions", false);
    MainIniValues.AlarmLegacyMode = sec.Bool("alarm_legacy_mode", true);
    AlarmStdAlfIds = sec.Bool("alarm_std_alf_ids", false);
    MainIniValues.AlarmIgnoreAlfMnemonic = sec.Bool("alarm_ignore_alf_mnemonic", false);
    MainIniValues.AlarmReceiveAckCatASilence = sec.Bool("alarm_receive_ack_cat_a_silence", false);
    // For types 0 and 1 the key decides, and it is off by default. From type 2 up the alarm is on
    // and the key is not looked at.
    MainIniValues.OffCourseAlarmEnabled =
        s.tc_ap_type < 2 ? sec.Bool("off_course_alarm_enabled", false) : true;
    // The key holds tenths: the default 900 gives 90.
    MainIniValues.OffCourseAlarmLimit = static_cast<float>(sec.Int("off_course_alarm_limit", 900) * 0.1);
    // An index outside the table counts as 0. Index 4 gives 7 days, used when the key below is
    // missing.
    const int period = s.track_period_index >= 0 && s.track_period_index <= 10 ? s.track_period_index : 0;
    MainIniValues.TrackSelectDays = sec.Float("track_select_last_num_days", kTrackPeriods[period]);
    MainIniValues.RouteToRadarPort = sec.Int("route_to_radar_port", 15003);
    MainIniValues.RouteToRadarLocalIp = sec.Text("route_to_radar_local_ip", "0.0.0.0");
    MainIniValues.RouteToRadarAddress = sec.Text("route_to_radar_address", "255.255.255.255");
    MainIniValues.UdpFromRadarPort = sec.Int("udp_from_radar_port", 10028);
    // Belongs to the sensor input's settings but is read from this section, after their loader has
    // run.
    SensorInputSettings.force_rsd_relative_cursor = sec.Bool("force_rsd_relative_cursor", false);
    MainIniValues.TrackCourseAsCts = sec.Bool("track_course_as_cts", true);
    // The key holds hundredths: 25 becomes 0.25.
    MainIniValues.EmriCtsSmoothDistance = sec.Int("emri_cts_smooth_distance", 0) * 0.01;
    MainIniValues.EmriSendPessdSog = sec.Bool("emri_send_pessd_sog", false);
    MainIniValues.MainWindowIni.radarNetOwnIp = sec.Text("furuno_net_own_ip", "0.0.0.0");
    TtdCorrIsTargetNum = sec.Bool("ttd_corr_is_target_num", TtdCorrIsTargetNum);
    MainIniValues.ShowAssociatedTargetAsAis =
        sec.Bool("show_ass_tgt_as_ais", MainIniValues.ShowAssociatedTargetAsAis);
}

// Anchor positions are degrees in the file and normalised units in the record, so both directions
// go through nrm2deg and deg2nrm.
void ReadAnchorGuard(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    const Section sec(ini, "AnchorGuard");
    s.anchor_mode = sec.Get("anchor_mode", s.anchor_mode);
    // Modes 1 and 3 from the file are turned into 2; other values pass unchanged.
    if (s.anchor_mode == 1 || s.anchor_mode == 3)
        s.anchor_mode = 2;
    s.anchor_range = sec.Get("anchor_range", s.anchor_range);
    // A range outside 1 to 100 falls back to 1 and is not clamped to the nearest limit, so 150
    // gives 1.
    if (s.anchor_range < 1 || s.anchor_range > 100)
        s.anchor_range = 1;
    // The default is the record's own position converted to degrees, so a missing key keeps the
    // anchor where it was.
    const float north = static_cast<float>(sec.Float("anchor_N", nrm2deg(s.anchor_N)));
    s.anchor_N = deg2nrm(north);
    const float east = static_cast<float>(sec.Float("anchor_E", nrm2deg(s.anchor_E)));
    s.anchor_E = deg2nrm(east);
    s.anchor_up = sec.Get("anchor_up", s.anchor_up);
}

// Reads [Options]; WriteOptions saves only some of these, and the video source and harbour mode
// keys, for example, are left as the file has them.
void ReadOptions(const IniFile& ini)
{
    TSetupParameters& s = SetupParameters;
    MainWindowIniFields& w = MainIniValues.MainWindowIni;
    const Section sec(ini, "Options");
    MainIniValues.ExportTrackSoundings = sec.Bool("export_track_soundings", false);
    MainIniValues.AisVesselWatch = sec.Int("ais_vessel_watch", 0);
    s.always_show_safe_hazards = sec.Bool("always_show_safe_hazards", false);
    s.alarm_sound_pc = sec.Bool("alarm_sound_pc", true);
    s.alarm_sound_monitor = sec.Bool("alarm_sound_monitor", true);
    s.alarm_sound_keyboard = sec.Bool("alarm_sound_keyboard", true);
    // If all three sound outputs are off, all three go back on, so that the settings do not leave
    // the alarms without an outlet.
    if (!s.alarm_sound_pc && !s.alarm_sound_monitor && !s.alarm_sound_keyboard)
        s.alarm_sound_pc = s.alarm_sound_monitor = s.alarm_sound_keyboard = true;
    s.ais_track_line = sec.Bool("ais_track_line", true);
    RouteCheckRemoveDuplicates = sec.Bool("route_check_remove_duplicates", false);
    MainIniValues.ShowBearingCpa = sec.Bool("show_bearing_cpa", false);
    // Read as a number with the present state as default; any value but 0 turns it on.
    MainIniValues.ThickNightSightlines =
        sec.Int("thick_night_sightlines", MainIniValues.ThickNightSightlines ? 1 : 0) != 0;
    MainIniValues.LatestChartLoadPath = sec.Text("latest_chart_load_path", "");
    MainIniValues.LatestAioLoadPath = sec.Text("latest_aio_load_path", "");
    MainIniValues.DisableChartUpdateMonitor = sec.Bool("disable_chart_update_monitor", false);
    w.ecdisVideoSource = sec.Int("ecdis_video_source", 4);
    // Runs parallel to nameKeys and the two arrays in MainWindowIni. The first key has no number,
    // so index 0 is other_video_source and index 3 is other_video_source_4.
    static const char* const sourceKeys[] = {"other_video_source", "other_video_source_2",
                                             "other_video_source_3", "other_video_source_4"};
    static const char* const nameKeys[] = {"other_video_source_name", "other_video_source_name_2",
                                           "other_video_source_name_3", "other_video_source_name_4"};
    for (int i = 0; i < 4; ++i) {
        // -1 marks a source that is not set in the file.
        w.otherVideoSource[i] = sec.Int(sourceKeys[i], -1);
        w.otherVideoSourceName[i] = sec.Text(nameKeys[i], w.otherVideoSourceName[i]);
    }
    w.videoSourceAltProtocol = sec.Bool("video_source_alt_protocol", false);
    w.showAllRoutesEdit = sec.Bool("show_all_routes_edit", w.showAllRoutesEdit);
    w.showAllRoutesSelect = sec.Bool("show_all_routes_select", w.showAllRoutesSelect);
    w.tracksHoursOptionValue = sec.Float("tracks_hours_option_value", 1.0);
    RouteExchangeFolder = sec.Text("pelmora_route_folder", RouteExchangeFolder);
    // The standby_mode keys are read first and become the defaults for the harbour_mode keys, so
    // the latter win. With standby_mode_max_time=30 the result is 30, but harbour_mode_max_time=45
    // beside it gives 45.
    MainIniValues.HarbourModeMaxTime = sec.Int("standby_mode_max_time", MainIniValues.HarbourModeMaxTime);
    MainIniValues.HarbourModeMaxSpeed = sec.Int("standby_mode_max_speed", 0);
    MainIniValues.HarbourModeMaxTime = sec.Int("harbour_mode_max_time", MainIniValues.HarbourModeMaxTime);
    MainIniValues.HarbourModeMaxSpeed =
        sec.Int("harbour_mode_max_speed", static_cast<int>(MainIniValues.HarbourModeMaxSpeed));
    // Held within 0 to 1000, so a value of 5000 becomes 1000.
    MainIniValues.HarbourModeSafetyContour =
        ClampInt(sec.Int("harbour_mode_safety_contour", MainIniValues.HarbourModeSafetyContour), 0, 1000);
    MainIniValues.EcsMode = sec.Bool("ecs_mode", MainIniValues.EcsMode);
}

// Gathers three short sections. The recenter state starts as off at each read, while the key sets
// whether the function is enabled.
void ReadInterfaceInfoReports(const IniFile& ini)
{
    RouteDrawRecenterActive = false;
    MainIniValues.RouteDrawRecenterEnabled =
        Section(ini, "Interface").Bool("route_draw_recenter_enabled", false);

    const Section info(ini, "Info");
    LastSelectedRoute1 = info.Int("last_sel_r1_route", LastSelectedRoute1);
    LastSelectedRoute1WpTour = info.Bool("last_sel_r1_wptour", LastSelectedRoute1WpTour);

    MainWindowIniFields& w = MainIniValues.MainWindowIni;
    const Section reports(ini, "Reports");
    w.chartsReportLastDbName = reports.Text("charts_report_last_db_name", w.chartsReportLastDbName);
    w.chartsReportOfficialOnly = reports.Bool("charts_report_official_only", w.chartsReportOfficialOnly);
    w.chartsReportAllScales = reports.Bool("charts_report_all_scales", w.chartsReportAllScales);
}

// Compares as int and casts back to the field's own type, so both limits must fit that type.
template <typename T> T Clamped(T value, int low, int high)
{
    return static_cast<T>(ClampInt(value, low, high));
}

// Runs after all sections have been read, because several limits depend on values from more than
// one of them.
void DeriveValues()
{
    TSetupParameters& s = SetupParameters;
    // 0 and 1 are explicit choices. Otherwise the second toolbar is used on screens wider than 1.5
    // times their height: 1920 by 1080 qualifies (1620 < 1920), 1280 by 1024 does not (1536 >
    // 1280).
    if (s.menu_toolbar == 0)
        MainIniValues.UseToolBar2 = false;
    else if (s.menu_toolbar == 1)
        MainIniValues.UseToolBar2 = true;
    else
        MainIniValues.UseToolBar2 = SystemValues.ScreenHeight * 1.5 < SystemValues.ScreenWidth;
    // Scales the volume to a small step and drops the fraction: 0 gives 2 and 30000 gives 5.
    MainIniValues.AlarmVolumeStep = static_cast<int>(s.alarm_volume * 0.0001 + 2);

    s.wp_spd_std = Clamped(s.wp_spd_std, 5, 500);
    s.wp_index_std = Clamped(s.wp_index_std, 0, 100);
    s.wp_turn_std = Clamped(s.wp_turn_std, 0, 100);
    // Unknown autopilot types become 0. This must come before the tc_warning limit below, which
    // depends on the type.
    if (s.tc_ap_type > 3)
        s.tc_ap_type = 0;
    s.tc_crs_delta = Clamped(s.tc_crs_delta, 5, 60);
    s.tc_lane_delta = Clamped(s.tc_lane_delta, 0, 5);
    // Up to the set-up program's own limit: a lower cap would start track steering below the ship's minimum.
    s.tc_speed_min = Clamped(s.tc_speed_min, 0, 12);
    s.tc_spd_std = Clamped(s.tc_spd_std, 5, 60);
    s.tc_index_std = Clamped(s.tc_index_std, 5, 100);
    s.tc_turn_std = Clamped(s.tc_turn_std, 1, 10);
    s.tc_radius_min = Clamped(s.tc_radius_min, 1, 100);
    s.tc_max_wol = Clamped(s.tc_max_wol, 10, 100);
    s.tc_rot_max = Clamped(s.tc_rot_max, 2, 35);
    // The top warning level is 3 for types 2 and 3 and 4 for the others, so a stored 4 becomes 3
    // with type 2.
    s.tc_warning = Clamped(s.tc_warning, 0, s.tc_ap_type > 1 ? 3 : 4);
    s.tc_heading_diff = Clamped(s.tc_heading_diff, 1, 30);
    s.tc_position_diff = Clamped(s.tc_position_diff, 1, 100);
    if (s.anchor_range < 1 || s.anchor_range > 100)
        s.anchor_range = 1;
    // Comes after the clamp on purpose: without track control the turn rate limit is 8 whatever
    // the file gave. The flag belongs to OutputSettings, whose loader runs in ReadSetup.
    if (!OutputSettings.TrackControlAvailable)
        s.tc_rot_max = 8;
}

// Makes an ini key from a list item by taking the text before the first '[' without outer blanks:
// "World [12]" gives "World". An item with nothing before the bracket is returned whole, and
// WriteAll then skips it because it starts with '['.
std::string ChartDatabaseKey(const std::string& item)
{
    auto trim = [](std::string t) {
        const auto b = t.find_first_not_of(" \t");
        const auto e = t.find_last_not_of(" \t");
        return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    std::string key = trim(item.substr(0, item.find('[')));
    return key.empty() ? trim(item) : key;
}

// Counterpart of ReadMenuSetup: a key added to one needs adding to the other. Values that are
// copied or fixed there, such as ChartOverlayRelativeCourse and RouteHighlightAlways, are not
// saved.
void WriteMenuSetup(IniDocument& ini)
{
    const TSetupParameters& s = SetupParameters;
    Writer w(ini, "MenuSetup");
    for (int n = 1; n <= 20; ++n)
        w.Bool(Numbered("chartset_", n), s.chartset[n - 1]);
    w.Bool("hints", s.hints);
    w.Int("user_res", s.user_res);
    w.Int("user_chart", s.user_chart);
    w.Text("show_1", FlagsText(s.show_1, kShowFlags));
    w.Text("show_2", FlagsText(s.show_2, kShowFlags));
    w.Text("show_3", FlagsText(s.show_3, kShowFlags));
    w.Text("show_4", FlagsText(s.show_4, kShowFlags));
    w.Text("show_std", FlagsText(s.show_std, kShowFlags));
    w.Int("boat_off", s.boat_off);
    w.Int("boat_sens", s.boat_sens);
    w.Int("boat_vector", s.boat_vector);
    w.Bool("shipsign", s.shipsign);
    w.Bool("shipoutline", s.shipoutline);
    w.Bool("curved_vector", s.curved_vector);
    w.Int("ais_range", s.ais_range);
    w.Int("ais_track", s.ais_track);
    w.Int("ais_lost", s.ais_lost);
    w.Int("ais_track_del", s.ais_track_del);
    w.Bool("ais_hideB", s.ais_hideB);
    w.Bool("targets_show_aton", MainIniValues.TargetsShowAton);
    w.Bool("targets_show_sart", MainIniValues.TargetsShowSart);
    w.Bool("targets_show_sarair", MainIniValues.TargetsShowSarAir);
    w.Bool("targets_show_name", MainIniValues.TargetsShowName);
    w.Bool("targets_show_relcrs", MainIniValues.TargetsShowRelCourse);
    w.Bool("targets_cpa_pos_all", MainIniValues.TargetsCpaPosAll);
    w.Bool("rt_activate", s.rt_activate);
    w.Int("safe_fwd", s.safe_fwd);
    w.Int("safe_sector", s.safe_sector);
    w.Int("auto_safe_haz", s.auto_safe_haz);
    w.Int("cpa_time", s.cpa_time);
    w.Int("time_zone", s.time_zone);
    w.Int("cpa_dist", s.cpa_dist);
    w.Bool("alarm_lane", s.alarm_lane);
    w.Int("user_safe", s.user_safe);
    w.Int("wol_dist", s.wol_dist);
    w.Int("safety", s.safety);
    w.Int("safety_depth", s.safety_depth);
    w.Bool("ais_alarm_cpa", s.ais_alarm_cpa);
    w.Bool("radar_multicol", s.radar_multicol);
    w.Bool("alarm_gps", s.alarm_gps);
    w.Bool("alarm_wp", s.alarm_wp);
    w.Bool("ag_world", s.ag_world);
    w.Bool("alarm_resare", s.alarm_resare);
    w.Bool("alarm_caution", s.alarm_caution);
    w.Bool("ais_lost_alarm", s.ais_lost_alarm);
    w.Bool("ais_show_cpa", s.ais_show_cpa);
    w.Bool("alarm_posdanger", s.alarm_posdanger);
    w.Int("agnd_highlight", MainIniValues.AgndHighlightFlags);
    w.Int("route_highlight", MainIniValues.RouteHighlightFlags);
    w.Bool("wheel_zoom", s.wheel_zoom);
    w.Bool("warning_special", MainIniValues.WarningSpecialAreas);
    w.Bool("warning_navhazards", MainIniValues.WarningNavHazards);
    // Saved in this section although the reader leaves it to LoadOutputSettings, so the value
    // comes from OutputSettings.
    w.Bool("warning_repeat_60s", OutputSettings.WarningRepeat60s);
    // One string serves both masks, so each text has to be written before the next conversion.
    std::string hex;
    NavtexMaskToHex(MainIniValues.NavtexAreaMask, 32, hex);
    w.Text("nt_sel_area", hex);
    NavtexMaskToHex(MainIniValues.NavtexTypeMask, 32, hex);
    w.Text("nt_sel_type", hex);
}

// The symbol numbers go out under the same 1 to 17 keys that ReadDialogs takes; out-of-range ones
// were already replaced there.
void WriteDialogs(IniDocument& ini)
{
    const TSetupParameters& s = SetupParameters;
    Writer w(ini, "Dialogs");
    w.Date("copy_after", s.copy_after);
    w.Date("obj_sel_from", s.obj_sel_from);
    w.Date("obj_sel_to", s.obj_sel_to);
    w.Date("obj_sel_after", s.obj_sel_after);
    w.Bool("obj_sel_fixed", s.obj_sel_fixed);
    w.Bool("obj_show_date", s.obj_show_date);
    w.Bool("symb_show", s.symb_show);
    w.Bool("line_show", s.line_show);
    w.Int("obj_sel_color", s.obj_sel_color);
    w.Int("symb_btn", s.symb_btn);
    for (int n = 1; n <= 17; ++n)
        w.Int(Numbered("symb_imsge_", n), s.symb_imsge[n - 1]);
    w.Date("trk_sel_from", s.trk_sel_from);
    w.Date("trk_sel_to", s.trk_sel_to);
    w.Date("trk_sel_after", s.trk_sel_after);
    w.Bool("ship_pos2_show", s.ship_pos2_show);
    w.Bool("ship_pos_swap", s.ship_pos_swap);
    w.Int("wp_t_eta", s.wp_t_eta);
    w.Bool("wp_eta_curr", s.wp_eta_curr);
    w.Int("pres_mode", s.pres_mode);
}

// Saves only the part of [Setup] that this program keeps up to date. Keys that ReadSetup reads but
// that are absent here, such as off_course_alarm_limit, keep their line in the file.
void WriteSetup(IniDocument& ini)
{
    const TSetupParameters& s = SetupParameters;
    Writer w(ini, "Setup");
    w.Int("draught", s.draught);
    w.Int("alarm_volume", s.alarm_volume);
    w.Bool("alarm_ag", s.alarm_ag);
    w.Bool("info_lane", s.info_lane);
    w.Bool("radar_hicol", s.radar_hicol);
    w.Int("radar_head", s.radar_head);
    w.Int("radar_head2", s.radar_head2);
    w.Int("radar_range", s.radar_range);
    w.Int("radar_range2", s.radar_range2);
    w.Int("radar_transp", s.radar_transp);
    w.Int("radar_select", s.radar_select);
    w.Int("radar_select2", s.radar_select2);
    w.Int("wp_spd_std", s.wp_spd_std);
    w.Int("wp_index_std", s.wp_index_std);
    w.Int("wp_turn_std", s.wp_turn_std);
    w.Int("conning", s.conning);
    w.Int("radar_cursor2", s.radar_cursor2 ? 1 : 0);
    w.Text("navtex_stations", FlagsText(s.navtex_stations, kNavtexStations));
    // Once this has been saved, the number of days comes from here at the next start and
    // track_period_index no longer supplies it.
    w.Float("track_select_last_num_days", MainIniValues.TrackSelectDays);
    w.Bool("ttd_corr_is_target_num", TtdCorrIsTargetNum);
    w.Bool("show_ass_tgt_as_ais", MainIniValues.ShowAssociatedTargetAsAis);
}

// Writes degrees, the unit ReadAnchorGuard expects, and not the record's normalised units.
void WriteAnchorGuard(IniDocument& ini)
{
    const TSetupParameters& s = SetupParameters;
    Writer w(ini, "AnchorGuard");
    w.Int("anchor_mode", s.anchor_mode);
    w.Int("anchor_range", s.anchor_range);
    w.Float("anchor_N", nrm2deg(s.anchor_N));
    w.Float("anchor_E", nrm2deg(s.anchor_E));
    w.Bool("anchor_up", s.anchor_up);
}

void WriteOptions(IniDocument& ini)
{
    const TSetupParameters& s = SetupParameters;
    Writer w(ini, "Options");
    // This flag and the next come from SensorInputSettings; their own loader reads them, but they
    // are saved here with the rest of the section.
    w.Bool("ais_multiport_input", SensorInputSettings.ais_multiport_input);
    w.Bool("ais_alarm_watch", SensorInputSettings.ais_alarm_watch);
    w.Int("ais_vessel_watch", MainIniValues.AisVesselWatch);
    w.Bool("always_show_safe_hazards", s.always_show_safe_hazards);
    w.Bool("alarm_sound_pc", s.alarm_sound_pc);
    w.Bool("alarm_sound_monitor", s.alarm_sound_monitor);
    w.Bool("alarm_sound_keyboard", s.alarm_sound_keyboard);
    w.Bool("ais_track_line", s.ais_track_line);
    w.Bool("route_check_remove_duplicates", RouteCheckRemoveDuplicates);
    w.Bool("show_bearing_cpa", MainIniValues.ShowBearingCpa);
    w.Text("latest_chart_load_path", MainIniValues.LatestChartLoadPath);
    w.Text("latest_aio_load_path", MainIniValues.LatestAioLoadPath);
    w.Bool("disable_chart_update_monitor", MainIniValues.DisableChartUpdateMonitor);
    w.Bool("show_all_routes_edit", MainIniValues.MainWindowIni.showAllRoutesEdit);
    w.Bool("show_all_routes_select", MainIniValues.MainWindowIni.showAllRoutesSelect);
}

} // namespace

// WriteAll fills all three sections named here. A section that a save does not write would not
// belong in this list, since a file this program saved could then lack it.
void RequireMainIniSections()
{
    // Written at every save by this program and by the set-up program.
    RequireIniSections(QStringLiteral("Corvana.ini"), {"ShipData", "Setup", "Info"});
}

// Returns false after showing a message when a reader throws. The sections read up to then stay in
// the records, and DeriveValues has not run, so values may still be outside their limits.
bool ReadMainIni()
{
    const IniFile ini(MainIniPath());
    try {
        // The order matters: ReadSetup needs the ports read here and must also come after
        // ReadMenuSetup, whose waypoint alarm it may clear.
        ReadNmeaPort(ini);
        ReadShipData(ini);
        ReadMenuSetup(ini);
        ReadDialogs(ini);
        ReadSetup(ini);
        ReadAnchorGuard(ini);
        ReadOptions(ini);
        ReadInterfaceInfoReports(ini);
    } catch (const std::exception&) {
        Show("Check Corvana.ini file !", ".ini file read Error !");
        return false;
    }
    DeriveValues();
    return true;
}

namespace {

// Fills the document from the records and does not touch the file itself; WriteMainIni passes it
// to EditIniFile. Of the ship's data only four values are saved, so name, mmsi and dimensions stay
// as the file has them.
void WriteAll(IniDocument& ini)
{
    Writer ship(ini, "ShipData");
    ship.Int("ais_active", SetupParameters.ais_active);
    ship.Int("language", SetupParameters.language);
    ship.Int("ais_persons", SetupParameters.ais_persons);
    ship.Float("distance_odometer", MainIniValues.DistanceOdometer);

    Writer charts(ini, "SelectedChartDBs");
    for (const auto& [item, checked] : MainIniValues.MainWindowIni.chartDatabaseChecks) {
        // Names that cannot stand as an ini key are skipped like empty ones.
        const std::string key = ChartDatabaseKey(item);
        // A leading '[' would read as a section header and ';' as a comment, while '=' or a line
        // break would split the line, so such names would damage the file for the next read.
        if (!key.empty() && key[0] != '[' && key[0] != ';' && key.find_first_of("=\r\n") == std::string::npos)
            charts.Bool(key, checked);
    }
    WriteMenuSetup(ini);
    WriteDialogs(ini);
    WriteSetup(ini);
    WriteAnchorGuard(ini);
    WriteOptions(ini);

    Writer info(ini, "Info");
    info.Int("last_sel_r1_route", LastSelectedRoute1);
    info.Bool("last_sel_r1_wptour", LastSelectedRoute1WpTour);
    // These three version texts are written for information; ReadInterfaceInfoReports does not
    // take them back.
    info.Text("Skarvon", "Ver. 4.8.3.1");
    info.Text("C-Map SDK", MainIniValues.ChartKitVersionText);
    info.Text("Ostrel SDK", MainIniValues.ChartServiceKitVersionText);

    Writer reports(ini, "Reports");
    reports.Text("charts_report_last_db_name", MainIniValues.MainWindowIni.chartsReportLastDbName);
    reports.Bool("charts_report_official_only", MainIniValues.MainWindowIni.chartsReportOfficialOnly);
    reports.Bool("charts_report_all_scales", MainIniValues.MainWindowIni.chartsReportAllScales);
}

} // namespace

// Returns true only when the edit succeeded. Both a false result and an exception lead to the same
// message and to false, so callers need no try block of their own.
bool WriteMainIni()
{
    // All keys go into the file in one rewrite (aside, then renamed); the other lines stay as they were.
    bool written = false;
    try {
        written = EditIniFile(MainIniPath(), [](IniDocument& doc) {
            WriteAll(doc);
            return true;
        });
    } catch (const std::exception&) {
        written = false;
    }
    if (!written)
        Show("If message is persistent call Support!", ".ini file write Error !");
    return written;
}

// Element 28 is filled from sensor_port_29. Call this after ReadMainIni, which loads both the port
// and the track-control flag; a later read would fill the port again. Only the record changes, as
// WriteAll does not save the sensor ports.
void ClearAutopilotPortWithoutTrackControl()
{
    if (!OutputSettings.TrackControlAvailable)
        SetupParameters.sensor_port[28] = 0;
}
