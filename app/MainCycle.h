// The 100 ms main cycle of the main window: request flags set by callbacks and handlers, the sentence
// inputs, the own-ship update when due and the small countdowns. The window hands in its views and
// what repaints; tests call RunMainCycle without a window.
#pragma once

#include <functional>

class MapView;

// Request flags: set by whoever changed something, consumed by the next tick.
extern bool MainChartImageReady;       // the main view finished a drawing
extern bool MiniChartImageReady;       // the overview view finished a drawing
extern bool ChartScreenRefreshPending; // what is drawn over the chart changed

struct MainCycleTargets {
    MapView* mainView = nullptr;
    MapView* miniView = nullptr;
    std::function<void()> redrawMainChart;    // recompose the chart window from the engine picture
    std::function<void()> repaintMiniChart;   // the overview panel
    std::function<void()> refreshLiveLayer;   // the live layer over the unchanged chart picture
    std::function<void()> afterOwnShipUpdate; // past track, chart following
};

// One tick. Does nothing before all forms exist.
void RunMainCycle(const MainCycleTargets& targets);
