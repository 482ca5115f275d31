// The route and steering sentences of the main output pass: RMB and APB for other equipment, the cross-track
// and steering data in the connected autopilot's dialect, waypoints and route once a minute, and the empty
// route once after the route is dropped. Runs on the output thread.
#pragma once

#include <string>
#include <vector>

struct MainOutputValues;

// The sentences of one pass to the selected ports and the autopilot.
void RouteSteeringOutput(const MainOutputValues& values);
// Installs it as the main output's route step.
void InstallRouteSteeringOutput();

// The texts of the pass, each with its checksum and line end (exposed for the formats' tests).
std::string FormatRmb(const MainOutputValues& v, float bearing);
std::string FormatApb(const MainOutputValues& v);
// WPL for up to 10 waypoints from the From waypoint, then the RTE that lists them.
std::string FormatWaypointsAndRoute(const MainOutputValues& v);
// The six route transfer sentences from the From waypoint on.
std::vector<std::string> FormatRouteTransfer(const MainOutputValues& v);
