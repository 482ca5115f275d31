// The six LAN text inputs: texts appended by the network sensor sockets, read by the main cycle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct LanTextInputRecord {
    std::string text;             // received characters not yet dropped
    std::size_t readPosition = 0; // characters already passed to the dispatcher
};

// Index 0-5 for LAN text inputs 1-6 (sentence sources 12-17).
extern LanTextInputRecord LanTextInput[6];

// Appends received characters to an input; inputs outside 0-5 are ignored.
void AppendLanText(int input, const char* data, std::size_t count);

// Sends text back over the main window's network input of a source (LAN 1 to 4, sources 12-15) when that
// input is a connected TCP client; false when it is not, or when the send failed (the input is then closed).
// Set by the main window; unset, nothing is sent.
extern std::function<bool(int source, const std::string& text)> LanTextReply;
bool SendLanText(int source, const std::string& text);
