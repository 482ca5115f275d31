// Reading the blank-separated fields of a received sentence with a scan format.
#pragma once

// Does what std::sscanf does, with the same result and the same stores, for the formats the sentence
// handlers use: blanks, literal characters and the conversions %d, %ld, %f and %s with an optional '*' and
// width. Plain decimal numbers are read here without the library's general machinery; anything else (other
// conversions, exponents, hexadecimal, nan or inf, numbers too long to convert exactly) is left to
// std::vsscanf for the whole call.
int ScanFields(const char* text, const char* format, ...);
