// Key encoding: signed integers become big-endian with the sign bit flipped, text upper-case.
#include "platform/isam/IsamKeys.h"

#include <algorithm>

namespace {

// Both ranges lie 32 above their capitals, so 0xE9 becomes 0xC9. 0xF7 would turn into the
// multiplication sign 0xD7, and 0xFF stays because 0xDF is not its capital.
std::uint8_t UpperByte(std::uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<std::uint8_t>(c - 32);
    // Windows-1252 accented small letters, except the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<std::uint8_t>(c - 32);
    return c;
}

// The input and output must not overlap, since the integer branch reads from the far end while it
// writes from the near one.
void EncodeSegment(const IsamSegment& seg, const std::uint8_t* in, std::uint8_t* out)
{
    if (seg.mode == kSegSignedInt) {
        // Little-endian in, big-endian out; flipping the top bit orders negatives first.
        for (int i = 0; i < seg.length; ++i)
            out[i] = in[seg.length - 1 - i];
        // For two bytes, -1 becomes 7F FF, 0 becomes 80 00 and 1 becomes 80 01, which sort in that
        // order.
        if (seg.length > 0)
            out[0] ^= 0x80;
        return;
    }
    if (seg.mode == kSegUpperText) {
        bool ended = false;
        for (int i = 0; i < seg.length; ++i) {
            // Whatever follows the first zero byte is cleared, so leftovers behind a terminator
            // cannot make equal texts differ.
            ended = ended || in[i] == 0;
            out[i] = ended ? 0 : UpperByte(in[i]);
        }
        return;
    }
    std::copy(in, in + seg.length, out);
}

} // namespace

int IsamSegmentBytes(const IsamIndexDef& index)
{
    int n = 0;
    for (const IsamSegment& seg : index.segments)
        n += seg.length;
    return n;
}

std::vector<std::uint8_t> BuildIsamKey(const IsamIndexDef& index, const std::uint8_t* record,
                                       std::int64_t pos)
{
    std::vector<std::uint8_t> key(static_cast<std::size_t>(IsamSegmentBytes(index)));
    std::size_t at = 0;
    for (const IsamSegment& seg : index.segments) {
        EncodeSegment(seg, record + seg.offset, key.data() + at);
        at += seg.length;
    }
    if (index.duplicates) {
        // Position 258 is appended as 00 01 02 after a leading 00, so equal segments sort by
        // position.
        for (int shift = 24; shift >= 0; shift -= 8)
            key.push_back(static_cast<std::uint8_t>((pos >> shift) & 0xFF));
    }
    return key;
}

void TransformIsamKey(const IsamIndexDef& index, std::uint8_t* key)
{
    std::size_t at = 0;
    for (const IsamSegment& seg : index.segments) {
        // The segment is copied out first because EncodeSegment cannot work in place.
        std::uint8_t tmp[256];
        const int len = std::min<int>(seg.length, sizeof tmp);
        std::copy(key + at, key + at + len, tmp);
        IsamSegment local = seg;
        local.offset = 0;
        local.length = static_cast<std::uint16_t>(len);
        EncodeSegment(local, tmp, key + at);
        at += seg.length;
    }
}
