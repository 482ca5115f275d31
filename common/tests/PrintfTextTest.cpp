// printf-style texts: whole at any length, Latin-1 kept for the degree sign.
#include "common/PrintfText.h"

#include <gtest/gtest.h>

namespace {

// Formats texts of different lengths and compares each with a literal expectation, once as
// std::string and once as QString.
TEST(PrintfTextTest, TextsComeOutWholeAtAnyLength)
{
    // With the two brackets the result has 2002 characters, so a cut at a smaller buffer size
    // would show.
    const std::string longName(2000, 'x');
    struct Case {
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {PrintfText("%s", ""), ""},
        {PrintfText("%05.1f NM", 3.5), "003.5 NM"},
        {PrintfText("WP%d %s", 7, "end"), "WP7 end"},
        {PrintfText("[%s]", longName.c_str()), "[" + longName + "]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(PrintfTextTest, Latin1KeepsTheDegreeSign)
{
    // The single byte B0 has to come back as the one character U+00B0.
    EXPECT_EQ(PrintfLatin1("%05.1f\xB0", 45.0), QString::fromUtf8("045.0\u00B0"));
    EXPECT_EQ(PrintfLatin1("%s", std::string(600, 'a').c_str()).size(), 600);
}

} // namespace
