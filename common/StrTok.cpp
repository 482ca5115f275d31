// CStrTok: a re-entrant, in-place tokenizer of mutable zero-terminated 8-bit texts.
#include "common/StrTok.h"

#include <cstring>

namespace {

// The terminating zero never counts as a delimiter.
bool IsDelim(char c, const char* delims)
{
    // strchr also finds the terminator of delims, hence the separate test for zero.
    return c != '\0' && std::strchr(delims, c) != nullptr;
}

bool StartsWith(const char* text, const char* prefix, std::size_t len)
{
    return std::strncmp(text, prefix, len) == 0;
}

} // namespace

void CStrTok::RestoreCut()
{
    // Leaves cutChar as it is; callers set it anew afterwards, or a later restore would write an
    // old character.
    if (position && cutChar)
        *position = cutChar;
}

char* CStrTok::SetText(char* text, const char* delims)
{
    // Writes through the old position, so the previous text must still be alive here.
    RestoreCut();
    position = text;
    cutChar = 0;
    return NextToken(delims);
}

void CStrTok::SetPosition(char* pos)
{
    RestoreCut();
    cutChar = 0;
    position = pos;
}

char* CStrTok::NextToken(const char* delims)
{
    if (!position)
        return nullptr;
    const char* d = delims ? delims : "";
    // Tells a scan that resumes after a token from one at the start of a text. With keepEmpty,
    // "a,,b" gives "a", "" and "b": the resumed scan steps over just the one delimiter that ended
    // the last token.
    const bool wasCut = cutChar != 0;
    RestoreCut();
    char* start = position;

    if (stringDelim) {
        const std::size_t len = std::strlen(d);
        if (len == 0) {
            position = nullptr; // no delimiter: the rest is one token
        } else if (returnDelims) {
            if (StartsWith(position, d, len))
                position += len;
            else
                position = std::strstr(position, d);
        } else {
            if (keepEmpty) {
                if (StartsWith(start, d, len))
                    start += len;
            } else {
                while (StartsWith(start, d, len))
                    start += len;
            }
            position = std::strstr(start, d);
        }
    } else if (returnDelims) {
        // Standing on a delimiter, the token is that one character; otherwise it runs up to the
        // next delimiter.
        if (IsDelim(*position, d))
            position += 1;
        else
            position += std::strcspn(position, d);
    } else {
        if (!keepEmpty)
            start += std::strspn(start, d);
        else if (wasCut && IsDelim(*start, d))
            start += 1;
        position = start + std::strcspn(start, d);
    }

    if (position && *position != '\0') {
        cutChar = *position;
        *position = '\0';
    } else {
        // The token reaches the end of the text, so nothing is cut and the next call returns null.
        cutChar = 0;
        position = nullptr;
    }
    return (*start != '\0' || keepEmpty) ? start : nullptr;
}
