// Identifiers of chart objects, datasets and dataset versions.
#include "engine/store/ObjectId.h"

#include "platform/sys/Hex.h"

#include <cstring>

namespace ce {

namespace {

void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
    // 24 as an int would reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The array comes in by value; its bytes 0-7 are kept and bytes 8-15 are overwritten by the name,
// so callers fill only the first half.
GUID WithCell(std::array<std::uint8_t, 16> bytes, std::string_view cell)
{
    const auto name = CellNameBytes(cell);
    std::memcpy(bytes.data() + 8, name.data(), 8);
    return GUID::FromBytes(bytes.data());
}

} // namespace

std::array<std::uint8_t, 8> CellNameBytes(std::string_view cell)
{
    // Starting from zeros pads a short name without further work. Characters after the eighth are
    // dropped, so names that agree in their first eight give equal bytes.
    std::array<std::uint8_t, 8> out{};
    for (size_t i = 0; i < 8 && i < cell.size(); ++i)
        out[i] = static_cast<std::uint8_t>(cell[i]);
    return out;
}

GUID MakeObjectGuid(std::uint16_t agency, std::uint32_t featureNumber, std::uint16_t subdivision,
                    std::string_view cell)
{
    std::array<std::uint8_t, 16> b{};
    PutU16(b.data(), agency);
    PutU32(b.data() + 2, featureNumber);
    PutU16(b.data() + 6, subdivision);
    return WithCell(b, cell);
}

GUID MakeDatasetKey(std::string_view cell)
{
    return WithCell({}, cell);
}

GUID MakeVersionKey(std::string_view cell, std::int32_t updateNumber)
{
    std::array<std::uint8_t, 16> b{};
    // Update 0 becomes -1 (bytes FF FF FF FF), since a zero word would make this key equal to
    // MakeDatasetKey for the same cell. Update 3 gives 03 00 00 00.
    PutU32(b.data(), static_cast<std::uint32_t>(updateNumber == 0 ? -1 : updateNumber));
    return WithCell(b, cell);
}

GUID MakePrimitiveGuid(std::uint16_t recordName, std::uint32_t recordId, std::string_view cell)
{
    std::array<std::uint8_t, 16> b{};
    PutU32(b.data(), recordId);
    PutU16(b.data() + 4, recordName);
    return WithCell(b, cell);
}

std::string CellNameOf(const GUID& id)
{
    const auto b = id.Bytes();
    std::string out;
    // A name that fills all eight bytes has no zero after it, so the index limit ends the loop.
    for (int i = 8; i < 16 && b[i] != 0; ++i)
        out.push_back(static_cast<char>(b[i]));
    return out;
}

GUID DatasetKeyOf(const GUID& objectId)
{
    auto b = objectId.Bytes();
    std::memset(b.data(), 0, 8);
    return GUID::FromBytes(b.data());
}

bool IsCurrentDatasetKey(const GUID& key)
{
    const auto b = key.Bytes();
    for (int i = 0; i < 8; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

std::optional<std::int32_t> VersionOfKey(const GUID& key)
{
    const auto b = key.Bytes();
    const std::uint32_t word0 = GetU32(b.data());
    const std::uint32_t word1 = GetU32(b.data() + 4);
    // Two zero words are the current dataset's key, not version 0, which MakeVersionKey never
    // writes.
    if (word1 != 0 || word0 == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(word0);
}

FeatureObjectId FeatureObjectIdOf(const GUID& objectId)
{
    const auto b = objectId.Bytes();
    FeatureObjectId id;
    id.agency = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    id.featureNumber = GetU32(b.data() + 2);
    id.subdivision = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    return id;
}

std::optional<FeatureObjectId> ParseLongName(std::string_view hex16)
{
    if (hex16.size() != 16)
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : hex16) {
        const int d = HexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    FeatureObjectId id;
    // The first digit ends up highest: 0226000004D20001 gives agency 0x0226 (550), feature number
    // 0x4D2 (1234) and subdivision 1. The narrowing casts cut off the higher fields.
    id.agency = static_cast<std::uint16_t>(v >> 48);
    id.featureNumber = static_cast<std::uint32_t>(v >> 16);
    id.subdivision = static_cast<std::uint16_t>(v);
    return id;
}

} // namespace ce
