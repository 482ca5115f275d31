// Reading fields out of an armoured AIS payload.
#pragma once

#include <cstddef>
#include <cstdint>

// The 6-bit value of an armoured character; characters outside the alphabet give 0.
unsigned SixBitValue(char c);
// `count` bits of `value` ending (downwards) at bit `topBit` (bit 0 least significant).
unsigned ExtractBits(unsigned value, int topBit, int count);
// The unsigned field of `count` (at most 32) bits starting at bit `bitIndex` (5 most significant) of
// character `charIndex`, most significant bit first. Bits beyond the end of the payload read as 0.
unsigned GetAisBits(const char* payload, int charIndex, int bitIndex, int count);
// The same by message bit number (ITU-R M.1371 numbering from 0).
unsigned GetAisField(const char* payload, int bit, int count);
// At most `count` 6-bit characters from the message bit `bit` into out (count + 1 bytes): an at sign ends
// the text, trailing blanks are removed.
void GetAisTextAt(const char* payload, char* out, int bit, int count);
void GetAisText(const char* payload, char* out, int charIndex, int bitIndex, int count);

// A payload turned into its bits once, for reading many fields of one message.
class AisPayload {
public:
    static constexpr std::size_t kMaxChars = 512;
    // Takes the armoured characters up to the terminator (at most kMaxChars).
    void Unpack(const char* payload);
    int Chars() const { return chars_; }
    // The unsigned field of `count` (at most 32) bits from message bit `bit`; bits beyond the end read as 0.
    std::uint32_t Field(int bit, int count) const
    {
        if (count <= 0 || bit < 0 || bit >= chars_ * 6)
            return 0;
        if (count > 32)
            count = 32;
        // The five bytes from the one holding `bit` hold the whole field; those after the payload are 0.
        const std::uint8_t* p = bits_ + bit / 8;
        const std::uint64_t v = std::uint64_t{p[0]} << 32 | std::uint64_t{p[1]} << 24 |
                                std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 8 | p[4];
        return static_cast<std::uint32_t>(v >> (40 - bit % 8 - count) & ((std::uint64_t{1} << count) - 1));
    }
    // At most `count` 6-bit characters from message bit `bit` into out (count + 1 bytes): an at sign ends
    // the text, trailing blanks are removed.
    void Text(char* out, int bit, int count) const;

private:
    static constexpr std::size_t kReadBytes = 5;
    // The message bits, most significant first, and kReadBytes zero bytes after them.
    std::uint8_t bits_[kMaxChars * 6 / 8 + kReadBytes] = {};
    int chars_ = 0;
};
