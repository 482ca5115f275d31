// Main-window flags that the sensor input, the keyboard and the main cycle share.
#pragma once

#include "state/ManualEblVrm.h"

struct MainWindowFlags {
    // The start-up has loaded its initial settings (set once by the staged start-up).
    bool InitialsLoaded = false;
    // An exit has begun; every later exit request returns at once.
    bool ExitInProgress = false;
    // A position fix has arrived since start; dead reckoning cannot be started from the keyboard then.
    bool LivePositionReceived = false;
    // Dead reckoning started from the keyboard runs.
    bool DeadReckoningActive = false;
    // The dead-reckoning panel pnDR is shown.
    bool DeadReckoningPanelShown = false;
    // The main cycle's new-fix flag: a fix of the selected sensor arrived since the cycle last looked.
    bool NewFixReceived = false;
    // A target changed; the one-second tick goes over the target table and clears it.
    bool TargetsChanged = false;
    // Seconds until the chart is redrawn after received user-object sentences (0 none).
    int ObjectRedrawCountdown = 0;
    // A position source has been selected since start (set by the main cycle).
    bool PositioningRunning = false;
    // The chart and its overlays are redrawn at the next main-cycle tick; the overlay painting clears it.
    bool ChartRedrawRequest = false;
    // The alert list feeds the object inspector: its selection leaves the chart's highlight and view alone
    // (cleared by the main cycle).
    bool KeepHighlight = false;
    // What is drawn over the chart changed: the next main-cycle tick refreshes the live layer.
    bool ChartScreenRefreshPending = false;
    // Why the redraw was asked for (11 monitoring started, 12 ETA waypoint chosen, 13 waypoint passed,
    // 14 ETA minute changed).
    int RedrawReason = 0;
    // The next main-cycle tick presses the Auto buttons again (the end of the screen test).
    bool AutoResumeRequest = false;
    // The list of chart databases changed (chart manager, synchroniser); the main cycle takes it.
    bool ChartDatabaseListPending = false;
    // Set while a recorded voyage is replayed: live sensor input is then ignored.
    bool ReplayActive = false;
    // Seconds the live layer waits after the start and after a replay is switched on or off before it
    // records the past track again (counted down by the one-second tick).
    int OverlaySettleSeconds = 0;
    // Typing in the numeric entries of the window and its dialogs.
    EntryTypingState entryTyping;
};

// One main window per process: its flags live as long as the program.
extern MainWindowFlags mainWindowState;
