// State of the route bar's commands that the main cycle and the one-second tick read.
#pragma once

#include "mainwindow/RouteEntryState.h" // RouteRefreshRequest, RouteChanged

#include <cstdint>

// Seconds until an idle open route bar is finished; every route command starts it again.
extern int RouteBarIdleCountdown;
constexpr int kRouteBarIdleSeconds = 60;
// Id of the route in the slot before a pick or an add started.
extern std::int32_t PreviousRouteId;
// What the user-object selection picks for: 2 a route, 3 a line.
extern int SelectionPurpose;
// Picture of the route-check button: 15 not yet checked, 4 results to show.
constexpr int kRtDngNotChecked = 15;
constexpr int kRtDngResults = 4;

// Back to the start values (tests).
void ResetRouteBarState();
