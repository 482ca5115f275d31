// The checksum that ends every IEC 61162-1 sentence.
#include "common/NmeaChecksum.h"

#include <cstring>

std::size_t AppendNmeaChecksum(char* text)
{
    const std::size_t n = std::strlen(text);
    unsigned char sum = 0;
    // Starts at 1 because the leading character isn't summed. For "$A" the sum is 0x41, so "*41"
    // follows.
    for (std::size_t i = 1; i < n; ++i)
        sum ^= static_cast<unsigned char>(text[i]);
    static const char digits[] = "0123456789ABCDEF";
    text[n] = '*';
    text[n + 1] = digits[sum >> 4];
    text[n + 2] = digits[sum & 0x0F];
    text[n + 3] = '\r';
    text[n + 4] = '\n';
    text[n + 5] = '\0';
    return n + 5;
}

std::size_t AppendNmeaChecksum(char* text, std::size_t capacity)
{
    const std::size_t n = strnlen(text, capacity);
    // Five characters and the terminator must fit. Text without a terminator gives n equal to
    // capacity and is refused as well.
    if (n + 6 > capacity)
        return n;
    return AppendNmeaChecksum(text);
}

void AppendNmeaChecksum(std::string& text)
{
    const std::size_t n = text.size();
    // The sixth place holds the terminator and is cut off again below.
    text.resize(n + 6);
    text[n] = '\0';
    AppendNmeaChecksum(text.data());
    text.resize(n + 5);
}
