// One active alert, its state changes and the alert sentences that show it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

// Identity of the object an alert is about (the chart object of a danger alert); all zero: none.
using AlarmTargetKey = std::array<std::uint8_t, 16>;

// A sentence queue of one output port: complete sentences, checksum and CR LF included.
using SentenceList = std::deque<std::string>;

class TAlarm {
public:
    std::int32_t Key = 0;    // raiser's key; by convention identifier + 1000
    std::int32_t Number = 0; // legacy alert number 1..999; remote alerts: the remote identifier
    std::int32_t Id = 0;     // alert identifier
    double RaiseTime = 0.0;
    std::string Title; // panel text with its line break
    std::int32_t FontSize = 28;
    std::string Text; // text of the alert list and the sentences
    bool ClearOnAck = false;
    std::int32_t Priority = 0; // 4 emergency alarm, 3 alarm, 2 warning, 1 caution, 0 none
    double ChangeTime = 0.0;
    char Category = 'U';
    bool Active = true;
    bool Acknowledged = false;
    bool Silenced = false;
    double SilenceTime = 0.0;
    std::string Manufacturer;
    std::int32_t BamId = 0;
    std::int32_t Instance = 0;   // 0: none
    std::int32_t Revision = 1;   // 1..99
    std::int32_t Escalation = 0; // 0..9
    bool Remote = false;
    bool SecondSentencePending = true;
    bool EscalateWarning = false;
    bool EscalateOnlyActive = false;
    std::int32_t EscalateDelay = 1; // in units of the silence period
    bool BackupEscalation = false;
    std::int32_t RemoteRevision = 1;
    std::int32_t RemoteEscalation = 0;
    std::int32_t RevisionOffset = 0;
    std::int32_t EscalationOffset = 0;
    bool EscalatedLocally = false;
    bool BackupRaised = false;
    bool RepeatArmed = false;
    double EscalationTime = 0.0;
    std::int32_t SilenceCount = 0;
    double SilenceExpiry = 0.0;
    std::int32_t Sequence = 0;
    AlarmTargetKey TargetKey{};
    std::string ExtraText;

    // A change of state: the change time becomes `now` and the revision advances (99 is followed by 1).
    void BumpRevision(double now);
    // The escalation counter advances (9 is followed by 1).
    void BumpEscalation();

    // Acknowledges the alert here unless it is already acknowledged or belongs to the remote alert
    // system (`remoteSystem` set); an event alert also ends. True when it acknowledged.
    bool AcknowledgeLocal(bool remoteSystem);
    // Silences the alert here unless it is silenced already or belongs to the remote alert system. True
    // when it silenced.
    bool SilenceLocal(bool remoteSystem, double now, double silencePeriod);

    // The state letter of the ALF sentence: V, S, A (active) or U, S, N (rectified).
    char AlfState() const;
    // The priority letter of the ALF sentence.
    char AlfPriority() const;

    // The ALR sentence of this alert, checksum and CR LF included. `numberToType` replaces the text of
    // twelve alert types with fixed ones.
    std::string FormatAlr(bool numberToType) const;
    // ALF sentence 1 and, when the text needs one, sentence 2 (empty otherwise).
    std::string FormatAlfFirst(int sequence);
    std::string FormatAlfSecond(int sequence);
    // Appends the ALF sentences of this alert to a queue.
    void AppendAlfSentences(SentenceList& queue, int sequence);
    // "manufacturer,identifier,instance,revision" with an empty instance when 0.
    std::string FormatAlertIdentifier() const;

    // Reads one received ALF sentence (its fields in order; the time field is not used, `now` stamps the
    // record). Sentence 1 fills the whole record as a remote alert; sentence 2 completes a pending one with
    // the same identity. False, and nothing changed, when a field is out of range or sentence 2 does not
    // continue sentence 1.
    bool LoadFromAlf(int total, int number, int sequence, const std::string& time, char category,
                     char priority, char state, const std::string& manufacturer, int alertId, int instance,
                     int revision, int escalation, const std::string& text, double now);
    // Makes the panel title from the first 40 characters of the text, on two lines when longer than 20.
    void WrapTitle();

private:
    // The text as the sentences carry it: reserved characters and a remote alert's degree signs written
    // as "^hh".
    std::string SentenceText() const;
    std::string AlfCommonFields(int sequence) const;
};

// Ends an alert sentence: "*", the XOR of every character after the first as two upper-case hexadecimal
// digits, CR LF. An empty text stays empty.
void AppendAlertChecksum(std::string& sentence);

// "hhnnss" or, with milliseconds, "hhnnss.zzz" of a day-count date.
std::string FormatAlertTime(double time, bool milliseconds);

// The instance field of an alert sentence: empty for instance 0.
std::string InstanceField(int instance);

// An alert text with its line breaks as blanks.
std::string OneLineText(std::string text);
