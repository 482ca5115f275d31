// The seam through which the sentence input reads a serial port: whatever opens the ports registers
// one byte source per open port, and the main cycle reads each registered port once per tick.
#pragma once

#include <cstdint>
#include <mutex>

// Line and receive errors a port reports with its status (bits of CommStatus::errors).
enum CommErrorBits : std::uint32_t {
    kCommRxOverflow = 0x01, // the driver's input queue overflowed
    kCommOverrun = 0x02,    // a character was lost in the UART
    kCommParity = 0x04,
    kCommFraming = 0x08,
    kCommBreak = 0x10,
};

struct CommStatus {
    std::uint32_t errors = 0; // CommErrorBits seen since the previous status call
    int waiting = 0;          // bytes waiting to be read
};

class ISentenceByteSource {
public:
    virtual ~ISentenceByteSource() = default;

    // The errors since the previous call (cleared by the call) and the bytes waiting.
    virtual CommStatus GetCommStatus() = 0;
    // Reads at most count waiting bytes without blocking; returns the number read (0 on failure).
    virtual int ReadBytes(char* buffer, int count) = 0;
    // Drops everything waiting in the receive direction.
    virtual void PurgeInput() = 0;
    // The port's write lock, held by the reader around one read; null when the port has none.
    virtual std::mutex* WriteLock() = 0;
};

// Sets or clears (null) the byte source of a port; ports outside 0-11 are ignored.
void SetSentenceByteSource(int port, ISentenceByteSource* source);
