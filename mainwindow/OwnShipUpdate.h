// The own-ship update of the main cycle: choosing the position and course sources, placing the ship at
// the consistent common reference point, dead reckoning the sensor records and handing the ship to the
// chart views. Plain functions over the state they are given, so that they run without a window.
#pragma once

#include "mainwindow/DeadReckoningCorrections.h"
#include "sensors/OwnShipReadouts.h"
#include "sensors/SelectedPositionSource.h"
#include "state/SharedTables.h"

class MapView;

struct SourcePair {
    int primary = 2;
    int secondary = -1;
    friend bool operator==(const SourcePair&, const SourcePair&) = default;
};

// What the own-ship update carries from one update to the next; whoever runs the main cycle keeps it.
struct OwnShipUpdateState {
    // Set and drift computed from the ship's motion while no sensor reports them.
    SetDriftState SetAndDrift;
    // Ticks of the main cycle until the next own-ship update may run (20 at start, 8 after each update).
    int OwnShipUpdateCountdown = 20;
    // The operator's navigation position offset.
    PositionOffsetState PositionOffset;
    // The position sources of the last update: a change moves the ship's geometry offsets.
    SourcePair PreviousSources{-2, -2};
    // Ship's clock (days) of the last update, 0 before the first.
    double PreviousUpdateTime = 0.0;
};

// Chooses primary and secondary record from the operator's choice (0 sensor 1 preferred, 1 sensor 2
// preferred, 2 dead reckoning) and the data ages of the two sensors (1 or more fresh, 0 stale, -1 none).
SourcePair ChooseSources(int mode, int age1, int age2);

// One tick of the countdown: true when the own-ship update is due now. A selected latitude of 90 degrees
// or more holds the update back.
bool OwnShipUpdateDue(OwnShipUpdateState& state, bool fixReceived, double selectedLatitude);

// The update itself. mainView and miniView get the own ship (either may be null); wakeOutputs tells
// whether the main output thread is woken (only once the initials are loaded).
void RunOwnShipUpdate(OwnShipUpdateState& state, MapView* mainView, MapView* miniView, bool wakeOutputs);

// Forgets the previous update: sources, time, countdown and the running positioning as at start.
void ResetOwnShipUpdate(OwnShipUpdateState& state);
// Forgets only the time of the previous update: a clock change is not taken as time travelled.
void ForgetOwnShipUpdateTime(OwnShipUpdateState& state);
