// Texts made in memory with "\n" and written as the Windows files they are, with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

// `text` with a CR put before every LF; a CR already there stays, so "\r\n" becomes "\r\r\n".
inline std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
