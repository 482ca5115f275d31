// Sensor slots: the configured role of an input (position 1, heading 2, AIS ...) with its source,
// sentence id and network receive queue.
#pragma once

enum SensorSlot : int {
    kSlotPosition1 = 0,
    kSlotPosition2 = 1,
    kSlotCogSog1 = 2,
    kSlotCogSog2 = 3,
    kSlotHeading1 = 4,
    kSlotHeading2 = 5,
    kSlotSpeedLog = 6,
    kSlotRadarTargets1 = 7,
    kSlotRadarTargets2 = 8,
    kSlotRadarCursor1 = 9,
    kSlotRadarCursor2 = 10,
    kSlotAis = 11,
    kSlotDepth = 12,
    kSlotWind = 13,
    kSlotRoute = 14,
    kSlotGgaOutput = 19,
    kSlotNavtex = 25,
    kSlotCamera = 26,
    kSlotControlUnit = 27,
    kSlotAutopilot = 28,
    kSlotBridgeMonitor = 29,
};

constexpr int kSensorSlotCount = 30;

// Sentence ids a slot can be configured with (the set-up program's choice per data kind).
enum SensorSentenceId : int {
    kIdGns = 0,
    kIdGga = 1,
    kIdGll = 2,
    kIdRmc = 3,
    kIdPositionVdo = 4,
    kIdPosition2000 = 5, // position slot 1 then takes RMC
    kIdTtm = 9,
    kIdVtg = 10,
    kIdCogRmc = 11,
    kIdCogOsd = 12,
    kIdCogVdo = 13,
    kIdCog2000 = 14,
    kIdHdt = 20,
    kIdHeadingOsd = 21,
    kIdHeadingVhw = 22,
    kIdHeadingVdo = 23,
    kIdThs = 24,
    kIdHeading2000 = 25, // heading slot 5 then takes HDT
    kIdDpt = 30,
    kIdDbt = 31,
    kIdDepthPvrkc = 32,
    kIdLogVhw = 40,
    kIdLogOsd = 41,
    kIdLogVbw = 42,
    kIdLogPvrkc = 43,
    kIdTtdTlb = 50,
};

// The slot's source as stored in the settings: 0 none, 1-12 COM, 13-18 LAN inputs, 19 network.
// Slots outside 0-29 give 0.
int SlotSourceSetting(int slot);
// The slot's sentence id from the settings; -1 for slots outside 0-29.
int SlotSentenceId(int slot);
// The slot's network receive-queue index; -1 when it is not fed from a queue.
int SlotQueueIndex(int slot);

// The slot takes sentences from this source and receive queue.
bool SlotTakes(int slot, int source, int queueIndex);
// As above, and the slot is configured for sentence id `id`.
bool SlotTakes(int slot, int source, int queueIndex, int id);
// The slot's source is this one, whatever the queue.
bool SlotSourceIs(int slot, int source);
