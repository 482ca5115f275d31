// The UDP checksum test on frames of the shared captures, as they are and altered.
#include "net450/UdpChecksum.h"
#include "net450/CaptureRing.h"
#include "net450/tests/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using net450test::SharedFrame;
using net450test::UdpOffset;
using FrameUdpChecksumTest = std::vector<std::uint8_t>;

int UdpLength(const FrameUdpChecksumTest& f)
{
    // The length field is bytes 4 and 5 of the UDP header, high byte first, and it counts the 8
    // header bytes too.
    const int udp = UdpOffset(f);
    return f[udp + 4] << 8 | f[udp + 5];
}

TEST(UdpChecksumTest, FramesOfTheSharedCaptures)
{
    const FrameUdpChecksumTest even = SharedFrame("iec-61162-450-nmea.pcap");
    const FrameUdpChecksumTest odd = SharedFrame("nmea-0183.pcap");
    const FrameUdpChecksumTest real = SharedFrame("iec-61162-450-nmea-multisentence.pcap");
    if (even.empty() || odd.empty() || real.empty())
        GTEST_SKIP() << "shared captures not present";
    // Parity matters because the checksum adds 16-bit words: the last byte of an odd datagram is
    // summed as if a zero byte followed. The cases below need a frame of either kind.
    ASSERT_EQ(UdpLength(even) % 2, 0);
    ASSERT_EQ(UdpLength(odd) % 2, 1);

    // The frames begin with 14 bytes of Ethernet header. So f[14] holds the IPv4 version and
    // header length, where 0x44 says four 32-bit words, and f[29] is the last byte of the source
    // address (14 + 12 + 3).
    struct Case {
        const char* name;
        const FrameUdpChecksumTest* frame;
        std::function<void(FrameUdpChecksumTest&)> change;
        bool ok;
        bool missing;
    } cases[] = {
        {"good, even length", &even, [](FrameUdpChecksumTest&) {}, true, false},
        {"good, odd length", &odd, [](FrameUdpChecksumTest&) {}, true, false},
        // The equipment left its checksum unfinished (offloaded to the adapter).
        {"bad, from real equipment", &real, [](FrameUdpChecksumTest&) {}, false, false},
        {"bad, payload byte changed", &even, [](FrameUdpChecksumTest& f) { f[f.size() - 3] ^= 0x20; }, false,
         false},
        {"bad, odd length's last byte changed", &odd,
         [](FrameUdpChecksumTest& f) { f[UdpOffset(f) + UdpLength(f) - 1] ^= 1; }, false, false},
        {"bad, source address changed", &even, [](FrameUdpChecksumTest& f) { f[29] ^= 1; }, false, false},
        {"zero checksum field", &even,
         [](FrameUdpChecksumTest& f) { f[UdpOffset(f) + 6] = f[UdpOffset(f) + 7] = 0; }, false, true},
        // Ethernet padding after the datagram is not summed.
        {"good, with trailing padding", &odd,
         [](FrameUdpChecksumTest& f) {
             f.insert(f.end(), {0x55, 0xAA, 0x33});
         },
         true, false},
        {"UDP length beyond the frame", &even, [](FrameUdpChecksumTest& f) { f.resize(f.size() - 1); }, false,
         false},
        {"IPv4 header length below 5", &even, [](FrameUdpChecksumTest& f) { f[14] = 0x44; }, false, false},
    };
    auto ring = std::make_unique<CaptureRing>();
    auto slot = std::make_unique<CapturedFrame>();
    for (const Case& c : cases) {
        // Works on a copy, since several cases alter the same captured frame.
        FrameUdpChecksumTest f = *c.frame;
        c.change(f);
        EXPECT_EQ(UdpChecksumOk(static_cast<int>(f.size()), f.data()), c.ok) << c.name;
        // The ring's flags for the same frame.
        ring->Put(f.data(), static_cast<int>(f.size()));
        int dropped = -1;
        ASSERT_TRUE(ring->Get(*slot, dropped)) << c.name;
        EXPECT_EQ(slot->checksumMissing != 0, c.missing) << c.name;
        // A zero checksum field means that the sender computed none, so the ring marks the frame
        // as missing its checksum and not as bad, although UdpChecksumOk returns false for it.
        EXPECT_EQ(slot->checksumBad != 0, !c.ok && !c.missing) << c.name;
    }
}

TEST(UdpChecksumTest, ShortOrNullFramesFail)
{
    // Ethernet, IPv4 and UDP headers take at least 14 + 20 + 8 = 42 bytes, so 41 is one short.
    const std::uint8_t bytes[41] = {};
    EXPECT_FALSE(UdpChecksumOk(0, nullptr));
    EXPECT_FALSE(UdpChecksumOk(41, bytes));
}

} // namespace
