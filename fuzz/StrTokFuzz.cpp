// Fuzz target: CStrTok in every mode on arbitrary bytes. Every token must lie inside the text,
// the scan must end, and Reset must give back the text byte for byte.
#include "common/StrTok.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Byte 0: mode bits; byte 1: delimiter length (0..7); then the delimiters, then the text.
    const std::uint8_t mode = data[0];
    const std::size_t delimLen = data[1] % 8;
    data += 2;
    size -= 2;
    if (size < delimLen)
        return 0;
    std::vector<char> delims(data, data + delimLen);
    delims.push_back('\0');
    std::vector<char> text(data + delimLen, data + size);
    text.push_back('\0');
    const std::vector<char> original = text;
    const std::size_t textLen = std::strlen(text.data());

    CStrTok tok;
    tok.returnDelims = mode & 1;
    tok.keepEmpty = mode & 2;
    tok.stringDelim = mode & 4;
    // Bit 3: change the delimiters between calls; bit 4: pass null delimiters.
    const char* d = (mode & 16) ? nullptr : delims.data();
    const char* alternate = (mode & 8) ? ",\r\n" : d;

    std::size_t count = 0;
    for (char* t = tok.SetText(text.data(), d); t; t = tok.NextToken((count & 1) ? alternate : d)) {
        if (t < text.data() || t > text.data() + textLen)
            std::abort();
        if (++count > textLen + 2) // every token but the last consumes at least one byte
            std::abort();
    }
    if (!tok.AtEnd() || tok.NextToken(d) != nullptr)
        std::abort();
    tok.Reset();
    if (text != original)
        std::abort();

    // Restarting in the middle must leave the text whole as well.
    if (textLen > 0) {
        tok.SetText(text.data(), d);
        tok.SetPosition(text.data() + mode % (textLen + 1));
        tok.NextToken(alternate);
        tok.Reset();
        if (text != original)
            std::abort();
    }
    return 0;
}
