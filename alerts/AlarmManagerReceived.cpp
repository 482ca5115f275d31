// Alert sentences received from other equipment, as the alert manager takes them in.
#include "alerts/AlarmManager.h"

#include <cstdio>

namespace {
constexpr std::size_t kReceivedKept = 64;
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
