// Receive queues of the IEC 61162-450 network input.
#include "net450/Iec450Queues.h"

Iec450Reception* Manage450Win = nullptr;
