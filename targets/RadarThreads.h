// The radar thread (brings up the radar library and watches the radar every 5 s) and the radar drawing
// thread (builds the picture when woken).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RadarManager3;

struct IPAddressAndSubnet {
    std::uint8_t address[4] = {};
    std::uint8_t mask[4] = {};
};

// The local interface the radar library is given, from the PC's addresses and the address text, and its
// client name "DRAVNnnn".
IPAddressAndSubnet ChooseLocalAddress(const std::vector<IPAddressAndSubnet>& listed, const std::string& text,
                                      std::string* clientName);
// The PC's IPv4 addresses and masks, loopback and unset ones left out, duplicates once.
std::vector<IPAddressAndSubnet> ListLocalAddresses();

class RadarThread {
public:
    RadarThread(RadarManager3* manager, std::string address);
    ~RadarThread();
    void SetSource(const std::string& name);
    void Shutdown();

    std::atomic<bool> connected{false};
    std::atomic<int> step{0};
    std::atomic<int> result{0};
    // Wait between polls (5000 ms; tests shorten it).
    static std::atomic<int> pollMs;

private:
    void Execute();
    bool SourcePresent();
    void Send(int code, int stage = 0, int error = 0);
    void Wake();

    RadarManager3* manager_;
    std::string address_;
    std::mutex mutex_;
    std::condition_variable event_;
    bool signalled_ = false;
    std::string source_ = "RADAR1";
    std::atomic<bool> stop_{false}, restart_{false}, standbyReported_{false};
    std::thread thread_;
};

class RadarDrawThread {
public:
    explicit RadarDrawThread(RadarManager3* manager);
    ~RadarDrawThread();
    void Wake();
    void Finish();

private:
    void Execute();
    RadarManager3* manager_;
    std::mutex mutex_;
    std::condition_variable event_;
    bool signalled_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
