// Tests on eight characters at once, held in a 64-bit word as they lie in memory (little-endian machines):
// the sentence assembly skips and copies the plain characters of a sentence a word at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace wordscan {

constexpr bool kAvailable = std::endian::native == std::endian::little;

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;
constexpr std::uint64_t kLows7 = 0x7F7F7F7F7F7F7F7Fu;

inline std::uint64_t Load(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The high bit of the bytes below `below` (at most 128). Exact up to the first such byte; the borrow may
// flag bytes after it, so only the lowest flag is to be used.
constexpr std::uint64_t BytesBelow(std::uint64_t w, unsigned below)
{
    return (w - kOnes * below) & ~w & kHighs;
}

// The high bit of every byte equal to c, exactly.
constexpr std::uint64_t BytesEqual(std::uint64_t w, unsigned char c)
{
    const std::uint64_t t = w ^ (kOnes * c);
    return ~(((t & kLows7) + kLows7) | t | kLows7);
}

// The number of bytes before the first flagged one (8 when none is).
constexpr int BytesBefore(std::uint64_t flags)
{
    return flags == 0 ? 8 : std::countr_zero(flags) / 8;
}

// All bits of the first n (0-8) bytes.
constexpr std::uint64_t FirstBytes(int n)
{
    return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}

// Whether byte n - 1 (n 1-8) is flagged.
constexpr bool LastFlagged(std::uint64_t flags, int n)
{
    return (flags >> (8 * n - 1) & 1) != 0;
}

// The number of flagged bytes, for the few flags expected.
constexpr int FlagCount(std::uint64_t flags)
{
    int n = 0;
    for (; flags != 0; flags &= flags - 1)
        ++n;
    return n;
}

// The XOR of the eight bytes.
constexpr std::uint8_t XorOfBytes(std::uint64_t w)
{
    w ^= w >> 32;
    w ^= w >> 16;
    w ^= w >> 8;
    return static_cast<std::uint8_t>(w);
}

} // namespace wordscan
