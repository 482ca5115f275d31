// Tables of the sensor grid.
#include "setup/SensorKinds.h"

const SensorKindRow SensorKinds[kSensorKindRows] = {
    {"Position 1", 0, {0, 1, 2, 3}},
    {"Position 2", 1, {0, 1, 2, 3, 4, 5}},
    {"COG/SOG 1", 2, {10, 11, 12, 13}},
    {"COG/SOG 2", 3, {10, 11, 12, 13, 14}},
    {"Heading 1", 4, {20, 21, 22, 23, 24}},
    {"Heading 2", 5, {20, 21, 22, 23, 24, 25}},
    {"Water speed", 6, {40, 41, 42, 43}},
    {"Radar targets 1", 7, {kIdTtm, kIdTtd}},
    {"Radar targets 2", 8, {kIdTtm, kIdTtd}},
    {"Radar cursor 1", 9, {kIdRsd}},
    {"Radar cursor 2", 10, {kIdRsd}},
    {"AIS", 11, {kIdAixxx}},
    {"Depth", 12, {30, 31, 32}},
    {"Rel. wind", 13, {kIdMwv}},
    {"Route     RTE", 14, {kIdWpl}},
    {"Monitor ctrl.", kSlotMonitorControl, {kIdHatte}},
    {"Alarm ctrl.", kSlotAlarmControl, {kIdDigi, kIdAlr, kIdAlf}},
    {"Control unit", kSlotControlUnit, {kIdRcu18}},
    {"Trackcontrol", kSlotTrackControl, {kId2025, kIdEmri, kId5500, kIdAp80}},
    {"Navtex", kSlotNavtex, {kIdNrx}},
    {"Camera", kSlotCamera, {kIdFlir, kIdCurr}},
    {"Options 1", 21, {kIdNone, kIdDncnx, kIdPrtns, kIdPrho, kIdPoxxx, kIdPvrkp}},
    {"Options 2", 22, {kIdNone, kIdDncnx, kIdPrtns, kIdPrho, kIdPoxxx, kIdPvrkp}},
    {"Options 3", 23, {kIdNone, kIdDncnx, kIdPrtns, kIdPrho, kIdPoxxx, kIdPvrkp}},
    {"Options 4", 24, {kIdNone, kIdDncnx, kIdPrtns, kIdPrho, kIdPoxxx, kIdPvrkp}},
};

int OptionCount(const SensorKindRow& kind)
{
    int n = 1;
    while (n < 6 && kind.options[n] != 0)
        ++n;
    return n;
}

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
