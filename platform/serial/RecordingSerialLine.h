// A serial line that records what is done to it: the line signals always, the written bytes when it
// has no device line behind it. Used by tests, where pseudo-terminals cannot show break or DTR.
#pragma once

#include "platform/serial/SerialLine.h"

#include <memory>
#include <mutex>
#include <vector>

enum class LineSignal { Break, Dtr };

struct LineSignalCall {
    LineSignal signal;
    bool on;
    friend bool operator==(const LineSignalCall&, const LineSignalCall&) = default;
};

class RecordingSerialLine final : public SerialLine {
public:
    // With an inner line every call goes on to it; without one the line is a memory line that keeps
    // what is written and reads nothing.
    explicit RecordingSerialLine(std::unique_ptr<SerialLine> inner = nullptr);

    bool Open(const std::string& device, int baudRate) override;
    void Close() override;
    bool IsOpen() const override;
    std::string ErrorText() const override;

    std::int64_t Write(const char* data, std::size_t size) override;
    SerialLineStatus TakeStatus() override;
    std::int64_t Read(char* data, std::size_t maxSize) override;
    void Purge() override;
    void PurgeInput() override;

    bool SetBreak(bool on) override;
    bool SetDtr(bool on) override;

    // What was recorded, copied under the line's own lock (signals may come from any thread).
    std::string Device() const;
    int BaudRate() const;
    std::vector<LineSignalCall> Signals() const;
    std::string Written() const; // memory line only
    int PurgeCount() const;      // both directions
    int InputPurgeCount() const; // received bytes only
    // The last state set for a signal; false before the first call.
    bool BreakOn() const;
    bool DtrOn() const;

private:
    std::unique_ptr<SerialLine> inner_;
    mutable std::mutex mutex_;
    std::string device_;
    int baudRate_ = 0;
    bool open_ = false;
    std::vector<LineSignalCall> signals_;
    std::string written_;
    int purges_ = 0;
    int inputPurges_ = 0;
};
