// The station's route-id base: route ids start after it when routes are replicated to the peer station
// or the station is the third unit.
#pragma once

#include <cstdint>

struct RouteIdBaseState {
    std::int32_t RouteIdBase = 50000; // at least 50000 per installation
    bool RouteIdBaseInUse = false;    // replication marker present or unit 3 configured
};
