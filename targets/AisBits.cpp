// Reading fields out of an armoured AIS payload.
#include "targets/AisBits.h"

#include <cstring>

unsigned SixBitValue(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 48 && u <= 87)
        return u - 48;
    if (u >= 96 && u <= 119)
        return u - 56;
    return 0;
}

unsigned ExtractBits(unsigned value, int topBit, int count)
{
    if (count <= 0)
        return 0;
    const int shift = topBit - count + 1;
    const unsigned mask = count >= 32 ? ~0u : ((1u << count) - 1u);
    return (shift >= 0 ? value >> shift : value << -shift) & mask;
}

unsigned GetAisBits(const char* payload, int charIndex, int bitIndex, int count)
{
    if (count <= 0 || charIndex < 0 || bitIndex < 0 || bitIndex > 5)
        return 0;
    if (count > 32)
        count = 32;
    // Walk to the first character, stopping at the terminator: what lies beyond it reads as 0.
    const char* p = payload;
    for (int i = 0; i < charIndex && *p; ++i)
        ++p;
    auto next = [&p]() -> unsigned {
        if (!*p)
            return 0;
        return SixBitValue(*p++);
    };
    const int first = bitIndex + 1 < count ? bitIndex + 1 : count;
    unsigned result = ExtractBits(next(), bitIndex, first);
    int remaining = count - first;
    while (remaining >= 6) {
        result = (result << 6) | next();
        remaining -= 6;
    }
    if (remaining > 0)
        result = (result << remaining) | ExtractBits(next(), 5, remaining);
    return result;
}

unsigned GetAisField(const char* payload, int bit, int count)
{
    return GetAisBits(payload, bit / 6, 5 - bit % 6, count);
}

void GetAisTextAt(const char* payload, char* out, int bit, int count)
{
    AisPayload p;
    p.Unpack(payload);
    p.Text(out, bit, count);
}

void GetAisText(const char* payload, char* out, int charIndex, int bitIndex, int count)
{
    GetAisTextAt(payload, out, 6 * charIndex + 5 - bitIndex, count);
}

namespace {

// SixBitValue of every byte.
struct SixBitTable {
    std::uint8_t value[256];
    constexpr SixBitTable() : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] =
                static_cast<std::uint8_t>(c >= 48 && c <= 87 ? c - 48 : (c >= 96 && c <= 119 ? c - 56 : 0));
    }
};
constexpr SixBitTable kSixBit;

} // namespace

void AisPayload::Unpack(const char* payload)
{
    const int n = static_cast<int>(strnlen(payload, kMaxChars));
    chars_ = n;
    // Four characters make three bytes; the characters missing from the last four count as 0.
    auto value = [payload, n](int i) {
        return i < n ? std::uint32_t{kSixBit.value[static_cast<unsigned char>(payload[i])]} : 0u;
    };
    std::uint8_t* out = bits_;
    for (int i = 0; i < n; i += 4) {
        const std::uint32_t v = value(i) << 18 | value(i + 1) << 12 | value(i + 2) << 6 | value(i + 3);
        out[0] = static_cast<std::uint8_t>(v >> 16);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        out[2] = static_cast<std::uint8_t>(v);
        out += 3;
    }
    std::memset(out, 0, kReadBytes);
}

void AisPayload::Text(char* out, int bit, int count) const
{
    // As Field(at, 6) for each character, without its checks: a character is read only below the end of
    // the payload, and the two bytes holding it are within the bits and the zero bytes after them.
    const int end = bit < 0 ? 0 : chars_ * 6;
    int n = 0;
    for (int at = bit; n < count && at < end; ++n, at += 6) {
        const std::uint32_t v = (std::uint32_t{bits_[at / 8]} << 8 | bits_[at / 8 + 1]) >> (10 - at % 8) & 63u;
        if (v == 0)
            break; // '@' ends the text: what follows it is padding
        out[n] = static_cast<char>(v < 32 ? v + 64 : v);
    }
    while (n > 0 && out[n - 1] == ' ')
        --n;
    out[n] = '\0';
}
