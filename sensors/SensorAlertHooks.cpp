#include "sensors/SensorAlertHooks.h"

SensorAlertHooks SensorAlerts;

void RaiseSensorAlert(int key, int id, std::string_view text)
{
    if (SensorAlerts.raise)
        SensorAlerts.raise(key, id, text);
}

void ClearSensorAlert(int key, int id)
{
    if (SensorAlerts.clear)
        SensorAlerts.clear(key, id);
}
