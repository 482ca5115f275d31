// Marks placed at a position as the mariner's symbol objects: event marks, man-overboard and position
// marks, quick symbols.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

// Stores a symbol object of `code` (the symbol drawn) and `subtype` at the position with the time now;
// returns its id, 0 when it could not be stored.
std::int32_t StoreEventMark(const GeoPoint& position, int code, int subtype);
// Removes a stored mark.
void RemoveEventMark(std::int32_t id);
