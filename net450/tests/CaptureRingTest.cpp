// The ring of captured frames: what enters, what is dropped when full, what each slot carries.
#include "net450/CaptureRing.h"
#include "net450/tests/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FrameBytes = std::vector<std::uint8_t>;

// An Ethernet frame with an IPv4 header of `headerWords` words and a UDP header to `port`, of `length`
// bytes; the UDP checksum field is left as given.
FrameBytes MakeFrame(int length, int port = 60004, int headerWords = 5, int checksum = 0x1234)
{
    FrameBytes f(static_cast<std::size_t>(length), 0x61);
    f[12] = 0x08;
    f[13] = 0x00;
    f[14] = static_cast<std::uint8_t>(0x40 | headerWords);
    const int udp = 14 + 4 * headerWords;
    if (udp + 8 <= length) {
        f[udp + 2] = static_cast<std::uint8_t>(port >> 8);
        f[udp + 3] = static_cast<std::uint8_t>(port);
        f[udp + 4] = static_cast<std::uint8_t>((length - udp) >> 8);
        f[udp + 5] = static_cast<std::uint8_t>(length - udp);
        f[udp + 6] = static_cast<std::uint8_t>(checksum >> 8);
        f[udp + 7] = static_cast<std::uint8_t>(checksum);
    }
    return f;
}

struct RingTest : testing::Test {
    std::unique_ptr<CaptureRing> ring = std::make_unique<CaptureRing>();
    std::unique_ptr<CapturedFrame> slot = std::make_unique<CapturedFrame>();
    int dropped = -1;
};

TEST_F(RingTest, OnlyFramesUpTo1460BytesEnter)
{
    const FrameBytes big = MakeFrame(1461);
    const FrameBytes fits = MakeFrame(1460);
    ring->Put(nullptr, 100);
    ring->Put(fits.data(), 0);
    ring->Put(big.data(), 1461);
    EXPECT_FALSE(ring->Get(*slot, dropped));
    ring->Put(fits.data(), 1460);
    ASSERT_TRUE(ring->Get(*slot, dropped));
    EXPECT_EQ(slot->length, 1460);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(slot->data[1460], 0);
}

TEST_F(RingTest, AFullRingDropsAndCountsUntilTheNextGet)
{
    const FrameBytes f = MakeFrame(60);
    for (int i = 0; i < CaptureRing::kSlots - 1; ++i)
        ring->Put(f.data(), static_cast<int>(f.size()));
    const FrameBytes last = MakeFrame(61);
    ring->Put(last.data(), static_cast<int>(last.size()));
    ASSERT_TRUE(ring->Get(*slot, dropped));
    EXPECT_EQ(dropped, 1);
    ASSERT_TRUE(ring->Get(*slot, dropped));
    EXPECT_EQ(dropped, 0);
    // Room again: the next frame enters behind the waiting ones.
    ring->Put(last.data(), static_cast<int>(last.size()));
    int count = 0;
    int lastLength = 0;
    while (ring->Get(*slot, dropped)) {
        ++count;
        lastLength = slot->length;
        EXPECT_EQ(dropped, 0);
    }
    EXPECT_EQ(count, CaptureRing::kSlots - 2);
    EXPECT_EQ(lastLength, 61);
}

TEST_F(RingTest, SlotCarriesPortPayloadOffsetAndZeroesAfterTheFrame)
{
    struct Case {
        const char* name;
        FrameBytes frame;
        int port;
        int payloadOffset;
        bool missing;
        bool bad;
    } cases[] = {
        {"plain header", MakeFrame(80, 60004), 60004, 42, false, true},
        {"header with options", MakeFrame(90, 60016, 6), 60016, 46, false, true},
        {"zero checksum", MakeFrame(80, 60001, 5, 0), 60001, 42, true, false},
        // Too short for the headers it announces: nothing past the frame is handed on.
        {"headers beyond the frame", MakeFrame(50, 60004, 15), 0, 50, false, true},
        {"IPv4 header length below 5", MakeFrame(80, 60004, 2), 0, 30, false, true},
    };
    // A long frame first, so that later slots would show its leftovers if the ring kept them.
    const FrameBytes longFrame(1460, 0xEE);
    for (int i = 0; i < CaptureRing::kSlots; ++i) {
        ring->Put(longFrame.data(), 1460);
        ring->Get(*slot, dropped);
    }
    for (const Case& c : cases) {
        ring->Put(c.frame.data(), static_cast<int>(c.frame.size()));
        ASSERT_TRUE(ring->Get(*slot, dropped)) << c.name;
        EXPECT_EQ(slot->port, c.port) << c.name;
        EXPECT_EQ(slot->payloadOffset, c.payloadOffset) << c.name;
        EXPECT_LE(slot->payloadOffset, slot->length) << c.name;
        EXPECT_EQ(slot->checksumMissing != 0, c.missing) << c.name;
        EXPECT_EQ(slot->checksumBad != 0, c.bad) << c.name;
        for (std::size_t i = c.frame.size(); i < sizeof slot->data; ++i)
            ASSERT_EQ(slot->data[i], 0) << c.name << " byte " << i;
        EXPECT_TRUE(std::equal(c.frame.begin(), c.frame.end(), slot->data)) << c.name;
    }
}

} // namespace
