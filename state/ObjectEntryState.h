// The stored object a line entry works on: its id and the points stored for it so far.
#pragma once

#include <cstdint>

// Id of the line being drawn or edited in the user-object database; 0 none.
extern std::int32_t EditedLineId;
// Points stored so far for the route or line being drawn; 0 when the object does not exist yet.
extern int ObjectPointCount;
