// Capture files through the packet-capture library, shared frames and a watcher of the capture thread.
#include "net450/tests/CaptureTestSupport.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <pcap/pcap.h>

#include <algorithm>
#include <arpa/inet.h>
#include <memory>

namespace net450test {

// Moves frames between capture files, tests and the capture thread, using libpcap for the files. A
// frame from SharedFrame can be pointed at another group and port with Readdress, then saved with
// WriteCaptureFile. CaptureWatcher collects the thread's signals while its waits serve events, and
// Drain empties the thread's ring afterwards.
bool ReadCaptureFile(const QString& path, std::vector<CaptureRecord>& records)
{
    records.clear();
    char error[PCAP_ERRBUF_SIZE] = {};
    pcap_t* file = pcap_open_offline(QFile::encodeName(path).constData(), error);
    if (!file)
        return false;
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    // The library reuses the buffer behind data, so each record is copied before the next read.
    // The loop ends at the first result other than 1.
    while (pcap_next_ex(file, &header, &data) == 1)
        records.push_back({std::vector<std::uint8_t>(data, data + header->caplen), header->len});
    pcap_close(file);
    return true;
}

bool WriteCaptureFile(const QString& path, const std::vector<CaptureRecord>& records)
{
    pcap_t* dead = pcap_open_dead(DLT_EN10MB, 65536);
    if (!dead)
        return false;
    pcap_dumper_t* writer = pcap_dump_open(dead, QFile::encodeName(path).constData());
    if (!writer) {
        pcap_close(dead);
        return false;
    }
    // Timestamps start at a fixed second and rise by one per record, so they do not depend on when
    // the test runs.
    long second = 1700000000;
    for (const CaptureRecord& r : records) {
        pcap_pkthdr header{};
        header.ts.tv_sec = second++;
        header.caplen = static_cast<bpf_u_int32>(r.bytes.size());
        header.len = r.wireLength;
        pcap_dump(reinterpret_cast<u_char*>(writer), &header, r.bytes.data());
    }
    pcap_dump_close(writer);
    pcap_close(dead);
    return true;
}

QStringList SharedCaptureFiles()
{
    const QString dir = testsupport::SharedDataFile("net450/fkie");
    if (dir.isEmpty())
        return {};
    QStringList files;
    for (const QString& name : QDir(dir).entryList({"*.pcap"}, QDir::Files, QDir::Name))
        files << QDir(dir).filePath(name);
    return files;
}

std::vector<std::uint8_t> SharedFrame(const QString& fileName)
{
    const QString path = testsupport::SharedDataFile("net450/fkie/" + fileName);
    std::vector<CaptureRecord> records;
    if (path.isEmpty() || !ReadCaptureFile(path, records) || records.empty())
        return {};
    return records.front().bytes;
}

int UdpOffset(const std::vector<std::uint8_t>& frame)
{
    // The low four bits of the first IPv4 byte count 32-bit words: 0x45 gives 14 + 4 * 5 = 34.
    return 14 + 4 * (frame.at(14) & 0x0F);
}

void Readdress(std::vector<std::uint8_t>& frame, const char* group, int port)
{
    in_addr address{};
    inet_pton(AF_INET, group, &address);
    // s_addr is already in network byte order, so its bytes are copied unswapped. The destination
    // sits 16 bytes into the IPv4 header, at 14 + 16 = 30. No checksum is recomputed.
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&address.s_addr), 4, frame.begin() + 30);
    const int udp = UdpOffset(frame);
    frame.at(udp + 2) = static_cast<std::uint8_t>(port >> 8);
    frame.at(udp + 3) = static_cast<std::uint8_t>(port & 0xFF);
}

CaptureWatcher::CaptureWatcher(TPCapReceiveThread& thread)
{
    // With this as context, Qt queues signals emitted on another thread to the watcher's own
    // thread, so the lists need no lock but fill only while events are served.
    connect(&thread, &TPCapReceiveThread::CaptureMessage, this,
            [this](unsigned message) { messages.push_back(message); });
    connect(&thread, &TPCapReceiveThread::StatusReport, this, [this](const QString& text, bool log) {
        statuses << text;
        logged.push_back(log);
    });
    connect(&thread, &TPCapReceiveThread::FailureReport, this, [this] { ++failures; });
}

bool CaptureWatcher::WaitFor(unsigned message, int count)
{
    // Counts everything since construction or the last Clear, so waiting for a second message of a
    // kind needs count 2.
    return testsupport::WaitUntil([&] { return Count(message) >= count; });
}

bool CaptureWatcher::WaitForFailure()
{
    return testsupport::WaitUntil([&] { return failures > 0; });
}

int CaptureWatcher::Count(unsigned message) const
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

void CaptureWatcher::Clear()
{
    messages.clear();
    statuses.clear();
    logged.clear();
    failures = 0;
}

std::vector<CapturedFrame> Drain(TPCapReceiveThread& thread, int* dropped)
{
    std::vector<CapturedFrame> frames;
    auto slot = std::make_unique<CapturedFrame>();
    int lost = 0;
    int total = 0;
    // Each call reports its own number of lost frames, hence the sum.
    while (thread.GetFrame(*slot, lost)) {
        frames.push_back(*slot);
        total += lost;
    }
    if (dropped)
        *dropped = total;
    return frames;
}

} // namespace net450test
