// The text of the time-zone edit for an up-down position in tens of minutes.
#pragma once

#include <string>

// p = 15 gives "+02:30", p = -3 " -00:30", p = -71 " -11:50".
std::string TimeZoneEditText(int position);
