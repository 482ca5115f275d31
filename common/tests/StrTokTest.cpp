// CStrTok: every mode, restoring the text, and malformed input.
#include "common/StrTok.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits texts in place with CStrTok and compares the tokens with tables. Apply copies an Options
// into the tokenizer's three flags; Tokenize then calls SetText once and NextToken until null, and
// finally Reset, after which the text must be whole again. Later tests drive CStrTok directly to
// change delimiters, switch texts, move the position or drop the object midway. Between calls the
// text can hold a temporary zero in place of a delimiter, so it has to be writable.
struct Options {
    bool returnDelims = false;
    bool keepEmpty = false;
    bool stringDelim = false;
};

constexpr Options kDefault{};
// The values follow the member order returnDelims, keepEmpty, stringDelim.
constexpr Options kKeepEmpty{false, true, false};
constexpr Options kReturnDelims{true, false, false};
constexpr Options kReturnDelimsKeepEmpty{true, true, false};
constexpr Options kString{false, false, true};
constexpr Options kStringKeepEmpty{false, true, true};
constexpr Options kStringReturnDelims{true, false, true};

void Apply(CStrTok& t, const Options& o)
{
    t.returnDelims = o.returnDelims;
    t.keepEmpty = o.keepEmpty;
    t.stringDelim = o.stringDelim;
}

// All tokens of a text; also checks that null keeps coming at the end and that Reset restores it.
std::vector<std::string> Tokenize(const Options& o, const std::string& input, const char* delims)
{
    // The tokenizer writes into its text, so it gets a private copy and the input stays unchanged
    // for the comparison at the end.
    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    CStrTok t;
    Apply(t, o);
    std::vector<std::string> tokens;
    for (char* tok = t.SetText(text.data(), delims); tok; tok = t.NextToken(delims)) {
        // Tokens point into the buffer itself. An empty last token still lies inside it: for
        // "A,B," it can sit on the closing zero, index 4 of 5 bytes.
        EXPECT_GE(tok, text.data());
        EXPECT_LT(tok, text.data() + text.size());
        tokens.emplace_back(tok);
        // Stops a tokenizer that never reaches null. The tables need at most one token more than
        // there are characters, as when ",,," gives four empty ones.
        if (tokens.size() > input.size() + 2) {
            ADD_FAILURE() << "no end";
            break;
        }
    }
    EXPECT_TRUE(t.AtEnd());
    EXPECT_EQ(t.NextToken(delims), nullptr);
    t.Reset();
    // Comparing by length rather than up to the first zero exposes a terminator left anywhere in
    // the text.
    EXPECT_EQ(std::string(text.data(), text.size() - 1), input);
    return tokens;
}

using Tokens = std::vector<std::string>;

TEST(CStrTok, Modes)
{
    // With keepEmpty, n delimiters normally bound n + 1 tokens; without it, runs count as one
    // separator. A character set splits at any of its characters, while a delimiter string must
    // match whole, so "a\rb\nc" stays one token. Quotes have no special meaning. The 8-bit row
    // breaks its literal after \xFF because the hex escape would otherwise take in the E.
    struct Case {
        const char* name;
        Options options;
        std::string text;
        const char* delims;
        Tokens tokens;
    } cases[] = {
        {"fields", kDefault, "A,B,,C", ",", {"A", "B", "C"}},
        {"fields kept empty", kKeepEmpty, "A,B,,C", ",", {"A", "B", "", "C"}},
        {"trailing comma", kDefault, "A,B,", ",", {"A", "B"}},
        {"trailing comma kept empty", kKeepEmpty, "A,B,", ",", {"A", "B", ""}},
        {"leading comma", kDefault, ",A", ",", {"A"}},
        {"leading comma kept empty", kKeepEmpty, ",A", ",", {"", "A"}},
        {"empty text", kDefault, "", ",", {}},
        {"empty text kept empty", kKeepEmpty, "", ",", {""}},
        {"only delimiters", kDefault, ",,,", ",", {}},
        {"only delimiters kept empty", kKeepEmpty, ",,,", ",", {"", "", "", ""}},
        {"character set", kDefault, "a b,c;;d ", " ,;", {"a", "b", "c", "d"}},
        {"character set kept empty", kKeepEmpty, "a b,c;;d", " ,;", {"a", "b", "c", "", "d"}},
        {"delimiters returned", kReturnDelims, "A,B", ",", {"A", ",", "B"}},
        {"delimiters returned, runs", kReturnDelims, ",,A,", ",", {",", ",", "A", ","}},
        {"delimiters returned, kept empty", kReturnDelimsKeepEmpty, "A,,B", ",", {"A", ",", ",", "B"}},
        {"two lines", kString, "line one\r\nline two", "\r\n", {"line one", "line two"}},
        {"two lines with ends", kString, "L1\r\nL2\r\n", "\r\n", {"L1", "L2"}},
        {"two lines kept empty", kStringKeepEmpty, "L1\r\nL2\r\n", "\r\n", {"L1", "L2", ""}},
        {"blank line", kString, "L1\r\n\r\nL2", "\r\n", {"L1", "L2"}},
        {"blank line kept empty", kStringKeepEmpty, "L1\r\n\r\nL2", "\r\n", {"L1", "", "L2"}},
        // With a delimiter string one leading occurrence is skipped even at the start.
        {"leading line ends kept empty", kStringKeepEmpty, "\r\n\r\nA", "\r\n", {"", "A"}},
        {"leading line ends", kString, "\r\n\r\nA", "\r\n", {"A"}},
        {"string delimiter characters alone", kString, "a\rb\nc", "\r\n", {"a\rb\nc"}},
        {"string delimiters returned", kStringReturnDelims, "A::B::", "::", {"A", "::", "B", "::"}},
        {"only string delimiters", kString, "::::", "::", {}},
        {"unterminated quote", kKeepEmpty, "\"A,B\",C", ",", {"\"A", "B\"", "C"}},
        {"8-bit characters",
         kDefault,
         "59\xB0 N\xFF"
         "E",
         "\xFF",
         {"59\xB0 N", "E"}},
        {"sentence",
         kKeepEmpty,
         "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
         ",",
         {"$GPGGA", "123519", "4807.038", "N", "01131.000", "E", "1", "08", "0.9", "545.4", "M", "46.9", "M",
          "", "*47"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokenize(c.options, c.text, c.delims), c.tokens);
    }
}

// With nothing to split at, the whole text is one token in each mode listed, and no delimiter is
// returned. An empty delimiter string must not count as a match, since it would fit at every
// position without moving on.
TEST(CStrTok, MissingOrEmptyDelimiters)
{
    struct Case {
        const char* name;
        Options options;
        const char* delims;
    } cases[] = {
        {"no character set", kDefault, ""},
        {"null delimiters", kDefault, nullptr},
        {"empty delimiter string", kString, ""},
        {"empty delimiter string kept empty", kStringKeepEmpty, ""},
        {"empty delimiter string returned", kStringReturnDelims, ""},
        {"null delimiter string", kStringReturnDelims, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokenize(c.options, "A,B", c.delims), Tokens{"A,B"});
    }
}

TEST(CStrTok, DelimitersMayChangeBetweenCalls)
{
    char text[] = "A,B;C";
    CStrTok t;
    EXPECT_STREQ(t.SetText(text, ","), "A");
    // The position stays on the delimiter that ended the last token, and the next call puts that
    // character back before it looks for its own delimiters. So the comma after A is ordinary text
    // when ";" is asked for, and the semicolon in turn belongs to ";C".
    EXPECT_STREQ(t.NextToken(";"), ",B");
    EXPECT_STREQ(t.NextToken(","), ";C");
    EXPECT_EQ(t.NextToken(","), nullptr);
    EXPECT_STREQ(text, "A,B;C");
}

TEST(CStrTok, ResetAndSetTextRestoreTheText)
{
    char first[] = "one,two,three";
    char second[] = "x y";
    CStrTok t;
    EXPECT_STREQ(t.SetText(first, ","), "one");
    EXPECT_STREQ(t.NextToken(","), "two");
    EXPECT_STRNE(first, "one,two,three"); // one terminator is in the text between calls

    EXPECT_STREQ(t.SetText(second, " "), "x"); // the previous text is whole again
    EXPECT_STREQ(first, "one,two,three");

    t.Reset();
    EXPECT_STREQ(second, "x y");
    EXPECT_TRUE(t.AtEnd());
    EXPECT_EQ(t.NextToken(" "), nullptr);

    // A null text is accepted and behaves like one that is used up.
    EXPECT_EQ(t.SetText(nullptr, ","), nullptr);
    EXPECT_TRUE(t.AtEnd());
}

TEST(CStrTok, SetPositionContinuesElsewhere)
{
    char text[] = "a,b,c,d";
    CStrTok t;
    EXPECT_STREQ(t.SetText(text, ","), "a");
    // Offset 4 is the "c". Moving there first restores the comma at offset 1, then the next call
    // starts at the new place and skips "b".
    t.SetPosition(text + 4);
    EXPECT_STREQ(text, "a,b,c,d");
    EXPECT_STREQ(t.NextToken(","), "c");
    EXPECT_STREQ(t.NextToken(","), "d");
    EXPECT_EQ(t.NextToken(","), nullptr);
    t.SetPosition(nullptr);
    EXPECT_TRUE(t.AtEnd());
}

TEST(CStrTok, AbandonedTokenizerLeavesItsTerminator)
{
    char text[] = "a,b";
    {
        CStrTok t;
        EXPECT_STREQ(t.SetText(text, ","), "a");
    }
    // The destructor does not write to the text, so the comma stays overwritten unless Reset is
    // called first.
    EXPECT_EQ(text[1], '\0');
}

TEST(CStrTok, VeryLongText)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "x,";
    // 100000 pairs of "x," end in a delimiter, so keepEmpty adds one empty token to the 100000
    // others.
    const Tokens kept = Tokenize(kKeepEmpty, text, ",");
    ASSERT_EQ(kept.size(), 100001u);
    EXPECT_EQ(kept.front(), "x");
    EXPECT_EQ(kept.back(), "");
    EXPECT_EQ(Tokenize(kDefault, text, ",").size(), 100000u);
    EXPECT_EQ(Tokenize(kDefault, std::string(200000, 'y'), ",").size(), 1u);
    EXPECT_EQ(Tokenize(kKeepEmpty, std::string(200000, ','), ",").size(), 200001u);
}

} // namespace
