// A text without its leading and trailing blanks (and line ends).
#pragma once

#include <string>

// Only blanks go; tabs and line ends stay.
inline std::string TrimmedBlanks(const std::string& s)
{
    const std::size_t from = s.find_first_not_of(' ');
    if (from == std::string::npos)
        return {};
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

inline std::string Trimmed(const std::string& s)
{
    const std::size_t from = s.find_first_not_of(" \t\r\n");
    if (from == std::string::npos)
        return {};
    return s.substr(from, s.find_last_not_of(" \t\r\n") - from + 1);
}
