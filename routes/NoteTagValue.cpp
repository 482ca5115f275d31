/*
 * Finds the first occurrence of the tag and copies what follows, up to "\r\n" or the note's end.
 */
#include "routes/NoteTagValue.h"

#include <cstring>
#include <string_view>

std::string NoteTagValue(const std::string& notes, const char* tag)
{
    const std::size_t at = notes.find(tag);
    if (at == std::string::npos)
        return {};
    const std::string_view value = std::string_view(notes).substr(at + std::strlen(tag));
    return std::string(value.substr(0, value.find("\r\n")));
}
