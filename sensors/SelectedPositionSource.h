// The position records the own-ship update chose last, and whether the ship's position has a source.
#pragma once

// Kept with the position sensors' records.
struct SelectedPositionState {
    // Records chosen by the last update: 0 sensor 1, 1 sensor 2, 2 dead reckoning; -1 none (secondary only).
    int SelectedPositionSensor = 2;
    int SecondaryPositionSensor = -1;
};

// True while the selected position has a source type (a sensor's talker or dead reckoning).
bool OwnShipSourceKnown();

// Dead reckoning selected, no secondary: as at start.
void ResetSelectedPositionSource();
