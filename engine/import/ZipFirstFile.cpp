// The first file of a zip archive.
#include "engine/import/ZipFirstFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ce {

namespace {

// Deflate cannot expand its input by more than this factor (a 258-byte run in at least two bits).
constexpr std::size_t kDeflateRatio = 1032;
// First step of the output buffer; it grows with what was really inflated.
constexpr std::size_t kFirstStep = 64 * 1024;

std::uint32_t Little(const std::string& data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(data[at + static_cast<std::size_t>(i)]);
    return value;
}

// Inflates `packed` bytes at `data` into `out`, expecting exactly `size` bytes.
bool Inflate(const char* data, std::size_t packed, std::size_t size, std::string& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(packed);
    int rc = Z_OK;
    std::string buffer;
    while (rc == Z_OK) {
        const std::size_t done = stream.total_out;
        if (done == size + 1)
            break;
        // One byte beyond the stated size shows a stream that is longer than it says.
        const std::size_t step = std::min(std::max(done, kFirstStep), size + 1 - done);
        buffer.resize(done + step);
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data() + done);
        stream.avail_out = static_cast<uInt>(step);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && stream.avail_out != 0)
            break;
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    const bool ok = rc == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!ok)
        return false;
    buffer.resize(size);
    out = std::move(buffer);
    return true;
}

} // namespace

bool UnpackFirstZipFile(const std::string& archive, std::string& out)
{
    if (archive.size() < 22)
        return false;
    std::size_t end = std::string::npos;
    for (std::size_t at = archive.size() - 22 + 1; at-- > 0 && archive.size() - at < 22 + 65535 + 8;)
        if (Little(archive, at, 4) == 0x06054b50u) {
            end = at;
            break;
        }
    if (end == std::string::npos)
        return false;
    const std::size_t central = Little(archive, end + 16, 4);
    if (central + 46 > end || Little(archive, central, 4) != 0x02014b50u)
        return false;
    const std::uint32_t method = Little(archive, central + 10, 2);
    const std::uint32_t crc = Little(archive, central + 16, 4);
    const std::size_t packed = Little(archive, central + 20, 4);
    const std::size_t size = Little(archive, central + 24, 4);
    const std::size_t local = Little(archive, central + 42, 4);
    if (local + 30 > archive.size() || Little(archive, local, 4) != 0x04034b50u)
        return false;
    const std::size_t data = local + 30 + Little(archive, local + 26, 2) + Little(archive, local + 28, 2);
    if (data > archive.size() || packed > archive.size() - data)
        return false;
    std::string plain;
    if (method == 0) {
        if (packed != size)
            return false;
        plain.assign(archive, data, size);
    } else if (method == 8) {
        if (size > packed * kDeflateRatio + kDeflateRatio ||
            !Inflate(archive.data() + data, packed, size, plain))
            return false;
    } else {
        return false;
    }
    if (crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())) != crc)
        return false;
    out = std::move(plain);
    return true;
}

} // namespace ce
