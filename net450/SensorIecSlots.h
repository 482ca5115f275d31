// Per sensor slot, the IEC 61162-450 source expected for slots fed from the network.
#pragma once

#include <cstdint>

// Filled from the settings at start and by the network setup; one table per process.
struct SensorIecSlotTable {
    // Transmission group port (60001..60016) of each slot; 0 for slots whose source is not the network.
    std::int32_t SensorIecPort[30] = {};
    // Source SFI of each slot, exactly six characters or empty.
    char SensorIecSfi[30][7] = {};
};
extern SensorIecSlotTable SensorIecSlots;
