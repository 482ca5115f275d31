// The stored object a line entry works on: its id and the points stored for it so far.
#pragma once

#include <cstdint>

// The one object being entered on the chart (cursorModes.objectEntry).
struct ObjectEntry {
    // Id of the line being drawn or edited in the user-object database; 0 none.
    std::int32_t EditedLineId = 0;
    // Points stored so far for the route or line being drawn; 0 when the object does not exist yet.
    int ObjectPointCount = 0;
};
