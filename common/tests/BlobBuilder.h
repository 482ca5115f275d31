// Test helper: builds metrics blobs byte by byte, independently of the writer under test.
#pragma once

#include "platform/com/Guid.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Appends values to one growing byte vector, so the order of the calls is the layout of the blob.
// The scalar methods hand the address and width of their argument to Raw, and the composite ones
// are built from those. Values go in exactly as they lie in memory, with no padding between them,
// and the returned builder lets calls be chained.
class BlobBuilder {
public:
    BlobBuilder& I16(std::int16_t v) { return Raw(&v, 2); }
    BlobBuilder& U16(std::uint16_t v) { return Raw(&v, 2); }
    BlobBuilder& I32(std::int32_t v) { return Raw(&v, 4); }
    BlobBuilder& U8(std::uint8_t v) { return Raw(&v, 1); }
    BlobBuilder& R8(double v) { return Raw(&v, 8); }
    BlobBuilder& Guid(const GUID& g) { return Raw(&g, 16); }
    BlobBuilder& Rect(std::int32_t w, std::int32_t s, std::int32_t e, std::int32_t n)
    {
        return I32(w).I32(s).I32(e).I32(n);
    }
    BlobBuilder& Point(std::int32_t lon, std::int32_t lat) { return I32(lon).I32(lat); }
    // Attribute of code with a 4-byte value of the given type.
    BlobBuilder& AttrI4(std::int32_t code, std::int32_t v) { return I32(code).U16(3).I32(v); }
    BlobBuilder& AttrEmpty(std::int32_t code) { return I32(code).U16(0); }
    // The length counts UTF-16 units and no terminator follows: two characters give 4 + 2 + 4 + 2
    // * 2 = 14 bytes.
    BlobBuilder& AttrBstr(std::int32_t code, const std::u16string& s)
    {
        I32(code).U16(8).I32(static_cast<std::int32_t>(s.size()));
        for (char16_t c : s)
            U16(static_cast<std::uint16_t>(c));
        return *this;
    }
    BlobBuilder& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

// Seed 9 gives the bytes 9 to 24; past 255 they wrap to 0.
inline GUID TestGuid(std::uint8_t seed)
{
    std::uint8_t b[16];
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i);
    return GUID::FromBytes(b);
}
