// Receiver of the IEC 61162-450 network input: datagrams in, validated sentences out to receive queues.
#pragma once

#include "net450/NmeaMessage.h"
#include "net450/NmeaQueue.h"
#include "net450/ReceiverCounters.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Result codes of datagrams and lines, as ResultText names them.
enum ReceiverResult {
    kResultForwarded = 0,
    kResultIgnored = 1,
    kResultIncompleteGroup = 13,
    kResultUnknown = 99,
};

// Runs on the main thread only: the network window feeds it, the sensor input reads its queues.
class T450Receiver {
public:
    T450Receiver();

    // One captured UDP datagram: payload holds length bytes followed by a NUL and is cut in place.
    // dropped is the number of frames the capture ring lost since the previous call.
    void ProcessDatagram(int port, char* payload, const int& length, int dropped, bool checksumBad);

    void SetOwnSfi(const char* sfi);
    const char* OwnSfi() const { return ownSfi_; }

    // Receive queues, one per (group port, source SFI); adding one empties them all.
    bool AddQueue(int port, const char* sfi);
    bool RemoveQueues();
    int QueueCount() const { return static_cast<int>(queues_.size()); }
    bool QueueHasData(int index) const;
    bool ReadQueue(int index, char* buffer, int& length);

    // Packet-filter expression selecting the groups of the queues (all groups while scanning or with
    // allGroups); empty when none can be formed.
    std::string CaptureFilterText(bool allGroups) const;

    void StartScan() { scanMode_ = true; }
    void StopScan() { scanMode_ = false; }
    void ClearScanTable() { scanTable_.clear(); }
    void GetScanTable(std::vector<nmea_message>& messages) const;

    void StartRejectedCapture() { rejectedCapture_ = true; }
    void StopRejectedCapture();
    bool PopRejected(nmea_rejected& item);

    void GetCounters(ReceiverCounters& counters) const { counters = counters_; }
    void ClearCounters() { counters_.Clear(); }

    static std::string ResultText(int code);
    static int ResultCode(const ReceiverCounters& counts);
    // Multicast address of a group port ("239.192.0.1" for 60001); empty for any other port.
    static std::string TransmissionGroupAddress(int port);

private:
    using GroupKey = std::pair<std::string, int>; // port text, source and group id; then the port itself
    using GroupMap = std::map<GroupKey, nmea_message_group>;

    void ProcessPayload(int port, char* text, bool& forwarded);
    void ProcessLine(int port, char* line, bool& forwarded);
    bool AcceptSentence(const nmea_message& message, ReceiverCounters& counts) const;
    void DeliverSentence(const nmea_message& message);
    void DeliverGroup(nmea_message_group& group);
    void CollectGroup(const nmea_message& message, const std::string& rawLine);
    GroupMap::iterator FindGroup(int port, const char* source);
    void DropGroup(GroupMap::iterator group);
    void OpenGroup(const nmea_message& message, const std::string& rawLine);
    void QueueRejected(int code);

    char ownSfi_[7];
    ReceiverCounters counters_;
    bool scanMode_ = false;
    std::deque<NmeaQueue> queues_; // never moved: the rings point into themselves
    std::map<std::string, nmea_message> scanTable_;
    GroupMap openGroups_;
    bool rejectedCapture_ = false;
    nmea_rejected current_;
    std::deque<nmea_rejected> rejected_;
};

// True when the group holds its total of distinct sentence numbers; sorts the messages by sentence
// number and removes repeated numbers (the first arrival stays).
bool IsGroupComplete(nmea_message_group& group);
