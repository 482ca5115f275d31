// Track-control data for the autopilot: the lane of the active leg.
#pragma once

#include <string>

// "$EIHTD,,,,,,,,,,,<lane>,,,,,,*hh\r\n" with the lane (cross-track limit) in NM.
std::string FormatTrackControlData(double laneNm);

// Sends the track-control data sentence to the autopilot's track-control port for autopilot types 0 and
// 2; nothing when no such port is configured or open. True when written.
bool SendTrackControlData(double laneNm);
