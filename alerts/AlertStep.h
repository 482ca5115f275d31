// The counts and panel flags that the main window's alert step keeps between changes of the alerts.
#pragma once

#include "alerts/AlarmManager.h"

struct TAlertStep {
    int alarms = 0;
    int warnings = 0;
    int cautions = 0;
    int unacknowledged = 0;
    AlarmPanelResult panel;
};

extern TAlertStep AlertStep;

// Counts the alerts of AlarmMgr and decides the panel; with no manager everything is cleared.
void RefreshAlertStep();
