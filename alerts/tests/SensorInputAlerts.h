// The sensor input's test state with a real alert manager behind it, for the tests of what the sensor
// input and the subsystems it feeds report to the alert manager.
#pragma once

#include "alerts/AlarmManager.h"
#include "alerts/AlertSettings.h"
#include "sensors/tests/SensorTestSupport.h"

#include <algorithm>

namespace alerttest {

// The sensor input's start state (sensortest::InputState), the alert settings and key presses at their
// start values, and an alert manager of the test in place.
class AlertInputState : public sensortest::InputState {
public:
    AlertInputState()
    {
        ResetAlertState();
        AlarmMgr = &alarms;
    }
    ~AlertInputState()
    {
        AlarmMgr = nullptr;
        ResetAlertState();
    }

    AlarmManager alarms;

private:
    static void ResetAlertState()
    {
        AlertSettings = AlertSettingsRecord{};
        AlertKey.AlertKeyPressCount = 0;
    }
};

// True when an alert with this key is in the list and active (not rectified).
inline bool AlertActive(const AlarmManager& alarms, int key)
{
    return std::any_of(alarms.Alerts.begin(), alarms.Alerts.end(),
                       [key](const TAlarm& a) { return a.Key == key && a.Active; });
}

// True when any alert of the list is active.
inline bool AnyAlertActive(const AlarmManager& alarms)
{
    return std::any_of(alarms.Alerts.begin(), alarms.Alerts.end(), [](const TAlarm& a) { return a.Active; });
}

} // namespace alerttest
