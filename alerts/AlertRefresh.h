// The state the alert refresh keeps for the panel blink, the alarm relay and the alarm line, and the
// refresh's decisions on them. The main window owns one; its alert panel calls RefreshAlertOutputs.
#pragma once

struct TAlertStep;

constexpr int kAlarmRelayBreakTicks = 25;

// The panel level of a refreshed step.
int AlertPanelLevelOf(const TAlertStep& step);

class AlertRefresh {
public:
    // After the step was refreshed: the level, the blink state, the relay (dropped for 2.5 s when the alarm
    // count rose above that of the last refresh while it was on; off while standby is ticked), the alarm-line
    // pulse when the last unacknowledged alarm went, and the danger highlight wish.
    void RefreshAlertOutputs(const TAlertStep& step, bool standby);
    // The main cycle's look at the relay break: counts down, and at 0 raises the relay again while it is on.
    void StepAlarmRelayBreak();

    // 0 nothing shown, 1 warning, caution or unacknowledged alert, 2 acknowledged alarm, 3 unacknowledged
    // alarm.
    int AlertPanelLevel = 0;
    // Copy of "the panel shows an alarm" taken at every refresh; the panel blink reads it.
    bool AlertPanelBlinkAlarm = false;
    // An unacknowledged, unsilenced alarm was present at the last refresh.
    bool UnacknowledgedAlarmShown = false;
    // The alarm relay (break state of the alert port) is on.
    bool AlarmRelayOn = false;
    // An active alert asks for the dangers to be highlighted.
    bool DangerHighlightActive = false;
    // The display settings are applied again by the next one-second tick.
    bool DisplaySettingsPending = false;
    // The top unacknowledged alert is an alarm; no unacknowledged warning or alarm is left (the blink stops).
    bool TopAlertIsAlarm = false;
    bool AlertBlinkStopped = true;
    // Main-cycle ticks until the relay dropped for a new alarm is raised again (0 idle).
    int AlarmRelayBreakCountdown = 0;
    // The alarm count of the last refresh.
    int ActiveAlarmCount() const { return alarmsShown_; }

private:
    int alarmsShown_ = 0; // the alarm count of the last refresh, as the panel's counter shows it
};
