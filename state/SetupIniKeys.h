// Keys of the main ini file's ShipData and Setup sections that the display program and the set-up program
// both read straight into the settings record.
#pragma once

#include "common/IniSections.h"
#include "state/SetupParameters.h"

// ShipData: the ship's size and the positions of the conning station and the sensors, boat_length to
// radar_stbd2, a transducer depth the file gives in metres turned into the record's decimetres. True when the
// file gives it in metres (no sounder_set_to_desi), whether or not it holds the key.
bool ReadShipDimensions(const inisection::Section& sec, TSetupParameters& s);
// What ReadDraughts found: whether the file gives the draughts in metres (no draught_set_to_desi), and which
// of them it holds.
struct DraughtsRead {
    bool inMetres = false;
    bool minInFile = false;
    bool maxInFile = false;
};
// Setup: draught_min, draught_max and safe_depth, the draughts the file gives in metres turned into the
// record's decimetres. safe_depth is left as read: each program derives it in its own way.
DraughtsRead ReadDraughts(const inisection::Section& sec, TSetupParameters& s);
// Setup: conning_radar, backward, HDTalarm, remote_silence and alr_ack_alarm.
void ReadSetupSwitches(const inisection::Section& sec, TSetupParameters& s);
// Setup: the track-control limits, tc_crs_delta to tc_position_diff.
void ReadTrackControlLimits(const inisection::Section& sec, TSetupParameters& s);
