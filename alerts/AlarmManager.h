// The alert manager as the sensor input uses it: raising and rectifying alerts, sensor-lost states and
// the received alert sentences. Holds the active alerts; their display, priorities and output come later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AlarmManager {
public:
    static constexpr int kSensorLostCount = 24;

    struct ActiveAlert {
        int key = 0;
        int id = 0;
        std::string text;
        int targetKey = -1;
        std::string extra;
        bool active = true;
    };

    // Raises an alert; the key is the id + 1000 by convention. Raising an alert that is already active
    // keeps one entry and takes the new texts.
    void Raise(int key, int id, std::string_view text, int targetKey, std::string_view extra);
    // Rectifies an alert: removes it; true when it was found.
    bool Clear(int key, int id, int targetKey = -1, int flag = 0);
    bool IsActive(int key) const;
    const std::vector<ActiveAlert>& ActiveAlerts() const { return alerts_; }

    // Reports data of an index 0-23 present or lost; acts only when the state changes. Indexes outside
    // 0-23 are ignored.
    void SetSensorLost(int index, int present);
    // True while the index was last reported lost.
    bool IsSensorLost(int index) const;

    // Silences all active unacknowledged alarms.
    void SilenceAll();
    int SilenceCount() const { return silenceCount_; }

    // Received alert sentences. The line handlers take the sentence text from the start character to
    // the last field.
    void OnAck(int alertNumber);
    void OnAcn(std::string_view line);
    void OnHbt(double interval, char status, int sequence);
    void OnAlf(std::string_view line);
    void OnArc(std::string_view line);
    void OnAlc(std::string_view line);

    // What arrived, newest last: "ACK 12", "ACN <line>", "HBT 60 A 3", ...
    const std::vector<std::string>& ReceivedSentences() const { return received_; }

private:
    void NoteReceived(std::string text);

    std::vector<ActiveAlert> alerts_;
    bool sensorLost_[kSensorLostCount] = {};
    int silenceCount_ = 0;
    std::vector<std::string> received_;
};

// The program's alert manager; null until the start-up creates it.
extern AlarmManager* AlarmMgr;

// The operator alert key: hides the alert list or acknowledges/silences alerts. Returns true when it
// did something; false when nothing was waiting.
bool HandleAlertKey(bool showList, bool byId, int alertId);

// Number of alert-key actions taken (the remote silence input counts here too).
extern int AlertKeyPressCount;
