// Datagram processing of the network receiver: header, lines, tag blocks, validation, groups, delivery.
#include "net450/T450Receiver.h"

#include "net450/TalkerFormatterTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kSentenceHeader[] = "UdPbC";
// An open group that grows beyond this without completing is dropped: "n:" numbers lines up to 999.
constexpr std::size_t kMaxGroupMessages = 999;

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

// Seven bytes include the terminating NUL; this SFI holds until SetOwnSfi replaces it.
T450Receiver::T450Receiver()
{
    std::memcpy(ownSfi_, "EI9999", 7);
}

// A longer SFI is cut to six characters, and a null pointer leaves it empty. Clearing first
// supplies the NUL that strncpy omits when it copies all six.
void T450Receiver::SetOwnSfi(const char* sfi)
{
    std::memset(ownSfi_, 0, sizeof ownSfi_);
    if (sfi != nullptr)
        std::strncpy(ownSfi_, sfi, 6);
}

// Stores a copy of current_, so port and text must be set before the call.
void T450Receiver::QueueRejected(int code)
{
    current_.code = code;
    rejected_.push_back(current_);
}

// Accounts for ring drops first, then sorts the datagram into bad checksum, good header or bad
// header. The text after the header is read up to its NUL, not up to length, so the payload must
// be terminated; it is also overwritten during parsing. A null payload returns before even the
// drops are counted.
void T450Receiver::ProcessDatagram(int port, char* payload, const int& length, int dropped, bool checksumBad)
{
    if (payload == nullptr)
        return;
    if (dropped > 0)
        counters_[kCountDropped] += static_cast<std::uint32_t>(dropped);
    const int size = length > 0 ? length : 0;
    if (rejectedCapture_) {
        current_.port = port;
        current_.text.assign(payload, static_cast<std::size_t>(size));
    }
    if (checksumBad) {
        ++counters_[kCountUdpChecksum];
        // Codes follow the count's index plus 2: 2 + 2 = 4 here, and 1 + 2 = 3 for the missing
        // header below.
        if (rejectedCapture_)
            QueueRejected(4);
        return;
    }
    if (size >= 6 && std::memcmp(payload, kSentenceHeader, 5) == 0 && payload[5] == '\0') {
        bool forwarded = false;
        char* text = payload + 6;
        // Must be worked out before ProcessPayload, which writes NULs over the line ends. A
        // datagram holding only line ends counts as neither forwarded nor ignored.
        const bool anyLine =
            std::any_of(text, text + std::strlen(text), [](char c) { return !IsLineEnd(c); });
        ProcessPayload(port, text, forwarded);
        if (anyLine)
            ++counters_[forwarded ? kCountForwarded : kCountIgnored];
        return;
    }
    ++counters_[kCountUdpHeader];
    if (rejectedCapture_)
        QueueRejected(3);
}

// Cuts the text into lines in place. In "A\r\nB" the CR becomes a NUL, the LF is skipped on the
// next round, and B is handled although no line end follows it.
void T450Receiver::ProcessPayload(int port, char* text, bool& forwarded)
{
    char* p = text;
    while (*p != '\0') {
        while (IsLineEnd(*p))
            ++p;
        if (*p == '\0')
            break;
        char* line = p;
        while (*p != '\0' && !IsLineEnd(*p))
            ++p;
        if (*p != '\0')
            *p++ = '\0';
        ProcessLine(port, line, forwarded);
    }
}

// Takes one line through tag block, queue match, validation and acceptance, then to a group or
// straight to the queues. Faults gather in a fresh record, because ValidateSentence judges by it
// and the result code must concern this line alone; they join the totals at the end.
void T450Receiver::ProcessLine(int port, char* line, bool& forwarded)
{
    ReceiverCounters counts;
    nmea_message message;
    std::string raw;
    // Parsing and validation work in the line's own buffer, so the original text has to be saved
    // first.
    if (rejectedCapture_) {
        raw = line;
        current_.text = raw;
    }
    if (ParseTagBlocks(line, line, message.tag, counts, ownSfi_, false)) {
        message.port = port;
        // The sentence is not identified yet, so matching can use only the port and tag block. A
        // matched line marks the datagram as forwarded even if validation then rejects it.
        const bool matched = std::any_of(queues_.begin(), queues_.end(),
                                         [&](const NmeaQueue& q) { return q.Matches(message); });
        if (matched)
            forwarded = true;
        // In scan mode unmatched lines are validated as well, but only for the scan table;
        // delivery still requires a match.
        if ((matched || scanMode_) && ValidateSentence(line, line, message.id, counts) &&
            AcceptSentence(message, counts)) {
            std::snprintf(message.text, sizeof message.text, "%s\r\n", line);
            const TagBlockData& tag = message.tag;
            // A group of one needs no collecting and is delivered at once.
            const bool grouped = tag.groupTotal >= 2 && tag.groupSentence >= 0 && tag.groupId >= 0;
            if (matched && grouped) {
                CollectGroup(message, raw);
            } else {
                // An ungrouped line from the same port and source means that source's open group
                // was broken off, so it is dropped before the line is delivered.
                if (matched && !openGroups_.empty()) {
                    const auto open = FindGroup(port, tag.source);
                    if (open != openGroups_.end())
                        DropGroup(open);
                }
                if (matched)
                    DeliverSentence(message);
            }
            if (scanMode_) {
                nmea_message entry = message;
                // Cuts off the CR LF appended above.
                entry.text[std::strlen(line)] = '\0';
                // A newer sentence with the same port, source, talker and formatter replaces the
                // older entry.
                scanTable_[std::to_string(port) + tag.source + message.id.talker + message.id.formatter] =
                    entry;
            }
        }
    }
    if (rejectedCapture_ && counts.AnyOf(kCountTagChecksum, kCountOutputOverflow)) {
        current_.port = port;
        current_.text = raw;
        QueueRejected(ResultCode(counts));
    }
    for (int i = 0; i < kReceiverCountTotal; ++i)
        counters_[i] += counts[i];
}

// Faults in the tag content are counted, but a line addressed only to another station is refused
// without a count and so is not listed as rejected.
bool T450Receiver::AcceptSentence(const nmea_message& message, ReceiverCounters& counts) const
{
    const TagBlockData& tag = message.tag;
    if (tag.lineCount == -1 || !tag.hasSource) {
        ++counts[kCountTagContent];
        return false;
    }
    if (tag.toOtherStation && !tag.toOwnStation)
        return false;
    const SentenceId& id = message.id;
    const bool group = tag.groupTotal >= 0 && tag.groupSentence >= 0 && tag.groupId >= 0;
    const bool numbered = id.sentenceNumber >= 0 && id.sentenceTotal >= 0 && id.sequenceId >= 0;
    // The tag group must cover the whole multi-sentence message: a group of 2 cannot hold a
    // sentence numbered as part of 3.
    if (group && numbered && tag.groupTotal < id.sentenceTotal) {
        ++counts[kCountTagContent];
        return false;
    }
    return true;
}

// Searches by port and source because the map key also contains the group id. At most one group
// per port and source is open, since CollectGroup drops the old one before opening another.
T450Receiver::GroupMap::iterator T450Receiver::FindGroup(int port, const char* source)
{
    return std::find_if(openGroups_.begin(), openGroups_.end(), [&](const GroupMap::value_type& g) {
        return g.second.port == port && std::strcmp(g.second.source, source) == 0;
    });
}

void T450Receiver::DropGroup(GroupMap::iterator group)
{
    // Added to the totals directly, one for each collected message, so the line that caused the
    // drop is not blamed for it.
    counters_[kCountTagContent] += static_cast<std::uint32_t>(group->second.messages.size());
    if (rejectedCapture_) {
        const int port = current_.port;
        current_.code = kResultIncompleteGroup;
        // Texts were kept only for lines that arrived while rejected lines were being captured, so
        // there may be fewer texts than messages.
        for (const std::string& text : group->second.texts)
            rejected_.push_back(nmea_rejected{port, text, kResultIncompleteGroup});
    }
    openGroups_.erase(group);
}

// No completeness check is needed here, as collected groups have a total of at least 2.
void T450Receiver::OpenGroup(const nmea_message& message, const std::string& rawLine)
{
    const GroupKey key(std::string(TransmissionGroupPortText(message.port)) + message.tag.source +
                           static_cast<char>(message.tag.groupId),
                       message.port);
    nmea_message_group& group = openGroups_[key];
    group = nmea_message_group();
    group.port = message.port;
    std::memcpy(group.source, message.tag.source, sizeof group.source);
    group.groupId = message.tag.groupId;
    group.total = message.tag.groupTotal;
    group.messages.push_back(message);
    if (rejectedCapture_)
        group.texts.push_back(rawLine);
}

// Adds to the source's open group, or starts a new one when the id or total changes or the size
// limit is reached. Lines may arrive in any order.
void T450Receiver::CollectGroup(const nmea_message& message, const std::string& rawLine)
{
    const auto open = FindGroup(message.port, message.tag.source);
    if (open == openGroups_.end()) {
        OpenGroup(message, rawLine);
        return;
    }
    nmea_message_group& group = open->second;
    if (group.groupId != message.tag.groupId || group.total != message.tag.groupTotal ||
        group.messages.size() >= kMaxGroupMessages) {
        // This erases the entry that group refers to, so group must not be used afterwards.
        DropGroup(open);
        OpenGroup(message, rawLine);
        return;
    }
    group.messages.push_back(message);
    if (rejectedCapture_)
        group.texts.push_back(rawLine);
    if (IsGroupComplete(group)) {
        if (!group.messages.empty())
            DeliverGroup(group);
        openGroups_.erase(open);
    }
}

bool IsGroupComplete(nmea_message_group& group)
{
    if (group.messages.size() < static_cast<std::size_t>(std::max(group.total, 0)))
        return false;
    auto& m = group.messages;
    // A stable sort keeps the earliest copy of a repeated line, and unique needs the repeats side
    // by side.
    std::stable_sort(m.begin(), m.end(), [](const nmea_message& a, const nmea_message& b) {
        return a.tag.groupSentence < b.tag.groupSentence;
    });
    m.erase(std::unique(m.begin(), m.end(),
                        [](const nmea_message& a, const nmea_message& b) {
                            return a.tag.groupSentence == b.tag.groupSentence;
                        }),
            m.end());
    return m.size() >= static_cast<std::size_t>(group.total);
}

void T450Receiver::DeliverSentence(const nmea_message& message)
{
    for (NmeaQueue& queue : queues_) {
        // Reset for each queue, so one full queue is not counted again for the next.
        bool full = false;
        queue.Put(message, full);
        if (full)
            ++counters_[kCountOutputOverflow];
    }
}

// Relies on IsGroupComplete having sorted the messages. Each queue gets the whole group before the
// next queue is served.
void T450Receiver::DeliverGroup(nmea_message_group& group)
{
    for (NmeaQueue& queue : queues_)
        for (const nmea_message& message : group.messages) {
            bool full = false;
            queue.Put(message, full);
            if (full)
                ++counters_[kCountOutputOverflow];
        }
}

// The lowest index wins when several counts are set: a tag syntax fault (index 4) gives 6 even if
// an NMEA checksum fault (index 9) is present too.
int T450Receiver::ResultCode(const ReceiverCounters& counts)
{
    for (int i = kCountDropped; i <= kCountOutputOverflow; ++i)
        if (counts[i] != 0)
            return i + 2;
    if (counts[kCountIgnored] != 0)
        return kResultIgnored;
    if (counts[kCountForwarded] != 0)
        return kResultForwarded;
    return kResultUnknown;
}
