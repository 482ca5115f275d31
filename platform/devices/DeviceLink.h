// A link to a bridge device that serves the console on this computer: text datagrams over UDP on the
// loopback address. The program sends from a port of its own choosing to the device's port; the device
// answers to where the datagrams came from. Only datagrams from the device's port are taken. Safe to use
// from several threads.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace devices {

class DeviceLink {
public:
    DeviceLink() = default;
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Opens a port of ours for the device on loopback port `devicePort`; false when that fails.
    bool Open(std::uint16_t devicePort);
    void Close();
    bool IsOpen() const;

    // One line to the device; a failed send is dropped (the device keeps its last state).
    void Send(const std::string& line);
    // Hands every datagram waiting from the device to `take`, without waiting.
    void Poll(const std::function<void(const std::string&)>& take);
    // Waits up to `ms` for a datagram from the device; true when one waits.
    bool WaitForDatagram(int ms);

private:
    bool ReadOne(std::string* line);

    mutable std::mutex lock_;
    int socket_ = -1;
    std::uint16_t devicePort_ = 0;
};

} // namespace devices
