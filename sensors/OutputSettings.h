// Start-up values of the main ini file that the serial output side reads; the start-up loads them once.
// (The INS and monitor-forward ports are kept with the sensor input's settings.)
#pragma once

#include <QString>

#include <cstdint>

// One record per process, loaded once at start-up.
struct OutputSettingsRecord {
    // [Setup] fitness_alarm_mode: BNWAS by line signals (0, "digi") or by sentences (1, "EVE").
    std::int32_t FitnessAlarmMode = 0;
    // [Setup] vdr_port: port 1..12 of the VDR alert output, 0 none.
    std::int32_t VdrPort = 0;
    // [Setup] serial_PVRK_port: the proprietary status port, stored 0-based, -1 none.
    std::int32_t SerialPvrkPort = -1;
    // [Setup] bnwas_tag_in_eve: the EVE sentence names "BNWAS" as its source.
    bool BnwasTagInEve = false;
    // [MenuSetup] nt_send_zda_rmc: the NAVTEX receiver gets ZDA and RMC.
    bool NavtexSendZdaRmc = false;
    // [MenuSetup] warning_repeat_60s: warnings sound again after 60 s instead of 288 s.
    bool WarningRepeat60s = true;
    // The track-control link is in use (autopilot type other than 3); decided once at start-up.
    bool TrackControlAvailable = true;
};
extern OutputSettingsRecord OutputSettings;

// Reads the values above from the main ini file; keys that are missing keep their defaults. Run after
// the settings record is loaded: the track-control decision takes its autopilot type, and the
// proprietary port is marked active for input there.
void LoadOutputSettings(const QString& iniFile);
