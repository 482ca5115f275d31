// The network input's receive queues as the input test reads them; apart from the test's own sources
// because the receiver's sentence types share names with the sensor tables.
#pragma once

// The number of queues to read; 0 while the network input is not running.
int ReadableNetworkQueues();
// Up to `length` bytes of queue `index` when it holds data; `length` becomes the count read.
bool ReadNetworkQueue(int index, char* buffer, int& length);
