// The settings record's repairs and forced values at every start.
#include "state/SettingsRepairs.h"

#include "state/ShipClock.h"

// A choice outside 1 to 4 uses row 0. For example, warning 3 with autopilot type 1 gives 180 and
// 40 seconds, with type 2 it gives 360 and 30, and warning 7 with type 1 gives 60 and 30.
void WaypointWarningTimes(int warning, int autopilotType, int* early, int* late)
{
    static const int kBelow2[5][2] = {{60, 30}, {120, 30}, {180, 40}, {240, 50}, {300, 60}};
    static const int kFrom2[5][2] = {{180, 30}, {240, 30}, {300, 30}, {360, 30}, {180, 30}};
    const int row = (warning >= 1 && warning <= 4) ? warning : 0;
    const int(*table)[2] = autopilotType < 2 ? kBelow2 : kFrom2;
    *early = table[row][0];
    *late = table[row][1];
}

void RepairRouteDefaults(TSetupParameters& s)
{
    if (s.wp_spd_std < 1)
        s.wp_spd_std = 100;
    if (s.wp_index_std < 1)
        s.wp_index_std = 10;
    if (s.wp_turn_std < 1)
        s.wp_turn_std = 20;
}

double RepairStoredDate(double date)
{
    // Both limits themselves are accepted. On this day count 52000 is 14 May 2042.
    return (date > 52000.0 || date < 29221.0) ? 29221.0 : date;
}

namespace {

// The record is packed, so its dates are read and written through a copy.
std::time_t RepairedTime(double& field)
{
    // Repairs the caller's date and returns the C time of the repaired value, so the two agree.
    double date = RepairStoredDate(field);
    field = date;
    return DateToTimeT(date);
}

} // namespace

void AlignTimeZone(TSetupParameters& s, int biasMinutes)
{
    // A bias of -60 minutes is stored as -6, and one of 300 as 30.
    if (s.time_zone * 10 != biasMinutes)
        s.time_zone = static_cast<std::int16_t>(biasMinutes / 10);
}

// The order of steps matters: several checks below use fields that earlier lines have just set or
// repaired.
SettingsWorkingValues RepairSettingsAtStart(TSetupParameters& s)
{
    SettingsWorkingValues workingValues;
    WaypointWarningTimes(s.tc_warning, s.tc_ap_type, &workingValues.WaypointWarningEarly,
                         &workingValues.WaypointWarningLate);
    if (s.screen_size < 15 || s.screen_size > 32)
        s.screen_size = 20;
    s.draught = s.draught_max; // every start begins at the maximum draught
    s.ais_alarm_cpa = true;

    // Length and width are filled in before they serve as upper limits; a length of 0 would pull
    // the positions below back to the bow.
    if (s.boat_length == 0)
        s.boat_length = 20;
    if (s.boat_width == 0)
        s.boat_width = 5;
    if (s.conn_bow > s.boat_length)
        s.conn_bow = s.boat_length;
    if (s.gps_bow1 > s.boat_length)
        s.gps_bow1 = s.boat_length;
    if (s.gps_stbd1 > s.boat_width)
        s.gps_stbd1 = s.boat_width;

    // The draught is in decimetres and the safety contour in metres: with draught 80 and safety 6,
    // 60 is less than 80 and safety becomes 8. The draught must already have been set to its
    // maximum above.
    if (s.safety * 10 < s.draught)
        s.safety = static_cast<std::int16_t>(s.draught / 10);
    s.xfact_value = -1;
    if (s.auto_safe_haz > 1)
        s.auto_safe_haz = 1;
    if (s.wol_dist > s.tc_max_wol)
        s.wol_dist = s.tc_max_wol;

    // Below the character "2": the symbol bar offers its picture choice and its colours.
    s.object_mode_char = '1';
    s.data_page = 1;
    s.data_select_bits = 1;
    s.user_track_id = 0;
    s.copy_after = RepairStoredDate(s.copy_after);

    s.object_mode_a = 4;
    s.object_colour = 4;
    s.object_mode_b = 0;
    // Sets the first four symbol numbers to 61, 62, 63 and 64; the other thirteen keep their
    // stored values.
    for (int i = 0; i < 4; ++i)
        s.symb_imsge[i] = static_cast<std::uint8_t>(61 + i);
    s.symb_btn = 0;

    // The track-control standards replace the stored route defaults, speed and turn times ten:
    // tc_spd_std 12 gives 120. RepairRouteDefaults has to follow, so that a standard of 0 ends as
    // the factory value.
    s.wp_spd_std = static_cast<decltype(s.wp_spd_std)>(s.tc_spd_std * 10);
    s.wp_index_std = static_cast<decltype(s.wp_index_std)>(s.tc_index_std);
    s.wp_turn_std = static_cast<decltype(s.wp_turn_std)>(s.tc_turn_std * 10);
    s.info_lane = true;
    RepairRouteDefaults(s);

    // A double& cannot be bound to a packed field, hence the copies. The order here must match the
    // write-back and the indexes into times below.
    double dates[6] = {s.trk_sel_from, s.trk_sel_to, s.trk_sel_after,
                       s.obj_sel_from, s.obj_sel_to, s.obj_sel_after};
    std::time_t times[6];
    for (int i = 0; i < 6; ++i)
        times[i] = RepairedTime(dates[i]);
    s.trk_sel_from = dates[0];
    s.trk_sel_to = dates[1];
    s.trk_sel_after = dates[2];
    s.obj_sel_from = dates[3];
    s.obj_sel_to = dates[4];
    s.obj_sel_after = dates[5];
    // Values follow the declaration order of SelectionTimes; times[2] appears twice to fill
    // trackAfter and trackAfterOverlay.
    workingValues.SelectionTimeValues = {times[0], times[1], times[2], times[2],
                                         times[3], times[4], times[5]};

    s.pres_mode = 0; // S-52 presentation
    workingValues.MaxRateOfTurn = static_cast<float>(s.tc_rot_max);
    workingValues.ConningValue = s.conning;
    return workingValues;
}
