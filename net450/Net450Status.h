// The network input's log file of status reports.
#pragma once

#include <string>

// Appends "dd.mm.yy hh:nn text" to T450Receiver.log in the program folder; false when it cannot be written,
// with the file's reason in `error` when one is given.
bool AppendNet450Log(const std::string& text, std::string* error = nullptr);
