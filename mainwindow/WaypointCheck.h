// The values of the waypoint check panel: distance and time between the two ETA-tool waypoints of the
// current route at a chosen speed, and the ETA at each while the primary route is monitored.
#pragma once

#include <string>

struct WaypointCheckView {
    double speed = 0.0;    // knots
    std::string speedText; // "%.1f kn"
    std::string from, to;  // "WP%d"
    std::string distance;  // "%.1f NM"
    std::string timeToGo;
    std::string etaFrom, etaTo; // "hh:mm" or "---"
};

// The panel at speed `speedTenths` (tenths of a knot; 0 counts as 0.1 kn) and clock `now` (seconds since
// 1970) in ETA time mode `timeMode` (0 local, 1 UTC, 2 zone time).
WaypointCheckView ComputeWaypointCheck(int speedTenths, long long now, int timeMode);

// The caption of the route panel's ETA label: "ETA:", "ETA (UTC):", "ETA (%d):" or "ETA (+%d):".
std::string EtaLabelCaption(int timeMode);

// A typed speed ("12,5 kn") in tenths of a knot, cut to whole tenths; empty when it is no number.
bool ParseCheckSpeed(const std::string& text, int& tenths);
