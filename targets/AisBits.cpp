// Reading fields out of an armoured AIS payload.
#include "targets/AisBits.h"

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
    int n = 0;
    for (; n < static_cast<int>(kMaxChars) && payload[n] != '\0'; ++n)
        values_[n] = kSixBit.value[static_cast<unsigned char>(payload[n])];
    chars_ = n;
}

std::uint32_t AisPayload::Field(int bit, int count) const
{
    if (count <= 0 || bit < 0)
        return 0;
    if (count > 32)
        count = 32;
    const int first = bit / 6;
    const int last = (bit + count - 1) / 6;
    if (first >= chars_)
        return 0;
    std::uint64_t bits = 0;
    for (int c = first; c <= last; ++c)
        bits = bits << 6 | (c < chars_ ? values_[c] : 0u);
    const int below = (last + 1) * 6 - (bit + count);
    const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
    return static_cast<std::uint32_t>(bits >> below & mask);
}

void AisPayload::Text(char* out, int bit, int count) const
{
    int n = 0;
    for (; n < count; ++n) {
        const std::uint32_t v = Field(bit + 6 * n, 6);
        if (v == 0)
            break; // '@' ends the text: what follows it is padding
        out[n] = static_cast<char>(v < 32 ? v + 64 : v);
    }
    while (n > 0 && out[n - 1] == ' ')
        --n;
    out[n] = '\0';
}
