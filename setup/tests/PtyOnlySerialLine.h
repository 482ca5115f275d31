// Set-up tests never open the machine's own serial devices: the form probes COM 1..12 at its first tick,
// so only pseudo-terminals open; every other device reads as absent.
#pragma once

#include "platform/serial/QtSerialLine.h"

class PtyOnlySerialLine : public SerialLine {
public:
    bool Open(const std::string& device, int baudRate) override
    {
        return device.rfind("/dev/pts/", 0) == 0 && line_.Open(device, baudRate);
    }
    void Close() override { line_.Close(); }
    bool IsOpen() const override { return line_.IsOpen(); }
    std::string ErrorText() const override { return line_.ErrorText(); }
    std::int64_t Write(const char* data, std::size_t size) override { return line_.Write(data, size); }
    SerialLineStatus TakeStatus() override { return line_.TakeStatus(); }
    std::int64_t Read(char* data, std::size_t maxSize) override { return line_.Read(data, maxSize); }
    void Purge() override { line_.Purge(); }
    void PurgeInput() override { line_.PurgeInput(); }
    bool SetBreak(bool on) override { return line_.SetBreak(on); }
    bool SetDtr(bool on) override { return line_.SetDtr(on); }

private:
    QtSerialLine line_;
};
