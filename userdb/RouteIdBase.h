// The station's route-id base: route ids start after it when routes are replicated to the peer station
// or the station is the third unit.
#pragma once

#include <cstdint>

extern std::int32_t RouteIdBase; // at least 50000 per installation
extern bool RouteIdBaseInUse;    // replication marker present or unit 3 configured
