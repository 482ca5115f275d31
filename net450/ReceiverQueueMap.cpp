// Receive queues from the sensor slots.
#include "net450/ReceiverQueueMap.h"

#include "net450/SensorIecSlots.h"

#include <algorithm>
#include <cstring>

// Collects the valid (port, SFI) pairs of all thirty slots, sorts out duplicates, then writes each
// slot's position in the result back to the shared slot table. Two slots with the same pair share
// one index, so the returned order must be kept.
std::vector<QueueSource> MapReceiverQueues()
{
    std::vector<QueueSource> sources;
    auto slotSource = [](int slot) {
        return QueueSource(
            SensorIecSlots.SensorIecPort[slot],
            std::string(SensorIecSlots.SensorIecSfi[slot], strnlen(SensorIecSlots.SensorIecSfi[slot], 7)));
    };
    for (int slot = 0; slot < 30; ++slot) {
        const QueueSource s = slotSource(slot);
        if (s.first != 0 && s.second.size() == 6)
            sources.push_back(s);
    }
    // Sorting brings equal pairs together, which unique needs.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    for (int slot = 0; slot < 30; ++slot) {
        const auto it = std::find(sources.begin(), sources.end(), slotSource(slot));
        SensorIecSlots.iec_queue_data[slot] =
            it == sources.end() ? -1 : static_cast<int>(it - sources.begin());
    }
    return sources;
}
