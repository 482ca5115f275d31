// The production serial line: QSerialPort opens and configures the device; data and line signals go
// straight to its descriptor so that any thread may write.
#pragma once

#include "platform/serial/SerialLine.h"

#include <atomic>
#include <memory>

class QSerialPort;

class QtSerialLine final : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;

    bool Open(const std::string& device, int baudRate) override;
    void Close() override;
    bool IsOpen() const override;
    std::string ErrorText() const override { return errorText_; }

    std::int64_t Write(const char* data, std::size_t size) override;
    SerialLineStatus TakeStatus() override;
    std::int64_t Read(char* data, std::size_t maxSize) override;
    void Purge() override;
    void PurgeInput() override;

    bool SetBreak(bool on) override;
    bool SetDtr(bool on) override;

    // How long a write waits for a stalled device to take more bytes before it gives up on the rest.
    static constexpr int kWriteStallMs = 2000;
    // Bytes the line buffers on input, as the driver queue of the original platform.
    static constexpr int kInputQueueSize = 4096;

private:
    std::uint32_t TakeLineErrors();

    std::unique_ptr<QSerialPort> port_;
    std::atomic<int> fd_{-1};
    std::string errorText_;
    // Error counters of the driver at the last status call.
    bool haveCounters_ = false;
    int frame_ = 0, overrun_ = 0, parity_ = 0, brk_ = 0, bufOverrun_ = 0;
};
