// The six LAN text inputs: texts appended by the network sensor sockets, read by the main cycle.
#pragma once

#include <cstddef>
#include <string>

struct LanTextInputRecord {
    std::string text;             // received characters not yet dropped
    std::size_t readPosition = 0; // characters already passed to the dispatcher
};

// Index 0-5 for LAN text inputs 1-6 (sentence sources 12-17).
extern LanTextInputRecord LanTextInput[6];

// Appends received characters to an input; inputs outside 0-5 are ignored.
void AppendLanText(int input, const char* data, std::size_t count);
