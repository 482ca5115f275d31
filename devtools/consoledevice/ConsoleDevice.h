// A stand-in console device on a loopback UDP port. It answers the display's "HELLO" with its state lines,
// records every line the display sends and sends lines of its own to the display (to where the display's
// datagrams came from). It runs on a thread of its own, so that the display may wait for its answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace consoledevice {

class ConsoleDevice {
public:
    // `state`: the lines answered to "HELLO", joined by newlines (empty: no answer).
    explicit ConsoleDevice(std::string state = {});
    ~ConsoleDevice();
    ConsoleDevice(const ConsoleDevice&) = delete;
    ConsoleDevice& operator=(const ConsoleDevice&) = delete;

    bool IsValid() const { return socket_ >= 0; }
    std::uint16_t Port() const { return port_; }
    // Sends a line to the display; false before the display has spoken.
    bool Send(const std::string& line);
    // The lines received so far, in order.
    std::vector<std::string> Lines() const;
    // The received lines that start with `prefix`.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;

private:
    void Run();

    int socket_ = -1;
    std::uint16_t port_ = 0;
    std::string state_;
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    bool havePeer_ = false;
    std::uint16_t peerPort_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace consoledevice
