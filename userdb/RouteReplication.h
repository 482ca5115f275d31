// What marks a stored route for replication to the partner station, and when the marked routes go.
#pragma once

#include <cstdint>

// Route types of replication: marked for the partner station, received from another station.
constexpr std::uint16_t kReplicatedRouteType = 27;
constexpr std::uint16_t kReceivedRouteType = 28;

// Ticks of the ten-second timer until the routes marked for replication are sent to the partner station
// (0 idle).
extern int ReplicationCountdown;
