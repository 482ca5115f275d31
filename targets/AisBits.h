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

// A payload turned into its 6-bit values once, for reading many fields of one message.
class AisPayload {
public:
    static constexpr std::size_t kMaxChars = 512;
    // Takes the armoured characters up to the terminator (at most kMaxChars).
    void Unpack(const char* payload);
    int Chars() const { return chars_; }
    // The unsigned field of `count` (at most 32) bits from message bit `bit`; bits beyond the end read as 0.
    std::uint32_t Field(int bit, int count) const;
    // At most `count` 6-bit characters from message bit `bit` into out (count + 1 bytes): an at sign ends
    // the text, trailing blanks are removed.
    void Text(char* out, int bit, int count) const;

private:
    std::uint8_t values_[kMaxChars] = {};
    int chars_ = 0;
};
