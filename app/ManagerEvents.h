// Event callbacks of the chart manager and the chart views into the main window.
#pragma once

#include <cstdint>

class MapView;

// Log lines go to the debug output; start-up step texts to the splash status line.
int OnChartManagerEvent(std::int32_t event, std::int32_t value, void* sender, std::int32_t extra,
                        const char* text);
// A finished drawing repaints the view's panel (queued onto the GUI thread, for it may come from the
// drawing thread); the main view's first drawing also marks the system initialised.
int OnMainViewEvent(int event, int value, MapView* view, int value2, const char* text);
int OnMiniViewEvent(int event, int value, MapView* view, int value2, const char* text);
int OnServerViewEvent(int event, int value, MapView* view, int value2, const char* text);

// Set when the active alerts changed; the main cycle refreshes the alert displays and clears it.
extern bool AlarmStatePending;
// The alert manager's callback: event 0 (the active alerts changed) asks for the alert refresh.
int OnAlarmManagerEvent(int event, int value, int, int, const char* text);
