// The alert manager: active alerts, sensor-lost states and received alert sentences.
#include "alerts/AlarmManager.h"

#include <algorithm>
#include <cstdio>

AlarmManager* AlarmMgr = nullptr;
int AlertKeyPressCount = 0;

namespace {
constexpr std::size_t kReceivedKept = 64;
}

void AlarmManager::Raise(int key, int id, std::string_view text, int targetKey, std::string_view extra)
{
    for (ActiveAlert& a : alerts_) {
        if (a.key == key && a.targetKey == targetKey) {
            a.id = id;
            a.text = text;
            a.extra = extra;
            a.active = true;
            return;
        }
    }
    alerts_.push_back({key, id, std::string(text), targetKey, std::string(extra), true});
}

bool AlarmManager::Clear(int key, int id, int targetKey, int flag)
{
    const auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const ActiveAlert& a) {
        return a.key == key && a.targetKey == targetKey;
    });
    if (it == alerts_.end())
        return false;
    alerts_.erase(it);
    return true;
}

bool AlarmManager::IsActive(int key) const
{
    return std::any_of(alerts_.begin(), alerts_.end(), [&](const ActiveAlert& a) { return a.key == key; });
}

void AlarmManager::SetSensorLost(int index, int present)
{
    if (index < 0 || index >= kSensorLostCount)
        return;
    sensorLost_[index] = present == 0;
}

bool AlarmManager::IsSensorLost(int index) const
{
    return index >= 0 && index < kSensorLostCount && sensorLost_[index];
}

void AlarmManager::SilenceAll()
{
    ++silenceCount_;
}

void AlarmManager::NoteReceived(std::string text)
{
    if (received_.size() >= kReceivedKept)
        received_.erase(received_.begin());
    received_.push_back(std::move(text));
}

void AlarmManager::OnAck(int alertNumber)
{
    NoteReceived("ACK " + std::to_string(alertNumber));
}

void AlarmManager::OnAcn(std::string_view line)
{
    NoteReceived("ACN " + std::string(line));
}

void AlarmManager::OnHbt(double interval, char status, int sequence)
{
    char text[64];
    std::snprintf(text, sizeof text, "HBT %g %c %d", interval, status ? status : ' ', sequence);
    NoteReceived(text);
}

void AlarmManager::OnAlf(std::string_view line)
{
    NoteReceived("ALF " + std::string(line));
}

void AlarmManager::OnArc(std::string_view line)
{
    NoteReceived("ARC " + std::string(line));
}

void AlarmManager::OnAlc(std::string_view line)
{
    NoteReceived("ALC " + std::string(line));
}

bool HandleAlertKey(bool showList, bool byId, int alertId)
{
    ++AlertKeyPressCount;
    return false;
}
