// What the alert panel of the main window shows: the most urgent alert, "ALARMS" or the replay notice.
#include "alerts/AlarmManager.h"

namespace {

// 538 and 1034 are the two identifiers SetHazardAsWarning switches between, so the chart flag
// works under either setting.
bool IsChartAlert(int id)
{
    return id == 257 || id == 538 || id == 1034;
}

} // namespace

// One pass over the alerts finds the top unacknowledged and the top acknowledged one, then the
// first matching branch decides what is shown. shownAlert may be null, and it is left untouched
// when no alert is picked.
AlarmPanelResult AlarmManager::GetAlarmPanelState(TAlarm* shownAlert) const
{
    AlarmPanelResult r;
    const double now = Now();
    int alarms = 0;
    const TAlarm* unacked = nullptr;
    const TAlarm* acked = nullptr;
    for (const TAlarm& a : Alerts) {
        const bool alarm = a.Priority >= kPriorityAlarm;
        if (alarm)
            ++alarms;
        if (a.Active && IsChartAlert(a.Id))
            r.ChartAlertActive = true;
        if (!a.Acknowledged) {
            // A silenced alert makes no sound but still competes for the panel.
            if (!a.Silenced) {
                if (alarm)
                    r.AlarmSounding = true;
                else if (a.Priority == kPriorityWarning)
                    r.WarningSounding = true;
            }
            // At equal priority the earlier entry stays, unless it is silenced and the new one is
            // not.
            if (!unacked || a.Priority > unacked->Priority ||
                (a.Priority == unacked->Priority && unacked->Silenced && !a.Silenced))
                unacked = &a;
        } else if (alarm || now - a.RaiseTime < SilencePeriod) {
            // At equal priority the later raise time wins, and on equal times the later entry.
            if (!acked || a.Priority > acked->Priority ||
                (a.Priority == acked->Priority && a.RaiseTime >= acked->RaiseTime))
                acked = &a;
        }
    }

    auto show = [&](const TAlarm& a) {
        r.text = a.Title;
        r.fontSize = a.FontSize;
        if (shownAlert)
            *shownAlert = a;
        r.shown = true;
    };
    // An unacknowledged caution does not qualify here and leaves the choice to the branches below.
    if (unacked && unacked->Priority >= kPriorityWarning) {
        show(*unacked);
        r.AlarmShown = unacked->Priority >= kPriorityAlarm;
        r.ShownAcknowledged = false;
    } else if (alarms == 1 && acked && acked->Priority >= kPriorityAlarm) {
        show(*acked);
        r.AlarmShown = true;
    } else if (alarms == 0 && acked) {
        show(*acked);
        r.CautionShown = acked->Priority == kPriorityCaution;
    } else if (Suspended) {
        r.text = "  Replay !";
        r.fontSize = 32;
        r.AlarmShown = true;
        r.shown = true;
    } else if (alarms >= 2) {
        r.text = "ALARMS";
        r.fontSize = 32;
        r.AlarmShown = true;
        // The text names no single alarm, but the caller still gets the top acknowledged one.
        if (acked && shownAlert)
            *shownAlert = *acked;
        r.shown = true;
    } else {
        r.shown = alarms == 1;
    }
    return r;
}

bool AlarmManager::GetAlarmPanelState(bool* alarmShown, bool* cautionShown, bool* alarmSounding,
                                      bool* warningSounding, bool* shownAcknowledged, bool* chartAlertActive,
                                      std::string* text, int* fontSize, TAlarm* shownAlert) const
{
    // All outputs but shownAlert are required. False means either a null pointer, with nothing
    // written, or a panel with nothing to show, with the outputs filled in.
    if (!alarmShown || !cautionShown || !alarmSounding || !warningSounding || !shownAcknowledged ||
        !chartAlertActive || !text || !fontSize)
        return false;
    const AlarmPanelResult r = GetAlarmPanelState(shownAlert);
    *alarmShown = r.AlarmShown;
    *cautionShown = r.CautionShown;
    *alarmSounding = r.AlarmSounding;
    *warningSounding = r.WarningSounding;
    *shownAcknowledged = r.ShownAcknowledged;
    *chartAlertActive = r.ChartAlertActive;
    *text = r.text;
    *fontSize = r.fontSize;
    return r.shown;
}
