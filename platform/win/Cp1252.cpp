// Windows-1252 texts to and from QString.
#include "platform/win/Cp1252.h"

namespace {

// Characters of the bytes 0x80-0x9F; the undefined bytes keep their own number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80-0x9F the character number is the byte. Within the table the index gives it: 0x20AC
// is at index 0 and becomes 0x80. U+0080 itself is not in the table and becomes '?'.
char ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString FromCp1252(std::string_view bytes)
{
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* p = out.data();
    // The byte must be unsigned: as a signed char, values from 0x80 up would be negative and miss
    // the table.
    for (unsigned char b : bytes)
        *p++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    return out;
}

std::string ToCp1252(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Skips the second half, so a pair yields one '?' and not two.
            ++i; // outside the code page
            out.push_back('?');
        } else if (c.isSurrogate()) {
            out.push_back('?');
        } else {
            out.push_back(ByteOf(c.unicode()));
        }
    }
    return out;
}
