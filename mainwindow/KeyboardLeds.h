// The lamp mask of the operator keyboards: which of their keys' lamps are lit for the window's state.
#pragma once

struct KeyboardLedInputs {
    bool dayScheme = false;             // colour scheme day
    bool stdDown = false;               // StdBtn down
    bool userObjectWindowShown = false; // the user-object selection window
    bool queryDown = false;             // QueryBtn down
    bool entryFieldFocused = false;     // a position, waypoint, file-edit or AIS-database entry field
    bool targetsDown = false;           // AisBtn, Arpa1Btn or Arpa2Btn down
    bool bearingDown = false;           // BearingBtn down: the bearing tool is on
    int alertPanelLevel = 0;            // 3: an unacknowledged alarm flashes
    int activeAlarms = 0;               // the alarm count the alert refresh keeps
};

int KeyboardLedMaskOf(const KeyboardLedInputs& in);
