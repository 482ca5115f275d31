// Settings of the sensor input that the main ini file holds beside the settings record.
#pragma once

#include <QString>

#include <string>
#include <vector>

struct SensorInputSettingsRecord {
    int ins_port = 0;                       // 1-based source of the INS; 0: the source of position sensor 1
    int monitor_forward_port = 0;           // 1-based port of a second monitor controller, 0 none
    bool ais_alarm_watch = true;            // ALR from the AIS transponder is shown
    bool ais_multiport_input = false;       // VDM is taken from any source
    bool alarm_receive_ack_silence = false; // an ACK without alert number is passed on too
    bool force_rsd_relative_cursor = false; // the radar's cursor bearing is always relative to the heading
    // The radar whose picture the chart shows: 1 or 2 (the main window's display mode sets it).
    int displayedRadar = 1;
    // Program and arguments that set the computer's clock; "%1" in an argument becomes the UTC time
    // "YYYY-MM-DD hh:mm:ss". Empty: the clock is never set (the request is only logged).
    std::vector<std::string> clock_command;
};

extern SensorInputSettingsRecord SensorInputSettings;

// Reads the settings from the main ini file ("Setup" section, the two AIS keys from "Options"; the clock
// command from "Setup" key "clock_command", blank-separated). Keys that are missing keep the present values.
void LoadSensorInputSettings(const QString& iniFile);
