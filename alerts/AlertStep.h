// The main window's alert step: the counts and panel flags it keeps in the alert manager (AlertStep).
#pragma once

#include "alerts/AlarmManager.h"

// Counts the alerts of AlarmMgr and decides the panel; nothing without a manager.
void RefreshAlertStep();
// The alert manager's last step; an empty one without a manager.
TAlertStep CurrentAlertStep();
