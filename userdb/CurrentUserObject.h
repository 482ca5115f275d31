// The current user-object record that callers fill before a mark or a line of it is drawn.
#pragma once

#include <cstdint>

struct TUserObjectRecord {
    // Marks: time stamp, seconds since 1970; route-leg lines: the route or waypoint identity.
    std::int32_t stamp = 0;
    std::uint16_t waypointNumber = 0;
    std::uint16_t legDistance = 0; // hundredths of a nautical mile
};

extern TUserObjectRecord CurrentUserObject;
