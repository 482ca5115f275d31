// Fuzz target: datagrams through the network receiver. The input is split into datagrams at "\xFF\xFF";
// the first byte of each chooses the checksum flag, the dropped count and whether the sentence header is
// put in front. Whatever comes in, only sound sentences may reach the queues, and every datagram is
// counted once.
#include "net450/SentenceValidator.h"
#include "net450/T450Receiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void CheckQueue(T450Receiver& r, int index)
{
    char buffer[1023];
    for (;;) {
        int length = sizeof buffer;
        if (!r.ReadQueue(index, buffer, length))
            return;
        if (length <= 0 || length >= static_cast<int>(sizeof buffer) || buffer[length] != '\0')
            std::abort();
        const std::string text(buffer, static_cast<std::size_t>(length));
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos || end - at > static_cast<std::size_t>(kMaxSentenceLength))
                std::abort();
            std::string sentence = text.substr(at, end - at);
            SentenceId id;
            ReceiverCounters counts;
            if (!ValidateSentence(sentence.c_str(), sentence.data(), id, counts))
                std::abort(); // a queued sentence is always a valid one
            at = end + 2;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    auto r = std::make_unique<T450Receiver>();
    r->AddQueue(60001, "GP0001");
    r->AddQueue(60002, "GP0001");
    r->AddQueue(60001, "AI0001");
    r->StartRejectedCapture();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    std::uint32_t datagrams = 0;
    std::uint32_t dropped = 0;
    while (at < input.size()) {
        std::size_t end = input.find("\xFF\xFF", at);
        if (end == std::string::npos)
            end = input.size();
        const std::string piece = input.substr(at, end - at);
        at = end + 2;
        if (piece.empty())
            continue;
        const unsigned flags = static_cast<unsigned char>(piece[0]);
        std::string payload = (flags & 1) ? std::string("UdPbC", 6) + piece.substr(1) : piece.substr(1);
        if (flags & 2)
            r->StartScan();
        else
            r->StopScan();
        const int port = 60001 + ((flags >> 2) & 1);
        const bool checksumBad = (flags & 0x30) == 0x30;
        const int drop = (flags & 0x40) ? 1 : 0;
        dropped += static_cast<std::uint32_t>(drop);
        const int length = static_cast<int>(payload.size());
        payload.push_back('\0');
        r->ProcessDatagram(port, payload.data(), length, drop, checksumBad);
        ++datagrams;
        if (flags & 0x80) {
            CheckQueue(*r, 0);
            CheckQueue(*r, 2);
        }
    }
    for (int i = 0; i < r->QueueCount(); ++i)
        CheckQueue(*r, i);
    ReceiverCounters c;
    r->GetCounters(c);
    if (c[kCountDropped] != dropped)
        std::abort();
    // A datagram is counted at most once as header error, checksum error, forwarded or ignored.
    if (c[kCountUdpHeader] + c[kCountUdpChecksum] + c[kCountForwarded] + c[kCountIgnored] > datagrams)
        std::abort();
    nmea_rejected item;
    while (r->PopRejected(item))
        if (T450Receiver::ResultText(item.code).empty())
            std::abort();
    return 0;
}
