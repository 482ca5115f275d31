// cText tokenizer and the case-folding compares.
#include "common/cText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Collects tokens until an empty one comes back, which leaves the scan position of the caller's
// text at its end. The limit of 100 rounds lets a tokenizer that never advances fail the
// comparison instead of hanging the test.
std::vector<std::string> AllTokens(cText& t)
{
    std::vector<std::string> out;
    for (int guard = 0; guard < 100; ++guard) {
        const cText token = t.GetToken(1);
        if (token.IsEmpty())
            break;
        out.push_back(token.Str());
    }
    return out;
}
} // namespace

TEST(cTextToken, TokensCountsAndQuotes)
{
    struct Case {
        const char* text;
        const char* delimiters;
        const char* quotes;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a;;b", ";", nullptr, {"a", "b"}},
        {"x,\"a,b\",y", ",", "\"", {"x", "\"a,b\"", "y"}},
        {";;;", ";", nullptr, {}},
        {"", ";", nullptr, {}},
        {"  lead and trail  ", " ", nullptr, {"lead", "and", "trail"}},
        {"a,'b,c,d", ",", "'", {"a", "'b,c,d"}}, // an unclosed quote runs to the end
        {"k=v;x=y", ";=", nullptr, {"k", "v", "x", "y"}},
        {"p'q;r's;t", ";", "'", {"p'q;r's", "t"}}, // quotes inside a token
    };
    for (const auto& c : cases) {
        cText t(c.text);
        t.SetDelimiters(c.delimiters, c.quotes);
        // The count is taken before any token, so the full list that follows also shows that
        // counting does not move the scan. Runs of delimiters yield no empty tokens: "a;;b" counts
        // 2 and ";;;" counts 0.
        EXPECT_EQ(t.CountTokens(), static_cast<int>(c.tokens.size())) << c.text;
        EXPECT_EQ(AllTokens(t), c.tokens) << c.text;
        // Exhausted: further calls give empty texts.
        EXPECT_TRUE(t.GetToken(1).IsEmpty());
    }
}

TEST(cTextToken, GetTokenSkipsAndRemembers)
{
    cText t("one two three four");
    t.SetDelimiters(" ");
    EXPECT_STREQ(t.GetToken(2).Text(), "two");
    // "two" covers positions 4 to 6, so the scan rests on the delimiter after it, not on the next
    // token.
    EXPECT_EQ(t.ScanPosition(), 7);
    // A count of 0 returns the text from the start up to the scan position and does not move the
    // scan: the next call still gives "three".
    EXPECT_STREQ(t.GetToken(0).Text(), "one two");
    EXPECT_STREQ(t.GetToken(1).Text(), "three");
    // Fewer tokens left than asked for.
    EXPECT_TRUE(t.GetToken(2).IsEmpty());
    // The failed request still uses up "four", leaving the scan at the end of the text.
    EXPECT_EQ(t.ScanPosition(), t.Length());
    EXPECT_TRUE(t.GetToken(-1).IsEmpty());

    // Counting always starts at 0, whatever the scan position.
    EXPECT_EQ(t.CountTokens(), 4);

    // Without a delimiter set nothing counts, and the rest of the text is one token.
    cText plain("a b");
    EXPECT_EQ(plain.CountTokens(), 0);
    EXPECT_STREQ(plain.GetToken(1).Text(), "a b");
}

// Positions in ",,ab,c" run from 0 to 5 and the length is 6. The end is the position just past the
// token, so a search from 0 gives 2 and 4. A start inside a token keeps that position (3 gives 3
// and 4), and a search that finds nothing gives the length for both. Positions outside the text
// act as the nearest valid one: -5 as 0, 99 as 6.
TEST(cTextToken, NextTokenReportsStartAndEnd)
{
    cText t(",,ab,c");
    t.SetDelimiters(",");
    struct Case {
        int position;
        int start;
        int end;
    } cases[] = {{0, 2, 4}, {3, 3, 4}, {4, 5, 6}, {6, 6, 6}, {-5, 2, 4}, {99, 6, 6}};
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves the start unset fails.
        int start = -1;
        EXPECT_EQ(t.NextToken(c.position, start), c.end) << c.position;
        EXPECT_EQ(start, c.start) << c.position;
    }
}

TEST(cTextToken, SetDelimitersKeepsOrReplaces)
{
    cText t("a,'b c' d");
    t.SetDelimiters(",", "'");
    EXPECT_STREQ(t.GetToken(1).Text(), "a");
    const int scan = t.ScanPosition();

    // An empty or null delimiter string changes nothing at all.
    t.SetDelimiters("", "x");
    t.SetDelimiters(nullptr, "x");
    EXPECT_STREQ(t.Delimiters(), ",");
    EXPECT_STREQ(t.Quotes(), "'");
    EXPECT_EQ(t.ScanPosition(), scan);

    // New delimiters with a null quote string keep the quote set and reset the scan.
    t.SetDelimiters(" ,", nullptr);
    EXPECT_STREQ(t.Delimiters(), " ,");
    EXPECT_STREQ(t.Quotes(), "'");
    EXPECT_EQ(t.ScanPosition(), 0);
    // The space inside the quotes does not split the token although it is now a delimiter, and the
    // quotes stay part of the result.
    EXPECT_STREQ(t.GetToken(2).Text(), "'b c'");
}

TEST(cTextToken, EditsKeepTheScanInsideTheText)
{
    cText t("abc def ghi");
    t.SetDelimiters(" ");
    // Moves the scan to 11, the end of the text, so that the cut to 3 characters would leave it
    // outside if it were not pulled back.
    t.GetToken(3);
    t.Truncate(3);
    EXPECT_LE(t.ScanPosition(), t.Length());
    EXPECT_TRUE(t.GetToken(1).IsEmpty());
    EXPECT_STREQ(t.GetToken(0).Text(), "abc");
}

TEST(cTextCompare, FoldingTable)
{
    // Bytes outside the listed ranges must map to themselves. From 0xE0 upwards there is no
    // exception, so 0xF7 becomes 0xD7 and 0xFF becomes 0xDF.
    for (int b = 0; b < 256; ++b) {
        int expected = b;
        if (b >= 0x61 && b <= 0x7A)
            expected = b - 0x20;
        else if (b == 0x9A || b == 0x9C)
            expected = b - 0x10;
        else if (b == 0xB8)
            expected = 0xA8;
        else if (b >= 0xE0)
            expected = b - 0x20;
        EXPECT_EQ(cCaseFold[b], expected) << b;
    }
}

TEST(cTextCompare, CompareNoCase)
{
    struct Case {
        const char* a;
        const char* b;
        // The result is exactly -1, 0 or 1, and null counts as an empty text. "a" sorts before "B"
        // because it folds to 0x41, below 0x42, whereas the raw byte 0x61 would sort after it.
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},   {"\xE0", "\xC0", 0}, {"a", "b", -1},   {"a", "B", -1},   {"B", "a", 1},
        {"ab", "abc", -1},   {"abc", "ab", 1},    {"", "", 0},      {nullptr, "", 0}, {nullptr, "a", -1},
        {"\x9A", "\x8A", 0}, {"\xFF", "\xDF", 0}, {"\xE9", "z", 1}, // order by folded unsigned bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " / " << c.b;
}

TEST(cTextCompare, CompareNoCaseNAndWords)
{
    struct NCase {
        const char* a;
        const char* b;
        // When both texts end before n characters have been compared the result is -1, even if
        // they are equal: "ab" with "ab" gives 0 for n=2 but -1 for n=3. An n beyond the length
        // therefore cannot be used to test for equality.
        int n;
        int expected;
    } ncases[] = {
        {"ab", "ab", 3, -1}, {"abc", "ab", 3, 1}, {"ab", "AB", 2, 0}, {"abx", "aby", 2, 0},
        {"b", "a", 1, 1},    {"a", "b", 0, 0},    {"", "", 1, -1},
    };
    for (const auto& c : ncases)
        EXPECT_EQ(CompareNoCaseN(c.a, c.b, c.n), c.expected) << c.a << " / " << c.b << " n=" << c.n;

    // After n matching characters the second text must end or go on with a space or with `term`.
    // So "ab-cd" matches "AB" only when `term` is '-', and "abcd" gives 1. An n of 0 gives 0
    // whatever follows.
    struct WCase {
        const char* a;
        const char* b;
        int n;
        char term;
        int expected;
    } wcases[] = {
        {"AB", "ab cd", 2, '\0', 0}, {"AB", "abcd", 2, '\0', 1},  {"AB", "ab", 2, '\0', 0},
        {"AB", "ab-cd", 2, '-', 0},  {"AB", "ab-cd", 2, '\0', 1}, {"xy", "ab", 0, '\0', 0},
        {"AC", "ab cd", 2, '\0', 1},
    };
    for (const auto& c : wcases)
        EXPECT_EQ(CompareWordNoCase(c.a, c.b, c.n, c.term), c.expected) << c.a << " / " << c.b;
}

TEST(cTextCompare, IsDigits)
{
    // An empty text passes but null does not, so a caller that needs at least one digit has to
    // test for emptiness itself.
    EXPECT_TRUE(IsDigits(""));
    EXPECT_TRUE(IsDigits("0123456789"));
    EXPECT_FALSE(IsDigits("1.5"));
    EXPECT_FALSE(IsDigits("-1"));
    EXPECT_FALSE(IsDigits(nullptr));
}
