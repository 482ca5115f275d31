// Event callbacks of the chart manager, the chart views, the alert manager and the radar overlay into the
// main window. They only set request flags and values; the main cycle and the one-second tick act on them.
#pragma once

#include "safety/DangerStep.h"

#include <cstdint>
#include <string>

class MapView;

// What the manager and view events leave for the main cycle: one record for the process.
struct ManagerEventState {
    // Request flags set here (besides the chart-picture flags of ChartRedrawSteps.h and the
    // database-list flag of state/MainWindowState.h).
    bool AlarmStatePending = false;      // the alert displays are refreshed by the next tick
    bool DangerResultsPending = false;   // the look-ahead delivered results
    bool RadarOverlayOffPending = false; // the radar overlay lost its radar: switched off by the next tick
    bool RouteCheckFinished = false;     // the main view's route check has finished

    // The last look-ahead report of the overview view, reset by the danger step that takes it.
    int DangerObjectsCount = 0;
    MapView* DangerObjectsView = nullptr;
    // The danger step that takes the look-ahead results over on the main thread.
    DangerStep LookAheadDangers;

    // Radar overlay message code (0 none, 95..99 as below) and the text of code 98.
    int RadarOverlayState = -1;
    std::string RadarOverlayErrorText;
    // Whether the radar overlay manager exists (set by its creation).
    bool RadarOverlayPresent = false;
};
extern ManagerEventState ManagerEvents;

// Log lines go to the debug output; start-up step texts to the splash status line; event 4 marks the
// database list changed.
int OnChartManagerEvent(std::int32_t event, std::int32_t value, void* sender, std::int32_t extra,
                        const char* text);
// Main view: a finished drawing (event 1, value 1) marks the picture ready (the very first one marks the
// system initialised instead), another value asks for a repaint; 5 route check finished; 6 database list.
// Every event ends an outstanding redraw wait (ChartRedrawSeconds -1).
int OnMainViewEvent(int event, int value, MapView* view, int value2, const char* text);
// Overview view, once the system is initialised: 1 finished drawing, 4 look-ahead results.
int OnMiniViewEvent(int event, int value, MapView* view, int value2, const char* text);
// Server view, once the system is initialised: 1 finished drawing.
int OnServerViewEvent(int event, int value, MapView* view, int value2, const char* text);

// Alert manager: event 0 (the active alerts changed) refreshes the alert displays at once, or, while the
// manager updates its danger alerts (value 1), in the next tick.
int OnAlarmManagerEvent(int event, int value, int, int, const char* text);

// Radar overlay: 0 clear, 1 lost connection (and the overlay is switched off), 5 error of a stage, 6 could
// not connect, 7 connecting, 8 radar in stand-by. Nothing while no radar overlay exists.
int OnRadarOverlayError(int event, int stage, int error, int, const char* text);
