// Starting the route check of the current route on the main chart view: one route's check at a time,
// the other route's request waiting in its checkState.
#pragma once

#include <functional>
#include <string>

class MapView;
struct R_typ;

// checkState of a route: counted down from this while its check runs; -1 waits; 0 idle.
constexpr int kRouteCheckRunning = 60;
constexpr int kRouteCheckWaiting = -1;

// What the check start keeps for its owner (the route bar): the panel that says which route is checked
// (set by the main window), and the waypoint order the running check was built in.
struct RouteCheckStartState {
    std::function<void(const std::string& caption)> showPanel;
    std::function<void()> hidePanel;
    bool checkedForward = true;
};

// Checks CurrentRoute on the view: nothing for a route without id or waypoints; marks it waiting when the
// other route's check runs; otherwise queues its check areas and starts the check. True when started.
bool CheckRoute(MapView* view, RouteCheckStartState& start);
