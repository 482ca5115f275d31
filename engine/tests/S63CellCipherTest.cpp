// Cell permits and Blowfish against the worked examples of the protection scheme, and the test for an
// encrypted cell file.
#include "engine/import/S63CellCipher.h"
#include "ZipArchives.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/win/Registry.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include <sys/resource.h>

#include <gtest/gtest.h>

// Checks the decoding of cell permits, Blowfish in ECB mode and the decryption of whole cell
// files. The first tests compare short strings with known results and error codes. The last one
// takes the full path: it stores a hardware id in the registry and a permit in the databases
// folder, packs a cell into a zip archive, pads and encrypts it, and lets DecryptCellFile undo
// that. The id, the permit and the encrypted file must all be in place before that call.
TEST(S63CellCipher, WorkedExamples)
{
    // The user permit's encrypted hardware identity: the identity padded with 03, under the maker's key.
    std::string block = std::string("12348") + "\x03\x03\x03";
    const std::string makerKey = "98765";
    // Encryption works in place, so `block` holds the result compared below. Five identity bytes
    // and three of padding fill exactly one 8-byte block.
    ASSERT_TRUE(ce::BlowfishEcb(reinterpret_cast<const std::uint8_t*>(makerKey.data()), 5, block, true));
    EXPECT_EQ(block, std::string("\x73\x87\x17\x27\x08\x08\x76\xA0", 8));

    ce::CellPermit permit;
    std::string error;
    // Eight characters of cell name and eight of expiry date come first. The 48 hex digits after
    // them hold the two encrypted cell keys and a checksum, 16 digits each.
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
    // SSE 13 is expected for permits of the right form whose content does not check, through
    // another hardware id or a changed last digit. SSE 12 is expected for a wrong form: 63
    // characters instead of 64, an X in the date, or ZZ among the hex digits.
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
    // Five bytes are no whole 8-byte block, so the call must fail instead of padding them itself.
    std::string partial = "12345";
    const std::uint8_t key[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(ce::BlowfishEcb(key, 5, partial, true));
}

TEST(S63CellCipher, EncryptedFilesAreThoseWithoutALeader)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("A.000"), other = dir.filePath("B.000");
    // The unnamed stream is closed at the end of the statement, so the file is complete when it is
    // read below.
    std::ofstream(plain.toStdString()) << "002013LE1 0900073   6604" << std::string(200, ' ');
    // The length is given because the bytes include a zero, at which a C string would end.
    std::ofstream(other.toStdString())
        << std::string("\x9c\x11\x02\x77\x41\x00\x10\x33", 8) << std::string(40, 'q');
    EXPECT_FALSE(ce::IsEncryptedCellFile(plain));
    EXPECT_TRUE(ce::IsEncryptedCellFile(other));
    std::string error;
    // This test installs no permit, so the call has to stop with an error.
    EXPECT_FALSE(ce::DecryptCellFile(other, dir.filePath("out.000"), &error));
    EXPECT_EQ(error.substr(0, 6), "SSE 11");
}

namespace {

// A one-file zip archive of `content` whose headers state `statedSize`.
std::string ZipOf(const std::string& content, std::uint32_t statedSize)
{
    return ziptest::OneFileZip({content, 8, statedSize, -1, "NO4D0613.000"});
}

// On Linux ru_maxrss is in kilobytes and is the highest value so far. It never falls, so the
// difference of two readings is the growth of the peak.
long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// The archive inside an encrypted cell states the size of the cell it holds; a damaged or hostile header
// stating 1 GiB over a few bytes of data must not make the loader take that memory.
TEST(S63CellCipher, ArchiveSizesAreBelievedOnlyAsFarAsTheDataInflates)
{
    testsupport::TempProgramFolder home;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ce::DatabaseRegistry::kEngineKey, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char hwId[] = "12348";
    // sizeof counts the terminating zero, which belongs to the data of a REG_SZ value.
    RegSetValueExA(key, "HW_ID", 0, REG_SZ, reinterpret_cast<const BYTE*>(hwId), sizeof hwId);
    RegCloseKey(key);
    const QString root = ce::DatabaseRegistry::DatabasesRoot();
    ASSERT_TRUE(QDir().mkpath(root));
    // The file name is appended directly, which relies on `root` ending in a separator.
    QFile permits(root + "PERMIT.TXT");
    ASSERT_TRUE(permits.open(QIODevice::WriteOnly));
    permits.write(":ENC\r\nNO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D48,0,0,NO,\r\n");
    permits.close();

    // A cell that packs to a small fraction of its size, so that the unpacker's buffer has to grow.
    std::string cell = "002013LE1 0900073   6604";
    while (cell.size() < 3 * 1024 * 1024)
        cell += "FUZZ CELL BODY " + std::to_string(cell.size() % 97) + ";";
    // Only a stated size equal to the inflated one may open; a single byte either way is refused.
    // 0x3FFFFFF0 is 16 bytes less than 1 GiB.
    const struct {
        const char* what;
        std::string archive;
        bool opens;
    } cases[] = {
        {"whole cell", ZipOf(cell, static_cast<std::uint32_t>(cell.size())), true},
        {"stated 1 GiB", ZipOf("a short cell", 0x3FFFFFF0u), false},
        {"stated one byte short", ZipOf(cell, static_cast<std::uint32_t>(cell.size() - 1)), false},
        {"stated one byte long", ZipOf(cell, static_cast<std::uint32_t>(cell.size() + 1)), false},
    };
    // This is key1 of the worked example, which the permit written above yields under hardware id
    // 12348.
    const std::uint8_t cellKey[5] = {0xC1, 0xCB, 0x51, 0x8E, 0x9C};
    for (const auto& c : cases) {
        std::string encrypted = c.archive;
        // Fills up to whole 8-byte blocks: a remainder of 5 gets 3 zeros. The outer remainder
        // keeps a length that already fits from gaining 8 more.
        encrypted.append((8 - encrypted.size() % 8) % 8, '\0');
        ASSERT_TRUE(ce::BlowfishEcb(cellKey, sizeof cellKey, encrypted, true));
        const QString file = home.file("NO4D0613.000"), plain = home.file("plain.000");
        // All cases write to the same path, so the output of an earlier one must not be left
        // there.
        QFile::remove(plain);
        std::ofstream(file.toStdString(), std::ios::binary) << encrypted;
        const long before = PeakResidentKb();
        std::string error;
        EXPECT_EQ(ce::DecryptCellFile(file, plain, &error), c.opens) << c.what << ": " << error;
        // The limit is 256 MiB, expressed in kilobytes: ample for a 3 MiB cell, and far below the
        // 1 GiB stated.
        EXPECT_LT(PeakResidentKb() - before, 256 * 1024) << c.what;
        if (c.opens) {
            QFile out(plain);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.what;
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of cell text.
            EXPECT_TRUE(out.readAll().toStdString() == cell) << c.what;
        }
    }
}
