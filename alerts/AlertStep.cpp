// The counts and panel flags of the main window's alert step.
#include "alerts/AlertStep.h"

void RefreshAlertStep()
{
    if (!AlarmMgr)
        return;
    TAlertStep& step = AlarmMgr->AlertStep;
    step = TAlertStep{};
    AlarmMgr->CountAlerts(&step.alarms, &step.warnings, &step.cautions, &step.unacknowledged);
    step.panel = AlarmMgr->GetAlarmPanelState();
}

TAlertStep CurrentAlertStep()
{
    return AlarmMgr ? AlarmMgr->AlertStep : TAlertStep{};
}
