// The alert manager: life cycle and the operations on the active alerts.
#include "alerts/AlarmManager.h"
#include "alerts/SensorAlertLink.h"

#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/TrackControlState.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"

#include <algorithm>
#include <cstring>

AlarmManager* AlarmMgr = nullptr;

namespace {

bool SameTarget(const TAlarm& alert, const AlarmTargetKey* targetKey)
{
    return !targetKey || alert.TargetKey == *targetKey;
}

} // namespace

AlarmManager::AlarmManager(bool legacyMode, EventCallback callback)
    : eventCallback_(std::move(callback)), clock_(ShipTime)
{
    const double now = Now();
    IncomingAlf.RaiseTime = IncomingAlf.ChangeTime = IncomingAlf.SilenceTime = now;
    IncomingAlf.EscalationTime = IncomingAlf.SilenceExpiry = now;
    OutputMode = 0;
    SendCountdown = 0;
    Reset(legacyMode);
    ConnectSensorAlerts();
}

AlarmManager::~AlarmManager()
{
    Reset(LegacyMode);
}

void AlarmManager::SetClock(std::function<double()> clock)
{
    clock_ = clock ? std::move(clock) : std::function<double()>(ShipTime);
}

double AlarmManager::Now() const
{
    return clock_();
}

void AlarmManager::Reset(bool legacyMode)
{
    LegacyMode = legacyMode;
    Suspended = false;
    LastCopyTime = ResetTime = Now();
    Alerts.clear();
    Definitions.clear();
    EmptyQueue(alarmPortQueue_);
    EmptyQueue(autopilotQueue_);
    NumberCounter = 999;
    AreaInstanceCounter = 1;
    AlfSequence = 0;
    AlcSequence = 0;
    HbtSequence = 0;
    SendCountdown = 0;
    SpecialAreaAsWarning = true;
    HazardAsWarning = false;
    SilencePeriod = 30 * kSecond;
    RemoteAlertSystem = false;
    BackupAlarmActive = false;
    SentRelayState = false;
    RemoteBackupAlarm = false;
    DangerUpdateBusy = false;
    WarningRepeated = false;
    RecentNonAlarm = false;
    ContourClearCount = 0;
    DangerSnapshot = {};
    ResetReceivedState();
    std::fill(std::begin(SensorPresent), std::end(SensorPresent), false);
    Definitions = BuildAlarmDefinitions();
}

int AlarmManager::SetOutputMode(int mode)
{
    if (mode < 0 || mode > 2)
        return mode;
    OutputMode = mode;
    Reset(LegacyMode);
    if (mode == 1 || mode == 2)
        SendCountdown = 0;
    return mode;
}

void AlarmManager::SetSuspended(bool suspended)
{
    if (suspended == Suspended)
        return;
    Suspended = suspended;
    Refresh();
}

int AlarmManager::FindAlert(int key, int id, const AlarmTargetKey* targetKey) const
{
    for (std::size_t i = 0; i < Alerts.size(); ++i)
        if (Alerts[i].Key == key && Alerts[i].Id == id && SameTarget(Alerts[i], targetKey))
            return static_cast<int>(i);
    return -1;
}

const TAlarmBoxMsg* AlarmManager::Definition(int id) const
{
    const auto it = std::find_if(Definitions.begin(), Definitions.end(),
                                 [id](const TAlarmBoxMsg& row) { return row.Id == id; });
    return it == Definitions.end() ? nullptr : &*it;
}

int AlarmManager::NextNumber()
{
    if (++NumberCounter >= 1000)
        NumberCounter = 1;
    return NumberCounter;
}

void AlarmManager::SendState(TAlarm& alert)
{
    if (OutputMode == 2)
        SendAlf(alert);
}

void AlarmManager::SendRemovalNotice(const TAlarm& alert)
{
    if (OutputMode == 1 && AlertSettings.alarm_send_remove_alr)
        QueueAlarmPortSentence(alert.FormatAlr(AlertSettings.alarm_set_number_to_type), true);
}

void AlarmManager::CommandOwner(const TAlarm& alert, char command)
{
    QueueAutopilotSentence(FormatAcn("EI", alert.Manufacturer, alert.BamId, alert.Instance, command), true);
}

void AlarmManager::Raise(int key, int id, std::string_view text, const AlarmTargetKey* targetKey,
                         std::string_view extraText)
{
    if (Suspended)
        return;
    if (LegacyMode && (id == 1037 || id == 1038))
        return;
    const double now = Now();

    bool soundingAlarmPassed = false;
    for (TAlarm& a : Alerts) {
        if (a.Key == key && a.Id == id && SameTarget(a, targetKey)) {
            if (a.Active)
                return; // still active: text, priority and times stay
            a.Active = true;
            if (!(LegacyMode && OutputMode != 2))
                a.Silenced = false;
            a.BumpRevision(now);
            SendState(a);
            Refresh();
            return;
        }
        if (a.Priority >= kPriorityAlarm && !a.Acknowledged && !a.Silenced)
            soundingAlarmPassed = true;
    }

    // An identifier without a definition adds nothing; the oldest alert is given up only for an alert
    // that will be added.
    const TAlarmBoxMsg* row = Definition(id);
    if (!row)
        return;
    const TAlarmBoxMsg definition = *row;
    if (Alerts.size() >= kMaxAlerts)
        Alerts.erase(Alerts.begin());

    TAlarm a;
    a.Key = key;
    a.Id = id;
    a.Text = std::string(text);
    a.RaiseTime = a.ChangeTime = a.SilenceTime = a.EscalationTime = a.SilenceExpiry = now;

    const bool trackControl = OutputSettings.TrackControlAvailable;
    const int apType = SetupParameters.tc_ap_type;
    a.Priority = DefaultPriority(id);
    if (!LegacyMode) {
        switch (id) {
        case 260:
        case 265:
        case 266:
        case 273:
        case 281:
            a.Priority = kPriorityWarning;
            break;
        case 262:
        case 271:
            if (!trackControl)
                a.Priority = kPriorityWarning;
            break;
        case 268:
        case 272:
            a.Priority = trackControl && apType >= 2 && TrackControl.AutopilotSteeringMode == 'T'
                             ? kPriorityWarning
                             : kPriorityCaution;
            break;
        case 536:
        case 548:
            a.Priority = kPriorityCaution;
            break;
        default:
            break;
        }
    } else if ((id == 268 || id == 272) && trackControl && apType >= 2) {
        a.Priority = kPriorityWarning;
    }
    if (a.Priority == kPriorityCaution)
        a.Acknowledged = true;

    if (targetKey)
        a.TargetKey = *targetKey;
    a.ExtraText = std::string(extraText);

    if (id == 524 || id == 1033) {
        a.Instance = AreaInstanceCounter;
        AreaInstanceCounter = AreaInstanceCounter >= 999999 ? 1 : AreaInstanceCounter + 1;
    } else if (id == 534 || key == id + 1000) {
        a.Instance = 0;
    } else {
        a.Instance = key;
    }
    a.Number = AlertSettings.alarm_set_number_to_type ? AlertNumberOfId(id) : NextNumber();

    const bool courseWarning = id == 540 || id == 541 || id == 567;
    if (id == 560 || (courseWarning && apType == 3))
        a.EscalateWarning = true;
    if (id == 551) {
        a.EscalateWarning = true;
        a.EscalateOnlyActive = true;
        a.EscalateDelay = 4;
    }
    if (id == 276 || id == 284 || id == 285 || id == 560 || (courseWarning && apType == 3))
        a.BackupEscalation = true;

    a.Title = definition.Text;
    a.FontSize = definition.FontSize;
    a.Category = definition.Category;
    a.ClearOnAck = definition.Persistent == 0;
    a.BamId = definition.BamId;
    if (definition.BamId == 0) {
        a.Manufacturer = "VRL";
        a.BamId = id + 10000;
    }
    int standardId = 0, fixedInstance = 0;
    if (AlertSettings.alarm_std_alf_ids && StandardBamId(id, standardId, fixedInstance)) {
        a.BamId = standardId;
        a.Manufacturer.clear();
        if (fixedInstance)
            a.Instance = fixedInstance;
    }
    if (a.Text.empty())
        a.Text = OneLineText(a.Title);

    SendState(a);
    Insert(std::move(a), soundingAlarmPassed);
    Refresh();
}

void AlarmManager::Insert(TAlarm a, bool alarmSounding)
{
    // A warning raised while no alarm sounds repeats its sound at once; otherwise the repeat waits its turn.
    if (a.Priority == kPriorityWarning && !alarmSounding)
        RepeatWarningSoundNow();
    else
        a.RepeatArmed = true;
    Alerts.push_back(std::move(a));
    std::stable_sort(Alerts.begin(), Alerts.end(),
                     [](const TAlarm& x, const TAlarm& y) { return x.RaiseTime < y.RaiseTime; });
}

bool AlarmManager::Clear(int key, int id, const AlarmTargetKey* targetKey, bool noRefresh)
{
    if (Suspended)
        return false;
    const int index = FindAlert(key, id, targetKey);
    if (index < 0)
        return false;
    TAlarm& a = Alerts[static_cast<std::size_t>(index)];
    if (a.Acknowledged) {
        RemoveAt(static_cast<std::size_t>(index), Now());
    } else if (!a.Active) {
        return false;
    } else {
        a.BumpRevision(Now());
        a.Active = false;
        SendState(a);
    }
    if (!noRefresh)
        Refresh();
    return true;
}

void AlarmManager::RemoveAt(std::size_t index, double now)
{
    TAlarm& a = Alerts[index];
    a.BumpRevision(now);
    a.Active = false;
    a.Acknowledged = true;
    SendRemovalNotice(a);
    SendState(a);
    Alerts.erase(Alerts.begin() + static_cast<std::ptrdiff_t>(index));
}

bool AlarmManager::AcknowledgeAt(std::size_t index, bool& removed)
{
    TAlarm& a = Alerts[index];
    a.BumpRevision(Now());
    const bool acknowledged = a.AcknowledgeLocal(RemoteAlertSystem);
    SendState(a);
    removed = !a.Active;
    if (removed) {
        SendRemovalNotice(a);
        Alerts.erase(Alerts.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return acknowledged;
}

void AlarmManager::AcknowledgeLocalFull(std::size_t index)
{
    const int key = Alerts[index].Key;
    const int id = Alerts[index].Id;
    bool removed = false;
    if (AcknowledgeAt(index, removed))
        AfterAcknowledge(key, id);
    Refresh();
}

void AlarmManager::AcknowledgeOne(std::size_t index)
{
    const TAlarm& a = Alerts[index];
    if (a.Remote && RemoteAlertSystem)
        CommandOwner(a, 'A');
    else
        AcknowledgeLocalFull(index);
}

void AlarmManager::Acknowledge(int key, int id, const AlarmTargetKey* targetKey)
{
    if (Suspended)
        return;
    const int index = FindAlert(key, id, targetKey);
    if (index < 0)
        return;
    AcknowledgeOne(static_cast<std::size_t>(index));
}

int AlarmManager::TopUnacknowledged() const
{
    int best = -1;
    for (std::size_t i = 0; i < Alerts.size(); ++i) {
        const TAlarm& a = Alerts[i];
        if (a.Acknowledged)
            continue;
        const TAlarm* b = best < 0 ? nullptr : &Alerts[static_cast<std::size_t>(best)];
        if (!b || a.Priority > b->Priority || (a.Priority == b->Priority && b->Silenced && !a.Silenced))
            best = static_cast<int>(i);
    }
    return best;
}

bool AlarmManager::FindTopUnacknowledged(int& key, int& id) const
{
    const int index = TopUnacknowledged();
    if (index < 0)
        return false;
    key = Alerts[static_cast<std::size_t>(index)].Key;
    id = Alerts[static_cast<std::size_t>(index)].Id;
    return true;
}

void AlarmManager::AcknowledgeTop()
{
    const int index = TopUnacknowledged();
    if (index < 0)
        return;
    AcknowledgeOne(static_cast<std::size_t>(index));
}

void AlarmManager::AcknowledgeAll()
{
    AcknowledgeAll(LastCopyTime);
}

void AlarmManager::AcknowledgeAll(double upTo)
{
    if (AcknowledgeWhere([upTo](const TAlarm& a) { return !(a.RaiseTime > upTo); }))
        Refresh();
}

std::optional<int> AlarmManager::AcknowledgeWhere(const std::function<bool(const TAlarm&)>& matches)
{
    // The after-effects run once the walk is over, as they may change the list.
    std::vector<std::pair<int, int>> acknowledged;
    std::optional<int> lastLocalKey;
    for (std::size_t i = 0; i < Alerts.size();) {
        const TAlarm& a = Alerts[i];
        if (a.Acknowledged || !matches(a)) {
            ++i;
            continue;
        }
        if (a.Remote && RemoteAlertSystem) {
            CommandOwner(a, 'A');
            ++i;
            continue;
        }
        const std::pair<int, int> keyId{a.Key, a.Id};
        lastLocalKey = a.Key;
        bool removed = false;
        if (AcknowledgeAt(i, removed))
            acknowledged.push_back(keyId);
        if (!removed)
            ++i;
    }
    for (const auto& [key, id] : acknowledged)
        AfterAcknowledge(key, id);
    return lastLocalKey;
}

bool AlarmManager::AcknowledgeByKey(int key)
{
    for (std::size_t i = 0; i < Alerts.size(); ++i) {
        const TAlarm& a = Alerts[i];
        if (a.Acknowledged || a.Key != key)
            continue;
        if (a.Remote && RemoteAlertSystem) {
            CommandOwner(a, 'A');
            continue;
        }
        AcknowledgeLocalFull(i);
        return true;
    }
    return false;
}

int AlarmManager::AcknowledgeByNumber(int number)
{
    const int lastKey =
        AcknowledgeWhere([number](const TAlarm& a) { return a.Number == number; }).value_or(-1);
    if (lastKey != -1)
        Refresh();
    return lastKey;
}

int AlarmManager::SilenceByNumber(int number)
{
    const int lastKey = SilenceWhere([number](const TAlarm& a) { return a.Number == number; }).value_or(-1);
    if (lastKey != -1)
        Refresh();
    return lastKey;
}

void AlarmManager::SilenceAll()
{
    if (SilenceWhere([](const TAlarm& a) { return !a.Acknowledged; }))
        Refresh();
}

std::optional<int> AlarmManager::SilenceWhere(const std::function<bool(const TAlarm&)>& matches)
{
    std::optional<int> lastLocalKey;
    const double now = Now();
    for (TAlarm& a : Alerts) {
        if (a.Priority < kPriorityAlarm || !matches(a))
            continue;
        if (a.Remote && RemoteAlertSystem) {
            CommandOwner(a, 'S');
            continue;
        }
        a.BumpRevision(now);
        a.SilenceLocal(RemoteAlertSystem, now, SilencePeriod);
        SendState(a);
        lastLocalKey = a.Key;
    }
    return lastLocalKey;
}

void AlarmManager::Escalate(int key, int id, int newPriority, int newId, int newKey, std::string_view text)
{
    const bool otherId = newId != 0 && newId != id;
    bool changed = false;
    for (TAlarm& a : Alerts) {
        if (a.Key != key || a.Id != id)
            continue;
        if (a.Remote && RemoteAlertSystem)
            continue;
        if (!otherId && a.Priority >= newPriority)
            continue;
        a.BumpRevision(Now());
        if (a.Priority < newPriority) {
            a.Priority = newPriority;
            a.BumpEscalation();
            a.EscalationTime = a.ChangeTime;
        }
        if (otherId) {
            if (OutputMode == 1 && AlertSettings.alarm_set_number_to_type &&
                AlertSettings.alarm_send_remove_alr) {
                TAlarm shown = a;
                shown.Active = false;
                shown.Acknowledged = true;
                QueueAlarmPortSentence(shown.FormatAlr(true), true);
                a.Number = AlertNumberOfId(newId);
            }
            a.Id = newId;
            if (const TAlarmBoxMsg* row = Definition(newId)) {
                a.Title = row->Text;
                a.FontSize = row->FontSize;
            }
            a.Text = text.empty() ? OneLineText(a.Title) : std::string(text);
            a.Key = newKey != 0 ? newKey : newId + 1000;
        }
        SendState(a);
        changed = true;
    }
    // One refresh after the walk: it may raise the back-up navigator alarm into the list.
    if (changed)
        Refresh();
}

void AlarmManager::CopyList(std::vector<TAlarm>* out, double* time)
{
    if (!out)
        return;
    const double now = Now();
    LastCopyTime = now;
    for (const TAlarm& a : Alerts) {
        LastCopyTime = std::max(LastCopyTime, a.RaiseTime);
        out->push_back(a);
    }
    std::reverse(out->begin(), out->end());
    if (time)
        *time = now;
}

void AlarmManager::CountAlerts(int* alarms, int* warnings, int* cautions, int* unacknowledged) const
{
    if (!alarms || !warnings || !cautions)
        return;
    for (const TAlarm& a : Alerts) {
        if (a.Priority >= kPriorityAlarm)
            ++*alarms;
        else if (a.Priority == kPriorityWarning)
            ++*warnings;
        else
            ++*cautions;
        if (unacknowledged && !a.Acknowledged)
            ++*unacknowledged;
    }
}

bool AlarmManager::IsUnacknowledged(int id) const
{
    return std::any_of(Alerts.begin(), Alerts.end(),
                       [id](const TAlarm& a) { return a.Id == id && !a.Acknowledged; });
}

int AlarmManager::AfterAcknowledge(int key, int id)
{
    if (id == 260 && links_.routePointInfoSeen)
        links_.routePointInfoSeen();
    if (id == 534 && links_.releaseLostAisTargets)
        links_.releaseLostAisTargets();
    return 0;
}

void AlarmManager::Refresh()
{
    if (OutputMode == 1)
        SendCountdown = 0;

    const double now = Now();
    bool request = RemoteBackupAlarm;
    for (TAlarm& a : Alerts) {
        if (a.Priority < kPriorityAlarm || !a.Active || a.Acknowledged)
            continue;
        const bool remoteEscalating = a.Remote && a.Id == 2 && RemoteAlertSystem;
        if (!a.BackupEscalation && !remoteEscalating)
            continue;
        if (now - std::max(a.EscalationTime, a.SilenceExpiry) <= SilencePeriod)
            continue;
        request = true;
        if (a.BackupRaised)
            continue;
        a.BackupRaised = true;
        a.BumpEscalation();
        a.BumpRevision(now);
        if (remoteEscalating) {
            a.EscalationOffset = (IncomingAlf.EscalationOffset + 1) % 9;
            a.RevisionOffset = (IncomingAlf.RevisionOffset + 1) % 99;
        }
        SendState(a);
    }

    bool alarms = false, warnings = false;
    for (const TAlarm& a : Alerts) {
        if (a.Acknowledged || a.Silenced)
            continue;
        if (a.Priority >= kPriorityAlarm)
            alarms = true;
        else if (a.Priority == kPriorityWarning)
            warnings = true;
    }
    SetAudibleAlarmState(alarms, warnings);

    if (request && !BackupAlarmActive) {
        BackupAlarmActive = true;
        if (!SentRelayState)
            NoteRelayChanged();
        Raise(1561, 561);
    } else if (!request && BackupAlarmActive) {
        BackupAlarmActive = false;
        if (SentRelayState)
            NoteRelayChanged();
        Clear(1561, 561);
    } else if (eventCallback_) {
        eventCallback_(0, DangerUpdateBusy ? 1 : 0, 0, 0, "");
    }
}
