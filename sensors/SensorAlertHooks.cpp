/*
 * Passes alert requests on through DispatcherHandlers.SensorAlerts, testing each pointer first
 * because calling a null one is undefined.
 */
#include "sensors/SensorAlertHooks.h"
#include "sensors/DispatcherHandlers.h"

void RaiseSensorAlert(int key, int id, std::string_view text)
{
    if (DispatcherHandlers.SensorAlerts.raise)
        DispatcherHandlers.SensorAlerts.raise(key, id, text);
}

void ClearSensorAlert(int key, int id)
{
    if (DispatcherHandlers.SensorAlerts.clear)
        DispatcherHandlers.SensorAlerts.clear(key, id);
}
