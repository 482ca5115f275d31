// Receive queues of the IEC 61162-450 network input.
#include "net450/Iec450Queues.h"

int iec_queue_data[30] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

Iec450Reception* Manage450Win = nullptr;
