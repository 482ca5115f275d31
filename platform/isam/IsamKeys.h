// Key bytes of an index, ordered so that a byte comparison gives the key order.
#pragma once

#include "platform/isam/IsamTypes.h"

#include <cstdint>
#include <vector>

// The ordered key of a record (duplicates: followed by the record position, big-endian).
std::vector<std::uint8_t> BuildIsamKey(const IsamIndexDef& index, const std::uint8_t* record,
                                       std::int64_t pos);

// Converts a caller's target key (segments as they stand in a record, one after the other) in place.
void TransformIsamKey(const IsamIndexDef& index, std::uint8_t* key);

// Bytes of the key that come from the segments (the key length less a duplicate suffix).
int IsamSegmentBytes(const IsamIndexDef& index);
