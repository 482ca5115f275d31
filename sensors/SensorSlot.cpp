// Sensor slots: source, sentence id and receive queue of each configured role.
#include "sensors/SensorSlot.h"

#include "net450/SensorIecSlots.h"
#include "state/SetupParameters.h"

namespace {

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < kSensorSlotCount;
}

} // namespace

int SlotSourceSetting(int slot)
{
    // The range check keeps a bad slot number from reading outside the settings array.
    return ValidSlot(slot) ? SetupParameters.sensor_port[slot] : 0;
}

int SlotSentenceId(int slot)
{
    return ValidSlot(slot) ? SetupParameters.sensor_id[slot] : -1;
}

int SlotQueueIndex(int slot)
{
    return ValidSlot(slot) ? SensorIecSlots.iec_queue_data[slot] : -1;
}

bool SlotSourceIs(int slot, int source)
{
    const int setting = SlotSourceSetting(slot);
    // Settings are 1-based and sources 0-based, so source 0 matches setting 1. Without the test
    // for 0, a source of -1 would match a slot that has none.
    return setting != 0 && setting == source + 1;
}

bool SlotTakes(int slot, int source, int queueIndex)
{
    // A slot outside 0-29 has setting 0 and fails here before its queue index of -1 could match.
    return SlotSourceIs(slot, source) && SlotQueueIndex(slot) == queueIndex;
}

bool SlotTakes(int slot, int source, int queueIndex, int id)
{
    return SlotTakes(slot, source, queueIndex) && SlotSentenceId(slot) == id;
}
