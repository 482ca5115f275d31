// One-file zip archives for the unpacker tests, with headers that may lie about the file's size or CRC.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace ziptest {

inline void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string RawDeflate(const std::string& plain)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct ZipEntry {
    std::string plain;
    int method = 8; // 0 stored, 8 raw deflate
    // Values written into the headers in place of the true ones when set.
    std::int64_t statedSize = -1;
    std::int64_t statedCrc = -1;
    std::string name = "CELL.000";
};

// Local header, data, central directory and its end record.
inline std::string OneFileZip(const ZipEntry& e)
{
    const std::string data = e.method == 0 ? e.plain : RawDeflate(e.plain);
    const std::uint32_t crc =
        e.statedCrc >= 0 ? static_cast<std::uint32_t>(e.statedCrc)
                         : static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.plain.data()),
                                                            static_cast<uInt>(e.plain.size())));
    const std::uint32_t size =
        static_cast<std::uint32_t>(e.statedSize >= 0 ? e.statedSize : std::int64_t(e.plain.size()));
    const auto common = [&](std::string& out) {
        PutLittle(out, 20, 2); // version needed
        PutLittle(out, 0, 2);  // flags
        PutLittle(out, static_cast<std::uint32_t>(e.method), 2);
        PutLittle(out, 0, 4); // time and date
        PutLittle(out, crc, 4);
        PutLittle(out, static_cast<std::uint32_t>(data.size()), 4);
        PutLittle(out, size, 4);
        PutLittle(out, static_cast<std::uint32_t>(e.name.size()), 2);
        PutLittle(out, 0, 2); // extra field length
    };
    std::string zip;
    PutLittle(zip, 0x04034b50u, 4);
    common(zip);
    zip += e.name + data;
    const std::size_t central = zip.size();
    PutLittle(zip, 0x02014b50u, 4);
    PutLittle(zip, 20, 2); // version made by
    common(zip);
    PutLittle(zip, 0, 2); // comment length
    PutLittle(zip, 0, 2); // disk
    PutLittle(zip, 0, 2); // internal attributes
    PutLittle(zip, 0, 4); // external attributes
    PutLittle(zip, 0, 4); // local header offset
    zip += e.name;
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

} // namespace ziptest
