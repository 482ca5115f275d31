// Line ends turned into CR LF.
#include "common/CrLfText.h"

#include <gtest/gtest.h>

// Checks that WithCrLf puts a carriage return before each line feed, even one that already has it,
// and carries a null character through by length.
TEST(CrLfTextTest, EveryLineFeedGetsACarriageReturn)
{
    const struct {
        std::string_view in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"no line end", "no line end"},
        {"\n", "\r\n"},
        {"a\nb\n\nc", "a\r\nb\r\n\r\nc"},
        {"kept\r\n", "kept\r\r\n"},
        {std::string_view("\0\n", 2), std::string("\0\r\n", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithCrLf(c.in), c.out) << c.in;
}
