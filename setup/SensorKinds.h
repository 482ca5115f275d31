// The set-up program's sensor kinds, sentence options, source names, baud codes and transmission groups.
#pragma once

#include <cstdint>

constexpr int kSensorSlots = 30;
constexpr int kSensorKindRows = 25;
// Port numbers of sensor_port and of every port choice: 0 none, 1..12 COM, 13..16 IP 1..4, 17 the network.
constexpr int kLastComPort = 12;
constexpr int kFirstIpPort = 13;
constexpr int kLastIpPort = 16;
constexpr int kSfPort = 17;

constexpr bool IsComPort(int port)
{
    return port >= 1 && port <= kLastComPort;
}

// Slots of the control kinds named by the rules.
constexpr int kSlotNp5500GgaOutput = 19;
constexpr int kSlotAlarmControl = 20;
constexpr int kSlotNavtex = 25;
constexpr int kSlotCamera = 26;
constexpr int kSlotControlUnit = 27;
constexpr int kSlotTrackControl = 28;
constexpr int kSlotMonitorControl = 29;

// Sentence option ids (indexes of the set-up form's sentence names) the rules name.
enum SetupSentenceId : int {
    kIdDncnx = 7,
    kIdWpl = 8,
    kIdTtm = 9,
    kIdAlf = 15,
    kIdPrtns = 16,
    kIdDigi = 17,
    kIdAlr = 18,
    kIdRsd = 19,
    kIdAp80 = 26,
    kIdPrho = 27,
    kIdPoxxx = 28,
    kIdAixxx = 29,
    kIdCurr = 34,
    kIdFlir = 35,
    kIdPvrkp = 36,
    kIdNrx = 37,
    kId2025 = 38,
    kIdMwv = 39,
    kIdEmri = 45,
    kId5500 = 46,
    kIdRcu18 = 47,
    kIdHatte = 48,
    kIdNone = 49,
    kIdTtd = 50,
};

struct SensorKindRow {
    const char* name;
    int slot;
    int options[6]; // sentence ids; the list ends at the first 0 after the first entry
};

// Rows 1..25 of the grid at index 0..24.
inline constexpr SensorKindRow SensorKinds[kSensorKindRows] = {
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

// Number of sentence options of a kind.
int OptionCount(const SensorKindRow& kind);
// Grid row (1..25) showing a slot; 0 for slots 15..19 that no row shows.
int RowOfSlot(int slot);
// Kinds that must have their port to themselves.
bool IsExclusiveSlot(int slot);
// Control kinds: rows 16 to 25, never on the network.
inline bool IsControlSlot(int slot)
{
    return slot > 14;
}
