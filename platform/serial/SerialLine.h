// A serial line: the device calls of one port, behind a seam so that tests can watch the line signals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Line errors seen since the last status call, with the original platform's bit values.
constexpr std::uint32_t kLineErrorRxOverflow = 0x0001; // input queue overflow
constexpr std::uint32_t kLineErrorOverrun = 0x0002;    // character lost by the hardware
constexpr std::uint32_t kLineErrorParity = 0x0004;
constexpr std::uint32_t kLineErrorFrame = 0x0008;
constexpr std::uint32_t kLineErrorBreak = 0x0010; // break condition received

struct SerialLineStatus {
    std::uint32_t errors = 0;       // kLineError... bits since the last call
    std::uint32_t bytesWaiting = 0; // received bytes not yet read
};

// Every line runs with 8 data bits, no parity, one stop bit and no flow control.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens the device (a path such as "/dev/ttyS0") for reading and writing at the baud rate.
    // False, with ErrorText() saying why, when the device cannot be opened or configured.
    virtual bool Open(const std::string& device, int baudRate) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual std::string ErrorText() const = 0;

    // Writes the whole buffer before it returns; callable from any thread (the caller serialises writers).
    // The number of bytes written, -1 when the line is not open or the device failed.
    virtual std::int64_t Write(const char* data, std::size_t size) = 0;
    // Called from the thread that opened the line.
    virtual SerialLineStatus TakeStatus() = 0;
    // Up to maxSize received bytes without waiting; the count read, -1 when not open.
    virtual std::int64_t Read(char* data, std::size_t maxSize) = 0;
    // Drops what is queued in both directions, or only what was received.
    virtual void Purge() = 0;
    virtual void PurgeInput() = 0;

    // The two output signals that stand in for relay contacts. False when the device refused.
    virtual bool SetBreak(bool on) = 0;
    virtual bool SetDtr(bool on) = 0;
};

// A new, closed line: of the factory set by SetSerialLineFactory, else a QSerialPort line.
std::unique_ptr<SerialLine> CreateSerialLine();

// Replaces the kind of line CreateSerialLine makes (tests install recording lines); an empty factory
// restores the QSerialPort line.
using SerialLineFactory = std::function<std::unique_ptr<SerialLine>()>;
void SetSerialLineFactory(SerialLineFactory factory);
