// The UDP checksum test of a captured Ethernet frame carrying IPv4.
#include "net450/UdpChecksum.h"

namespace {

// Verifies a captured frame's UDP checksum by adding up big-endian 16-bit words. Each length is
// checked against the captured bytes before anything behind it is read, and the sum is folded to
// 16 bits at the end.
constexpr int kEthernetHeader = 14;

std::uint32_t Word(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

} // namespace

bool UdpChecksumOk(int length, const std::uint8_t* frame)
{
    if (!frame || length < kEthernetHeader + 20 + 8)
        return false;
    const int headerWords = frame[kEthernetHeader] & 0x0F;
    if (headerWords < 5)
        return false;
    // The IPv4 header length counts 32-bit words: 5 puts the UDP header at 14 + 20 = 34.
    const int udp = kEthernetHeader + 4 * headerWords;
    if (udp + 8 > length)
        return false;
    const int udpLength = static_cast<int>(Word(frame + udp + 4));
    if (udpLength < 8 || udp + udpLength > length)
        return false;

    // Pseudo-header: source and destination address, zero and protocol 17, UDP length.
    std::uint32_t sum = 0;
    for (int i = kEthernetHeader + 12; i < kEthernetHeader + 20; i += 2)
        sum += Word(frame + i);
    sum += 17;
    sum += static_cast<std::uint32_t>(udpLength);
    const std::uint8_t* p = frame + udp;
    int i = 0;
    for (; i + 1 < udpLength; i += 2)
        sum += Word(p + i);
    // An odd last byte is the high half of a zero-padded word.
    if (i < udpLength)
        sum += static_cast<std::uint32_t>(p[i]) << 8;
    // Adds the carries back in: 0x2FFFD becomes 0xFFFD + 2 = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return sum == 0xFFFF;
}
