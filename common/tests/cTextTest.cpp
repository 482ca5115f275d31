// cText: construction, growth, edits, formatting and the code-page conversion.
#include "common/cText.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

// The casts on null choose between the narrow and wide pointer constructors. A null pointer gives
// an empty text, and an int is written out in decimal.
TEST(cText, Construction)
{
    EXPECT_STREQ(cText(static_cast<const char*>(nullptr)).Text(), "");
    EXPECT_EQ(cText(static_cast<const char*>(nullptr)).Length(), 0);
    EXPECT_STREQ(cText(-12).Text(), "-12");
    EXPECT_STREQ(cText(0).Text(), "0");
    EXPECT_STREQ(cText("abc").Text(), "abc");
    EXPECT_EQ(cText("abc").Length(), 3);

    // A default text has no array until the first assignment.
    cText none;
    // Text() can be used even without an array, since it then gives "", whereas Data() gives null
    // and has to be checked.
    EXPECT_FALSE(none.HasArray());
    EXPECT_EQ(none.Data(), nullptr);
    EXPECT_STREQ(none.Text(), "");

    // Copies take the characters only: no delimiters, quotes or scan position.
    cText source("a;b");
    // Gives the source settings that a plain member-by-member copy would carry along.
    source.SetDelimiters(";", "\"");
    source.GetToken(1);
    const cText copy(source);
    EXPECT_STREQ(copy.Text(), "a;b");
    EXPECT_EQ(copy.Delimiters(), nullptr);
    EXPECT_EQ(copy.Quotes(), nullptr);
    EXPECT_EQ(copy.ScanPosition(), 0);
}

// The narrow side is Windows-1252, where the euro sign is byte 0x80. A character that has no place
// there becomes a single question mark.
TEST(cText, WideConversion)
{
    struct Case {
        std::u16string wide;
        std::string ansi;
    } cases[] = {
        {u"plain", "plain"},
        {u"\u20AC5", "\x80"
                     "5"},
        {u"\u0160\u0161\u017D\u0178", "\x8A\x9A\x8E\x9F"},
        {u"\u00E6\u00F8\u00E5", "\xE6\xF8\xE5"},
        {u"\u4E2D!", "?!"},
        {u"\U0001F600x", "?x"}, // a surrogate pair is one character
        {u"", ""},
    };
    for (const auto& c : cases) {
        const cText t(c.wide.c_str());
        EXPECT_EQ(t.Str(), c.ansi);
        // A question mark means that a character was lost, so only the other cases can be
        // converted back and compared.
        if (c.ansi.find('?') == std::string::npos) {
            EXPECT_EQ(t.ToWide(), c.wide);
        }
    }
    EXPECT_STREQ(cText(static_cast<const char16_t*>(nullptr)).Text(), "");
}

TEST(cText, AssignAndAppend)
{
    cText t;
    t.Assign("abcdef", 3);
    EXPECT_STREQ(t.Text(), "abc");
    t.Assign("xy\0zz", 5); // the NUL ends the text
    EXPECT_STREQ(t.Text(), "xy");
    EXPECT_EQ(t.Length(), 2);
    // Assigning null empties the text but keeps its array, unlike a default text, which has none.
    t.Assign(nullptr);
    EXPECT_STREQ(t.Text(), "");
    EXPECT_TRUE(t.HasArray());

    t.Append(nullptr);
    EXPECT_STREQ(t.Text(), "");
    t.Append("ab");
    t.Append("cd");
    t.AppendChar('e');
    // Appending a NUL adds nothing, so the length stays at 5.
    t.AppendChar('\0');
    EXPECT_STREQ(t.Text(), "abcde");
    EXPECT_EQ(t.Length(), 5);
    // Every append grows to the exact size needed.
    EXPECT_EQ(t.Capacity(), 6);

    // The source is the same buffer that has to grow, so the append must not read it through a
    // pointer that the growth has made stale.
    t += t;
    EXPECT_STREQ(t.Text(), "abcdeabcde");
    // Assigning a part of itself.
    t.Assign(t.Text() + 5);
    EXPECT_STREQ(t.Text(), "abcde");

    EXPECT_STREQ(cText::Concat(cText("ab"), cText("cd")).Text(), "abcd");
    EXPECT_STREQ(cText::ConcatText(cText("ab"), "x").Text(), "abx");
    EXPECT_STREQ(cText::ConcatText(cText("ab"), nullptr).Text(), "ab");

    cText a("x");
    a = cText("long text");
    EXPECT_STREQ(a.Text(), "long text");
}

// The size passed to Reserve is the whole array including the terminator, and is taken exactly. A
// smaller request succeeds without changing anything.
TEST(cText, ReserveZeroFillsAndNeverShrinks)
{
    cText t;
    ASSERT_TRUE(t.Reserve(8));
    EXPECT_EQ(t.Capacity(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.Data()[i], '\0');
    t.Assign("abc");
    ASSERT_TRUE(t.Reserve(4));
    EXPECT_EQ(t.Capacity(), 8);
    ASSERT_TRUE(t.Reserve(20));
    EXPECT_EQ(t.Capacity(), 20);
    EXPECT_STREQ(t.Text(), "abc");
    // Starts at 3, the terminator of "abc": the kept tail and the newly added bytes must all be
    // zero.
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(t.Data()[i], '\0') << i;
}

TEST(cText, BufferForOutsideWriters)
{
    cText t("old");
    // The old text is replaced by ten blanks and a terminator, hence at least 11 bytes.
    char* buf = t.GetBuffer(10);
    ASSERT_NE(buf, nullptr);
    EXPECT_STREQ(buf, "          ");
    EXPECT_GE(t.Capacity(), 11);
    std::strcpy(buf, "new");
    // The outside writer does not update the length, so ReleaseBuffer must be called afterwards;
    // it finds the end of the text and returns the new length.
    EXPECT_EQ(t.ReleaseBuffer(), 3);
    EXPECT_STREQ(t.Text(), "new");

    // A writer that fills the array to the last byte still leaves a terminated text.
    buf = t.GetBuffer(4);
    // Overwrites the terminator as well. ReleaseBuffer then gives up the last byte for a new one,
    // so the length is one less than the capacity.
    std::memset(buf, 'z', static_cast<size_t>(t.Capacity()));
    EXPECT_EQ(t.ReleaseBuffer(), t.Capacity() - 1);
    EXPECT_EQ(t.Data()[t.Length()], '\0');

    EXPECT_EQ(t.GetBuffer(-1), nullptr);
    cText none;
    EXPECT_EQ(none.ReleaseBuffer(), 0);
}

TEST(cText, Format)
{
    cText t("keep");
    // A null format leaves the text alone and returns its present length, 4 for "keep".
    EXPECT_EQ(t.Format(nullptr), 4);
    EXPECT_STREQ(t.Text(), "keep");

    t.Format("%d-%s", 42, "x");
    EXPECT_STREQ(t.Text(), "42-x");
    // The estimate: 1 for '-', 32 for %d, 1 for the string, plus the terminator.
    EXPECT_EQ(t.Capacity(), 1 + 32 + 1 + 1);

    t.Format("%5.2f|%-4s|%c|%x|%%", 3.14159, "ab", 'q', 255);
    EXPECT_STREQ(t.Text(), " 3.14|ab  |q|ff|%");

    // The star takes its width from the arguments, so any walk over them for the estimate has to
    // step past the 6 before it reaches the 7.
    t.Format("%*d", 6, 7);
    EXPECT_STREQ(t.Text(), "     7");

    t.Format("%.2s", "abcdef");
    EXPECT_STREQ(t.Text(), "ab");

    // Output longer than the estimate (a very large value) is formatted whole.
    char expected[400];
    // A sign, 201 digits, the point and 6 decimals make 209 characters, which fit the 400 bytes
    // here but go far beyond a small per-number estimate.
    std::snprintf(expected, sizeof expected, "%f", -1e200);
    t.Format("%f", -1e200);
    EXPECT_GT(t.Length(), 200);
    EXPECT_STREQ(t.Text(), expected);

    // An argument that points into the text itself.
    cText self("abc");
    // Both arguments point into the buffer that receives the result, so the output has to be
    // complete before the old characters are overwritten or freed.
    self.Format("%s%s", self.Text(), self.Text());
    EXPECT_STREQ(self.Text(), "abcabc");
}

TEST(cText, FindTruncateAndCharAt)
{
    const cText t("a.b.c");
    EXPECT_EQ(t.Find('.'), 1);
    EXPECT_EQ(t.ReverseFind('.'), 3);
    EXPECT_EQ(t.Find('x'), -1);
    // Differs from strchr, which would find the terminator at position 5.
    EXPECT_EQ(t.Find('\0'), -1);
    EXPECT_EQ(cText().Find('a'), -1);
    EXPECT_EQ(cText("").ReverseFind('a'), -1);

    // Only a position inside the text cuts it: 2 keeps "a.", while -1, the length 5 and anything
    // beyond leave it whole.
    struct TruncCase {
        int position;
        const char* expected;
    } truncs[] = {{5, "a.b.c"}, {-1, "a.b.c"}, {6, "a.b.c"}, {2, "a."}, {0, ""}};
    for (const auto& c : truncs) {
        cText u(t);
        u.Truncate(c.position);
        EXPECT_STREQ(u.Text(), c.expected) << c.position;
    }

    const cText high("\xE9z");
    // The byte comes back unsigned, 233 and not -23 as a signed char would give. Out of range
    // gives 0.
    EXPECT_EQ(high.CharAt(0), 0xE9);
    EXPECT_EQ(high.CharAt(1), 'z');
    EXPECT_EQ(high.CharAt(2), 0);
    EXPECT_EQ(high.CharAt(-1), 0);
    EXPECT_EQ(cText().CharAt(0), 0);
}

TEST(cText, NumbersAndCaseInsensitiveEquality)
{
    // Only digits and dots count as a number, so a sign is refused while "1.5.2" passes and is
    // read as 1 up to the first dot. Too large a value stops at INT_MAX. Text that is no number
    // gives 0, so IsNumber is needed to tell it from a real zero.
    struct Case {
        const char* text;
        bool isNumber;
        int value;
    } cases[] = {
        {"", false, 0},
        {"-1", false, 0},
        {"1.5.2", true, 1},
        {"123", true, 123},
        {".5", true, 0},
        {"12a", false, 0},
        {"99999999999", true, INT_MAX},
    };
    for (const auto& c : cases) {
        const cText t(c.text);
        EXPECT_EQ(t.IsNumber(), c.isNumber) << c.text;
        EXPECT_EQ(t.ToInt(), c.value) << c.text;
    }

    EXPECT_TRUE(cText("Abc").EqualsNoCase("aBC"));
    // The bytes are the small and capital a with grave accent, so case folding goes beyond ASCII.
    EXPECT_TRUE(cText("\xE0").EqualsNoCase("\xC0"));
    EXPECT_FALSE(cText("abc").EqualsNoCase("abd"));
    EXPECT_FALSE(cText("abc").EqualsNoCase(nullptr));
    EXPECT_FALSE(cText().EqualsNoCase("")); // no array: the text does not exist
}

// Trimming changes the text in place and returns it, so the second call works on what the first
// one left. A NUL as the character trims nothing.
TEST(cText, Trim)
{
    cText t("xxabcxx");
    EXPECT_STREQ(t.TrimLeft('x').Text(), "abcxx");
    EXPECT_STREQ(t.TrimRight('x').Text(), "abc");
    EXPECT_STREQ(t.TrimLeft('\0').Text(), "abc");
    EXPECT_EQ(t.Length(), 3);
    cText all("\\\\\\");
    EXPECT_STREQ(all.TrimLeft('\\').Text(), "");
    EXPECT_EQ(all.Length(), 0);
}

// Keeps the path up to and including its last separator, be it slash or backslash, and puts the
// name after it. A path without a separator gives an empty result even when a name is passed.
TEST(cText, PathHelpers)
{
    struct Case {
        const char* path;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\x/y\\z.htm", "a.htm", "C:\\x/y\\a.htm"},
        {"C:\\x\\y/z.htm", "a.htm", "C:\\x\\y/a.htm"},
        {"/opt/bin/prog", nullptr, "/opt/bin/"},
        {"z.htm", "a.htm", ""},
        {nullptr, "a.htm", ""},
        {"\\", "n", "\\n"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FolderOf(c.path, c.name).Text(), c.expected) << (c.path ? c.path : "(null)");
}

// A null module stands for the running program. Without a file name the folder comes back with its
// closing slash, ready for a name to be added.
TEST(cText, ModuleFilePathIsBesideTheProgram)
{
    testsupport::TempProgramFolder home;
    const std::string folder = home.path().toStdString();
    EXPECT_EQ(ModuleFilePath(nullptr, "update.htm").Str(), folder + "/update.htm");
    EXPECT_EQ(ModuleFilePath(nullptr).Str(), folder + "/");
}
