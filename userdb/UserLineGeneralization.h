// A stored track or line turned into a new route: its points thinned by the Douglas-Peucker method.
#pragma once

#include <cstdint>

// Stores the generalised copy of object `id` as a new route of at most 500 waypoints; `tolerance` is in
// 1/600000 degree of latitude (hundredths of a NM x 100). The new route's id, 0 when nothing was stored.
std::int32_t GeneralizeUserLine(std::int32_t id, double tolerance);
