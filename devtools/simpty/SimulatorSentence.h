// The line a simulator writes for one sentence.
#pragma once

#include <string>

namespace simpty {

// "$<body>*hh\r\n".
std::string WithChecksum(const std::string& body);

} // namespace simpty
