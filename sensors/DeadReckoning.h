// The dead-reckoning record and the moves between the position records and the own-ship state that
// the main window's source selection makes.
#pragma once

#include "platform/geodesy/GeoTypes.h"

// Zeroes the three position records; the dead-reckoning record's mode becomes -1.
void ClearSensorFixes();

// Seeds the dead-reckoning record at point (engine units) with the given mode: on heading and speed
// log ('D') while they are alive, else on the selected COG and SOG ('X').
void SetDeadReckoningOrigin(const GeoPoint& point, int mode);

// Copies the primary record (0-2) into the selected position and the secondary one into the
// secondary position; -1 gives 0/0.
void TakeSensorPositions(int primary, int secondary);

// Takes course and speed of the primary and secondary records (COG below 360, SOG below 102.3), and
// sets the heading copy: the heading while it has an age, else the selected COG.
void TakeSensorCourseSpeed(int primary, int secondary);

// What the dead-reckoning panel shows when it is brought up.
struct DeadReckoningPanelView {
    const char* courseLabel = "COG";    // "HDT" on heading, "COG" on course over ground
    const char* speedLabel = "SOG";     // "STW" on the speed log, "SOG" on speed over ground
    bool resetCourseCorrection = false; // the course correction edit reads "+0.0"
    bool resetSpeedCorrection = false;
    int trackControlStopReason = 0; // 3: dead reckoning without position sensor 1 stops track control
};

// The state part of showing the dead-reckoning panel: no fix quality, talker 11, the course and speed
// sources of dead reckoning, and the panel flag. The window shows the returned view.
DeadReckoningPanelView ShowDeadReckoningPanel();
