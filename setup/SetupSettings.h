// The set-up program's settings: the shared record SetupParameters and the values that live only in
// Corvana.ini, loaded from and saved to the working folder.
#pragma once

#include "state/SetupParameters.h"

#include <QString>

#include <cstdint>
#include <string>

// Values held beside the record (program-wide, on the form, or the record's in-memory tail).
struct SetupIniValues {
    // Program-wide.
    int anchor_bow = 0;
    int anchor_stbd = 0;
    int tc_np5000_update_state = 0;
    // The record's in-memory tail (group ports and SFIs are SensorIecPort and SensorIecSfi).
    int off_course_alarm_limit = 0; // whole degrees
    bool off_course_alarm_enabled = false;
    bool track_course_as_cts = true;
    // Form values.
    int vdr_port = 0;
    int ins_port = 0;
    int fitness_alarm_mode = 0; // 0 digital contact, 1 EVE sentences
    int monitor_forward_port = 0;
    std::string localAddress = "0.0.0.0";
    std::string exportId = "Skarvon 2";
    std::string exportId2 = "Skarvon 3";
    bool unit3 = false;
    int otherVideoSource = -1;
    bool videoAltProtocol = false;
    bool ostrelCharts = false;
    bool inhibitMCaT = false;
    // Conversion flags: once set they stay for the run.
    bool transducerConverted = false;
    bool draughtsConverted = false;
    // What the last read found ("release_ver"); -1 when the key was missing.
    int releaseVer = -1;

    bool operator==(const SetupIniValues&) const = default;
};

// Everything a save writes but the form's caption: the record, its in-memory tail (the slots' group ports
// and SFIs) and the values beside it.
struct SetupSettingsState {
    TSetupParameters record;
    SetupIniValues values;
    std::int32_t iecPort[30];
    char iecSfi[30][7];

    static SetupSettingsState Current(const SetupIniValues& values);
    void Restore(SetupIniValues& values) const;
    bool operator==(const SetupSettingsState& other) const;
};

// The version text written to [Info] Setup; release_ver is the number of its last two characters.
inline constexpr const char* kSetupVersionText = "ver. 2.8.3.0";

// Step 1 and 2 of the load: dta4.res of `folder` into SetupParameters (zero when missing or damaged; with
// Corvana.ini beside a damaged file only endpoint 6's address is kept; a damaged file is kept aside and a box
// says so and what was reset), then the validation box when the record was not written by the display
// program.
void LoadSetupRecord(const QString& folder);

// Step 3: Corvana.ini of `folder` over the record and `values`, with the read rules and the conversion
// of settings of older versions. A failure shows "Check Corvana.ini file !"; false then. A file refused for
// its size is named in a box and read as empty.
bool ReadSetupIni(const QString& folder, SetupIniValues& values);

// The fixes of the save that come before the files: alarm output type from the alarm-control sentence,
// endpoints of port 2222 on "0.0.0.0" to port 0.
void PrepareSetupSave();

// Writes dta4.res (record and CRC) and then Corvana.ini in one rewrite: every key, or with `loaded` (the
// state the files gave) only what changed since: the record file takes the changed fields, the ini the keys
// changed, those whose value the reading changed, and the version mark. `caption` is the
// form caption for [Info] Caption. An unwritable record file is silent; an ini failure shows ".ini file write
// Error !". True when both were written.
bool WriteSetupSettings(const QString& folder, const std::string& caption, const SetupIniValues& values,
                        const SetupSettingsState* loaded = nullptr);

// Port baud code of port p (1..17); 13..17 live in the bytes after the twelve stored codes. Any other port
// has code 0.
std::uint8_t& PortBaud(TSetupParameters& record, int port);
