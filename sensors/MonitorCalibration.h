// The monitor calibration file read at start: backlight, colour levels, sound range, screen size and aspect.
#pragma once

#include "sensors/MonitorCommands.h" // BackMin

#include <QString>

// Color/Auto_Monitor.cfg in the program folder when it exists, else Color/Monitor.cfg.
QString MonitorCalibrationFile();

// Reads the file into SetupParameters and BackMin. A screen higher than wide swaps the two aspect figures;
// without BackMin the monitor type names it. Missing keys take their defaults.
void ReadMonitorCalibration(const QString& file, int screenWidth, int screenHeight);

// The minimum backlight step of a monitor type, compared without regard to case; 0 for other types.
int BackMinOfMonitorType(const std::string& type);
