// The alert manager's sentences (ALF, ALC, HBT, ARC, ACN, ALR) and its once-a-second step.
#include "alerts/AlarmManager.h"

#include "sensors/OutputThreads.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sent when no alert qualifies, so the alarm port still gets a sentence in each round.
std::string EmptyAlr()
{
    std::string sentence = "$EIALR,,,V,V,";
    AppendAlertChecksum(sentence);
    return sentence;
}

} // namespace

// Sends one alert to the alarm, VDR and INS ports. Each port is locked once for the whole append,
// so the sentences of one alert stay together in the queue. A port without a lock is skipped and
// not woken.
void AlarmManager::SendAlf(TAlarm& alert)
{
    struct Port {
        Queue& queue;
        void (*wake)();
    } ports[] = {
        {alarmPortQueue_, TriggerAlarmComOut}, {vdrQueue_, TriggerVdrComOut}, {insQueue_, TriggerInsComOut}};
    for (Port& port : ports) {
        if (!port.queue.lock)
            continue;
        try {
            ScopedLock guard(*port.queue.lock);
            alert.AppendAlfSentences(port.queue.sentences, AlfSequence);
        } catch (...) {
            // A failed append loses only this port's copy.
        }
        port.wake();
    }
    // Advanced once after all ports, so they carry the same sequence number; after 9 comes 0.
    AlfSequence = (AlfSequence + 1) % 10;
}

// Packs the identifiers of all alerts into as few sentences as the length limit allows. It works
// in two passes because each sentence must state the total, which is known only when the packing
// is done. The outputs are not woken here; Tick does that afterwards.
void AlarmManager::SendAlc()
{
    std::vector<std::vector<std::string>> sentences;
    if (!Alerts.empty()) {
        sentences.emplace_back();
        std::size_t running = 20;
        for (const TAlarm& a : Alerts) {
            std::string entry = a.FormatAlertIdentifier();
            running += entry.size() + 1;
            // With identifiers of 15 characters the count runs 36, 52, 68, 84, so the fourth opens
            // a new sentence, which restarts at 36. The test for an empty sentence lets an
            // overlong identifier stand alone without leaving a blank sentence before it.
            if (running >= 80 && !sentences.back().empty()) {
                sentences.emplace_back();
                running = entry.size() + 21;
            }
            sentences.back().push_back(std::move(entry));
        }
    }
    auto queueAll = [this](const std::string& sentence) {
        QueueAlarmPortSentence(sentence, false);
        QueueVdrSentence(sentence, false);
        QueueInsSentence(sentence, false);
    };
    char head[48];
    // An empty list is sent explicitly as sentence 1 of 1 with no entries, so a receiver can tell
    // it from a lost list.
    if (sentences.empty()) {
        std::snprintf(head, sizeof head, "$EIALC,01,01,%02d,0", AlcSequence);
        std::string sentence = head;
        AppendAlertChecksum(sentence);
        queueAll(sentence);
    }
    const int total = static_cast<int>(sentences.size());
    for (int n = 0; n < total; ++n) {
        const std::vector<std::string>& entries = sentences[static_cast<std::size_t>(n)];
        std::snprintf(head, sizeof head, "$EIALC,%02d,%02d,%02d,%d", total, n + 1, AlcSequence,
                      static_cast<int>(entries.size()));
        std::string sentence = head;
        for (const std::string& entry : entries)
            sentence += "," + entry;
        AppendAlertChecksum(sentence);
        queueAll(sentence);
    }
    // The sentences of one list share a sequence number, by which a receiver can tell which belong
    // together. It runs from 0 to 99.
    AlcSequence = (AlcSequence + 1) % 100;
}

void AlarmManager::SendHbt()
{
    char text[32];
    // The announced 28.0 matches the SendCountdown that Tick sets in output mode 2, so the two
    // must be changed together.
    std::snprintf(text, sizeof text, "$EIHBT,28.0,%c,%d", Suspended ? 'V' : 'A', HbtSequence);
    std::string sentence = text;
    AppendAlertChecksum(sentence);
    QueueAlarmPortSentence(sentence, true);
    QueueInsSentence(sentence, true);
    HbtSequence = (HbtSequence + 1) % 10;
}

void AlarmManager::SendArc(const std::string& manufacturer, int alertId, int instance, char command)
{
    std::string sentence = "$EIARC," + FormatAlertTime(Now(), true) + "," + manufacturer + "," +
                           std::to_string(alertId) + "," + InstanceField(instance) + "," + command;
    AppendAlertChecksum(sentence);
    QueueAlarmPortSentence(sentence, true);
    QueueInsSentence(sentence, true);
}

std::string AlarmManager::FormatAcn(const std::string& talker, const std::string& manufacturer, int alertId,
                                    int instance, char command) const
{
    // An empty talker becomes AA, and instance 0 is sent as an empty field.
    std::string sentence = "$" + (talker.empty() ? std::string("AA") : talker) + "ACN," +
                           FormatAlertTime(Now(), true) + "," + manufacturer + "," + std::to_string(alertId) +
                           "," + (instance > 0 ? std::to_string(instance) : std::string()) + "," + command +
                           ",C";
    AppendAlertChecksum(sentence);
    return sentence;
}

// Runs in three steps: wake outputs with waiting sentences and send the periodic ones, advance the
// time-driven state of each alert, then sound, raise or refresh once for the whole list.
void AlarmManager::Tick()
{
    try {
        // Set to 55, the countdown reaches zero 55 ticks later. Outside modes 1 and 2 it rests at
        // zero, so the first tick in either mode sends at once.
        if (SendCountdown > 0)
            --SendCountdown;

        if (OutputMode == 1) {
            // Sentences handed back through ReturnToAlarmPortQueue come without a wake, so
            // leftovers are offered again on each tick.
            if (QueueHasSentences(alarmPortQueue_))
                TriggerAlarmComOut();
            if (SendCountdown == 0) {
                SendCountdown = 55;
                bool any = false;
                for (const TAlarm& a : Alerts) {
                    const bool sent = a.Priority > 2 ||
                                      (a.Priority == 2 && AlertSettings.alarm_send_warnings) ||
                                      (a.Priority == 1 && AlertSettings.alarm_send_cautions);
                    if (!sent)
                        continue;
                    QueueAlarmPortSentence(a.FormatAlr(AlertSettings.alarm_set_number_to_type), false);
                    any = true;
                }
                if (!any)
                    QueueAlarmPortSentence(EmptyAlr(), false);
                TriggerAlarmComOut();
            }
        } else if (OutputMode == 2) {
            if (QueueHasSentences(alarmPortQueue_))
                TriggerAlarmComOut();
            if (QueueHasSentences(vdrQueue_))
                TriggerVdrComOut();
            if (QueueHasSentences(insQueue_))
                TriggerInsComOut();
            if (SendCountdown == 0) {
                SendCountdown = 28;
                SendAlc();
                SendHbt();
                TriggerAlarmComOut();
                TriggerVdrComOut();
                TriggerInsComOut();
            }
        }

        const double now = Now();
        bool counted = false;
        bool warningSound = false;
        bool backupFired = false;
        bool recentNonAlarm = false;
        for (TAlarm& a : Alerts) {
            bool changed = false;
            // A local warning becomes an alarm once it is unacknowledged for longer than
            // EscalateDelay silence periods. EscalationTime restarts here, so the back-up check
            // below waits a further period.
            if (!a.Remote && a.EscalateWarning && !a.Acknowledged && a.Priority == 2 &&
                (!a.EscalateOnlyActive || a.Active) && now - a.RaiseTime > a.EscalateDelay * SilencePeriod) {
                a.Priority = 3;
                a.BumpEscalation();
                a.EscalationTime = now;
                changed = true;
            }
            if (AlertSettings.tc_np5000_update_state < 1 && a.Remote && RemoteAlertSystem && a.Id == 2 &&
                !a.Acknowledged && a.Priority == 2 && now - a.RaiseTime > SilencePeriod) {
                a.Priority = 3;
                a.EscalationOffset = (IncomingAlf.EscalationOffset + 1) % 9;
                a.BumpEscalation();
                a.EscalatedLocally = true;
                a.EscalationTime = now;
                changed = true;
            }
            // Every four silence periods this alert loses its acknowledgement and, as a warning,
            // sounds again; resetting EscalationTime starts the next round.
            if (!a.Remote && a.Id == 562 && now - a.EscalationTime > 4 * SilencePeriod) {
                if (a.Acknowledged) {
                    a.Acknowledged = false;
                    changed = true;
                }
                a.EscalationTime = now;
                if (a.Priority == 2) {
                    warningSound = true;
                    counted = true;
                }
            }
            // These remote alerts sound again at the same interval, but their state is left alone,
            // so no new revision is sent.
            if (a.Remote && (a.BamId == 18063 || a.BamId == 18078) && !a.Acknowledged &&
                now - a.EscalationTime > 4 * SilencePeriod) {
                a.EscalationTime = now;
                if (a.Priority == 2) {
                    warningSound = true;
                    counted = true;
                }
            }
            // The wait counts from the later of escalation and silence expiry. With a period of
            // 30, an escalation at 100 and an expiry at 120, the back-up fires after 150. Once it
            // is active, no further alert fires it.
            if (!BackupAlarmActive && !SentRelayState &&
                ((a.Id == 2 && RemoteAlertSystem) || a.BackupEscalation) && a.Priority > 2 &&
                !a.Acknowledged && a.Active &&
                now - std::max(a.EscalationTime, a.SilenceExpiry) > SilencePeriod) {
                BackupAlarmActive = true;
                // Escalation is bumped only the first time an alert triggers the back-up.
                if (!a.BackupRaised) {
                    a.BackupRaised = true;
                    if (a.Id == 2)
                        a.EscalationOffset = (IncomingAlf.EscalationOffset + 1) % 9;
                    a.BumpEscalation();
                    changed = true;
                }
                if (BackupAlarmActive != SentRelayState)
                    NoteRelayChanged();
                backupFired = true;
            }
            // A local silence lasts one period, then the alert counts as sounding again. For
            // remote alerts the remote system decides.
            if (!a.Remote && a.Silenced && !a.Acknowledged && now - a.SilenceTime > SilencePeriod) {
                a.Silenced = false;
                changed = true;
            }
            if (WarningRepeated && a.Priority == 2 && !a.Acknowledged && !a.Silenced) {
                // The first repetition only arms the alert; each later one raises its escalation
                // count.
                if (a.RepeatArmed) {
                    if (a.Id == 2)
                        a.EscalationOffset = (IncomingAlf.EscalationOffset + 1) % 9;
                    a.BumpEscalation();
                    changed = true;
                } else {
                    a.RepeatArmed = true;
                }
            }
            if (a.Priority < 3 && now - a.RaiseTime < SilencePeriod)
                recentNonAlarm = true;
            // Several changes in one tick share a single new revision and a single ALF.
            if (changed) {
                counted = true;
                if (a.Id == 2)
                    a.RevisionOffset = (IncomingAlf.RevisionOffset + 1) % 99;
                a.BumpRevision(now);
                if (OutputMode == 2)
                    SendAlf(a);
            }
        }
        // When the last young alert below alarm priority passes the silence period, a refresh is
        // due although no alert changed.
        if (RecentNonAlarm && !recentNonAlarm)
            counted = true;
        RecentNonAlarm = recentNonAlarm;
        if (warningSound)
            RepeatWarningSoundNow();
        WarningRepeated = false;
        // Raised only after the loop, because adding to Alerts while walking it could invalidate
        // the iteration.
        if (backupFired)
            Raise(1561, 561);
        else if (counted)
            Refresh();

        // Without a remote alert system nobody is there to take these commands, so they are
        // discarded and do not pile up.
        if (QueueHasSentences(autopilotQueue_)) {
            if (RemoteAlertSystem)
                TriggerNP5000ComOut();
            else
                EmptyQueue(autopilotQueue_);
        }
    } catch (...) {
        // The next tick starts afresh.
    }
}
