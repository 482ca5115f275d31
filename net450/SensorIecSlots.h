// Per sensor slot, the IEC 61162-450 source expected for slots fed from the network.
#pragma once

#include <cstdint>

// Transmission group port (60001..60016) of each slot; 0 for slots whose source is not the network.
extern std::int32_t SensorIecPort[30];
// Source SFI of each slot, exactly six characters or empty.
extern char SensorIecSfi[30][7];
