// A voyage up the demo harbour's fairway for a long unattended run: AIS traffic on the ship's port, the
// simulated radar's overlay, and the route up the fairway held as the route monitored at the last exit.
#pragma once

#include <QString>

#include <string>

namespace demohome {

// The fairway's middle line (degrees east) and the end of the voyage's route, short of the pier head.
inline constexpr double kFairwayLon = 10.6635;
inline constexpr double kFairwayEndLat = 58.899;
// The southern end of the approach chart's fairway.
inline constexpr double kFairwaySouthLat = 58.855;
// Where the harbour's shallows cross the fairway: a ship northbound on it gets the anti-grounding alert once
// they are within its six-minute look-ahead (scripts/run times its voyage by this too).
inline constexpr double kFairwayShallowsLat = 58.908;

// In `home` (prepared, the program folder in force): the AIS unit read from COM2 and its targets shown, the
// radar overlay configured, the ship last seen at `startLat` on the fairway, and a route from there up the
// fairway to kFairwayEndLat stored as "Demo fairway" and recorded as route 1 of the last exit (an older route
// of that record is deleted), routes activated automatically. False with `error` set when a step fails.
bool PrepareVoyage(const QString& home, double startLat, std::string* error);

} // namespace demohome
