// CRC-32 of files, hex texts and folder reset.
#include "exchangeset/S63Utils.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Checks the file CRC, the conversion between hex text and bytes, and the emptying of a work
// folder, using real files in temporary folders. Write puts the given bytes into a file and
// returns its path, ready to hand to FileCRC32. That function leaves the running CRC value in its
// argument, and CRC32ToText inverts it for the final text, so the two are used together.
std::string Write(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(FileCRC32, CheckValueAndEdgeSizes)
{
    QTemporaryDir dir;
    std::uint32_t crc = 0;
    // The nine digits are the customary check input for CRC-32, with the known result CBF43926.
    // The value in crc itself is the inverse, 340BC6D9.
    ASSERT_EQ(FileCRC32(crc, Write(dir, "check", "123456789")), 0);
    EXPECT_EQ(CRC32ToText(crc), "CBF43926");

    std::string block(512, '\0');
    for (int i = 0; i < 512; ++i)
        block[i] = static_cast<char>(i * 7);
    ASSERT_EQ(FileCRC32(crc, Write(dir, "block", block)), 0);
    // The block function continues from the value it is given, so the start value has to be set
    // here to match what FileCRC32 begins with.
    std::uint32_t memory = 0xFFFFFFFFu;
    CRC32UpdateBlock(memory, reinterpret_cast<const std::uint8_t*>(block.data()), 512);
    EXPECT_EQ(crc, memory);

    // The 5 shows whether the call touched crc: an empty file returns -1 yet sets the start value,
    // while a missing file or empty path returns -2 and leaves 5 in place.
    crc = 5;
    EXPECT_EQ(FileCRC32(crc, Write(dir, "empty", "")), -1);
    EXPECT_EQ(crc, 0xFFFFFFFFu);
    EXPECT_EQ(CRC32ToText(crc), "00000000");

    crc = 5;
    EXPECT_EQ(FileCRC32(crc, dir.filePath("missing").toStdString()), -2);
    EXPECT_EQ(FileCRC32(crc, ""), -2);
    EXPECT_EQ(crc, 5u);
    EXPECT_EQ(CRC32UpdateBlock(crc, nullptr, 0, 1), -2);
}

TEST(HexText, ReadsPairsIgnoringBlanksAndStops)
{
    // The length counts blanks and stops too: the one text of odd length, nine characters, gives
    // -2. "0A1B 2C3" has eight, so it is accepted and its unpaired last digit is dropped.
    struct Case {
        const char* text;
        int result;
        ByteSequence bytes;
    } cases[] = {
        {"0A1B 2C3D.", 0, {0x0A, 0x1B, 0x2C, 0x3D}},
        {"0A1B 2C3", 0, {0x0A, 0x1B, 0x2C}},
        {"0A1B 2C3D", -2, {}},
        {"", 0, {}},
        {"G1", -3, {}},
        {"ff00", 0, {0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        // Starting with a 9 in it shows that a successful call replaces the old content; the empty
        // text must leave no bytes at all. After a failure the content is not checked.
        ByteSequence bytes{9};
        EXPECT_EQ(HexTextToBytes(c.text, bytes), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

TEST(HexText, WritesUpperCaseWithOptionalGroups)
{
    std::string text = "keep";
    // Empty input succeeds but does not clear the text, unlike the later calls, which replace it.
    EXPECT_EQ(BytesToHexText({}, text, true), 0);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(BytesToHexText({0xAB, 0xCD}, text, true), 0);
    // The blank follows each full group of two bytes, even the last one; three bytes end without
    // it, as in "0102 03".
    EXPECT_EQ(text, "ABCD ");
    EXPECT_EQ(BytesToHexText({0xAB, 0xCD}, text, false), 0);
    EXPECT_EQ(text, "ABCD");
    EXPECT_EQ(BytesToHexText({0x01, 0x02, 0x03}, text, true), 0);
    EXPECT_EQ(text, "0102 03");
}

TEST(ResetFolder, EmptiesOrCreates)
{
    QTemporaryDir dir;
    const fs::path work = dir.filePath("work").toStdString();
    fs::create_directories(work / "nested" / "deeper");
    std::ofstream(work / "nested" / "deeper" / "f.txt") << "x";
    std::ofstream(work / "ro.txt") << "x";
    // A file without write permission must be removed like the others.
    fs::permissions(work / "ro.txt", fs::perms::owner_read);
    EXPECT_EQ(ResetFolder(work.string(), true), 0);
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_TRUE(fs::is_empty(work));

    // The parent folder a is missing as well, so both levels have to be created.
    const fs::path fresh = work / "a" / "b";
    EXPECT_EQ(ResetFolder(fresh.string(), true), 0);
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_EQ(ResetFolder("", false), -40);
}

// A link in the work folder's place or inside it is never followed: what it points to stays as it was.
TEST(ResetFolder, NeverFollowsALink)
{
    QTemporaryDir dir;
    const fs::path victim = dir.filePath("victim").toStdString();
    fs::create_directories(victim / "inner");
    std::ofstream(victim / "kept.txt") << "kept";
    std::ofstream(victim / "inner" / "kept.txt") << "kept";
    const fs::path link = dir.filePath("link").toStdString();
    fs::create_directory_symlink(victim, link);
    const fs::path work = dir.filePath("work").toStdString();
    fs::create_directories(work);
    fs::create_directory_symlink(victim, work / "to-victim");
    fs::create_symlink(victim / "kept.txt", work / "to-file");

    // With a trailing slash a path can resolve to the link's target, so both spellings must be
    // refused with -40.
    for (const std::string& given : {link.string(), link.string() + "/"})
        EXPECT_EQ(ResetFolder(given, true), -40) << given;
    // Links inside the folder are removed as entries, and the files behind them must survive.
    EXPECT_EQ(ResetFolder(work.string() + "/", true), 0);
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_TRUE(fs::exists(victim / "kept.txt"));
    EXPECT_TRUE(fs::exists(victim / "inner" / "kept.txt"));
    EXPECT_TRUE(fs::is_symlink(link));
}

// The scheme's permit check sums are CRC-32 values of ASCII hex texts (worked examples of the scheme).
TEST(FileCRC32, PermitCheckSumsOfTheWorkedExamples)
{
    QTemporaryDir dir;
    struct Case {
        const char* text;
        const char* crc;
    } cases[] = {
        {"73871727080876A0", "7E450C04"},
        {"NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982", "2E8885D5"},
    };
    // Each row overwrites the same file. The CRC runs over the characters, not the bytes they
    // spell: the first text counts as 16 bytes, not 8.
    for (const Case& c : cases) {
        std::uint32_t crc = 0;
        ASSERT_EQ(FileCRC32(crc, Write(dir, "permit", c.text)), 0);
        EXPECT_EQ(CRC32ToText(crc), c.crc) << c.text;
    }
}
