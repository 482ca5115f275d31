// Windows-1252 conversion at the Qt boundary.
#include "platform/win/Cp1252.h"

#include <gtest/gtest.h>

// Checks FromCp1252 and ToCp1252 against each other, byte by byte and over whole strings. Bytes
// without a character of their own, such as 0x81, map to the code point of the same number and
// back. That doesn't hold for 0x85: it stands for U+2026, so U+0085 has no byte and becomes a
// question mark.
TEST(Cp1252, BytesToCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    } cases[] = {
        {0x41, u'A'},   {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x85, 0x2026}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xB0, 0x00B0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const char b = static_cast<char>(c.byte);
        // The explicit length makes the zero byte count as a character rather than as an end.
        const QString s = FromCp1252(std::string_view(&b, 1));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].unicode(), c.ch) << std::hex << int(c.byte);
        EXPECT_EQ(ToCp1252(s), std::string(1, b)) << std::hex << int(c.byte);
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = FromCp1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1252(text), all);
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks)
{
    // The first expected literal is split after \xB0, since a hex escape would take the digits 30
    // as its own.
    struct Case {
        QString text;
        std::string bytes;
    } cases[] = {
        {QStringLiteral("52\u00B030'N"), "52\xB0"
                                         "30'N"},
        {QString::fromUtf16(u"\u20AC 5"), "\x80 5"},
        {QString::fromUtf16(u"\u0100"), "?"},              // Latin A with macron
        {QString::fromUtf16(u"\u0085"), "?"},              // a C1 control whose byte means an ellipsis
        {QString::fromUtf16(u"a\U0001F600b"), "a?b"},      // one mark for a surrogate pair
        {QString(QChar(0xD800)) + QLatin1Char('x'), "?x"}, // lone surrogate
        {QString(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCp1252(c.text), c.bytes) << c.text.toStdString();
}
