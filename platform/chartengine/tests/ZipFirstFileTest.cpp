// The first file of a zip archive: stored and deflated files, and headers that lie about sizes.
#include "platform/chartengine/import/ZipFirstFile.h"

#include <zlib.h>

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Appends the low bytes of value, least significant first, as zip headers need. 0x04034b50 over
// four bytes comes out as 50 4B 03 04, the "PK" mark of a local header.
void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Negative window bits make zlib write bare deflate data without its own header and checksum, the
// form a zip member holds. The buffer has the size deflateBound gives for the worst case, so one
// deflate call with Z_FINISH is enough.
std::string RawDeflate(const std::string& plain)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the worst-case buffer down to the bytes really written. Archive takes its compressed
    // size from this length.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Method 0 stores the text, 8 deflates it. The stated values are 64-bit so that -1 can mean "use
// the true one" while every 32-bit value, 0xFFFFFFFF included, can still be written as a lie.
struct Entry {
    std::string plain;
    int method = 8;
    // Values written into the headers in place of the true ones when set.
    std::int64_t statedSize = -1;
    std::int64_t statedCrc = -1;
};

// A one-file archive: local header, data, central directory and its end record.
std::string Archive(const Entry& e)
{
    const std::string data = e.method == 0 ? e.plain : RawDeflate(e.plain);
    const std::uint32_t crc =
        e.statedCrc >= 0 ? static_cast<std::uint32_t>(e.statedCrc)
                         : static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.plain.data()),
                                                            static_cast<uInt>(e.plain.size())));
    // Only the unpacked size and the CRC can be falsified; the compressed size written below is
    // the true one. Both headers get the same values, so they agree with each other even when they
    // lie.
    const std::uint32_t size =
        static_cast<std::uint32_t>(e.statedSize >= 0 ? e.statedSize : std::int64_t(e.plain.size()));
    const std::string name = "CELL.000";
    std::string zip;
    PutLittle(zip, 0x04034b50u, 4);
    PutLittle(zip, 20, 2);
    PutLittle(zip, 0, 2);
    PutLittle(zip, static_cast<std::uint32_t>(e.method), 2);
    PutLittle(zip, 0, 4);
    PutLittle(zip, crc, 4);
    PutLittle(zip, static_cast<std::uint32_t>(data.size()), 4);
    PutLittle(zip, size, 4);
    PutLittle(zip, static_cast<std::uint32_t>(name.size()), 2);
    PutLittle(zip, 0, 2);
    zip += name + data;
    // Offset of the central directory, which the end record repeats. The local header takes 30
    // bytes and the name 8, so the data starts at 38 and the directory at 38 plus the data size.
    const std::size_t central = zip.size();
    PutLittle(zip, 0x02014b50u, 4);
    PutLittle(zip, 20, 2);
    PutLittle(zip, 20, 2);
    PutLittle(zip, 0, 2);
    PutLittle(zip, static_cast<std::uint32_t>(e.method), 2);
    PutLittle(zip, 0, 4);
    PutLittle(zip, crc, 4);
    PutLittle(zip, static_cast<std::uint32_t>(data.size()), 4);
    PutLittle(zip, size, 4);
    PutLittle(zip, static_cast<std::uint32_t>(name.size()), 2);
    PutLittle(zip, 0, 2 + 2 + 2 + 2 + 4);
    PutLittle(zip, 0, 4);
    zip += name;
    const std::size_t end = zip.size();
    PutLittle(zip, 0x06054b50u, 4);
    PutLittle(zip, 0, 4);
    PutLittle(zip, 1, 2);
    PutLittle(zip, 1, 2);
    PutLittle(zip, static_cast<std::uint32_t>(end - central), 4);
    PutLittle(zip, static_cast<std::uint32_t>(central), 4);
    PutLittle(zip, 0, 2);
    return zip;
}

// Repetitive text that deflates well: 20000 pieces of 18 characters plus one to three digits,
// 417,800 bytes in all.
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
        {"stored", Archive({plain, 0})},
        {"deflated", Archive({plain, 8})},
        {"deflated, padded to whole cipher blocks", Archive({plain, 8}) + std::string(7, '\0')},
        {"empty file", Archive({"", 8})},
    };
    for (const auto& c : cases) {
        // Old content shows that a successful call replaces the output instead of appending, which
        // matters most for the empty file.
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
    std::string truncated = Archive({plain, 8});
    // The cut falls inside the compressed data, so the central directory and end record are gone
    // too.
    truncated.resize(truncated.size() / 2);
    std::string damaged = Archive({plain, 8});
    // Offset 60 lies 22 bytes into the compressed data, past the header and name. XOR with a
    // nonzero value is sure to change the byte.
    damaged[60] = static_cast<char>(damaged[60] ^ 0x5A);
    const struct {
        const char* name;
        std::string archive;
    } cases[] = {
        {"deflated, 1 GiB stated for a few bytes", Archive({small, 8, gib})},
        {"deflated, 4 GiB stated", Archive({small, 8, 0xFFFFFFFFll})},
        {"stored, 1 GiB stated", Archive({small, 0, gib})},
        {"deflated, stated size within the ratio but larger than the data", Archive({small, 8, 4000})},
        {"deflated, stated size smaller than the data", Archive({plain, 8, 1000})},
        {"wrong CRC", Archive({plain, 8, -1, 0x12345678})},
        {"truncated", truncated},
        {"damaged data", damaged},
        {"no archive", std::string(64, 'x')},
        {"end record only", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_FALSE(ce::UnpackFirstZipFile(c.archive, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        // A string usually keeps its capacity when cleared, so a large buffer that was reserved
        // and then emptied would still show here.
        EXPECT_LT(out.capacity(), std::size_t(1) << 20) << c.name;
    }
}

} // namespace
