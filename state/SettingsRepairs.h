// The settings record's repairs and forced values at every start, and the working values derived from it.
#pragma once

#include "state/SetupParameters.h"

#include <ctime>

// C times (seconds since 1970, local) of the track and user-object selections; the track's after time is
// kept twice, the second copy for the chart overlay.
struct SelectionTimes {
    std::time_t trackFrom = 0, trackTo = 0, trackAfter = 0, trackAfterOverlay = 0;
    std::time_t objectFrom = 0, objectTo = 0, objectAfter = 0;
};

// The working values derived from the settings record at start (TForm1::workingValues).
struct SettingsWorkingValues {
    // Seconds before the waypoint of route monitoring's early and late warnings.
    int WaypointWarningEarly = 60;
    int WaypointWarningLate = 30;
    // The maximum rate of turn of the track control, and the working conning value.
    float MaxRateOfTurn = 0.0f;
    int ConningValue = 0;
    SelectionTimes SelectionTimeValues;
};

// Early and late warning seconds for a warning choice and autopilot type.
void WaypointWarningTimes(int warning, int autopilotType, int* early, int* late);

// A stored day count above 52000 or below 29221 (1 January 1980) becomes 29221.
double RepairStoredDate(double date);

// The ship's clock offset (tens of minutes) follows the computer's time-zone bias (minutes, UTC minus
// local) when the two differ.
void AlignTimeZone(TSetupParameters& s, int biasMinutes);

// Route defaults (speed, lane, turn radius) below 1 take their factory values.
void RepairRouteDefaults(TSetupParameters& s);

// Out-of-range values repaired, the values forced at every start set; returns the working values derived.
SettingsWorkingValues RepairSettingsAtStart(TSetupParameters& s);
