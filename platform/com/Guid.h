// GUID: a 16-byte identifier with the field layout of the original platform.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
    // Byte order (memory comparison), as the ordered maps of the system expect.
    friend bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

    bool IsNull() const
    {
        static const GUID zero{};
        return *this == zero;
    }

    // The 16 bytes as stored in memory (little-endian fields).
    std::array<std::uint8_t, 16> Bytes() const;
    static GUID FromBytes(const std::uint8_t* bytes16);

    // Registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
    std::string ToString() const;
    // Parses the registry form (braces required); nullopt when malformed.
    static std::optional<GUID> Parse(std::string_view text);
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// Compile-time GUID literal: MakeGuid(0x253F1352, 0x4BA6, 0x11D1, {0xD0,0xD3,
// 0xD1,0xC8,0x2D,0xCC,0xDD,0xCF}).
constexpr GUID MakeGuid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::array<std::uint8_t, 8> d4)
{
    GUID g{};
    g.Data1 = d1;
    g.Data2 = d2;
    g.Data3 = d3;
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = d4[i];
    return g;
}
