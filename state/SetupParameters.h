// The settings record: one flat, packed record of 20028 bytes, held once per program and stored
// byte for byte in dta4.res. Every field sits at its fixed byte offset; both programs share it.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One point of the secondary past track.
struct TSecondaryTrackPoint {
    std::int32_t lon; // engine units
    std::int32_t lat;
    std::uint16_t course; // tenths of a degree
    std::uint16_t speed;  // tenths of a knot
    std::int32_t time;    // seconds since 1 January 1970
};

// Environment values kept with the secondary past track point of the same index.
struct TSecondaryTrackExtra {
    std::int16_t depth;          // tenths of a metre, shown only above 0
    std::int16_t waterTemp;      // hundredths of a degree
    std::int16_t windSpeed;      // hundredths of a metre per second
    std::uint16_t windDirection; // tenths of a degree
};

struct TSetupParameters {
    TSecondaryTrackPoint secondary_track[720]; // secondary past track, see the point layout below
    std::int32_t secondary_track_count; // number of points held in secondary_track (index of the next point)
    std::int32_t user_track_id;         // id of the user-object track being recorded
    std::int32_t user_track_prev_id;    // id of the previous recorded track
    std::int16_t user_track_points;     // points stored in the current recorded track
    float user_track_length;            // length of the current recorded track (NM, accumulated)
    std::int16_t
        user_track_day; // day of the year (0-365) on which the current recorded track began; -1 = none
    std::int16_t secondary_track_minute; // minute (0-59) of the last secondary_track point
    std::uint8_t port_active[16];    // mirror of [NmeaPort] port_active_%d (%d = 1..16) (bool): input source
                                     // enabled, element n-1 for source number n
    std::uint8_t reserved_11558[10]; // carried unchanged
    std::uint8_t
        port_baud[12]; // mirror of [NmeaPort] port_baud_%d (%d = 1..12): baud-rate code of COM1..COM12
    std::uint8_t reserved_11580[8]; // carried unchanged
    std::int32_t
        port_xmit[12]; // mirror of [NmeaPort] port_xmit_%d (%d = 1..12): output selection bits of COM1..COM12
    std::uint8_t reserved_11636[32]; // carried unchanged
    std::uint8_t sensor_port[30]; // mirror of [NmeaPort] sensor_port_%d (%d = 1..30): source of each sensor
                                  // slot (0 none, 1..12 COM1..COM12, 13..18 LAN endpoints 1..6, 19 ne...
    std::uint8_t sensor_id[30];   // mirror of [NmeaPort] sensor_id_%d (%d = 1..30): sentence kind chosen for
                                  // each sensor slot
    char sensor_txt[30][21];      // mirror of [NmeaPort] sensor_txt_%d (%d = 1..30): free text of each slot,
                                  // NUL-terminated, at most 20 characters
    char tcp_adr[6][16];         // mirror of [NmeaPort] tcp_adr_%d (%d = 1..6): dotted IP address text of LAN
                                 // endpoints 1..6; entries 5 and 6 are also the addresses of the ...
    std::int32_t tcp_port[6];    // mirror of [NmeaPort] tcp_port_%d (%d = 1..6): port of LAN endpoints 1..6
    bool conning_ip;             // mirror of [NmeaPort] conning_ip
    std::uint8_t port_alarm;     // mirror of [NmeaPort] port_alarm (port of the alert output)
    std::int16_t boat_length;    // mirror of [ShipData] boat_length: ship length (m)
    std::int16_t boat_width;     // mirror of [ShipData] boat_width: beam (m)
    std::int16_t alarm_com_type; // mirror of [ShipData] alarm_com_type
    std::int16_t boat_height;    // mirror of [ShipData] boat_height: height (m)
    std::int16_t conn_bow;       // mirror of [ShipData] conn_bow: conning position, metres from the bow
    std::int16_t conn_stbd; // mirror of [ShipData] conn_stbd: conning position, metres from the centre line,
                            // starboard positive
    std::int16_t conn_height; // mirror of [ShipData] conn_height: conning height (m)
    std::int16_t gps_bow1;    // mirror of [ShipData] gps_bow1: position antenna 1, metres from the bow
    std::int16_t gps_stbd1;   // mirror of [ShipData] gps_stbd1: position antenna 1, metres from the centre
                              // line, starboard positive
    std::int16_t gps_bow2;    // mirror of [ShipData] gps_bow2: position antenna 2, metres from the bow
    std::int16_t gps_stbd2;   // mirror of [ShipData] gps_stbd2: position antenna 2, metres from the centre
                              // line, starboard positive
    std::int16_t dpt_bow;     // mirror of [ShipData] dpt_bow: depth transducer, metres from the bow
    std::uint8_t reserved_12504[2]; // carried unchanged
    std::int16_t radar_bow1;        // mirror of [ShipData] radar_bow1: radar antenna 1, metres from the bow
    std::int16_t radar_stbd1; // mirror of [ShipData] radar_stbd1: radar antenna 1, metres from the centre
                              // line, starboard positive
    std::int16_t radar_bow2;  // mirror of [ShipData] radar_bow2: radar antenna 2, metres from the bow
    std::int16_t radar_stbd2; // mirror of [ShipData] radar_stbd2: radar antenna 2, metres from the centre
                              // line, starboard positive
    std::int16_t screen_size; // mirror of [ShipData] screen_size; replaced at start by the monitor file's
                              // ScreenSize, rounded
    std::int16_t ais_active;  // mirror of [ShipData] ais_active: index 0..8 into the AIS activation ranges
    char name[22];            // mirror of [ShipData] name: ship name, NUL-terminated, at most 21 characters
    std::int32_t
        mmsi; // mirror of [ShipData] mmsi; holds 27071947 while no record has been loaded (see Algorithms)
    std::int32_t language;          // mirror of [ShipData] language
    std::int32_t ais_persons;       // mirror of [ShipData] ais_persons
    bool chartset[20];              // mirror of [MenuSetup] chartset_%d (%d = 1..20)
    bool select_wp_access;          // mirror of [Setup] select_wp_access
    std::uint8_t reserved_12573[4]; // carried unchanged
    bool hints;                     // mirror of [MenuSetup] hints
    bool show_1[30];                // mirror of [MenuSetup] show_1 (elements 0..21 used)
    bool show_2[30];                // mirror of [MenuSetup] show_2 (elements 0..21 used)
    bool show_3[30];                // mirror of [MenuSetup] show_3 (elements 0..21 used)
    bool show_4[30];                // mirror of [MenuSetup] show_4 (elements 0..21 used)
    float spare_factor;             // set to 1.0 by the start-up; no reader
    std::uint8_t reserved_12702[2]; // carried unchanged
    std::int16_t xfact_value;  // last position of the main window X-factor up-down, kept by the one-second
                               // tick; -1 at start
    float res_scale;           // ResFact / 100, computed at start: scale factor of drawn texts and symbols
    std::int32_t boat_off;     // mirror of [MenuSetup] boat_off
    std::int32_t boat_sens;    // mirror of [MenuSetup] boat_sens
    std::int16_t boat_vector;  // mirror of [MenuSetup] boat_vector
    std::int16_t vector_value; // value chosen in the own-ship vector box
    bool shipsign;             // mirror of [MenuSetup] shipsign
    std::uint8_t reserved_12723[1]; // carried unchanged
    std::int16_t ais_range_value;   // AIS display range chosen in the range box (3, 6, 12, 20 ...)
    std::int16_t ais_range;         // mirror of [MenuSetup] ais_range (box index)
    std::int16_t ais_track_value;   // AIS past-track length chosen in the track box (6, 12, 20, 30 ...)
    std::int16_t ais_track;         // mirror of [MenuSetup] ais_track (box index)
    std::int16_t ais_track_del;     // mirror of [MenuSetup] ais_track_del
    bool rt_activate;               // mirror of [MenuSetup] rt_activate
    std::uint8_t reserved_12735[1]; // carried unchanged
    std::int16_t wol_dist;          // mirror of [MenuSetup] wol_dist
    std::int16_t safety;            // mirror of [MenuSetup] safety: safety contour (m)
    std::int16_t safety_depth;      // mirror of [MenuSetup] safety_depth: safety depth (m)
    std::int32_t boat_transducer;   // mirror of [ShipData] boat_transducer: transducer depth (dm)
    std::uint8_t reserved_12746[2]; // carried unchanged
    std::int32_t draught;           // mirror of [Setup] draught: draught (dm)
    std::int16_t safe_fwd;          // mirror of [MenuSetup] safe_fwd
    std::int16_t safe_fwd_value;    // value chosen in the look-ahead box
    std::int16_t safe_sector;       // mirror of [MenuSetup] safe_sector
    std::uint8_t reserved_12758[2]; // carried unchanged
    std::int16_t cpa_time;          // mirror of [MenuSetup] cpa_time
    std::int16_t time_zone;         // mirror of [MenuSetup] time_zone
    std::int16_t cpa_dist;          // mirror of [MenuSetup] cpa_dist
    bool alarm_lane;                // mirror of [MenuSetup] alarm_lane
    bool radar_multicol;            // mirror of [MenuSetup] radar_multicol
    bool alarm_gps;                 // mirror of [MenuSetup] alarm_gps
    bool alarm_wp;                  // mirror of [MenuSetup] alarm_wp
    bool ag_world;                  // mirror of [MenuSetup] ag_world (written only)
    bool alarm_resare;              // mirror of [MenuSetup] alarm_resare
    bool alarm_caution;             // mirror of [MenuSetup] alarm_caution
    bool ais_show_cpa;              // mirror of [MenuSetup] ais_show_cpa
    bool alarm_posdanger;           // mirror of [MenuSetup] alarm_posdanger
    std::uint8_t reserved_12775[1]; // carried unchanged
    std::int16_t mini_speed_value;  // position of the mini-view speed up-down
    std::int32_t data_page;         // page (1..3) of the data panel
    std::int32_t data_select_bits;  // bit 0 all data, bit 1 shown data only, bit 2 data area: the
                                    // data-selection controls
    double copy_after;              // mirror of [Dialogs] copy_after (date-time)
    double obj_sel_from;            // mirror of [Dialogs] obj_sel_from
    double obj_sel_to;              // mirror of [Dialogs] obj_sel_to
    double obj_sel_after;           // mirror of [Dialogs] obj_sel_after
    bool obj_sel_fixed;             // mirror of [Dialogs] obj_sel_fixed
    bool symb_show;                 // mirror of [Dialogs] symb_show
    bool line_show;                 // mirror of [Dialogs] line_show
    std::uint8_t symb_btn;          // mirror of [Dialogs] symb_btn
    std::uint8_t symb_imsge[17];    // mirror of [Dialogs] symb_imsge_%d (%d = 1..17): symbol numbers
    std::uint8_t object_mode_char;  // character 2..6 of the symbol chosen by the symbol buttons
    std::uint8_t object_mode_a;     // set to 4 by the symbol buttons
    std::uint8_t object_mode_b; // drawing tool for user lines: 0 line, 1 polygon, 4 position line, 5 current
                                // 1, 6 current 2
    std::uint8_t object_colour; // colour index 1..5 (red, blue, green, yellow, magenta) chosen by the colour
                                // panels of the SAR dialog; used when user objects are drawn or ...
    std::uint8_t reserved_12843[1];  // carried unchanged
    double trk_sel_from;             // mirror of [Dialogs] trk_sel_from
    double trk_sel_to;               // mirror of [Dialogs] trk_sel_to
    double trk_sel_after;            // mirror of [Dialogs] trk_sel_after
    std::int16_t track_period_index; // index 0..10 into the track selection periods (0, 1, 2, 3, 7, 14, 30,
                                     // 90, 1000, 2000, 3000 days)
    std::uint8_t
        track_dialog_options[12];  // track dialog options: byte 0 span (1) or last (0) selection, byte 1 show
                                   // names, byte 2 show marks, int16 at 4 mark 1 choice, byte 6 secon...
    bool ship_pos2_show;           // mirror of [Dialogs] ship_pos2_show
    bool ship_pos_swap;            // mirror of [Dialogs] ship_pos_swap
    std::uint8_t tc_crs_delta;     // mirror of [Setup] tc_crs_delta
    std::uint8_t tc_lane_delta;    // mirror of [Setup] tc_lane_delta
    std::uint8_t tc_speed_min;     // mirror of [Setup] tc_speed_min
    std::uint8_t tc_spd_std;       // mirror of [Setup] tc_spd_std
    std::uint8_t tc_index_std;     // mirror of [Setup] tc_index_std
    std::uint8_t tc_turn_std;      // mirror of [Setup] tc_turn_std
    std::uint8_t tc_radius_min;    // mirror of [Setup] tc_radius_min
    std::uint8_t tc_rot_max;       // mirror of [Setup] tc_rot_max
    std::uint8_t tc_warning;       // mirror of [Setup] tc_warning
    std::uint8_t tc_heading_diff;  // mirror of [Setup] tc_heading_diff
    std::uint8_t tc_position_diff; // mirror of [Setup] tc_position_diff
    std::int8_t wp_t_eta;          // mirror of [Dialogs] wp_t_eta
    bool wp_eta_curr;              // mirror of [Dialogs] wp_eta_curr
    std::uint8_t reserved_12897[17];         // carried unchanged
    bool true_radar;                         // mirror of [Dialogs] true_radar
    std::uint8_t pres_mode;                  // mirror of [Dialogs] pres_mode
    std::uint8_t reserved_12916[6];          // carried unchanged
    char vsd_destinations[10][21];           // ten destination texts of the AIS voyage-data dialog
    std::uint8_t Screentype;                 // copy of [Monitor] Screentype of the monitor file
    std::uint8_t BackDay;                    // copy of [Monitor] BackDay of the monitor file
    std::uint8_t BackDusk;                   // copy of [Monitor] BackDusk of the monitor file
    std::uint8_t BackNight;                  // copy of [Monitor] BackNight of the monitor file
    std::uint8_t Brightness;                 // copy of [Monitor] Brightness of the monitor file
    std::uint8_t Contrast;                   // copy of [Monitor] Contrast of the monitor file
    std::uint8_t Coltemp;                    // copy of [Monitor] Coltemp of the monitor file
    std::uint8_t ResFact;                    // copy of [Monitor] ResFact of the monitor file
    std::int32_t MinValue;                   // copy of [Sound] MinValue of the monitor file
    std::int32_t MaxValue;                   // copy of [Sound] MaxValue of the monitor file
    std::int16_t menu_toolbar;               // mirror of [ShipData] menu_toolbar
    std::int16_t draught_min;                // mirror of [Setup] draught_min (dm)
    std::int16_t draught_max;                // mirror of [Setup] draught_max (dm)
    std::int32_t alarm_volume;               // mirror of [Setup] alarm_volume
    bool conning_radar;                      // mirror of [Setup] conning_radar
    bool alarm_ag;                           // mirror of [Setup] alarm_ag
    bool info_lane;                          // mirror of [Setup] info_lane
    bool backward;                           // mirror of [Setup] backward
    bool HDTalarm;                           // mirror of [Setup] HDTalarm
    bool radar_hicol;                        // mirror of [Setup] radar_hicol
    std::uint8_t secondary_track_marks[720]; // one mark byte per secondary_track point, written with the
                                             // point and read by the track drawing
    std::int32_t radar_head;                 // mirror of [Setup] radar_head
    std::int32_t radar_range;                // mirror of [Setup] radar_range
    std::int32_t radar_transp;               // mirror of [Setup] radar_transp
    std::uint8_t radar_select;               // mirror of [Setup] radar_select
    std::uint8_t f1_function;       // item chosen for function key F1 in the F1/F2 box (cbF1F2); used by the
                                    // operator-panel key handling
    std::uint8_t f2_function;       // item chosen for function key F2 in the F1/F2 box
    std::uint8_t reserved_13899[1]; // carried unchanged
    std::int16_t wp_spd_std;        // mirror of [Setup] wp_spd_std
    std::int16_t wp_index_std;      // mirror of [Setup] wp_index_std
    std::int16_t wp_turn_std;       // mirror of [Setup] wp_turn_std
    std::int32_t conning;           // mirror of [Setup] conning
    std::uint8_t user_chart;        // mirror of [MenuSetup] user_chart
    std::uint8_t user_res;          // mirror of [MenuSetup] user_res
    std::uint8_t user_safe;         // mirror of [MenuSetup] user_safe
    std::uint8_t tc_max_wol;        // mirror of [Setup] tc_max_wol
    std::uint8_t RedLevel;          // copy of [Monitor] RedLevel of the monitor file
    std::uint8_t GreenLevel;        // copy of [Monitor] GreenLevel of the monitor file
    std::uint8_t BlueLevel;         // copy of [Monitor] BlueLevel of the monitor file
    std::uint8_t bearing_mode;      // line-of-position mode of the maritime calculator (0..3; 0 when it is
                                    // hidden); read by the chart click handling and bearing read-outs
    std::int16_t ais_lost_value;    // value (1..3) chosen in the AIS lost-target box
    std::int16_t ais_lost;          // mirror of [MenuSetup] ais_lost
    bool radar_cursor2;             // mirror of [Setup] radar_cursor2
    bool ais_hideB;                 // mirror of [MenuSetup] ais_hideB
    bool ais_lost_alarm;            // mirror of [MenuSetup] ais_lost_alarm (written only)
    bool ais_alarm_cpa;             // mirror of [MenuSetup] ais_alarm_cpa
    bool shipoutline;               // mirror of [MenuSetup] shipoutline
    bool curved_vector;             // mirror of [MenuSetup] curved_vector
    bool remote_silence;            // mirror of [Setup] remote_silence
    bool alr_ack_alarm;             // mirror of [Setup] alr_ack_alarm
    bool show_navtex;               // mirror of [Setup] show_navtex
    bool navtex_all;                // set by the NAVTEX list option all (rbAll); 1 in a new record
    bool navtex_stations[200];      // mirror of [Setup] navtex_stations
    std::int32_t navtex_option2;    // NAVTEX value kept with the user settings (31 in a new record)
    std::int32_t navtex_option3;    // set to 7 at every start; no other reader
    std::uint8_t auto_safe_haz;     // mirror of [MenuSetup] auto_safe_haz
    std::uint8_t brilliance_value;  // written by the brilliance slider; no reader
    std::uint8_t
        track_colour; // colour index chosen by the colour panels of the track dialog; set to 1 at every start
    std::uint8_t reserved_14143[1]; // carried unchanged
    std::int16_t track_conv_value;  // position of the track-conversion up-down of the track dialog; tolerance
                                    // used when a track is generalised
    std::uint8_t track_to_route;    // track-to-route check box of the track dialog
    bool ais_track_line;            // mirror of [Options] ais_track_line
    std::uint8_t reserved_14148[1]; // carried unchanged
    std::uint8_t route1_flag;       // state byte of route 1 at exit; restored with it
    std::uint8_t route2_flag;       // state byte of route 2 at exit; restored with it
    bool show_std[30];              // mirror of [MenuSetup] show_std (elements 0..21 used)
    bool track_btn_down;            // track button state at exit
    bool symbol_btn_down;           // symbol button state at exit
    bool wheel_zoom;                // mirror of [MenuSetup] wheel_zoom
    bool navtex_66;    // set by the NAVTEX list option rb66; with navtex_all 0 and this 0 the list shows new
                       // messages only
    bool ais_btn_down; // AIS button state at exit
    bool arpa1_btn_down;             // radar targets 1 button state at exit
    bool arpa2_btn_down;             // radar targets 2 button state at exit
    std::uint8_t reserved_14188[8];  // carried unchanged
    std::int32_t route1_number;      // number of route 1 at exit (0 none); restored at start
    std::int32_t route2_number;      // number of route 2 at exit (0 none); restored at start
    std::uint8_t colour_scheme;      // colour scheme at exit (0 day, 1 dusk, 2 night)
    std::uint8_t disp_mode;          // item index of the display-mode box at exit
    std::uint8_t tc_ap_type;         // mirror of [Setup] tc_ap_type
    std::uint8_t reserved_14207[1];  // carried unchanged
    std::int32_t fitness_alarm_port; // mirror of [Setup] fitness_alarm_port
    std::int32_t anchor_mode;        // mirror of [AnchorGuard] anchor_mode
    std::int32_t anchor_range;       // mirror of [AnchorGuard] anchor_range
    std::int32_t radar_head2;        // mirror of [Setup] radar_head2
    std::int32_t radar_range2;       // mirror of [Setup] radar_range2
    std::uint8_t radar_select2;      // mirror of [Setup] radar_select2
    bool always_show_safe_hazards;   // mirror of [Options] always_show_safe_hazards
    bool alarm_sound_pc;             // mirror of [Options] alarm_sound_pc
    bool alarm_sound_monitor;        // mirror of [Options] alarm_sound_monitor
    bool alarm_sound_keyboard;       // mirror of [Options] alarm_sound_keyboard
    bool anchor_up;                  // mirror of [AnchorGuard] anchor_up
    std::int32_t anchor_E;           // mirror of [AnchorGuard] anchor_E (engine units)
    std::int32_t anchor_N;           // mirror of [AnchorGuard] anchor_N (engine units)
    std::int32_t obj_sel_color;      // mirror of [Dialogs] obj_sel_color
    bool obj_show_date;              // mirror of [Dialogs] obj_show_date
    bool tc_class_AW;                // mirror of [Setup] tc_class_AW
    float screen_aspect_x;   // horizontal aspect figure of the screen (the monitor file's AspectX, or AspectY
                             // when the screen is higher than wide)
    float screen_aspect_y;   // vertical aspect figure of the screen (the other of the two)
    float ScreenSize;        // copy of [Monitor] ScreenSize of the monitor file, unrounded
    std::uint8_t ResFactMap; // copy of [Monitor] ResFactMap of the monitor file
    std::uint8_t reserved_14261[1]; // carried unchanged
    std::int16_t safe_depth;        // mirror of [Setup] safe_depth (m)
    TSecondaryTrackExtra
        secondary_track_extra[720]; // one entry per secondary_track point, see the point layout below
    std::int32_t validity_marker;   // 1234 in every record that the main program writes
};
#pragma pack(pop)

static_assert(sizeof(TSecondaryTrackPoint) == 16);
static_assert(sizeof(TSecondaryTrackExtra) == 8);
static_assert(sizeof(TSetupParameters) == 20028, "the settings record has a fixed stored size");
static_assert(offsetof(TSetupParameters, secondary_track) == 0);
static_assert(offsetof(TSetupParameters, secondary_track_count) == 11520);
static_assert(offsetof(TSetupParameters, user_track_id) == 11524);
static_assert(offsetof(TSetupParameters, user_track_prev_id) == 11528);
static_assert(offsetof(TSetupParameters, user_track_points) == 11532);
static_assert(offsetof(TSetupParameters, user_track_length) == 11534);
static_assert(offsetof(TSetupParameters, user_track_day) == 11538);
static_assert(offsetof(TSetupParameters, secondary_track_minute) == 11540);
static_assert(offsetof(TSetupParameters, port_active) == 11542);
static_assert(offsetof(TSetupParameters, port_baud) == 11568);
static_assert(offsetof(TSetupParameters, port_xmit) == 11588);
static_assert(offsetof(TSetupParameters, sensor_port) == 11668);
static_assert(offsetof(TSetupParameters, sensor_id) == 11698);
static_assert(offsetof(TSetupParameters, sensor_txt) == 11728);
static_assert(offsetof(TSetupParameters, tcp_adr) == 12358);
static_assert(offsetof(TSetupParameters, tcp_port) == 12454);
static_assert(offsetof(TSetupParameters, conning_ip) == 12478);
static_assert(offsetof(TSetupParameters, port_alarm) == 12479);
static_assert(offsetof(TSetupParameters, boat_length) == 12480);
static_assert(offsetof(TSetupParameters, boat_width) == 12482);
static_assert(offsetof(TSetupParameters, alarm_com_type) == 12484);
static_assert(offsetof(TSetupParameters, boat_height) == 12486);
static_assert(offsetof(TSetupParameters, conn_bow) == 12488);
static_assert(offsetof(TSetupParameters, conn_stbd) == 12490);
static_assert(offsetof(TSetupParameters, conn_height) == 12492);
static_assert(offsetof(TSetupParameters, gps_bow1) == 12494);
static_assert(offsetof(TSetupParameters, gps_stbd1) == 12496);
static_assert(offsetof(TSetupParameters, gps_bow2) == 12498);
static_assert(offsetof(TSetupParameters, gps_stbd2) == 12500);
static_assert(offsetof(TSetupParameters, dpt_bow) == 12502);
static_assert(offsetof(TSetupParameters, radar_bow1) == 12506);
static_assert(offsetof(TSetupParameters, radar_stbd1) == 12508);
static_assert(offsetof(TSetupParameters, radar_bow2) == 12510);
static_assert(offsetof(TSetupParameters, radar_stbd2) == 12512);
static_assert(offsetof(TSetupParameters, screen_size) == 12514);
static_assert(offsetof(TSetupParameters, ais_active) == 12516);
static_assert(offsetof(TSetupParameters, name) == 12518);
static_assert(offsetof(TSetupParameters, mmsi) == 12540);
static_assert(offsetof(TSetupParameters, language) == 12544);
static_assert(offsetof(TSetupParameters, ais_persons) == 12548);
static_assert(offsetof(TSetupParameters, chartset) == 12552);
static_assert(offsetof(TSetupParameters, select_wp_access) == 12572);
static_assert(offsetof(TSetupParameters, hints) == 12577);
static_assert(offsetof(TSetupParameters, show_1) == 12578);
static_assert(offsetof(TSetupParameters, show_2) == 12608);
static_assert(offsetof(TSetupParameters, show_3) == 12638);
static_assert(offsetof(TSetupParameters, show_4) == 12668);
static_assert(offsetof(TSetupParameters, spare_factor) == 12698);
static_assert(offsetof(TSetupParameters, xfact_value) == 12704);
static_assert(offsetof(TSetupParameters, res_scale) == 12706);
static_assert(offsetof(TSetupParameters, boat_off) == 12710);
static_assert(offsetof(TSetupParameters, boat_sens) == 12714);
static_assert(offsetof(TSetupParameters, boat_vector) == 12718);
static_assert(offsetof(TSetupParameters, vector_value) == 12720);
static_assert(offsetof(TSetupParameters, shipsign) == 12722);
static_assert(offsetof(TSetupParameters, ais_range_value) == 12724);
static_assert(offsetof(TSetupParameters, ais_range) == 12726);
static_assert(offsetof(TSetupParameters, ais_track_value) == 12728);
static_assert(offsetof(TSetupParameters, ais_track) == 12730);
static_assert(offsetof(TSetupParameters, ais_track_del) == 12732);
static_assert(offsetof(TSetupParameters, rt_activate) == 12734);
static_assert(offsetof(TSetupParameters, wol_dist) == 12736);
static_assert(offsetof(TSetupParameters, safety) == 12738);
static_assert(offsetof(TSetupParameters, safety_depth) == 12740);
static_assert(offsetof(TSetupParameters, boat_transducer) == 12742);
static_assert(offsetof(TSetupParameters, draught) == 12748);
static_assert(offsetof(TSetupParameters, safe_fwd) == 12752);
static_assert(offsetof(TSetupParameters, safe_fwd_value) == 12754);
static_assert(offsetof(TSetupParameters, safe_sector) == 12756);
static_assert(offsetof(TSetupParameters, cpa_time) == 12760);
static_assert(offsetof(TSetupParameters, time_zone) == 12762);
static_assert(offsetof(TSetupParameters, cpa_dist) == 12764);
static_assert(offsetof(TSetupParameters, alarm_lane) == 12766);
static_assert(offsetof(TSetupParameters, radar_multicol) == 12767);
static_assert(offsetof(TSetupParameters, alarm_gps) == 12768);
static_assert(offsetof(TSetupParameters, alarm_wp) == 12769);
static_assert(offsetof(TSetupParameters, ag_world) == 12770);
static_assert(offsetof(TSetupParameters, alarm_resare) == 12771);
static_assert(offsetof(TSetupParameters, alarm_caution) == 12772);
static_assert(offsetof(TSetupParameters, ais_show_cpa) == 12773);
static_assert(offsetof(TSetupParameters, alarm_posdanger) == 12774);
static_assert(offsetof(TSetupParameters, mini_speed_value) == 12776);
static_assert(offsetof(TSetupParameters, data_page) == 12778);
static_assert(offsetof(TSetupParameters, data_select_bits) == 12782);
static_assert(offsetof(TSetupParameters, copy_after) == 12786);
static_assert(offsetof(TSetupParameters, obj_sel_from) == 12794);
static_assert(offsetof(TSetupParameters, obj_sel_to) == 12802);
static_assert(offsetof(TSetupParameters, obj_sel_after) == 12810);
static_assert(offsetof(TSetupParameters, obj_sel_fixed) == 12818);
static_assert(offsetof(TSetupParameters, symb_show) == 12819);
static_assert(offsetof(TSetupParameters, line_show) == 12820);
static_assert(offsetof(TSetupParameters, symb_btn) == 12821);
static_assert(offsetof(TSetupParameters, symb_imsge) == 12822);
static_assert(offsetof(TSetupParameters, object_mode_char) == 12839);
static_assert(offsetof(TSetupParameters, object_mode_a) == 12840);
static_assert(offsetof(TSetupParameters, object_mode_b) == 12841);
static_assert(offsetof(TSetupParameters, object_colour) == 12842);
static_assert(offsetof(TSetupParameters, trk_sel_from) == 12844);
static_assert(offsetof(TSetupParameters, trk_sel_to) == 12852);
static_assert(offsetof(TSetupParameters, trk_sel_after) == 12860);
static_assert(offsetof(TSetupParameters, track_period_index) == 12868);
static_assert(offsetof(TSetupParameters, track_dialog_options) == 12870);
static_assert(offsetof(TSetupParameters, ship_pos2_show) == 12882);
static_assert(offsetof(TSetupParameters, ship_pos_swap) == 12883);
static_assert(offsetof(TSetupParameters, tc_crs_delta) == 12884);
static_assert(offsetof(TSetupParameters, tc_lane_delta) == 12885);
static_assert(offsetof(TSetupParameters, tc_speed_min) == 12886);
static_assert(offsetof(TSetupParameters, tc_spd_std) == 12887);
static_assert(offsetof(TSetupParameters, tc_index_std) == 12888);
static_assert(offsetof(TSetupParameters, tc_turn_std) == 12889);
static_assert(offsetof(TSetupParameters, tc_radius_min) == 12890);
static_assert(offsetof(TSetupParameters, tc_rot_max) == 12891);
static_assert(offsetof(TSetupParameters, tc_warning) == 12892);
static_assert(offsetof(TSetupParameters, tc_heading_diff) == 12893);
static_assert(offsetof(TSetupParameters, tc_position_diff) == 12894);
static_assert(offsetof(TSetupParameters, wp_t_eta) == 12895);
static_assert(offsetof(TSetupParameters, wp_eta_curr) == 12896);
static_assert(offsetof(TSetupParameters, true_radar) == 12914);
static_assert(offsetof(TSetupParameters, pres_mode) == 12915);
static_assert(offsetof(TSetupParameters, vsd_destinations) == 12922);
static_assert(offsetof(TSetupParameters, Screentype) == 13132);
static_assert(offsetof(TSetupParameters, BackDay) == 13133);
static_assert(offsetof(TSetupParameters, BackDusk) == 13134);
static_assert(offsetof(TSetupParameters, BackNight) == 13135);
static_assert(offsetof(TSetupParameters, Brightness) == 13136);
static_assert(offsetof(TSetupParameters, Contrast) == 13137);
static_assert(offsetof(TSetupParameters, Coltemp) == 13138);
static_assert(offsetof(TSetupParameters, ResFact) == 13139);
static_assert(offsetof(TSetupParameters, MinValue) == 13140);
static_assert(offsetof(TSetupParameters, MaxValue) == 13144);
static_assert(offsetof(TSetupParameters, menu_toolbar) == 13148);
static_assert(offsetof(TSetupParameters, draught_min) == 13150);
static_assert(offsetof(TSetupParameters, draught_max) == 13152);
static_assert(offsetof(TSetupParameters, alarm_volume) == 13154);
static_assert(offsetof(TSetupParameters, conning_radar) == 13158);
static_assert(offsetof(TSetupParameters, alarm_ag) == 13159);
static_assert(offsetof(TSetupParameters, info_lane) == 13160);
static_assert(offsetof(TSetupParameters, backward) == 13161);
static_assert(offsetof(TSetupParameters, HDTalarm) == 13162);
static_assert(offsetof(TSetupParameters, radar_hicol) == 13163);
static_assert(offsetof(TSetupParameters, secondary_track_marks) == 13164);
static_assert(offsetof(TSetupParameters, radar_head) == 13884);
static_assert(offsetof(TSetupParameters, radar_range) == 13888);
static_assert(offsetof(TSetupParameters, radar_transp) == 13892);
static_assert(offsetof(TSetupParameters, radar_select) == 13896);
static_assert(offsetof(TSetupParameters, f1_function) == 13897);
static_assert(offsetof(TSetupParameters, f2_function) == 13898);
static_assert(offsetof(TSetupParameters, wp_spd_std) == 13900);
static_assert(offsetof(TSetupParameters, wp_index_std) == 13902);
static_assert(offsetof(TSetupParameters, wp_turn_std) == 13904);
static_assert(offsetof(TSetupParameters, conning) == 13906);
static_assert(offsetof(TSetupParameters, user_chart) == 13910);
static_assert(offsetof(TSetupParameters, user_res) == 13911);
static_assert(offsetof(TSetupParameters, user_safe) == 13912);
static_assert(offsetof(TSetupParameters, tc_max_wol) == 13913);
static_assert(offsetof(TSetupParameters, RedLevel) == 13914);
static_assert(offsetof(TSetupParameters, GreenLevel) == 13915);
static_assert(offsetof(TSetupParameters, BlueLevel) == 13916);
static_assert(offsetof(TSetupParameters, bearing_mode) == 13917);
static_assert(offsetof(TSetupParameters, ais_lost_value) == 13918);
static_assert(offsetof(TSetupParameters, ais_lost) == 13920);
static_assert(offsetof(TSetupParameters, radar_cursor2) == 13922);
static_assert(offsetof(TSetupParameters, ais_hideB) == 13923);
static_assert(offsetof(TSetupParameters, ais_lost_alarm) == 13924);
static_assert(offsetof(TSetupParameters, ais_alarm_cpa) == 13925);
static_assert(offsetof(TSetupParameters, shipoutline) == 13926);
static_assert(offsetof(TSetupParameters, curved_vector) == 13927);
static_assert(offsetof(TSetupParameters, remote_silence) == 13928);
static_assert(offsetof(TSetupParameters, alr_ack_alarm) == 13929);
static_assert(offsetof(TSetupParameters, show_navtex) == 13930);
static_assert(offsetof(TSetupParameters, navtex_all) == 13931);
static_assert(offsetof(TSetupParameters, navtex_stations) == 13932);
static_assert(offsetof(TSetupParameters, navtex_option2) == 14132);
static_assert(offsetof(TSetupParameters, navtex_option3) == 14136);
static_assert(offsetof(TSetupParameters, auto_safe_haz) == 14140);
static_assert(offsetof(TSetupParameters, brilliance_value) == 14141);
static_assert(offsetof(TSetupParameters, track_colour) == 14142);
static_assert(offsetof(TSetupParameters, track_conv_value) == 14144);
static_assert(offsetof(TSetupParameters, track_to_route) == 14146);
static_assert(offsetof(TSetupParameters, ais_track_line) == 14147);
static_assert(offsetof(TSetupParameters, route1_flag) == 14149);
static_assert(offsetof(TSetupParameters, route2_flag) == 14150);
static_assert(offsetof(TSetupParameters, show_std) == 14151);
static_assert(offsetof(TSetupParameters, track_btn_down) == 14181);
static_assert(offsetof(TSetupParameters, symbol_btn_down) == 14182);
static_assert(offsetof(TSetupParameters, wheel_zoom) == 14183);
static_assert(offsetof(TSetupParameters, navtex_66) == 14184);
static_assert(offsetof(TSetupParameters, ais_btn_down) == 14185);
static_assert(offsetof(TSetupParameters, arpa1_btn_down) == 14186);
static_assert(offsetof(TSetupParameters, arpa2_btn_down) == 14187);
static_assert(offsetof(TSetupParameters, route1_number) == 14196);
static_assert(offsetof(TSetupParameters, route2_number) == 14200);
static_assert(offsetof(TSetupParameters, colour_scheme) == 14204);
static_assert(offsetof(TSetupParameters, disp_mode) == 14205);
static_assert(offsetof(TSetupParameters, tc_ap_type) == 14206);
static_assert(offsetof(TSetupParameters, fitness_alarm_port) == 14208);
static_assert(offsetof(TSetupParameters, anchor_mode) == 14212);
static_assert(offsetof(TSetupParameters, anchor_range) == 14216);
static_assert(offsetof(TSetupParameters, radar_head2) == 14220);
static_assert(offsetof(TSetupParameters, radar_range2) == 14224);
static_assert(offsetof(TSetupParameters, radar_select2) == 14228);
static_assert(offsetof(TSetupParameters, always_show_safe_hazards) == 14229);
static_assert(offsetof(TSetupParameters, alarm_sound_pc) == 14230);
static_assert(offsetof(TSetupParameters, alarm_sound_monitor) == 14231);
static_assert(offsetof(TSetupParameters, alarm_sound_keyboard) == 14232);
static_assert(offsetof(TSetupParameters, anchor_up) == 14233);
static_assert(offsetof(TSetupParameters, anchor_E) == 14234);
static_assert(offsetof(TSetupParameters, anchor_N) == 14238);
static_assert(offsetof(TSetupParameters, obj_sel_color) == 14242);
static_assert(offsetof(TSetupParameters, obj_show_date) == 14246);
static_assert(offsetof(TSetupParameters, tc_class_AW) == 14247);
static_assert(offsetof(TSetupParameters, screen_aspect_x) == 14248);
static_assert(offsetof(TSetupParameters, screen_aspect_y) == 14252);
static_assert(offsetof(TSetupParameters, ScreenSize) == 14256);
static_assert(offsetof(TSetupParameters, ResFactMap) == 14260);
static_assert(offsetof(TSetupParameters, safe_depth) == 14262);
static_assert(offsetof(TSetupParameters, secondary_track_extra) == 14264);
static_assert(offsetof(TSetupParameters, validity_marker) == 20024);

// The program's one settings record.
extern TSetupParameters SetupParameters;
