// The data-centre client's events and the sink that takes them for the download manager. Each event
// comes with its arguments in declared order: a text by reference (the client reads the answer from
// it) or a text by value.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class WeatherDLManager;

using DCAMEventArg = std::variant<std::string*, std::string>;

namespace dcam {
constexpr int kEventRequestFilePath = 1;
constexpr int kEventIdle = 2;
constexpr int kEventSendFolder = 3;
constexpr int kEventReceivedFolder = 4;
constexpr int kEventRequestFileSaved = 5;
} // namespace dcam

class DCAMControlEventsSink {
public:
    explicit DCAMControlEventsSink(WeatherDLManager* owner) : owner_(owner) {}
    // Checks the arguments of one event and hands it to the owner; null args: the event came without any.
    int32_t InvokeEvent(int dispid, std::vector<DCAMEventArg>* args);
    // Cleared before the sink is disconnected: later events are answered and ignored.
    void ClearOwner() { owner_ = nullptr; }
    uint32_t cookie = 0;

private:
    WeatherDLManager* owner_;
};
