// Main-window flags that the sensor input, the keyboard and the main cycle share.
#pragma once

// The start-up has loaded its initial settings (set once by the staged start-up).
extern bool InitialsLoaded;
// An exit has begun; every later exit request returns at once.
extern bool ExitInProgress;
// A position fix has arrived since start; dead reckoning cannot be started from the keyboard then.
extern bool LivePositionReceived;
// Dead reckoning started from the keyboard runs.
extern bool DeadReckoningActive;
// The dead-reckoning panel pnDR is shown.
extern bool DeadReckoningPanelShown;
// The main cycle's new-fix flag: a fix of the selected sensor arrived since the cycle last looked.
extern bool NewFixReceived;
// A target changed; the one-second tick goes over the target table and clears it.
extern bool TargetsChanged;
// Seconds until the chart is redrawn after received user-object sentences (0 none).
extern int ObjectRedrawCountdown;
// A position source has been selected since start (set by the main cycle).
extern bool PositioningRunning;
// The chart and its overlays are redrawn at the next main-cycle tick; the overlay painting clears it.
extern bool ChartRedrawRequest;
// What is drawn over the chart changed: the next main-cycle tick refreshes the live layer.
extern bool ChartScreenRefreshPending;
// Why the redraw was asked for (11 monitoring started, 12 ETA waypoint chosen, 13 waypoint passed,
// 14 ETA minute changed).
extern int RedrawReason;
// The list of chart databases changed (chart manager, synchroniser); the main cycle takes it.
extern bool ChartDatabaseListPending;
