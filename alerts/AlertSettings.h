// Start-up values of the main ini file that the alert manager reads; the start-up loads them once.
#pragma once

#include <QString>

struct AlertSettingsRecord {
    bool alarm_legacy_mode = true;        // [Setup] the older alert identifiers and priorities
    bool alarm_set_number_to_type = true; // [Setup] ALR numbers derived from the alert identifier
    bool alarm_std_alf_ids = false;       // [Setup] standard BAM identifiers for nine alerts
    bool alarm_send_warnings = false;     // [Setup] warnings are repeated in the ALR set
    bool alarm_send_cautions = false;     // [Setup] cautions are repeated in the ALR set
    bool alarm_send_remove_alr = false;   // [Setup] an alert that leaves the list gets a last ALR
    bool monitor_alarm = false;           // [Setup] the bridge monitor's control link is supervised
    int tc_np5000_update_state = 0;       // [Setup] below 1: remote warnings are escalated here
    bool warning_special = true;          // [MenuSetup] special-condition areas as warnings
    bool warning_navhazards = false;      // [MenuSetup] navigational hazards as warnings
};

extern AlertSettingsRecord AlertSettings;

// Reads the values above from the main ini file; keys that are missing keep the present values.
void LoadAlertSettings(const QString& iniFile);
