/*
 * Copies keys of an ini section into the settings record, each key spelled like its field. The
 * field's present value is passed as the fallback, so the record should hold its defaults or
 * stored values before these functions run. Depths given in metres are scaled to decimetres after
 * reading, and the unit found is returned to the caller.
 */
#include "state/SetupIniKeys.h"

// A record field read under the key of its own name.
#define READ_SAME_NAMED(field) s.field = sec.Get(#field, s.field)

bool ReadShipDimensions(const inisection::Section& sec, TSetupParameters& s)
{
    // An absent key leaves the record's own value, already in decimetres; scaling that too would
    // make it ten times larger at each read.
    const bool transducerInFile = sec.Has("boat_transducer");
    READ_SAME_NAMED(boat_length);
    READ_SAME_NAMED(boat_width);
    READ_SAME_NAMED(boat_transducer);
    READ_SAME_NAMED(boat_height);
    READ_SAME_NAMED(conn_bow);
    READ_SAME_NAMED(conn_stbd);
    READ_SAME_NAMED(conn_height);
    READ_SAME_NAMED(gps_bow1);
    READ_SAME_NAMED(gps_stbd1);
    READ_SAME_NAMED(gps_bow2);
    READ_SAME_NAMED(gps_stbd2);
    READ_SAME_NAMED(dpt_bow);
    READ_SAME_NAMED(radar_bow1);
    READ_SAME_NAMED(radar_stbd1);
    READ_SAME_NAMED(radar_bow2);
    READ_SAME_NAMED(radar_stbd2);
    const bool inMetres = !sec.Bool("sounder_set_to_desi", false);
    if (inMetres && transducerInFile)
        s.boat_transducer *= 10;
    return inMetres;
}

DraughtsRead ReadDraughts(const inisection::Section& sec, TSetupParameters& s)
{
    // Presence is noted for each draught separately: if the file holds only draught_max as 8
    // metres, it becomes 80 and draught_min stays unscaled.
    DraughtsRead read;
    read.minInFile = sec.Has("draught_min");
    read.maxInFile = sec.Has("draught_max");
    READ_SAME_NAMED(draught_min);
    READ_SAME_NAMED(draught_max);
    READ_SAME_NAMED(safe_depth);
    read.inMetres = !sec.Bool("draught_set_to_desi", false);
    if (read.inMetres && read.minInFile)
        s.draught_min = static_cast<std::int16_t>(s.draught_min * 10);
    if (read.inMetres && read.maxInFile)
        s.draught_max = static_cast<std::int16_t>(s.draught_max * 10);
    return read;
}

void ReadSetupSwitches(const inisection::Section& sec, TSetupParameters& s)
{
    READ_SAME_NAMED(conning_radar);
    READ_SAME_NAMED(backward);
    READ_SAME_NAMED(HDTalarm);
    READ_SAME_NAMED(remote_silence);
    READ_SAME_NAMED(alr_ack_alarm);
}

// The macro turns the field name into the key, so renaming a field also changes the key looked up.
void ReadTrackControlLimits(const inisection::Section& sec, TSetupParameters& s)
{
    READ_SAME_NAMED(tc_crs_delta);
    READ_SAME_NAMED(tc_lane_delta);
    READ_SAME_NAMED(tc_speed_min);
    READ_SAME_NAMED(tc_spd_std);
    READ_SAME_NAMED(tc_index_std);
    READ_SAME_NAMED(tc_turn_std);
    READ_SAME_NAMED(tc_radius_min);
    READ_SAME_NAMED(tc_max_wol);
    READ_SAME_NAMED(tc_rot_max);
    READ_SAME_NAMED(tc_warning);
    READ_SAME_NAMED(tc_heading_diff);
    READ_SAME_NAMED(tc_position_diff);
}
