// The receive queues the sensor slots ask for: one per distinct (group port, SFI) pair.
#pragma once

#include <string>
#include <utility>
#include <vector>

using QueueSource = std::pair<int, std::string>; // group port, source SFI

// The pairs of every slot with a group port and a six-character SFI (SensorIecPort, SensorIecSfi),
// sorted, each once; every slot's iec_queue_data becomes the index of its pair, -1 for the others.
std::vector<QueueSource> MapReceiverQueues();
