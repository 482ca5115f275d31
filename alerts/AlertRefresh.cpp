// What the alert refresh decides for the panel blink, the alarm relay and the alarm line.
#include "alerts/AlertRefresh.h"

#include "alerts/AlertStep.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

int AlertPanelLevelOf(const TAlertStep& step)
{
    const AlarmPanelResult& p = step.panel;
    if (!p.shown)
        return 0;
    if (p.AlarmShown)
        return p.AlarmSounding ? 3 : 2;
    if (!p.ShownAcknowledged || !p.text.empty())
        return 1;
    return 0;
}

void AlertRefresh::RefreshAlertOutputs(const TAlertStep& step, bool standby)
{
    const AlarmPanelResult& p = step.panel;
    const bool unacknowledgedAlarm = p.shown && p.AlarmSounding;
    AlertPanelBlinkAlarm = p.shown && p.AlarmShown;
    AlertPanelLevel = AlertPanelLevelOf(step);
    AlertBlinkStopped = !p.shown || p.ShownAcknowledged;
    TopAlertIsAlarm = !AlertBlinkStopped && p.AlarmShown;
    const int alarmsShownBefore = alarmsShown_;
    alarmsShown_ = step.alarms;

    const std::uint8_t port = SetupParameters.port_alarm;
    // A new alarm while the relay is on: it drops for a while to announce it.
    if (alarmsShownBefore < step.alarms && AlarmRelayOn) {
        SetPortBreak(port, false);
        AlarmRelayBreakCountdown = kAlarmRelayBreakTicks;
    }
    const bool relayWanted = !standby && (step.alarms != 0 || unacknowledgedAlarm);
    if (relayWanted != AlarmRelayOn) {
        SetPortBreak(port, relayWanted);
        AlarmRelayOn = relayWanted;
    }

    // The last unacknowledged alarm went: the alarm line gives its pulse.
    if (!SetupParameters.remote_silence && !unacknowledgedAlarm && UnacknowledgedAlarmShown)
        SetAlarmLineDtr(true);
    UnacknowledgedAlarmShown = unacknowledgedAlarm;

    // The chart settings follow the wish at the next one-second tick (the main window's alert panel
    // switches "show all dangers" with auto_safe_haz).
    const bool highlight = p.ChartAlertActive;
    if (highlight != DangerHighlightActive) {
        DangerHighlightActive = highlight;
        DisplaySettingsPending = true;
    }
}

void AlertRefresh::StepAlarmRelayBreak()
{
    if (AlarmRelayBreakCountdown < 1)
        return;
    if (--AlarmRelayBreakCountdown == 0 && AlarmRelayOn)
        SetPortBreak(SetupParameters.port_alarm, true);
}
