// The receiver's queues, capture filter, scan table, rejected items and result texts.
#include "net450/T450Receiver.h"

#include "net450/TransmissionGroups.h"

#include <algorithm>
#include <cstring>

// Holds the sentence queues that callers read by index, builds the capture filter from their
// ports, and hands out the scan table and the rejected items. A queue's index is its place in the
// order of adding. Adding a queue resets all of them, so unread sentences are lost, and removal
// takes them all at once. The filter text depends on the queues and on scan mode, so it has to be
// fetched again after either changes.
bool T450Receiver::AddQueue(int port, const char* sfi)
{
    if (port < kFirstGroupPort || sfi == nullptr || std::strlen(sfi) != 6)
        return false;
    queues_.emplace_back(port, sfi);
    for (NmeaQueue& q : queues_)
        q.Reset();
    return true;
}

bool T450Receiver::RemoveQueues()
{
    if (queues_.empty())
        return false;
    queues_.clear();
    return true;
}

bool T450Receiver::QueueHasData(int index) const
{
    return index >= 0 && index < QueueCount() && queues_[static_cast<std::size_t>(index)].HasData();
}

bool T450Receiver::ReadQueue(int index, char* buffer, int& length)
{
    // A refused index leaves buffer and length untouched.
    if (index < 0 || index >= QueueCount())
        return false;
    return queues_[static_cast<std::size_t>(index)].Get(buffer, length);
}

std::string T450Receiver::CaptureFilterText(bool allGroups) const
{
    std::vector<int> ports;
    if (scanMode_ || allGroups) {
        for (int p = kFirstGroupPort; p <= kLastGroupPort; ++p)
            ports.push_back(p);
    } else {
        // Queues on ports 60002, 60001 and 60002 give two terms joined by "or", first 60001, then
        // 60002.
        for (const NmeaQueue& q : queues_)
            ports.push_back(q.Port());
        if (ports.empty())
            return std::string();
        // Several queues may share a port with different SFIs. unique drops only neighbouring
        // repeats, so the sort must come first; it also lets front and back stand for the whole
        // range.
        std::sort(ports.begin(), ports.end());
        ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
        // AddQueue sets no upper limit on the port. One queue above the last group port empties
        // the whole filter, not just its own term.
        if (ports.front() < kFirstGroupPort || ports.back() > kLastGroupPort)
            return std::string();
    }
    std::string text = "ip and udp and ( ";
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (i > 0)
            text += "or ";
        text += "( dst port " + std::to_string(ports[i]) + " and dst host " +
                TransmissionGroupAddress(ports[i]) + " ) ";
    }
    return text + ")";
}

void T450Receiver::GetScanTable(std::vector<nmea_message>& messages) const
{
    messages.clear();
    for (const auto& entry : scanTable_)
        messages.push_back(entry.second);
}

void T450Receiver::StopRejectedCapture()
{
    rejectedCapture_ = false;
    // Items not yet popped are discarded with the stop.
    rejected_.clear();
}

bool T450Receiver::PopRejected(nmea_rejected& item)
{
    if (rejected_.empty())
        return false;
    // The move has to precede pop_front, which destroys the element.
    item = std::move(rejected_.front());
    rejected_.pop_front();
    return true;
}

std::string T450Receiver::ResultText(int code)
{
    switch (code) {
    case 0:
        return "No error, forwarded";
    case 1:
        return "No error, ignored";
    case 2:
        return "UDP input buffer overflow";
    case 3:
        return "UDP header error";
    case 4:
        return "UDP checksum error";
    case 5:
        return "Tag checksum error";
    case 6:
        return "Tag syntax error";
    case 7:
        return "Tag framing error";
    case 8:
        return "Tag block formatting error";
    case 9:
        return "Tag content error";
    case 10:
        return "NMEA syntax error";
    case 11:
        return "NMEA checksum error";
    case 12:
        return "Output buffer overflow";
    case 13:
        return "Incomplete tag message group";
    case 99:
        return "Unknown error";
    // Codes without a text, such as 14 to 98, give an empty string.
    default:
        return std::string();
    }
}
