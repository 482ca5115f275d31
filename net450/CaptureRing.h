// The ring of captured frames between the capture thread, which fills it, and the network window, which
// empties it.
#pragma once

#include "platform/sys/CriticalSection.h"

#include <array>
#include <cstdint>

constexpr int kMaxCapturedFrame = 1460;
constexpr int kEthernetHeaderLength = 14;

// One captured Ethernet frame with what the window needs to hand its UDP payload on.
struct CapturedFrame {
    // The frame, then zero bytes: the receiver may read one byte past the frame.
    std::uint8_t data[kMaxCapturedFrame + 4];
    std::int32_t length;
    // Where the UDP payload starts within data (never beyond length).
    std::int32_t payloadOffset;
    // The frame's UDP checksum field is 0.
    std::uint8_t checksumMissing;
    // The UDP checksum test failed (or the frame is too short for its own headers).
    std::uint8_t checksumBad;
    // UDP destination port, host order.
    std::int32_t port;
};

class CaptureRing {
public:
    static constexpr int kSlots = 8192;

    // Stores a copy of the frame with its checksum flags, port and payload offset. Null frames, empty ones
    // and frames over kMaxCapturedFrame bytes are ignored; when kSlots - 1 frames wait, the frame is
    // discarded and counted as dropped. Capture thread.
    void Put(const std::uint8_t* frame, int length);
    // Copies the oldest waiting frame into `slot` and hands over the count of frames dropped since the last
    // call, which starts again from 0. False when nothing waits. Window thread.
    bool Get(CapturedFrame& slot, int& dropped);

private:
    CriticalSection lock_;
    std::array<CapturedFrame, kSlots> slots_{};
    int write_ = 0;
    int read_ = 0;
    int dropped_ = 0;
};
