// The wheel-over distance of the "Boat" page: its typed entry and its text, in hundredths of a nautical
// mile with -1 for none.
#pragma once

#include <optional>
#include <string>

// The distance of a typed text: -1 when nothing but "-" and blanks was typed; otherwise the number (unit
// "m." removed, "." or "," as decimal mark, every "-" dropped) in hundredths with the fraction dropped,
// at most 32767. Nothing while the number is not complete (empty, beginning or ending with "." or ",")
// or not a number.
std::optional<int> WheelOverOfEntry(std::string text);

// "------" for none, else the distance as "%.2f NM".
std::string WheelOverText(int hundredths);
