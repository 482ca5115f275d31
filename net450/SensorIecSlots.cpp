// Per sensor slot, the IEC 61162-450 source expected for slots fed from the network.
#include "net450/SensorIecSlots.h"

SensorIecSlotTable SensorIecSlots;
