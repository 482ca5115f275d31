// Cell permits and Blowfish against the worked examples of the protection scheme, and the test for an
// encrypted cell file.
#include "platform/chartengine/import/S63CellCipher.h"

#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

TEST(S63CellCipher, WorkedExamples)
{
    // The user permit's encrypted hardware identity: the identity padded with 03, under the maker's key.
    std::string block = std::string("12348") + "\x03\x03\x03";
    // The key length is passed separately as 5, so the terminating zero of the string is not part
    // of the key.
    const std::string makerKey = "98765";
    // The cipher works in place, so block holds the result afterwards. Five identity bytes and
    // three of padding make one whole 8-byte Blowfish block.
    ASSERT_TRUE(ce::BlowfishEcb(reinterpret_cast<const std::uint8_t*>(makerKey.data()), 5, block, true));
    EXPECT_EQ(block, std::string("\x73\x87\x17\x27\x08\x08\x76\xA0", 8));

    ce::CellPermit permit;
    std::string error;
    // The 64 characters are an 8-character cell name, an 8-digit date and three groups of 16 hex
    // digits: two encrypted keys and the checksum.
    ASSERT_TRUE(ce::DecodeCellPermit("NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D48",
                                     "12348", &permit, &error))
        << error;
    EXPECT_EQ(permit.cell, "NO4D0613");
    EXPECT_EQ(permit.expiry, "20000830");
    EXPECT_EQ(permit.key1, (std::array<std::uint8_t, 5>{0xC1, 0xCB, 0x51, 0x8E, 0x9C}));
    EXPECT_EQ(permit.key2, (std::array<std::uint8_t, 5>{0x42, 0x15, 0x71, 0xCC, 0x66}));
}

TEST(S63CellCipher, PermitsThatDoNotFit)
{
    // Well-formed permits whose check fails give SSE 13: another hardware identity, or a last
    // digit 9 for 8. Malformed ones give SSE 12: 63 characters, an X in the date, ZZ among the hex
    // digits.
    const struct {
        const char* permit;
        const char* hwId;
        const char* error;
    } cases[] = {
        {"NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D48", "12349", "SSE 13"},
        {"NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D49", "12348", "SSE 13"},
        {"NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D4", "12348", "SSE 12"},
        {"NO4D06132000083XBEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D48", "12348", "SSE 12"},
        {"NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54DZZ", "12348", "SSE 12"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ce::DecodeCellPermit(c.permit, c.hwId, nullptr, &error)) << c.permit;
        EXPECT_EQ(error.substr(0, 6), c.error) << c.permit;
    }
    // Five bytes are not a multiple of the 8-byte block, so the cipher must refuse them.
    std::string partial = "12345";
    const std::uint8_t key[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(ce::BlowfishEcb(key, 5, partial, true));
}

TEST(S63CellCipher, EncryptedFilesAreThoseWithoutALeader)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("A.000"), other = dir.filePath("B.000");
    std::ofstream(plain.toStdString()) << "002013LE1 0900073   6604" << std::string(200, ' ');
    // The explicit length 8 keeps the zero byte; without it the string would end after five bytes.
    // Each temporary stream closes at the end of its statement, so the files are complete when
    // read.
    std::ofstream(other.toStdString())
        << std::string("\x9c\x11\x02\x77\x41\x00\x10\x33", 8) << std::string(40, 'q');
    EXPECT_FALSE(ce::IsEncryptedCellFile(plain));
    EXPECT_TRUE(ce::IsEncryptedCellFile(other));
    std::string error;
    EXPECT_FALSE(ce::DecryptCellFile(other, dir.filePath("out.000"), &error));
    EXPECT_EQ(error.substr(0, 6), "SSE 11");
}
