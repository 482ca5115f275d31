// A position as the route and line listings print it.
#pragma once

#include <cstdint>
#include <string>

// A waypoint's latitude or longitude as the route lists print it: the position text without the blanks
// after the degree sign and before the hemisphere letter.
std::string RouteListPosition(std::int32_t engineUnits, bool longitude);
