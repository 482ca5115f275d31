// The ring of captured frames between the capture thread and the network window.
#include "net450/CaptureRing.h"

#include "net450/UdpChecksum.h"

#include <algorithm>
#include <cstring>
#include <mutex>

void CaptureRing::Put(const std::uint8_t* frame, int length)
{
    if (!frame || length <= 0 || length > kMaxCapturedFrame)
        return;
    std::lock_guard<CriticalSection> hold(lock_);
    const int next = (write_ + 1) % kSlots;
    if (next == read_) {
        ++dropped_;
        return;
    }
    CapturedFrame& slot = slots_[static_cast<std::size_t>(write_)];
    std::memcpy(slot.data, frame, static_cast<std::size_t>(length));
    std::memset(slot.data + length, 0, sizeof slot.data - static_cast<std::size_t>(length));
    slot.length = length;
    slot.checksumMissing = 0;
    slot.checksumBad = 0;
    slot.port = 0;
    // The filter admits only IPv4 UDP, but a frame too short for the headers it announces must not send the
    // receiver past its end.
    const int headerWords = length > kEthernetHeaderLength ? slot.data[kEthernetHeaderLength] & 0x0F : 0;
    const int udp = kEthernetHeaderLength + 4 * headerWords;
    if (headerWords < 5 || udp + 8 > length) {
        slot.checksumBad = 1;
        slot.payloadOffset = std::min(udp + 8, length);
    } else {
        if (slot.data[udp + 6] == 0 && slot.data[udp + 7] == 0)
            slot.checksumMissing = 1;
        else if (!UdpChecksumOk(length, slot.data))
            slot.checksumBad = 1;
        slot.port = slot.data[udp + 2] << 8 | slot.data[udp + 3];
        slot.payloadOffset = udp + 8;
    }
    write_ = next;
}

bool CaptureRing::Get(CapturedFrame& slot, int& dropped)
{
    std::lock_guard<CriticalSection> hold(lock_);
    if (read_ == write_)
        return false;
    slot = slots_[static_cast<std::size_t>(read_)];
    read_ = (read_ + 1) % kSlots;
    dropped = dropped_;
    dropped_ = 0;
    return true;
}
