// Capture files read and written with the packet-capture library itself, frames of the shared captures,
// and a watcher of what the capture thread tells its window.
#pragma once

#include "net450/PCapReceiveThread.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace net450test {

struct CaptureRecord {
    std::vector<std::uint8_t> bytes; // as captured
    std::uint32_t wireLength = 0;
};

// Every record of a capture file; false when the library cannot open it.
bool ReadCaptureFile(const QString& path, std::vector<CaptureRecord>& records);
// Writes an Ethernet capture file holding the records.
bool WriteCaptureFile(const QString& path, const std::vector<CaptureRecord>& records);

// The shared capture files, sorted by name; empty when the shared data is absent.
QStringList SharedCaptureFiles();
// The first frame of a shared capture file; empty when the file is absent.
std::vector<std::uint8_t> SharedFrame(const QString& fileName);

// Offset of the UDP header within an Ethernet frame carrying IPv4.
int UdpOffset(const std::vector<std::uint8_t>& frame);
// Rewrites a frame's destination address (dotted) and UDP destination port.
void Readdress(std::vector<std::uint8_t>& frame, const char* group, int port);

// Records what the thread tells the window, in order, on the window thread.
class CaptureWatcher : public QObject {
public:
    explicit CaptureWatcher(TPCapReceiveThread& thread);
    // Serves events until `count` messages of the kind have come; false on the safety limit.
    bool WaitFor(unsigned message, int count = 1);
    bool WaitForFailure();
    int Count(unsigned message) const;
    void Clear();

    std::vector<unsigned> messages;
    QStringList statuses;
    std::vector<bool> logged;
    int failures = 0;
};

// Takes every waiting frame out of the thread's ring.
std::vector<CapturedFrame> Drain(TPCapReceiveThread& thread, int* dropped = nullptr);

} // namespace net450test
