// CRC-32 of files, hexadecimal texts and folder reset.
#include "exchangeset/S63Utils.h"

#include "common/Crc32.h"
#include "exchangeset/S63Results.h"
#include "platform/sys/Hex.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Computes CRC-32 values of files, converts between bytes and hexadecimal text, and empties or
// creates a folder. FileCRC32 presets the register, opens the file through OpenNonEmptyFile and
// lets FeedBlocks hand each block to CRC32UpdateBlock; the register stays uninverted until
// CRC32ToText turns it into digits. ResetFolder judges what stands at the path and leaves the
// recursive deletion to EmptyFolder. No state is kept between calls, so results travel only
// through return codes and reference parameters.
int CRC32UpdateBlock(std::uint32_t& crc, const std::uint8_t* buffer, unsigned offset, unsigned count)
{
    if (!buffer)
        return s63::kInvalidArgument;
    for (unsigned i = offset; i < offset + count; ++i)
        crc = Crc32Update(buffer[i], crc);
    return 0;
}

int CRC32UpdateBlock(std::uint32_t& crc, const std::uint8_t* buffer, unsigned count)
{
    return CRC32UpdateBlock(crc, buffer, 0, count);
}

bool OpenNonEmptyFile(std::ifstream& in, const std::string& path)
{
    in.open(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    // The position at the end is the size. tellg gives -1 on failure, so the test below refuses an
    // unreadable file as well as an empty one.
    const auto size = in.tellg();
    if (!in || size <= 0)
        return false;
    in.seekg(0, std::ios::beg);
    return static_cast<bool>(in);
}

std::size_t FeedBlocks(std::istream& in, const std::function<void(const char* data, std::size_t size)>& feed)
{
    std::size_t fed = 0;
    char block[512];
    for (;;) {
        in.read(block, sizeof block);
        // A short last read sets the fail bit, so gcount rather than the stream state tells what
        // arrived: 1000 bytes come as 512 and 488, while 1024 bytes need a third read that yields
        // 0.
        const auto got = in.gcount();
        if (got <= 0)
            break;
        feed(block, static_cast<std::size_t>(got));
        fed += static_cast<std::size_t>(got);
        if (got < static_cast<std::streamsize>(sizeof block))
            break;
    }
    return fed;
}

int FileCRC32(std::uint32_t& crc, const std::string& fileName)
{
    try {
        std::error_code ec;
        if (fileName.empty() || !fs::is_regular_file(fileName, ec))
            return s63::kInvalidArgument;
        // Preset only once the file is known to exist, so a missing file leaves the caller's value
        // alone. An empty file leaves the preset itself, which CRC32ToText would print as
        // 00000000.
        crc = 0xFFFFFFFFu;
        std::ifstream in;
        if (!OpenNonEmptyFile(in, fileName))
            return s63::kUnspecified;
        FeedBlocks(in, [&crc](const char* data, std::size_t size) {
            CRC32UpdateBlock(crc, reinterpret_cast<const std::uint8_t*>(data), static_cast<unsigned>(size));
        });
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

std::string CRC32ToText(std::uint32_t crc)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", ~crc);
    return text;
}

int HexTextToBytes(const std::string& text, ByteSequence& bytes)
{
    try {
        if (text.size() % 2 != 0)
            return s63::kInvalidArgument;
        // Cleared after the length test: -2 leaves the caller's bytes as they were, while a bad
        // pair leaves the sequence resized, with the pairs converted so far and zeros after them.
        bytes.clear();
        std::string digits;
        digits.reserve(text.size());
        for (char c : text)
            if (c != ' ' && c != '.')
                digits += c;
        bytes.resize(digits.size() / 2);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Like "%2x": the pair must start with a digit; a second non-digit ends the number.
            const int high = HexDigitValue(digits[2 * i]);
            if (high < 0)
                return s63::kException;
            const int low = HexDigitValue(digits[2 * i + 1]);
            // "4A" gives 0x4A and "4G" gives 0x04; "G4" has already ended in -3 above.
            bytes[i] = static_cast<std::uint8_t>(low < 0 ? high : high * 16 + low);
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int BytesToHexText(const ByteSequence& bytes, std::string& text, bool spaced)
{
    try {
        if (bytes.empty())
            return 0;
        std::string out;
        char pair[4];
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
            out += pair;
            // Bytes 12 34 56 give "1234 56"; with an even number of bytes the text ends in a
            // blank.
            if (spaced && i % 2 == 1)
                out += ' ';
        }
        text = out;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

namespace {

int EmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        // is_directory follows links, so without the second test a link to a folder would be
        // entered and its target emptied. A link is removed as an entry of its own in the other
        // branch.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            if (const int rc = EmptyFolder(entry); rc != 0)
                return rc;
            if (!fs::remove(entry, ec))
                return -40;
        } else {
            fs::permissions(entry, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                            ec);
            // A failed permission change does not count; the removal that follows decides.
            ec.clear();
            if (!fs::remove(entry, ec))
                return -40;
        }
    }
    return ec ? -40 : 0;
}

} // namespace

int ResetFolder(const std::string& folder, bool hidden)
{
    try {
        if (folder.empty())
            return -40;
        std::error_code ec;
        // A link in the place of the folder is never followed: what it points to is not ours to empty.
        fs::path path(folder);
        // "work/" has an empty file name, and with the trailing separator a link would be resolved
        // before symlink_status could see it.
        if (!path.has_filename())
            path = path.parent_path();
        const fs::file_status status = fs::symlink_status(path, ec);
        if (fs::is_symlink(status))
            return -40;
        if (fs::is_directory(status))
            return EmptyFolder(folder);
        fs::create_directories(folder, ec);
        // A regular file in the folder's place also ends here with -40.
        return ec || !fs::is_directory(folder) ? -40 : 0;
    } catch (...) {
        return s63::kException;
    }
}
