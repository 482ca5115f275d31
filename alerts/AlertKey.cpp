// The operator's alert key: hides the alert list, acknowledges or silences alerts and releases lost
// targets.
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "alerts/AlertStep.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

AlertKeyState AlertKey;

namespace {

// Hands its argument back so that a caller can release the targets and return in one statement.
bool ReleaseLostTargets(bool result)
{
    if (AlertKey.links.releaseLostTargets)
        AlertKey.links.releaseLostTargets();
    return result;
}

void RouteInfoSeen()
{
    if (AlarmMgr && AlarmMgr->Links().routePointInfoSeen)
        AlarmMgr->Links().routePointInfoSeen();
}

} // namespace

// Returns true when the key acted on the list or on an alert, false when at most the lost targets
// were released.
bool HandleAlertKey(bool openList, bool external, int number)
{
    ++AlertKey.AlertKeyPressCount;
    RefreshAlertStep();
    TAlertStep none;
    // A reference, so each RefreshAlertStep below shows up in step at once; without a manager the
    // empty local takes its place.
    TAlertStep& step = AlarmMgr ? AlarmMgr->AlertStep : none;
    const bool remoteSilence = SetupParameters.remote_silence;
    // With only cautions left, or nothing, the panel counts as acknowledged, so the key can hide
    // the list.
    if (step.alarms == 0 && step.warnings == 0)
        step.panel.ShownAcknowledged = true;

    if (AlarmList && AlarmList->isVisible() && !external) {
        if (!AlarmList->ButtonHeld && step.panel.ShownAcknowledged) {
            AlarmList->hide();
            return true;
        }
        bool result = false;
        if (!step.panel.ShownAcknowledged && AlarmMgr) {
            AlarmMgr->AcknowledgeTop();
            RefreshAlertStep();
            result = true;
            // Uses the count refreshed after the acknowledgement, so the line is set only when the
            // last open alert has gone.
            if (remoteSilence && step.unacknowledged == 0)
                SetAlarmLineDtr(true);
        }
        RouteInfoSeen();
        return ReleaseLostTargets(result);
    }

    if (AlarmMgr && step.unacknowledged > 0) {
        if (openList && external) {
            AlarmMgr->AcknowledgeAll();
            ReleaseLostTargets(true);
        }
        if (remoteSilence)
            SetAlarmLineDtr(true);
        // step is not refreshed after AcknowledgeAll, so this tests the number of alerts open when
        // the key was pressed: with two or more the list opens, with one it does not.
        if (openList && step.unacknowledged >= 2 && AlarmList) {
            AlarmList->show();
            return true;
        }
        if (external) {
            // An external key names its alert by number, and remote_silence decides whether that
            // alert is only silenced or acknowledged.
            if (remoteSilence)
                AlarmMgr->SilenceByNumber(number);
            else
                AlarmMgr->AcknowledgeByNumber(number);
            return true;
        }
        if (remoteSilence && step.panel.AlarmSounding)
            SetAlarmLineDtr(true);
        AlarmMgr->AcknowledgeTop();
        return true;
    }
    return ReleaseLostTargets(false);
}
