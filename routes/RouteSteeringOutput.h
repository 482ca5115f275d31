// The route and steering sentences of the main output pass: RMB and APB for other equipment, the cross-track
// and steering data in the connected autopilot's dialect, waypoints and route once a minute, the temporary
// route's first turn, and the empty route once after the route is dropped. The route sentences for the radar
// also go on the route-to-radar link. Runs on the output thread.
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
// The temporary route's first turn: own position, the first leg's course, the second waypoint's turn radius,
// the first wheel-over distance and the second leg's course; empty for fewer than two waypoints.
std::string FormatRouteCentre(const MainOutputValues& v);
// The six route transfer sentences from the From waypoint on.
std::vector<std::string> FormatRouteTransfer(const MainOutputValues& v);
