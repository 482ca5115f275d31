// The alert manager: the active alerts that every subsystem raises and clears, their acknowledgement,
// silencing and escalation, the alert sentences they give, the four port queues and the sensor
// supervision alerts.
#pragma once

#include "alerts/Alarm.h"
#include "alerts/AlarmDefinitions.h"
#include "alerts/AlertSettings.h"
#include "chartengine/DangerObject.h"
#include "chartengine/ViewShipState.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <cfloat>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the manager needs of the target table and the route monitoring. Each may be empty.
struct AlarmManagerLinks {
    // Data of sensor slot 7 (radar 1), 8 (radar 2) or 11 (AIS) was lost: mark its targets lost.
    std::function<void(int sensorSlot)> markTargetsLost;
    // The lost-AIS alert was acknowledged: release the lost AIS targets.
    std::function<void()> releaseLostAisTargets;
    // A point information alert was acknowledged: mark the pending route point seen and redraw.
    std::function<void()> routePointInfoSeen;
};

struct TDangerObject;

// What the alert panel shows (see AlarmManager::GetAlarmPanelState).
struct AlarmPanelResult {
    bool shown = false;
    bool AlarmShown = false;
    bool CautionShown = false;
    bool AlarmSounding = false;
    bool WarningSounding = false;
    bool ShownAcknowledged = true;
    bool ChartAlertActive = false;
    std::string text;
    int fontSize = 0;
};

// The counts and panel flags that the main window's alert step keeps between changes of the alerts.
struct TAlertStep {
    int alarms = 0;
    int warnings = 0;
    int cautions = 0;
    int unacknowledged = 0;
    AlarmPanelResult panel;
};

class AlarmManager {
public:
    static constexpr int kMaxAlerts = 100;
    static constexpr int kSensorSlots = 24;
    static constexpr double kSecond = 1.0 / 86400.0;

    // (event, value, two unused values, text); event 0 after every change of the alerts, with the value
    // 1 while a danger update runs.
    using EventCallback = std::function<int(int event, int value, int, int, const char* text)>;

    // The owner's event handler comes with the construction.
    explicit AlarmManager(bool legacyMode = AlertSettings.alarm_legacy_mode, EventCallback callback = {});
    ~AlarmManager();
    AlarmManager(const AlarmManager&) = delete;
    AlarmManager& operator=(const AlarmManager&) = delete;

    void SetLinks(AlarmManagerLinks links) { links_ = std::move(links); }
    const AlarmManagerLinks& Links() const { return links_; }
    // The time source of every alert time (the ship's clock unless replaced).
    void SetClock(std::function<double()> clock);

    // --- Active alerts ---
    void Raise(int key, int id, std::string_view text = {}, const AlarmTargetKey* targetKey = nullptr,
               std::string_view extraText = {});
    // True when an alert was found and changed.
    bool Clear(int key, int id, const AlarmTargetKey* targetKey = nullptr, bool noRefresh = false);
    void Acknowledge(int key, int id, const AlarmTargetKey* targetKey = nullptr);
    void AcknowledgeTop();
    bool FindTopUnacknowledged(int& key, int& id) const;
    // Acknowledges the alerts raised up to the given time (by default the last CopyList's).
    void AcknowledgeAll();
    void AcknowledgeAll(double upTo);
    bool AcknowledgeByKey(int key);
    int AcknowledgeByNumber(int number);
    int SilenceByNumber(int number);
    void SilenceAll();
    void Escalate(int key, int id, int newPriority, int newId, int newKey, std::string_view text);
    // Copies the alerts newest first; `time` (when given) receives the time of the copy.
    void CopyList(std::vector<TAlarm>* out, double* time = nullptr);
    void CountAlerts(int* alarms, int* warnings, int* cautions, int* unacknowledged = nullptr) const;
    bool IsUnacknowledged(int id) const;
    void SetSuspended(bool suspended);
    int SetOutputMode(int mode);
    void Reset(bool legacyMode);
    void Refresh();
    int NextNumber();
    int AfterAcknowledge(int key, int id);

    // --- The alert panel and the chart-derived alerts ---
    // What the alert panel shows; false (nothing written) when an out-parameter is missing.
    bool GetAlarmPanelState(bool* alarmShown, bool* cautionShown, bool* alarmSounding, bool* warningSounding,
                            bool* shownAcknowledged, bool* chartAlertActive, std::string* text, int* fontSize,
                            TAlarm* shownAlert = nullptr) const;
    AlarmPanelResult GetAlarmPanelState(TAlarm* shownAlert = nullptr) const;

    // --- Alert sentences and the periodic step ---
    void SendAlf(TAlarm& alert);
    void SendAlc();
    void SendHbt();
    void SendArc(const std::string& manufacturer, int alertId, int instance, char command);
    std::string FormatAcn(const std::string& talker, const std::string& manufacturer, int alertId,
                          int instance, char command) const;
    // Once a second, after the sensor data ages were counted down.
    void Tick();

    // --- Port queues and the relay state (safe from the output threads) ---
    void TakeAlarmPortQueue(SentenceList* out);
    void ReturnToAlarmPortQueue(const SentenceList& in);
    void QueueAlarmPortSentence(const std::string& sentence, bool wake);
    void TakeAutopilotQueue(SentenceList* out);
    void ReturnToAutopilotQueue(const SentenceList& in);
    void QueueAutopilotSentence(const std::string& sentence, bool wake);
    void TakeVdrQueue(SentenceList* out);
    void ReturnToVdrQueue(const SentenceList& in);
    void QueueVdrSentence(const std::string& sentence, bool wake);
    void TakeInsQueue(SentenceList* out);
    void ReturnToInsQueue(const SentenceList& in);
    void QueueInsSentence(const std::string& sentence, bool wake);
    bool TakeAlarmRelayState();
    bool GetSentAlarmRelayState() const { return SentRelayState; }

    // --- Chart danger alerts ---
    // Raises and clears "Crossing safety contour" (257) from the look-ahead's contour findings, one area
    // alert per special-area object and one navigational-hazard alert from its danger-class records. Either
    // list may be missing; records of "World", "Professional+" and "OVERVIEW" count only with includeNonEnc.
    void UpdateDangerAlerts(const std::vector<TDangerObject>* contour,
                            const std::vector<TDangerObject>* dangers, bool includeNonEnc);

    // --- Sensor supervision and the chart-area switches ---
    void SetSensorPresent(int slot, bool present);
    bool IsSensorPresent(int slot) const;
    void NoteWarningRepeat() { WarningRepeated = true; }
    bool IsStartupPeriod() const;
    void SetSpecialAreaAsWarning(bool asWarning);
    void SetHazardAsWarning(bool asWarning);

    // --- Received alert sentences ---
    // The sentence input hands each received alert sentence over from its start character to its last
    // field; a handler returns false when it dropped the sentence as malformed or out of range.
    bool OnAck(int alertNumber);
    bool OnAcn(std::string_view line);
    bool OnHbt(double interval, char status, int sequence);
    bool OnAlf(std::string_view line);
    bool OnArc(std::string_view line);
    bool OnAlc(std::string_view line);
    // The same, with the fields read. A manufacturer "0" is an empty one.
    bool OnAcn(const std::string& talker, const std::string& manufacturer, int alertId, int instance,
               char command, char status);
    bool OnAlf(int total, int number, int sequence, const std::string& time, char category, char priority,
               char state, const std::string& manufacturer, int alertId, int instance, int revision,
               int escalation, const std::string& text);
    bool OnArc(const std::string& time, const std::string& manufacturer, int alertId, int instance,
               char command);
    // An ALC sentence with its fields separated by single blanks, empty fields as "0", blanks in fields
    // as "_".
    bool OnAlcFields(const std::string& sentence);
    bool BeginAlcSentence(int total, int number, int sequence, int entries);
    bool AddAlcEntry(const std::string& manufacturer, int alertId, int instance, int revision);
    void CompleteAlcList();
    // What arrived, newest last: "ACK 12", "ACN <line>", "HBT 60 A 3", ...
    const std::vector<std::string>& ReceivedSentences() const { return received_; }

    // The last command passed on to the remote alert system for one of its alerts.
    struct ForwardedCommand {
        std::string Manufacturer;
        int AlertId = 0;
        int Instance = 0;
        char Command = 0;
    };
    struct TALCEntry {
        std::string Manufacturer;
        int Id = 0;
        int Instance = 0;
        int Revision = 0;
    };
    // The alert list set of the remote alert system being received.
    struct ReceivedAlcSet {
        std::vector<TALCEntry> Entries;
        std::vector<bool> Complete; // one per sentence of the set
        int Total = 0;
        int Sequence = 0;
        int Current = 0; // index of the current sentence
        int Announced = 0;
        int Received = 0;
    };
    ForwardedCommand ForwardedAcn;
    int LastHbtSequence = -1;
    ReceivedAlcSet ReceivedAlc;

    // --- State (main thread) ---
    bool RemoteAlertSystem = false;
    double SilencePeriod = 30 * kSecond;
    bool SpecialAreaAsWarning = true;
    bool HazardAsWarning = false;
    std::vector<TAlarm> Alerts; // at most 100, oldest first
    std::vector<TAlarmBoxMsg> Definitions;
    double LastCopyTime = 0.0;
    bool Suspended = false;
    int OutputMode = 0;
    int NumberCounter = 999;
    bool DangerUpdateBusy = false;
    bool LegacyMode = true;
    int AreaInstanceCounter = 1;
    int AlfSequence = 0;
    int AlcSequence = 0;
    int HbtSequence = 0;
    int SendCountdown = 0;
    int ContourClearCount = 0;
    // The overview view's ship state at the last danger update that was not held (standby mode holds
    // updates while the ship lies still).
    ViewShipState DangerSnapshot;
    TAlarm IncomingAlf;
    double ResetTime = 0.0;
    // Read by the main output thread.
    std::atomic<bool> BackupAlarmActive{false};
    std::atomic<bool> SentRelayState{false};
    bool RemoteBackupAlarm = false;
    std::atomic<bool> WarningRepeated{false}; // set by the monitor output thread
    bool RecentNonAlarm = false;
    bool SensorPresent[kSensorSlots] = {};
    // The last counts of the alerts and the panel's decision (RefreshAlertStep).
    TAlertStep AlertStep;

private:
    struct Queue {
        std::unique_ptr<CriticalSection> lock = std::make_unique<CriticalSection>();
        SentenceList sentences;
    };

    double Now() const;
    int FindAlert(int key, int id, const AlarmTargetKey* targetKey) const;
    int TopUnacknowledged() const;
    const TAlarmBoxMsg* Definition(int id) const;
    void SendState(TAlarm& alert);
    void SendRemovalNotice(const TAlarm& alert);
    // Ends the alert at `index` as inactive and acknowledged, tells the others, and takes it off the list.
    void RemoveAt(std::size_t index, double now);
    void CommandOwner(const TAlarm& alert, char command);
    // The local acknowledge of the alert at `index` without its after-effects; the alert may leave the list.
    bool AcknowledgeAt(std::size_t index, bool& removed);
    void AcknowledgeLocalFull(std::size_t index);
    // A remote alert's acknowledge goes to its owner; a local one is acknowledged here.
    void AcknowledgeOne(std::size_t index);
    // Acknowledges every unacknowledged alert that matches (remote ones through their owner) and runs the
    // after-effects; gives the key of the last local one, none when no local alert matched.
    std::optional<int> AcknowledgeWhere(const std::function<bool(const TAlarm&)>& matches);
    // Silences every alarm-priority alert that matches (remote ones through their owner); gives the key of
    // the last local one, none when no local alert matched.
    std::optional<int> SilenceWhere(const std::function<bool(const TAlarm&)>& matches);
    // Adds an alert in raise-time order, arming or sounding its warning repeat.
    void Insert(TAlarm alert, bool alarmSounding);
    void NoteRelayChanged();
    void RemoveGivenUpAreas(int id);
    void EmptyQueue(Queue& queue);
    static void Take(Queue& queue, SentenceList* out);
    static void Return(Queue& queue, const SentenceList& in);
    static void Put(Queue& queue, const std::string& sentence);
    bool QueueHasSentences(Queue& queue);
    void NoteReceived(std::string text);
    void ResetReceivedState();
    // Passes a command for a remote alert on to the remote alert system.
    void PassOn(const std::string& talker, const TAlarm& alert, char command);
    void RequestRepeat(const std::string& manufacturer, int alertId, int instance);
    bool OnAckEach(int number);

    EventCallback eventCallback_;
    AlarmManagerLinks links_;
    std::function<double()> clock_;
    Queue alarmPortQueue_;
    Queue autopilotQueue_;
    Queue vdrQueue_;
    Queue insQueue_;
    std::vector<std::string> received_;
};

// The program's alert manager; null until the start-up creates it.
extern AlarmManager* AlarmMgr;

// The operator alert key: hides the alert list or acknowledges/silences alerts and releases lost
// targets. `openList` lets it open the alert list when two or more alerts wait; `external` marks the
// alarm line's acknowledge input (then `number` picks the alert). True when the key was used.
bool HandleAlertKey(bool openList, bool external, int number);

// What the alert key needs of the target table, filled when the alert manager is made; may be empty.
struct AlertKeyLinks {
    // Release every target whose loss is being alerted.
    std::function<void()> releaseLostTargets;
};

// The operator alert key's links and its count of actions.
struct AlertKeyState {
    AlertKeyLinks links;
    // Number of alert-key actions taken (the remote silence input counts here too).
    int AlertKeyPressCount = 0;
};
extern AlertKeyState AlertKey;

// True for the object classes that count as navigational hazards rather than areas.
bool IsHazardObjectClass(std::int32_t classCode);
