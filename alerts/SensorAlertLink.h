// The sensor input's requests to the alert manager.
#pragma once

// Fills the sensor input's alert hooks (when an alert manager is made). They reach the manager AlarmMgr
// holds at the time of each call, so filling them once is enough.
void ConnectSensorAlerts();
