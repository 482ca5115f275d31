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
    int n = 0;
    for (; n < count; ++n) {
        const unsigned v = GetAisField(payload, bit + 6 * n, 6);
        if (v == 0)
            break; // '@' ends the text: what follows it is padding
        out[n] = static_cast<char>(v < 32 ? v + 64 : v);
    }
    while (n > 0 && out[n - 1] == ' ')
        --n;
    out[n > 0 ? n : 0] = '\0';
}

void GetAisText(const char* payload, char* out, int charIndex, int bitIndex, int count)
{
    GetAisTextAt(payload, out, 6 * charIndex + 5 - bitIndex, count);
}
