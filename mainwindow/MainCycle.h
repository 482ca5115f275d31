// The 100 ms main cycle of the main window: request flags set by callbacks and handlers, the chart redraw
// steps, the sentence inputs, the own-ship update when due and the small countdowns. The window hands in
// its views and what repaints, and keeps the own-ship update's state; tests call RunMainCycle without a
// window and keep that state themselves.
#pragma once

#include "overlays/ChartRedrawSteps.h"
#include "state/MainWindowState.h"

#include <functional>

class MapView;
struct OwnShipUpdateState;

struct MainCycleTargets {
    MapView* mainView = nullptr;
    MapView* miniView = nullptr;
    std::function<void()> guardCursorEdge;          // the pointer kept off the screen's right edge
    std::function<void()> updateDangerObjects;      // look-ahead results taken over
    std::function<void()> updateAlarmState;         // alert panel, counters, relay
    std::function<void()> refreshChartDatabaseList; // the chart-set list of the set-up tab
    std::function<void()> autoScaleStep;            // the radar modes' automatic scale, when asked for
    std::function<void()> refreshUiPalette;         // the glyph groups in the new colour scheme
    ChartRedrawTargets chart;                       // finished drawings, repaint and overlay requests
    std::function<void()> startAuto;                // first complete start-up: automatic mode
    std::function<void()> resumeAuto;               // the Auto buttons pressed again when asked
    std::function<void()> refreshLiveLayer;         // the live layer over the unchanged chart picture
    std::function<void()> afterOwnShipUpdate;       // past track, chart following, refresh
    std::function<void()> switchRadarOverlayOff;
    // The current route once it is loaded and not being edited; true while a route change still waits.
    std::function<bool()> refreshRoutes;
    std::function<void()> stepAlarmRelayBreak; // the alarm relay raised again after its break
    std::function<void()> refillDaylightLists; // the day/dusk/night boxes put back to their three items
    std::function<void()> checkStandbyLimits;  // standby ended above the speed or after the time allowed
};

// One tick. Does nothing before all forms exist.
void RunMainCycle(const MainCycleTargets& targets, OwnShipUpdateState& ownShipUpdate);
