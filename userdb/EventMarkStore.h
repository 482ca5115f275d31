// Marks placed at a position as the mariner's symbol objects: event marks, man-overboard and position
// marks, quick symbols.
#pragma once

#include <cstdint>

// Removes a stored mark.
void RemoveEventMark(std::int32_t id);
