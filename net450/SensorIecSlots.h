// Per sensor slot, the IEC 61162-450 source expected for slots fed from the network, and the receive queue
// that feeds it.
#pragma once

#include <cstdint>

// Filled from the settings at start and by the network setup; one table per process.
struct SensorIecSlotTable {
    // Transmission group port (60001..60016) of each slot; 0 for slots whose source is not the network.
    std::int32_t SensorIecPort[30] = {};
    // Source SFI of each slot, exactly six characters or empty.
    char SensorIecSfi[30][7] = {};
    // Index of the receive queue that feeds each slot; -1 for slots not fed from the network. Filled when
    // the queues are built.
    int iec_queue_data[30] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
extern SensorIecSlotTable SensorIecSlots;
