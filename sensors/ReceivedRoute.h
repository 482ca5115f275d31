// A route sent by a navigation system on the route port: WPL sentences give the waypoints' positions, the
// last RTE sentence their order; the route is built into the current route five seconds after that RTE.
#pragma once

#include "sensors/SentenceContext.h"

// Seconds until the received route is built; 0 while none is pending.
extern int ReceivedRouteCountdown;

// WPL and RTE sentences of the route slot.
int HandleReceivedRouteSentence(const SentenceContext& c);
// Stores the position of scratch entry 0 as waypoint `number` (1-499) of the current route.
void StoreWaypointPosition(int number, double lat, double lon);
// Builds the current route from the waypoints the last RTE listed.
void AssembleReceivedRoute();
// The one-second step: counts down and builds the route when the countdown runs out; a monitored route
// cancels it.
void ReceivedRouteSecondTick();
