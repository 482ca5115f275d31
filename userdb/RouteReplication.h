// What marks a stored route for replication to the partner station (TDbObj keeps the countdown until the
// marked routes go).
#pragma once

#include <cstdint>

// Route types of replication: marked for the partner station, received from another station.
constexpr std::uint16_t kReplicatedRouteType = 27;
constexpr std::uint16_t kReceivedRouteType = 28;
