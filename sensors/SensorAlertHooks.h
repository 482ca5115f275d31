// What the sensor input asks of the alert manager. The alert manager fills the record when it is made;
// while a member is empty its request is dropped. Plain function pointers: the monitor output thread
// calls one of them.
#pragma once

#include <string>
#include <string_view>

struct SensorAlertHooks {
    void (*raise)(int key, int id, std::string_view text) = nullptr;
    void (*clear)(int key, int id) = nullptr;
    // Data of a sensor data-age slot arrived (true) or ran out (false).
    void (*sensorPresent)(int slot, bool present) = nullptr;
    // The remote silence input.
    void (*silenceAll)() = nullptr;
    // The alarm line's acknowledge input, as the operator alert key (see HandleAlertKey).
    bool (*alertKey)(bool openList, bool external, int number) = nullptr;
    // The monitor output thread repeated the warning sound.
    void (*noteWarningRepeat)() = nullptr;
    // Received alert sentences, each from its start character to its last field; false when the manager
    // dropped it as malformed or out of range.
    bool (*ack)(int alertNumber) = nullptr;
    bool (*hbt)(double interval, char status, int sequence) = nullptr;
    bool (*acn)(std::string_view line) = nullptr;
    bool (*alf)(std::string_view line) = nullptr;
    bool (*alc)(std::string_view line) = nullptr;
    bool (*arc)(std::string_view line) = nullptr;
    // Queues a sentence for the autopilot port; false when there is no manager to take it.
    bool (*queueAutopilotSentence)(const std::string& sentence) = nullptr;
};

// The requests the handlers make most; nothing happens while the hook is empty.
void RaiseSensorAlert(int key, int id, std::string_view text = {});
void ClearSensorAlert(int key, int id);
