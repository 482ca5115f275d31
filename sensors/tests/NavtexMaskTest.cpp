// NAVTEX masks between their hex text and the 32 flags.
#include "sensors/NavtexMask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Renders only the 26 letter flags, so a comparison through it says nothing about flags 26-31.
std::string Flags(const bool flags[kNavtexMaskFlags])
{
    std::string text;
    for (int i = 0; i < kNavtexMaskLetters; ++i)
        text.push_back(flags[i] ? '1' : '0');
    return text;
}

// The last digit holds flags 0-3, lowest bit first, and each digit before it the next four. In A0
// the A sets bits 1 and 3 of the second digit from the end, which are flags 5 and 7, F and H.
TEST(NavtexMaskTest, FromHexFourFlagsPerDigitFromTheLastDigit)
{
    struct Case {
        const char* text;
        bool def;
        const char* flags; // A..Z
    } cases[] = {
        {"0FFFFFFF", false, "11111111111111111111111111"}, {"00000001", true, "10000000000000000000000000"},
        {"8", false, "00010000000000000000000000"},        {"A0", false, "00000101000000000000000000"},
        {"2000000", false, "00000000000000000000000001"},  {"", true, "11111111111111111111111111"},
        {"x1", false, "10000000000000000000000000"}, // not a digit: its flags keep the default
        {"1x", true, "11111000111111111111111111"},
        {"0000000f", false, "00000000000000000000000000"}, // lower case is not a digit
        {"0000000f", true, "11110000000000000000000000"},
    };
    for (const Case& c : cases) {
        // Left uninitialised, so the call itself must set the letters compared below, from a digit
        // or from the default.
        bool flags[kNavtexMaskFlags];
        NavtexMaskFromHex(c.text, flags, c.def);
        EXPECT_EQ(Flags(flags), c.flags) << c.text;
    }
}

TEST(NavtexMaskTest, ToHexAndBack)
{
    bool flags[kNavtexMaskFlags] = {};
    std::string text;
    NavtexMaskToHex(flags, 32, text);
    EXPECT_EQ(text, "00000000");
    for (bool& f : flags)
        f = true;
    NavtexMaskToHex(flags, 32, text);
    EXPECT_EQ(text, "FFFFFFFF");
    // Flags 26-31 go through reading and writing unchanged.
    bool read[kNavtexMaskFlags] = {};
    NavtexMaskFromHex("0FFFFFFF", read, true);
    NavtexMaskToHex(read, 32, text);
    EXPECT_EQ(text, "0FFFFFFF");
    // The default reaches only the letters: flags 26 and 27 keep the true they got from 0FFFFFFF
    // above.
    NavtexMaskFromHex("", read, false);
    EXPECT_TRUE(read[26] && read[27] && !read[28]);
    // Bits 0 and 4 turn the last two digits from F to E; bit 25 is the 2 of the second digit,
    // which becomes D.
    flags[0] = flags[4] = flags[25] = false;
    NavtexMaskToHex(flags, 32, text);
    EXPECT_EQ(text, "FDFFFFEE");
    bool back[kNavtexMaskFlags];
    NavtexMaskFromHex(text, back, false);
    EXPECT_EQ(Flags(back), Flags(flags));
}

} // namespace
