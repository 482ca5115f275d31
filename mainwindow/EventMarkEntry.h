// Symbols the operator and the tools place at a position: event marks, man-overboard and position marks,
// quick symbols and the calculator's fixes.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

// Stores a symbol of `group` at a position, lets it through the display filter and asks for its
// information; the id stored, 0 when none.
std::int32_t AddEventMark(const GeoPoint& at, int symbol, int group);
