// Status reports of the network input: the last text shown and, when asked, a line in its log file.
#pragma once

#include <string>

// The text last shown in the status panel (with its leading blank).
extern std::string Net450StatusText;

// Shows " " + text as the status; with `log` also appends it to the log file (AppendNet450Log).
void ReportNet450Status(const std::string& text, bool log);
// Appends "dd.mm.yy hh:nn text" to T450Receiver.log in the program folder; false when it cannot be written.
bool AppendNet450Log(const std::string& text);
