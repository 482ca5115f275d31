// Data ages of the received sensor data and the BNWAS operator-activity counter.
#pragma once

constexpr int kSensorDataAgeCount = 24;

// Index of each kind of data in SensorDataAge; 0-14 are the sensor slot roles.
enum SensorDataKind : int {
    kAgePosition1 = 0,
    kAgePosition2 = 1,
    kAgeCogSog1 = 2,
    kAgeCogSog2 = 3,
    kAgeHeading1 = 4,
    kAgeHeading2 = 5,
    kAgeSpeedLog = 6,
    kAgeRadarTargets1 = 7,
    kAgeRadarTargets2 = 8,
    kAgeRadarCursor1 = 9,
    kAgeRadarCursor2 = 10,
    kAgeAis = 11,
    kAgeDepth = 12,
    kAgeWind = 13,
    kAgeRoute = 14,
    kAgeTime = 15,
    kAgeAutopilotStatus = 16,
    kAgeExternalContours = 17,
    kAgeBridgeMonitor = 18,
    kAgePointSets = 19,
    kAgeHeartbeatWatchdog = 20,
    kAgeAlarmKeepAlive = 21,
    kAgeSetDrift = 22,
    kAgeAutopilotAlerts = 23,
};

// One per process: written by the sentence input and the operator's input, counted down by the main cycle,
// read by the alert manager, the output and the windows.
struct SensorDataAges {
    // Seconds left for each kind of data; 0 or less means no current data (the count stops at -1).
    // All start at 0.
    int SensorDataAge[kSensorDataAgeCount] = {};
    // Set once the first AIS data has arrived since start.
    bool AisReceived = false;
    // The BNWAS operator-activity counter (-1 idle) and the event flag that tells the next output cycle
    // to report operator activity.
    int BnwasActivityCounter = -1;
    bool BnwasActivityEvent = false;
};
extern SensorDataAges SensorData;

// Sets SensorDataAge[index] to seconds. With seconds above 0 and an alert manager present, first
// reports the index present to it (AIS data also sets AisReceived). Indexes outside 0-23 are ignored.
void MarkSensorData(int index, int seconds);

// The one-second count: every age that is 0 or more goes down by one; an age below 1 is reported lost
// to the alert manager. Returns a mask with bit i set for each age that reached 0 in this count.
unsigned CountDownSensorDataAges();

// Stores value in the activity counter; when the old value was outside 0-9 and the new one is within
// 0-9, also sets the event flag. Every operator input handler calls it with 0.
void NoteOperatorActivity(int value);
