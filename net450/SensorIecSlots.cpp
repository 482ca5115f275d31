// Per sensor slot, the IEC 61162-450 source expected for slots fed from the network.
#include "net450/SensorIecSlots.h"

std::int32_t SensorIecPort[30] = {};
char SensorIecSfi[30][7] = {};
