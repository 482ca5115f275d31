// The session log files of the loader jobs and the SENC installer, written a line at a time.
#pragma once

#include <string>

// One line of a session log file: behind "dd.mm.yy hh:nn " when stamped, behind as many blanks when
// indented; opened, appended and closed per line. An empty name or a file that cannot be opened loses it.
void AppendSessionLogLine(const std::string& logFileName, const std::string& text, bool stamped,
                          bool indented);
