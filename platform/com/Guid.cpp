// GUID text forms and byte access.
#include "platform/com/Guid.h"
#include "platform/sys/Hex.h"

#include <cstdio>

// Converts a GUID between its in-memory bytes and the braced text form. The byte copies take the
// struct as it lies in memory, so on a little-endian machine the first three fields appear low
// byte first, while the text prints them as whole numbers. Parse checks length and punctuation
// before ReadHex runs, because ReadHex indexes the text without a bounds check of its own.
std::array<std::uint8_t, 16> GUID::Bytes() const
{
    std::array<std::uint8_t, 16> out{};
    std::memcpy(out.data(), this, 16);
    return out;
}

GUID GUID::FromBytes(const std::uint8_t* bytes16)
{
    GUID g;
    std::memcpy(&g, bytes16, 16);
    return g;
}

std::string GUID::ToString() const
{
    // The text is 38 characters plus the terminator, so 40 bytes hold it uncut.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Data1, Data2, Data3,
                  Data4[0], Data4[1], Data4[2], Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
    return buf;
}

namespace {

bool ReadHex(std::string_view text, size_t pos, int digits, std::uint64_t& out)
{
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexDigitValue(text[pos + i]);
        if (v < 0)
            return false;
        // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 16 + 15 = 31.
        out = (out << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}
} // namespace

std::optional<GUID> GUID::Parse(std::string_view text)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    GUID g;
    std::uint64_t v;
    if (!ReadHex(text, 1, 8, v))
        return std::nullopt;
    g.Data1 = static_cast<std::uint32_t>(v);
    if (!ReadHex(text, 10, 4, v))
        return std::nullopt;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!ReadHex(text, 15, 4, v))
        return std::nullopt;
    g.Data3 = static_cast<std::uint16_t>(v);
    // Offsets of the Data4 digit pairs; the step from 22 to 25 jumps the dash at 24.
    static const size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePos[i], 2, v))
            return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    return g;
}
