// Identifiers of chart objects, datasets and dataset versions (16 bytes each).
//
// Object:          bytes 0-1 agency (AGEN), 2-5 feature number (FIDN), 6-7 subdivision (FIDS),
//                  bytes 8-15 the cell name (8 characters, zero-padded).
// Dataset key:     8 zero bytes, then the cell name: an object's dataset is its id with bytes 0-7 zeroed.
// Version key:     first 32-bit word the update number (-1 for the base edition), second word 0, then
//                  the cell name. A version key is never a current key, since update 0 is written -1.
// Primitive:       bytes 0-3 the record id (RCID), 4-5 the record name (RCNM: 110 isolated node,
//                  120 connected node, 130 edge), 6-7 zero, then the cell name.
#pragma once

#include "platform/com/Guid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ce {

// The eight name bytes of a cell: its first eight characters, zero-padded.
std::array<std::uint8_t, 8> CellNameBytes(std::string_view cell);

GUID MakeObjectGuid(std::uint16_t agency, std::uint32_t featureNumber, std::uint16_t subdivision,
                    std::string_view cell);
GUID MakeDatasetKey(std::string_view cell);
GUID MakeVersionKey(std::string_view cell, std::int32_t updateNumber);
GUID MakePrimitiveGuid(std::uint16_t recordName, std::uint32_t recordId, std::string_view cell);

// The cell name held in bytes 8-15, without the zero padding.
std::string CellNameOf(const GUID& id);
// The dataset key of an object (bytes 0-7 zeroed).
GUID DatasetKeyOf(const GUID& objectId);
// True for a key whose first 8 bytes are zero (the current dataset of a cell).
bool IsCurrentDatasetKey(const GUID& key);
// The update number of a version key (-1 = base edition); nullopt for a current key or a key whose
// second word is not 0.
std::optional<std::int32_t> VersionOfKey(const GUID& key);

// The feature-object parts of an object id.
struct FeatureObjectId {
    std::uint16_t agency = 0;
    std::uint32_t featureNumber = 0;
    std::uint16_t subdivision = 0;
};
FeatureObjectId FeatureObjectIdOf(const GUID& objectId);

// Parses the 16 hexadecimal digits of a long name as S-57 writes it in feature references
// ("%04X%08X%04X": agency, feature number, subdivision); nullopt when malformed.
std::optional<FeatureObjectId> ParseLongName(std::string_view hex16);

} // namespace ce
