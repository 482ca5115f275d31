// Data ages of the received sensor data and the BNWAS operator-activity counter.
#include "sensors/SensorDataAge.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorAlertHooks.h"

SensorDataAges SensorData;

void MarkSensorData(int index, int seconds)
{
    if (index < 0 || index >= kSensorDataAgeCount)
        return;
    if (seconds > 0 && index == kAgeAis)
        SensorData.AisReceived = true;
    // Setting an age to 0 or less is stored without any report from here.
    if (seconds > 0 && DispatcherHandlers.SensorAlerts.sensorPresent)
        DispatcherHandlers.SensorAlerts.sensorPresent(index, true);
    SensorData.SensorDataAge[index] = seconds;
}

unsigned CountDownSensorDataAges()
{
    unsigned reachedZero = 0;
    for (int i = 0; i < kSensorDataAgeCount; ++i) {
        int& age = SensorData.SensorDataAge[i];
        if (age < 0)
            continue; // already counted out and reported
        --age;
        if (age == 0)
            reachedZero |= 1u << i;
        // Loss is reported on two counts: an age of 1 drops to 0, sets its mask bit and reports,
        // then drops to -1 and reports again without a bit. After that it is skipped.
        if (age < 1 && DispatcherHandlers.SensorAlerts.sensorPresent)
            DispatcherHandlers.SensorAlerts.sensorPresent(i, false);
    }
    return reachedZero;
}

void NoteOperatorActivity(int value)
{
    const bool wasInside = SensorData.BnwasActivityCounter >= 0 && SensorData.BnwasActivityCounter <= 9;
    const bool isInside = value >= 0 && value <= 9;
    SensorData.BnwasActivityCounter = value;
    // Only entering the range counts: going from -1 to 0 sets the flag, from 5 to 0 does not. The
    // flag is never cleared here.
    if (!wasInside && isInside)
        SensorData.BnwasActivityEvent = true;
}
