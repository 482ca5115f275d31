// CRC-32 step: table entries and the standard check values.
#include "common/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint32_t CrcOf(const std::string& bytes, std::uint32_t seed)
{
    std::uint32_t crc = seed;
    for (unsigned char b : bytes)
        crc = Crc32Update(b, crc);
    return crc;
}

TEST(Crc32Update, CheckValues)
{
    struct Case {
        const char* text;
        std::uint32_t seed;
        bool invert;
        std::uint32_t crc;
    } cases[] = {
        {"123456789", 0xFFFFFFFFu, true, 0xCBF43926u},
        {"abc", 0xFFFFFFFFu, true, 0x352441C2u},
        {"", 0xFFFFFFFFu, true, 0x00000000u},
        {"", kFileCrcSeed, false, 3145u}, // the caller seeds and finishes; nothing is added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::uint32_t crc = CrcOf(c.text, c.seed);
        EXPECT_EQ(c.invert ? ~crc : crc, c.crc);
    }
}

TEST(Crc32Update, TableOfTheReflectedPolynomial)
{
    // From a zero CRC one step yields the table entry of the byte.
    EXPECT_EQ(Crc32Update(0, 0), 0u);
    EXPECT_EQ(Crc32Update(1, 0), 0x77073096u);
    EXPECT_EQ(Crc32Update(128, 0), 0xEDB88320u);
    EXPECT_EQ(Crc32Update(255, 0), 0x2D02EF8Du);
    // The high bytes of the running CRC shift down.
    EXPECT_EQ(Crc32Update(0x34, 0x12345634u), 0x00123456u);
}

} // namespace
