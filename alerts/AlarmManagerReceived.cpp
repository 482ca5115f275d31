// Alert sentences received from other equipment: acknowledgements and commands of the bridge alert
// management, its heartbeat, and the alerts, alert lists and refusals of the remote alert system.
#include "alerts/AlarmManager.h"

#include "alerts/AlertSentenceFields.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "state/MainIniValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Bounds the log of received sentences: with 64 entries held, NoteReceived drops the oldest before
// it adds the next.
constexpr std::size_t kReceivedKept = 64;
// This number lies outside the range that IsRemoteListAlert accepts, so OnAlf and CompleteAlcList
// handle it apart from the listed alerts, through RemoteBackupAlarm.
constexpr int kRemoteBackupAlert = 20084;

// Decides which remote alerts may enter Alerts from an ALF or be asked for again from an ALC. ANZ
// 18000 and ANZ 18999 pass, while ANZ 20084 and 18050 without a manufacturer do not.
bool IsRemoteListAlert(const std::string& manufacturer, int alertId)
{
    return manufacturer == "ANZ" && alertId >= 18000 && alertId <= 18999;
}

// Numbers below 10000 are valid only without a manufacturer: an empty one with 3024 passes, ANZ
// with 3024 fails, and from 10000 up to 9999999 both forms pass.
bool IdentifierValid(const std::string& manufacturer, int alertId, int lowest)
{
    return alertId >= lowest && alertId <= 9999999 && !(alertId < 10000 && !manufacturer.empty());
}

bool IsCommand(char c)
{
    return c == 'A' || c == 'O' || c == 'Q' || c == 'S';
}

// A received manufacturer of 0 stands for none and becomes the empty string, the form in which
// alerts are compared.
std::string ManufacturerField(const std::string& field)
{
    return field == "0" ? std::string() : field;
}

} // namespace

void AlarmManager::NoteReceived(std::string text)
{
    if (received_.size() >= kReceivedKept)
        received_.erase(received_.begin());
    received_.push_back(std::move(text));
}

// The sequence of -1 matches no valid heartbeat, which runs from 0 to 9, so the first one after a
// reset counts as new.
void AlarmManager::ResetReceivedState()
{
    ForwardedAcn = ForwardedCommand{};
    LastHbtSequence = -1;
    ReceivedAlc = ReceivedAlcSet{};
}

// Sends the command to the remote alert system instead of changing the local copy. The alert
// changes here only when the remote system reports its new state in an ALF.
void AlarmManager::PassOn(const std::string& talker, const TAlarm& alert, char command)
{
    QueueAutopilotSentence(FormatAcn(talker, alert.Manufacturer, alert.BamId, alert.Instance, command), true);
}

// Asks the remote system with command Q to send an alert again. CompleteAlcList uses it when the
// list names an alert that is unknown here or has another revision.
void AlarmManager::RequestRepeat(const std::string& manufacturer, int alertId, int instance)
{
    QueueAutopilotSentence(FormatAcn("EI", manufacturer, alertId, instance, 'Q'), true);
}

// --- ACK: the legacy acknowledgement of the alarm port ---

bool AlarmManager::OnAck(int alertNumber)
{
    NoteReceived("ACK " + std::to_string(alertNumber));
    // In other output modes the acknowledgement is logged and accepted but has no effect.
    if (OutputMode != 1)
        return true;
    // The number -1 addresses all alerts at once, but only with this setting. Without it, -1 is
    // looked up like an ordinary alert number.
    if (SensorInputSettings.alarm_receive_ack_silence && alertNumber == -1) {
        SilenceAll();
        return true;
    }
    return OnAckEach(alertNumber);
}

// Several alerts can share one number, so the whole list is walked. Each match is either silenced
// or acknowledged, depending on the settings, and remote alerts get the command passed on instead.
// Returns true even when nothing matches.
bool AlarmManager::OnAckEach(int number)
{
    const bool silence = SensorInputSettings.alarm_receive_ack_silence;
    const double now = Now();
    std::vector<std::pair<int, int>> remembered;
    bool changed = false;
    for (std::size_t i = 0; i < Alerts.size();) {
        TAlarm& a = Alerts[i];
        if (a.Number != number) {
            ++i;
            continue;
        }
        const bool passOn = a.Remote && RemoteAlertSystem;
        // The second setting turns the acknowledgement into a silence for category A alerts only,
        // leaving the others to be acknowledged.
        if (silence || (MainIniValues.AlarmReceiveAckCatASilence && a.Category == 'A')) {
            if (passOn) {
                PassOn("EI", a, 'S');
            } else {
                a.BumpRevision(now);
                a.SilenceLocal(RemoteAlertSystem, now, SilencePeriod);
                changed = true;
            }
        } else if (!a.Acknowledged) {
            if (passOn) {
                PassOn("EI", a, 'A');
            } else {
                // Key and id are copied first because AcknowledgeAt may remove the alert, after
                // which the reference a must not be used.
                const std::pair<int, int> keyId{a.Key, a.Id};
                bool removed = false;
                if (AcknowledgeAt(i, removed))
                    remembered.push_back(keyId);
                changed = true;
                // After a removal the next alert has moved into place i, so advancing the index
                // would skip it.
                if (removed)
                    continue;
            }
        }
        ++i;
    }
    // The follow-up work runs only when the walk is over, so nothing it does to Alerts can upset
    // the index or the reference in use there.
    for (const auto& [key, id] : remembered)
        if (AfterAcknowledge(key, id))
            changed = true;
    if (changed)
        Refresh();
    return true;
}

// --- ACN: commands of the bridge alert management ---

bool AlarmManager::OnAcn(std::string_view line)
{
    NoteReceived("ACN " + std::string(line));
    const std::vector<std::string> f = SplitSentenceFields(line);
    int alertId = 0, instance = 0;
    char command = 0, status = 0;
    // Field 0 holds the start character, the talker and the sentence type, so the talker is at
    // positions 1 and 2. Manufacturer, alert, instance, command and status are fields 2 to 6; the
    // time in field 1 is not used.
    if (f.size() < 7 || f[0].size() < 3 || !ReadWholeNumber(f[3], alertId) ||
        !ReadWholeNumber(f[4], instance) || !ReadLetter(f[5], command) || !ReadLetter(f[6], status))
        return false;
    return OnAcn(f[0].substr(1, 2), f[2], alertId, instance, command, status);
}

// Returns false only for a malformed command. A well-formed one that cannot be carried out is
// answered with an ARC and still returns true. The checks run in order: find the alert, answer a
// repeat request, forward for a remote alert, and only then act on a local one.
bool AlarmManager::OnAcn(const std::string& /*talker*/, const std::string& manufacturerField, int alertId,
                         int instance, char command, char status)
{
    const std::string manufacturer = ManufacturerField(manufacturerField);
    const bool ignoreMnemonic = MainIniValues.AlarmIgnoreAlfMnemonic;
    if (alertId < 1 || alertId > 9999999 || (alertId < 10000 && manufacturer.empty() && !ignoreMnemonic) ||
        instance < 0 || instance > 999999 || !IsCommand(command) || status != 'C')
        return false;

    const auto it = std::find_if(Alerts.begin(), Alerts.end(), [&](const TAlarm& a) {
        // With the mnemonic ignored, alert number and instance alone decide, and the first match
        // in the list is taken.
        return a.BamId == alertId && a.Instance == instance &&
               (ignoreMnemonic || a.Manufacturer == manufacturer);
    });
    auto refuse = [&] { SendArc(manufacturer, alertId, instance, command); };
    if (it == Alerts.end()) {
        refuse();
        return true;
    }
    TAlarm& a = *it;
    // A repeat request changes nothing, so it is answered from the local copy for remote alerts
    // too, before any forwarding.
    if (command == 'Q') {
        SendAlf(a);
        return true;
    }
    if (a.Remote && RemoteAlertSystem) {
        if (command == 'A' && a.Category == 'A') {
            refuse();
            return true;
        }
        // Remembered so that OnArc can recognise a refusal of this very command and report it
        // back. Only the latest forwarded command is kept.
        ForwardedAcn = ForwardedCommand{a.Manufacturer, alertId, instance, command};
        // The talker depends on the category: EI for category B, II for the others.
        PassOn(a.Category == 'B' ? "EI" : "II", a, command);
        return true;
    }
    // Command O is meant only for alerts that can be forwarded to the remote system; a local alert
    // refuses it.
    if (command == 'O') {
        refuse();
        return true;
    }
    const double now = Now();
    bool changed = false;
    if (command == 'S') {
        if (a.Priority < kPriorityWarning) {
            refuse();
            return true;
        }
        // Silencing an alert that is already silenced or acknowledged is accepted without a new
        // revision or a new ALF.
        if (!a.Acknowledged && !a.Silenced) {
            a.BumpRevision(now);
            a.SilenceLocal(RemoteAlertSystem, now, SilencePeriod);
            SendAlf(a);
            changed = true;
        }
    } else { // 'A'
        // Categories A and C cannot be acknowledged from here, nor can cautions of any category.
        if (a.Category == 'A' || a.Category == 'C' || a.Priority == kPriorityCaution) {
            refuse();
            return true;
        }
        if (!a.Acknowledged) {
            // Copied before the erase below, which would leave both the reference and the iterator
            // invalid.
            const int key = a.Key, id = a.Id;
            a.BumpRevision(now);
            const bool acknowledged = a.AcknowledgeLocal(RemoteAlertSystem);
            // The ALF goes out before a possible erase, so the ports still learn the final state
            // of an alert that leaves the list.
            SendAlf(a);
            // An acknowledged alert whose cause has gone has nothing left to report and leaves the
            // list.
            if (!a.Active)
                Alerts.erase(it);
            changed = true;
            if (acknowledged && AfterAcknowledge(key, id))
                changed = true;
        }
    }
    if (changed)
        Refresh();
    return true;
}

// --- HBT: the heartbeat of the bridge alert management ---

bool AlarmManager::OnHbt(double interval, char status, int sequence)
{
    char text[64];
    // A zero status is shown as a blank, since a zero character would end the logged text early.
    std::snprintf(text, sizeof text, "HBT %g %c %d", interval, status ? status : ' ', sequence);
    NoteReceived(text);
    // Writing the test as not greater than zero also rejects a NaN interval, and the upper limit
    // keeps the conversion to int below in range.
    if (!(interval > 0.0) || interval > 1e6 || (status != 'A' && status != 'V') || sequence < 0 ||
        sequence > 9)
        return false;
    if (status == 'V' || sequence == LastHbtSequence)
        return true; // a heartbeat that does not move on does not keep the link alive
    LastHbtSequence = sequence;
    // The watchdog gets the announced interval, rounded up, plus 10 as a margin: an interval of
    // 28.0 gives 38, and 28.5 gives 39.
    MarkSensorData(kAgeHeartbeatWatchdog, static_cast<int>(std::ceil(interval)) + 10);
    return true;
}

// --- ALF: alerts of the remote alert system ---

bool AlarmManager::OnAlf(std::string_view line)
{
    NoteReceived("ALF " + std::string(line));
    const std::vector<std::string> f = SplitSentenceFields(line);
    int n[7] = {};
    char letters[3] = {};
    if (f.size() < 14)
        return false;
    // Fields 1 to 3 and 9 to 12 are numbers, 5 to 7 single letters; time, manufacturer and text
    // are fields 4, 8 and 13. The seven numbers land in n in this order, so n[3] is field 9, the
    // alert number.
    const int numberFields[7] = {1, 2, 3, 9, 10, 11, 12};
    for (int i = 0; i < 7; ++i)
        if (!ReadWholeNumber(f[static_cast<std::size_t>(numberFields[i])], n[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        if (!ReadLetter(f[static_cast<std::size_t>(5 + i)], letters[i]))
            return false;
    return OnAlf(n[0], n[1], n[2], f[4], letters[0], letters[1], letters[2], f[8], n[3], n[4], n[5], n[6],
                 f[13]);
}

// Loads the sentence into IncomingAlf, then merges it with the local copy of the same alert or
// inserts a new one. Local escalations and silences are kept as offsets on top of the remote
// counters, so a remote update does not undo them.
bool AlarmManager::OnAlf(int total, int number, int sequence, const std::string& time, char category,
                         char priority, char state, const std::string& manufacturer, int alertId,
                         int instance, int revision, int escalation, const std::string& text)
{
    // A member and not a local variable, because an alert may arrive in two sentences and the
    // first half must survive until the second call.
    TAlarm& in = IncomingAlf;
    if (!in.LoadFromAlf(total, number, sequence, time, category, priority, state, manufacturer, alertId,
                        instance, revision, escalation, text, Now()))
        return false;
    RemoteAlertSystem = true;
    // The sentence is accepted, but the alert is acted on only when its second half has been
    // loaded.
    if (in.SecondSentencePending)
        return true;
    if (in.BamId == kRemoteBackupAlert && in.Manufacturer == "ANZ" && RemoteBackupAlarm != in.Active) {
        RemoteBackupAlarm = in.Active;
        Refresh();
    }
    if (!IsRemoteListAlert(in.Manufacturer, in.BamId))
        return true;

    // Worked out before the new alert is inserted, so it tells Insert whether another alert of
    // alarm priority is still unacknowledged and not silenced.
    bool alarmSounding = false;
    int found = -1;
    for (std::size_t i = 0; i < Alerts.size(); ++i) {
        const TAlarm& a = Alerts[i];
        if (a.Priority > kPriorityWarning && !a.Acknowledged && !a.Silenced)
            alarmSounding = true;
        if (found < 0 && a.Remote && a.Manufacturer == in.Manufacturer && a.BamId == in.BamId &&
            a.Instance == in.Instance)
            found = static_cast<int>(i);
    }

    bool changed = false;
    if (found >= 0) {
        TAlarm& a = Alerts[static_cast<std::size_t>(found)];
        // An equal revision means a repeat of what is already known, which is dropped. The test is
        // for a difference and not for a higher number because revisions wrap.
        if (a.RemoteRevision != in.RemoteRevision) {
            // The whole local copy is overwritten further down, so whatever is kept only on this
            // side must first be carried over into the incoming alert.
            in.RaiseTime = a.RaiseTime;
            in.EscalationTime = a.EscalationTime;
            in.SilenceCount = a.SilenceCount;
            in.SilenceExpiry = a.SilenceExpiry;
            in.RevisionOffset = a.RevisionOffset;
            in.EscalationOffset = a.EscalationOffset;
            in.BackupRaised = a.BackupRaised;
            in.EscalatedLocally = a.EscalatedLocally;
            if (a.Priority > kPriorityCaution && a.Id == 1 && !a.Active && in.Active)
                ResetTime = in.ChangeTime;
            if (a.Priority == kPriorityWarning && in.Priority == kPriorityAlarm) {
                in.EscalationTime = in.ChangeTime; // escalated by the remote system
            } else if (in.Priority == kPriorityAlarm && a.EscalatedLocally && in.EscalationOffset > 0 &&
                       a.RemoteEscalation < in.RemoteEscalation) {
                // Example: remote escalation 0 with a local offset of 1 shows 1. When the remote
                // system escalates to 1 itself, the offset drops to 0 and the alert still shows 1,
                // so one escalation is not counted twice.
                --in.EscalationOffset; // the remote escalation replaces ours
                in.EscalatedLocally = false;
            }
            if (a.Priority == kPriorityAlarm && in.Priority < kPriorityAlarm)
                in.Priority = kPriorityAlarm; // escalated here: stays an alarm
            if (!a.Silenced && in.Silenced) {
                in.SilenceCount = a.SilenceCount + 1;
                // Only the first silence moves the expiry. Tick measures the back-up delay from
                // it, so repeated silencing cannot put the back-up alarm off again and again.
                if (a.SilenceCount == 0)
                    in.SilenceExpiry = in.ChangeTime + SilencePeriod;
            }
            // The number sent on is the remote counter plus the local offset. Up to 9 it is kept,
            // and above that it wraps past zero: 9 + 1 = 10 becomes 1.
            in.Escalation = in.RemoteEscalation + in.EscalationOffset;
            if (in.Escalation >= 10)
                in.Escalation %= 9;
            // Same scheme with a limit of 99: 99 + 1 = 100 becomes 1, so a wrapped revision does
            // not read as 0.
            in.Revision = in.RemoteRevision + in.RevisionOffset;
            if (in.Revision >= 100)
                in.Revision %= 99;
            a = in;
            if (OutputMode == 2)
                SendAlf(a);
            // Erased only after SendAlf, so the ports hear that the alert is acknowledged and no
            // longer active.
            if (a.Acknowledged && !a.Active)
                Alerts.erase(Alerts.begin() + found);
            changed = true;
        }
    } else {
        if (OutputMode == 2)
            SendAlf(in);
        // An alert that is already over, or one that finds the list full, is still sent on above
        // but is not stored.
        if ((in.Active || !in.Acknowledged) && Alerts.size() < kMaxAlerts) {
            TAlarm a = in;
            a.EscalationTime = a.RaiseTime;
            a.SilenceCount = 0;
            a.SilenceExpiry = a.RaiseTime;
            // The received numbers become the baseline and the offsets start at zero, so at first
            // the local revision and escalation equal the remote ones.
            a.RemoteRevision = a.Revision;
            a.RemoteEscalation = a.Escalation;
            a.RevisionOffset = a.EscalationOffset = 0;
            a.BackupRaised = a.EscalatedLocally = a.RepeatArmed = false;
            if (a.Priority > kPriorityCaution && a.Id == 1 && a.Active)
                ResetTime = a.ChangeTime;
            Insert(std::move(a), alarmSounding);
            changed = true;
        }
    }
    if (changed)
        Refresh();
    return true;
}

// --- ALC: the alert list of the remote alert system ---

bool AlarmManager::OnAlc(std::string_view line)
{
    NoteReceived("ALC " + std::string(line));
    return OnAlcFields(BlankSeparatedSentence(line));
}

// Splits the sentence into a head of total, number, sequence and entry count, then feeds the
// entries to AddAlcEntry one by one. On a bad entry it stops; those already added stay, but the
// sentence falls short of its announced count.
bool AlarmManager::OnAlcFields(const std::string& sentence)
{
    if (sentence.empty() || sentence.size() > 77)
        return false;
    try {
        std::vector<std::string> tokens;
        std::size_t start = 0;
        while (start < sentence.size()) {
            const std::size_t blank = sentence.find(' ', start);
            const std::size_t end = blank == std::string::npos ? sentence.size() : blank;
            // Runs of blanks give no empty token, so an entry without a manufacturer must carry 0
            // there to keep its four tokens.
            if (end > start)
                tokens.push_back(sentence.substr(start, end - start));
            start = end + 1;
        }
        if (tokens.empty() || tokens[0].find("ALC") == std::string::npos)
            return false;
        int head[4] = {};
        for (int i = 0; i < 4; ++i)
            if (tokens.size() < static_cast<std::size_t>(i + 2) ||
                !ReadWholeNumber(tokens[static_cast<std::size_t>(i + 1)], head[i]))
                return false;
        if (!BeginAlcSentence(head[0], head[1], head[2], head[3]))
            return false;
        // Token 0 is the sentence type and 1 to 4 are the head, so entry 0 starts at token 5 and
        // entry 1 at token 9.
        std::size_t at = 5;
        for (int e = 0; e < head[3]; ++e, at += 4) {
            int values[3] = {};
            if (tokens.size() < at + 4)
                return false;
            for (int v = 0; v < 3; ++v)
                if (!ReadWholeNumber(tokens[at + 1 + static_cast<std::size_t>(v)], values[v]))
                    return false;
            if (!AddAlcEntry(ManufacturerField(tokens[at]), values[0], values[1], values[2]))
                return false;
        }
        return true;
    } catch (...) {
        return false; // the rest of the sentence is dropped
    }
}

// Starts one sentence of a list that may span several. Number 1 opens a new set and discards the
// old one; a later number closes the sentence before it by comparing received with announced
// entries.
bool AlarmManager::BeginAlcSentence(int total, int number, int sequence, int entries)
{
    if (total < 1 || total > 99 || number < 1 || number > 99 || number > total || sequence < 0 ||
        sequence > 99 || entries < 0)
        return false;
    ReceivedAlcSet& set = ReceivedAlc;
    RemoteAlertSystem = true;
    if (number == 1) {
        set.Entries.clear();
        set.Complete.assign(static_cast<std::size_t>(total), false);
        set.Total = total;
        set.Sequence = sequence;
    } else {
        if (total != set.Total || sequence != set.Sequence)
            return true; // a sentence of another set: ignored
        // With three sentences, the start of the second settles Complete[0] and the start of the
        // third settles Complete[1]. If the second is lost, Complete[1] stays false and the list
        // is not applied.
        if (set.Current >= 0 && static_cast<std::size_t>(set.Current) < set.Complete.size())
            set.Complete[static_cast<std::size_t>(set.Current)] = set.Received == set.Announced;
    }
    set.Current = number - 1;
    set.Announced = entries;
    set.Received = 0;
    // The last sentence has no successor to settle it. With entries, AddAlcEntry does so at the
    // last one; without, it must happen here.
    if (number == total && entries == 0) {
        set.Complete[static_cast<std::size_t>(set.Current)] = true;
        CompleteAlcList();
    }
    return true;
}

bool AlarmManager::AddAlcEntry(const std::string& manufacturer, int alertId, int instance, int revision)
{
    ReceivedAlcSet& set = ReceivedAlc;
    const bool last = set.Total > 0 && set.Current == set.Total - 1;
    if (!IdentifierValid(manufacturer, alertId, 0) || instance < 0 || instance > 999999 || revision < 1 ||
        revision > 99)
        return false;
    // Surplus entries of the last sentence are accepted but not stored, so the finished list is
    // not applied a second time.
    if (last && set.Received >= set.Announced)
        return true;
    RemoteAlertSystem = true;
    set.Entries.push_back(TALCEntry{manufacturer, alertId, instance, revision});
    ++set.Received;
    if (last && set.Received == set.Announced) {
        set.Complete[static_cast<std::size_t>(set.Current)] = true;
        CompleteAlcList();
    }
    return true;
}

// Brings the local copies in line with a fully received list: remote alerts missing from it are
// removed, and those that are new or have another revision are requested again. With any sentence
// incomplete nothing is touched, since a gap would look like alerts that have ended.
void AlarmManager::CompleteAlcList()
{
    const ReceivedAlcSet& set = ReceivedAlc;
    if (set.Total < 1 || set.Complete.size() < static_cast<std::size_t>(set.Total) ||
        !std::all_of(set.Complete.begin(), set.Complete.end(), [](bool b) { return b; }))
        return;
    const std::vector<TALCEntry> entries = set.Entries;
    auto listed = [&](const std::string& manufacturer, int alertId, int instance) -> const TALCEntry* {
        for (const TALCEntry& e : entries)
            if (IsRemoteListAlert(e.Manufacturer, e.Id) && e.Manufacturer == manufacturer &&
                e.Id == alertId && e.Instance == instance)
                return &e;
        return nullptr;
    };

    bool changed = false;
    const double now = Now();
    for (std::size_t i = 0; i < Alerts.size();) {
        TAlarm& a = Alerts[i];
        if (!a.Remote) {
            ++i;
            continue;
        }
        if (const TALCEntry* e = listed(a.Manufacturer, a.BamId, a.Instance)) {
            // The comparison uses the revision as the remote system sent it, not the local one,
            // which may include an offset.
            if (a.RemoteRevision != e->Revision)
                RequestRepeat(e->Manufacturer, e->Id, e->Instance);
            ++i;
            continue;
        }
        // The remote system no longer has it.
        RemoveAt(i, now);
        // The index stays where it is, relying on RemoveAt to close the gap so that the next alert
        // stands at i.
        changed = true;
    }
    // An empty list has already removed the remote alerts above; RemoteBackupAlarm is left as it
    // was.
    if (!entries.empty()) {
        for (const TALCEntry& e : entries) {
            if (!IsRemoteListAlert(e.Manufacturer, e.Id))
                continue;
            const bool known = std::any_of(Alerts.begin(), Alerts.end(), [&](const TAlarm& a) {
                return a.Remote && a.Manufacturer == e.Manufacturer && a.BamId == e.Id &&
                       a.Instance == e.Instance;
            });
            if (!known)
                RequestRepeat(e.Manufacturer, e.Id, e.Instance);
        }
        const bool backupListed = std::any_of(entries.begin(), entries.end(), [](const TALCEntry& e) {
            return e.Manufacturer == "ANZ" && e.Id == kRemoteBackupAlert;
        });
        // The list can clear this flag but does not set it; setting it is left to the alert's own
        // ALF in OnAlf.
        if (!backupListed && RemoteBackupAlarm) {
            RemoteBackupAlarm = false;
            changed = true;
        }
    }
    if (changed)
        Refresh();
}

// --- ARC: refusals of the remote alert system ---

bool AlarmManager::OnArc(std::string_view line)
{
    NoteReceived("ARC " + std::string(line));
    const std::vector<std::string> f = SplitSentenceFields(line);
    int alertId = 0, instance = 0;
    char command = 0;
    // Time, manufacturer, alert, instance and command are fields 1 to 5.
    if (f.size() < 6 || !ReadWholeNumber(f[3], alertId) || !ReadWholeNumber(f[4], instance) ||
        !ReadLetter(f[5], command))
        return false;
    return OnArc(f[1], f[2], alertId, instance, command);
}

bool AlarmManager::OnArc(const std::string& /*time*/, const std::string& manufacturerField, int alertId,
                         int instance, char command)
{
    const std::string manufacturer = ManufacturerField(manufacturerField);
    if (!IdentifierValid(manufacturer, alertId, 0) || instance < 0 || instance > 999999 ||
        !IsCommand(command))
        return false;
    RemoteAlertSystem = true;
    const ForwardedCommand& f = ForwardedAcn;
    // Only a refusal of the command last forwarded by OnAcn is reported to the ports. Refusals of
    // repeat requests or of forwarded legacy acknowledgements normally find no match here and end
    // silently.
    if (manufacturer == f.Manufacturer && alertId == f.AlertId && instance == f.Instance &&
        command == f.Command)
        SendArc(manufacturer, alertId, instance, command);
    return true;
}
