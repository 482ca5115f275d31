// The checksum that ends every IEC 61162-1 sentence.
#pragma once

#include <cstddef>
#include <string>

// Appends "*hh\r\n" to the sentence in `text`: hh is the XOR of every character after the first ('$' or
// '!'), two upper-case hexadecimal digits. Returns the new length (old length + 5). The buffer must hold
// five more characters and the terminator; the second form refuses (returns the unchanged length) when
// `capacity` is too small.
std::size_t AppendNmeaChecksum(char* text);
std::size_t AppendNmeaChecksum(char* text, std::size_t capacity);
void AppendNmeaChecksum(std::string& text);
