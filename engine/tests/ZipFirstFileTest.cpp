// The first file of a zip archive: stored and deflated files, and headers that lie about sizes.
#include "engine/import/ZipFirstFile.h"
#include "ZipArchives.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

using ziptest::OneFileZip;
using Entry = ziptest::ZipEntry;

// Builds 20000 records, each 18 fixed characters followed by a number from 0 to 999 (0, 919, 838
// and so on), about 418 kB in all. The repetition lets it deflate well, while the changing numbers
// keep it from being one repeated run.
std::string Cell()
{
    std::string plain;
    for (int i = 0; i < 20000; ++i)
        plain += "002013LE1 0900073 " + std::to_string(i * 7919 % 1000);
    return plain;
}

TEST(ZipFirstFile, UnpacksStoredAndDeflatedFiles)
{
    const std::string plain = Cell();
    const struct {
        const char* name;
        std::string archive;
    } cases[] = {
        {"stored", OneFileZip({plain, 0})},
        {"deflated", OneFileZip({plain, 8})},
        {"deflated, padded to whole cipher blocks", OneFileZip({plain, 8}) + std::string(7, '\0')},
        {"empty file", OneFileZip({"", 8})},
    };
    for (const auto& c : cases) {
        // Starts non-empty so that a call that appends, or returns true without writing, fails;
        // the empty file case depends on this.
        std::string out = "left over";
        ASSERT_TRUE(ce::UnpackFirstZipFile(c.archive, out)) << c.name;
        EXPECT_EQ(out, c.name == std::string("empty file") ? std::string() : plain) << c.name;
    }
}

// A header may state any size up to 4 GiB; only what the data really gives may be allocated, and a
// refused archive leaves the output as it was.
TEST(ZipFirstFile, RefusesLyingHeadersWithoutAllocatingWhatTheyAsk)
{
    const std::string plain = Cell();
    const std::string small = "a short cell";
    const std::int64_t gib = std::int64_t(1) << 30;
    std::string truncated = OneFileZip({plain, 8});
    // Half the length always loses the end record, which is the last 22 bytes.
    truncated.resize(truncated.size() / 2);
    std::string damaged = OneFileZip({plain, 8});
    // The local header takes 30 bytes and the name 8, so data starts at offset 38 and byte 60 lies
    // inside the deflate stream. XOR with a nonzero value is sure to change it.
    damaged[60] = static_cast<char>(damaged[60] ^ 0x5A);
    // The third and fourth initialisers are the stated size and CRC, where -1 keeps the true
    // value. 4000 bytes for about 14 deflated ones is a ratio near 286, which deflate can reach,
    // so the ratio alone cannot expose that lie.
    const struct {
        const char* name;
        std::string archive;
    } cases[] = {
        {"deflated, 1 GiB stated for a few bytes", OneFileZip({small, 8, gib})},
        {"deflated, 4 GiB stated", OneFileZip({small, 8, 0xFFFFFFFFll})},
        {"stored, 1 GiB stated", OneFileZip({small, 0, gib})},
        {"deflated, stated size within the ratio but larger than the data", OneFileZip({small, 8, 4000})},
        {"deflated, stated size smaller than the data", OneFileZip({plain, 8, 1000})},
        {"wrong CRC", OneFileZip({plain, 8, -1, 0x12345678})},
        {"truncated", truncated},
        {"damaged data", damaged},
        {"no archive", std::string(64, 'x')},
        {"end record only", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_FALSE(ce::UnpackFirstZipFile(c.archive, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        // The bound of 1 MiB leaves room for the genuine 418 kB text but not for a stated 1 GiB.
        EXPECT_LT(out.capacity(), std::size_t(1) << 20) << c.name;
    }
}

} // namespace
