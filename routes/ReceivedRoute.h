// A route sent by a navigation system on the route port: WPL sentences give the waypoints' positions, the
// last RTE sentence their order; the route is built into the current route five seconds after that RTE.
#pragma once

#include "sensors/SentenceContext.h"

#include <functional>

class ReceivedRouteAssembly {
public:
    // WPL and RTE sentences of the route slot.
    int HandleSentence(const SentenceContext& c);
    // Builds the current route from the waypoints the last RTE listed.
    void AssembleReceivedRoute();
    // The one-second step: counts down and builds the route when the countdown runs out; a monitored route
    // cancels it.
    void SecondTick();
    // Seconds until the received route is built; 0 while none is pending.
    int ReceivedRouteCountdown() const { return countdown_; }
    // Nothing received, nothing pending.
    void Reset();

    // Tells the main window that the current route changed; set when the window is made.
    std::function<void()> routeChanged;

private:
    void HandleRte(const char* line);

    static constexpr int kListLength = 10;
    int rteList_[kListLength] = {};
    int countdown_ = 0;
};

// The route the route port sends.
extern ReceivedRouteAssembly ReceivedRoutes;

// Stores the position of scratch entry 0 as waypoint `number` (1-499) of the current route.
void StoreWaypointPosition(int number, double lat, double lon);
