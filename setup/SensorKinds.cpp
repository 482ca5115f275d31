// Tables of the sensor grid.
#include "setup/SensorKinds.h"

// The first entry counts even when its id is 0, as in the position rows: {0, 1, 2, 3} gives 4.
int OptionCount(const SensorKindRow& kind)
{
    int n = 1;
    while (n < 6 && kind.options[n] != 0)
        ++n;
    return n;
}

// Rows count from 1: slot 20 stands at index 16 and gives row 17.
int RowOfSlot(int slot)
{
    for (int r = 0; r < kSensorKindRows; ++r)
        if (SensorKinds[r].slot == slot)
            return r + 1;
    return 0;
}

bool IsExclusiveSlot(int slot)
{
    return slot == kSlotAlarmControl || slot == kSlotCamera || slot == kSlotControlUnit ||
           slot == kSlotTrackControl || slot == kSlotMonitorControl;
}
