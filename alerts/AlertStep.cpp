// The counts and panel flags of the main window's alert step.
#include "alerts/AlertStep.h"

TAlertStep AlertStep;

void RefreshAlertStep()
{
    AlertStep = TAlertStep{};
    if (!AlarmMgr)
        return;
    AlarmMgr->CountAlerts(&AlertStep.alarms, &AlertStep.warnings, &AlertStep.cautions,
                          &AlertStep.unacknowledged);
    AlertStep.panel = AlarmMgr->GetAlarmPanelState();
}
