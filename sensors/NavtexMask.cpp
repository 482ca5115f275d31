// NAVTEX area and message-type masks.
#include "sensors/NavtexMask.h"

#include "platform/sys/Hex.h"

namespace {

// Mask texts are written in upper case; a lower-case letter is not a digit there.
int UpperHexDigit(char c)
{
    return c >= 'a' && c <= 'f' ? -1 : HexDigitValue(c);
}

} // namespace

// Reads the text from its end, so the last digit holds A to D: "00000005" turns on flags 0 and 2,
// the letters A and C.
void NavtexMaskFromHex(std::string_view text, bool flags[kNavtexMaskFlags], bool def)
{
    // Only the letter flags get the default, so flags 26-31 must already hold a value when the
    // caller passes the array in.
    for (int i = 0; i < kNavtexMaskLetters; ++i)
        flags[i] = def;
    int flag = 0;
    for (auto it = text.rbegin(); it != text.rend() && flag < kNavtexMaskFlags; ++it, flag += 4) {
        const int value = UpperHexDigit(*it);
        // The loop still moves on by four flags here, so a bad character does not shift the digits
        // before it onto other letters.
        if (value < 0)
            continue;
        for (int bit = 0; bit < 4 && flag + bit < kNavtexMaskFlags; ++bit)
            flags[flag + bit] = (value >> bit) & 1;
    }
}

void NavtexMaskToHex(const bool flags[kNavtexMaskFlags], int count, std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    text.clear();
    // The highest group is written first. The count is rounded up to whole groups: 32 gives eight
    // digits, 26 would give seven.
    for (int group = (count + 3) / 4 - 1; group >= 0; --group) {
        int value = 0;
        for (int bit = 0; bit < 4; ++bit) {
            const int flag = group * 4 + bit;
            // The bound is tested before the array is read, so a count above 32 yields zero bits
            // instead of reading past the end.
            if (flag < kNavtexMaskFlags && flags[flag])
                value |= 1 << bit;
        }
        text.push_back(digits[value]);
    }
}

std::string NavtexMaskToText(std::string_view hex)
{
    bool flags[kNavtexMaskFlags] = {};
    // With a default of true, letters that no digit covers count as set: "7" gives "A-C, E-Z".
    NavtexMaskFromHex(hex, flags, true);
    std::string text;
    for (int first = 0; first < kNavtexMaskLetters;) {
        if (!flags[first]) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < kNavtexMaskLetters && flags[last + 1])
            ++last;
        if (!text.empty())
            text += ", ";
        text.push_back(static_cast<char>('A' + first));
        // A run of two letters is listed as "A, B"; a dash is used only from three letters on.
        if (last == first + 1)
            text += std::string(", ") + static_cast<char>('A' + last);
        else if (last > first + 1)
            text += std::string("-") + static_cast<char>('A' + last);
        first = last + 1;
    }
    return text.empty() ? "<empty>" : text;
}
