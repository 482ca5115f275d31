// The state the alert refresh keeps for the panel blink, the alarm relay and the alarm line, and the
// refresh's decisions on them. The window part (panel, counters, list) calls RefreshAlertOutputs.
#pragma once

struct TAlertStep;

// 0 nothing shown, 1 warning, caution or unacknowledged alert, 2 acknowledged alarm, 3 unacknowledged alarm.
extern int AlertPanelLevel;
// Copy of "the panel shows an alarm" taken at every refresh; the panel blink reads it.
extern bool AlertPanelBlinkAlarm;
// An unacknowledged, unsilenced alarm was present at the last refresh.
extern bool UnacknowledgedAlarmShown;
// The alarm relay (break state of the alert port) is on.
extern bool AlarmRelayOn;
// An active alert asks for the dangers to be highlighted.
extern bool DangerHighlightActive;
// The display settings are applied again by the next one-second tick.
extern bool DisplaySettingsPending;
// The top unacknowledged alert is an alarm; no unacknowledged warning or alarm is left (the blink stops).
extern bool TopAlertIsAlarm;
extern bool AlertBlinkStopped;
// Main-cycle ticks until the relay dropped for a new alarm is raised again (0 idle).
extern int AlarmRelayBreakCountdown;
constexpr int kAlarmRelayBreakTicks = 25;

// The panel level of a refreshed step.
int AlertPanelLevelOf(const TAlertStep& step);

// After the step was refreshed: the level, the blink state, the relay (dropped for 2.5 s when the alarm
// count rose above that of the last refresh while it was on; off while standby is ticked), the alarm-line
// pulse when the last unacknowledged alarm went, and the danger highlight wish.
void RefreshAlertOutputs(const TAlertStep& step, bool standby);

// The main cycle's look at the relay break: counts down, and at 0 raises the relay again while it is on.
void StepAlarmRelayBreak();

// Back to the state at program start.
void ResetAlertRefresh();
