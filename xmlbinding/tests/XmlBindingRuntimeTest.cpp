// The runtime's number readers and writer, output buffer, error record and element links.
#include "xmlbinding/XmlBindingRuntime.h"
#include "xmlbinding/WeatherFileInfo.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Runs the XML binding runtime over small inputs: number reading and writing, escaping, buffer
// growth, error text, child links and whole elements parsed through the shared WeatherxmlAcceptor_
// instance. In the parsing tests a xmlBStringContext takes the text, a parse call reads from it,
// and the outcome is either an object or a null with the error left in that same context. The
// error checks therefore read the context after the call. Tables of cases drive several tests,
// with the case's text added to the failure output.
struct IntCase {
    const char* text;
    int value;
    std::size_t consumed;
};

// Reading stops before the digit that would leave the int range: for "2147483648" the first nine
// digits give 214748364, and the last 8 stays unread with consumed at 9. A sign without digits
// counts as nothing read, so "-" gives 0 and 0.
TEST(XmlBindingNumbers, ReadIntTakesSignAndDigitsOnly)
{
    const IntCase cases[] = {
        {"+42", 42, 3},
        {"-7", -7, 2},
        {"12ab", 12, 2},
        {"", 0, 0},
        {"x", 0, 0},
        {"-", 0, 0},
        {"2147483647", 2147483647, 10},
        {"-2147483648", -2147483647 - 1, 11},
        {"2147483648", 214748364, 9}, // out of range stops early
    };
    for (const IntCase& c : cases) {
        // No case expects 99, so a reader that leaves consumed untouched fails the check below.
        std::size_t consumed = 99;
        EXPECT_EQ(xmlReadInt(c.text, consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
}

struct DoubleCase {
    const char* text;
    double value;
    bool whole; // the whole text is a number
};

// An unusable number gives 0.0, also when it is out of range, as 1e400 is. Empty text reads as
// whole because 0 characters consumed equals its size of 0, so comparing consumed with the size
// doesn't detect an empty value.
TEST(XmlBindingNumbers, ReadDoubleTakesFixedAndExponentForms)
{
    const DoubleCase cases[] = {
        {"-1.5e2", -150.0, true}, {"+.25", 0.25, true}, {"7", 7.0, true},     {"1E-1", 0.1, true},
        {"59.5", 59.5, true},     {"a", 0.0, false},    {"1.5x", 1.5, false}, {"1e400", 0.0, false},
        {".", 0.0, false},        {"", 0.0, true},
    };
    for (const DoubleCase& c : cases) {
        std::size_t consumed = 99;
        const std::string text = c.text;
        EXPECT_DOUBLE_EQ(xmlReadDouble(text, consumed), c.value) << c.text;
        EXPECT_EQ(consumed == text.size(), c.whole) << c.text;
    }
}

TEST(XmlBindingNumbers, WrittenDoublesKeepOneDecimalAndReadBackExactly)
{
    const std::pair<double, const char*> fixed[] = {
        {2.0, "2.0"}, {0.0, "0.0"}, {-3.25, "-3.25"}, {10.0, "10.0"}, {59.5, "59.5"}};
    for (const auto& [value, text] : fixed)
        EXPECT_EQ(formatXmlDouble(value), text);
    // These values have no short binary form, so the check is exact equality, not the tolerance of
    // EXPECT_DOUBLE_EQ: the writer has to put out enough digits to restore the same double.
    for (double value : {0.1, 45123.456789, -179.99999999, 1e-7, 123456789.123}) {
        const std::string text = formatXmlDouble(value);
        std::size_t consumed = 0;
        EXPECT_EQ(xmlReadDouble(text, consumed), value) << text;
        EXPECT_EQ(consumed, text.size());
    }
}

// Tab, line feed and carriage return pass through as they are; just the five markup and quote
// characters become references.
TEST(XmlBindingText, EscapedTextHasReferencesForMarkupAndQuotesOnly)
{
    xmlBStringBuffer b;
    writeXmlEscaped(b, "a&b<c>d\"e'f\tg\nh\ri");
    EXPECT_STREQ(b.data(), "a&amp;b&lt;c&gt;d&quot;e&apos;f\tg\nh\ri");
}

TEST(XmlBindingBuffer, GrowsBy2048ThenDoubles)
{
    xmlBStringBuffer buffer;
    EXPECT_STREQ(buffer.data(), "");
    buffer.putChar('a');
    EXPECT_EQ(buffer.capacity(), 2048);
    // One character plus 4999 makes 5000. The capacity doubles from 2048 to 4096, which is still
    // too small, and then to 8192, all within one call.
    buffer.putText(std::string(4999, 'b'));
    EXPECT_EQ(buffer.length(), 5000);
    EXPECT_EQ(buffer.capacity(), 8192);
    // Building a string from data() stops at the first null character, so this shows that the text
    // is terminated right after its 5000 characters.
    EXPECT_EQ(std::string(buffer.data()).size(), 5000u);
}

// With no input there is nothing to show around the error, so the text is the bare message without
// a marker.
TEST(XmlBindingContext, EmptyTextIsUnexpectedEnd)
{
    xmlBStringContext c;
    c.reset();
    c.appendText("");
    EXPECT_EQ(WeatherxmlAcceptor_::instance().parseWeather_File_Info(c), nullptr);
    EXPECT_EQ(c.errorText(), "Unexpected end of file");
}

// The unknown element starts at offset 15 + 4 + 41 + 3 = 63, and over 60 characters follow it, so
// the window is cut on both sides.
TEST(XmlBindingContext, OnlyTheFirstErrorCountsWithTheTextAroundIt)
{
    // An unknown element 60 characters in: the window shows 40 characters before, the marker, and the
    // rest up to 40 characters.
    const std::string text = "<DCAM_Requests><!--" + std::string(41, 'c') + "-->" + "<Nope/>" +
                             std::string(60, ' ') + "</DCAM_Requests>";
    xmlBStringContext c;
    c.reset();
    c.appendText(text.c_str());
    EXPECT_EQ(WeatherxmlAcceptor_::instance().parseWeather_Req_Main(c), nullptr);
    const std::string message = "String expected: <SentRequest\n";
    ASSERT_TRUE(c.hasError());
    const int pos = c.errorPosition();
    ASSERT_GT(pos, 40);
    const std::string expected = message + text.substr(pos - 40, 40) + "^" + text.substr(pos, 40);
    EXPECT_EQ(c.errorText(), expected);
    // A later error changes neither the message nor the position, so the text keeps pointing at
    // the place where parsing first failed.
    c.setError("second");
    EXPECT_EQ(c.errorText(), expected);
    EXPECT_EQ(c.errorPosition(), pos);
}

// Attribute values come back as they stand in the text: references are not decoded, a bare '&' or '<' is
// kept, and writing puts the same text back.
TEST(XmlBindingContext, AttributeValuesComeBackUnchangedAndAreWrittenBackAsRead)
{
    struct Case {
        const char* written; // between the quotes, as in the file
        const char* value;
    };
    const Case cases[] = {
        {"Wind &amp; waves &lt;10 d&gt;", "Wind &amp; waves &lt;10 d&gt;"},
        {"a&b <c> &zz; &#65;", "a&b <c> &zz; &#65;"},
        {"tab\there\r\nline", "tab\there\r\nline"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        // Description is delimited by single quotes because its value holds double quotes; the
        // written form must again use a delimiter that lets the value be read back.
        const std::string text = std::string("<Weather_File_Info FileName=\"") + k.written +
                                 "\" SendTime=\"1\" StartDate=\"2\" Description='say \"hi\"' Name=\"n\" "
                                 "Period=\"0\" TimeStep=\"0\"><Coverage East=\"0\" North=\"0\" South=\"0\" "
                                 "West=\"0\"/></Weather_File_Info>";
        xmlBStringContext c;
        c.reset();
        c.appendText(text.c_str());
        // The parse call returns a raw pointer that the caller owns, hence the unique_ptr.
        std::unique_ptr<Weather_File_Info> info(WeatherxmlAcceptor_::instance().parseWeather_File_Info(c));
        ASSERT_TRUE(info) << c.errorText();
        EXPECT_EQ(info->FileName, k.value);
        EXPECT_EQ(info->Description, "say \"hi\"");
        xmlBStringBuffer out;
        info->write(out, nullptr, nullptr, 0);
        const std::string written = out.data();
        EXPECT_NE(written.find(std::string("FileName=\"") + k.written + "\""), std::string::npos) << written;
        xmlBStringContext again;
        again.reset();
        again.appendText(written.c_str());
        std::unique_ptr<Weather_File_Info> back(
            WeatherxmlAcceptor_::instance().parseWeather_File_Info(again));
        ASSERT_TRUE(back) << again.errorText();
        EXPECT_EQ(back->FileName, k.value);
        EXPECT_EQ(back->Description, info->Description);
    }
}

// The error text shows the input around the element that is wrong, on its own line, with the marker
// right before it; a number that is not one is marked at its first stray character.
TEST(XmlBindingContext, ErrorTextMarksTheOffendingElementOnItsLine)
{
    struct Case {
        std::string text;
        std::string at; // the error stands right before the first occurrence of this
        std::string message;
    };
    const std::string head = "<DCAM_Requests>\r\n  <!-- first line -->\r\n";
    const Case cases[] = {
        {head + "  <Nope/>\r\n</DCAM_Requests>", "<Nope", "String expected: <SentRequest\n"},
        {head +
             "  <SentRequest id=\"r\" SendTime=\"0\"><SentProduct Period=\"1\" TimeStep=\"1\" id=\"1\">\r\n"
             "    <Coverage East=\"1\" North=\"2\" South=\"3\" West=\"4\"/>\r\n    <Wrong/>\r\n",
         "<Wrong", "At least one element expected in repetition"},
        {head + "  <SentRequest id=\"r\" SendTime=\"0x5\"/>\r\n</DCAM_Requests>", "x5",
         "Char expected: \"\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        xmlBStringContext c;
        c.reset();
        c.appendText(k.text.c_str());
        EXPECT_EQ(WeatherxmlAcceptor_::instance().parseWeather_Req_Main(c), nullptr);
        const int pos = static_cast<int>(k.text.find(k.at));
        EXPECT_EQ(c.errorPosition(), pos);
        // The window crosses line breaks and is clipped at the start of the text. The head is 40
        // characters long, so <Nope stands at 42 and its window starts at 2, inside the root tag.
        const int from = std::max(0, pos - 40);
        EXPECT_EQ(c.errorText(),
                  k.message +
                      k.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(pos - from)) +
                      "^" + k.text.substr(static_cast<std::size_t>(pos), 40));
    }
}

// The context shrinks as the message grows: 250 characters of message and the marker leave room
// for 6 characters, where a short message would get up to 40.
TEST(XmlBindingContext, LongMessageLeavesLittleContext)
{
    xmlBStringContext c;
    c.reset();
    c.appendText(std::string(100, 'x').c_str());
    c.setError(std::string(250, 'm'));
    // The error sits at position 0 (nothing read yet): 6 characters of context behind the marker.
    EXPECT_EQ(c.errorText(), std::string(250, 'm') + "^" + std::string(6, 'x'));
}

// A missing file is reported by the return value 0 alone and sets no error, so a caller has to
// test the result of loadFile.
TEST(XmlBindingContext, LoadFileReadsTheFileAndAMissingOneLeavesNothing)
{
    xmlBStringContext c;
    EXPECT_EQ(c.loadFile("/nonexistent/folder/x.winfo"), 0);
    EXPECT_EQ(c.textLength(), 0);
    EXPECT_FALSE(c.hasError());

    QTemporaryDir dir;
    const std::string path = dir.filePath("a.xml").toStdString();
    const std::string content(3000, 'q');
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    // Closing flushes the buffered bytes to disk, so it has to come before loadFile reads the
    // path.
    std::fclose(f);
    EXPECT_EQ(c.loadFile(path), 1);
    EXPECT_EQ(std::string(c.textData(), static_cast<std::size_t>(c.textLength())), content);
}

TEST(XmlBindingBase, AddChildMovesAChildBetweenParents)
{
    Weather_Sub_Product a, b;
    auto* o1 = new Weather_Sub_Object;
    auto* o2 = new Weather_Sub_Object;
    a.addObject(o1);
    a.addObject(o2);
    EXPECT_EQ(a.firstChild(), o2); // newest first
    EXPECT_EQ(o2->nextSibling(), o1);
    // A child has one sibling link, so it can stand in one list at a time. The move takes o1 off
    // the end of a's list o2, o1, which leaves o2 without a next sibling, and puts it at the head
    // of b's.
    b.addChild(o1);
    EXPECT_EQ(o1->parent(), &b);
    EXPECT_EQ(b.firstChild(), o1);
    EXPECT_EQ(a.firstChild(), o2);
    EXPECT_EQ(o2->nextSibling(), nullptr);
}

} // namespace

namespace {

// Reads the character data of the single element in text.
std::optional<std::string> charData(const std::string& text, int maximum, int mode,
                                    std::string* error = nullptr)
{
    xmlBStringContext c;
    c.reset();
    c.appendText(text.c_str());
    // The start tag has to be taken first, so that reading begins at the character data.
    // ASSERT_TRUE can't be used here because it needs a function returning void.
    EXPECT_TRUE(c.matchTag("a"));
    // An empty result stands both for no data and for a failure; the error text tells the two
    // apart.
    std::optional<std::string> out = WeatherxmlAcceptor_::readCharData(c, maximum, 0, mode);
    if (error)
        *error = c.errorText();
    return out;
}

// Mode 0 keeps white space, mode 1 turns each such character into a space, so a line feed and two
// spaces become three spaces, and mode 2 also trims both ends. The trim spares the character that
// comes from &nbsp;. A maximum of -1 sets no limit, while 3 still accepts "abc".
TEST(XmlBindingCharData, WhiteSpaceModesAndMaximum)
{
    struct Case {
        std::string text;
        int maximum;
        int mode;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"<a>\n  a\tb  </a>", -1, 0, "\n  a\tb  "},
        {"<a>\n  a\tb  </a>", -1, 1, "   a b  "},
        {"<a>\n  a\tb  </a>", -1, 2, "a b"},
        {"<a>x &amp; <![CDATA[<y>]]></a>", -1, 0, "x & <y>"},
        {"<a>   </a>", -1, 2, std::nullopt},
        {"<a></a>", -1, 0, std::nullopt},
        {"<a>abc</a>", 3, 0, "abc"},
        {"<a>\n  &nbsp;a\tb  </a>", -1, 2, " a b"},
        {"<a>&lt;&gt;&quot;&apos;&nbsp;</a>", -1, 0, "<>\"' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(charData(c.text, c.maximum, c.mode), c.value);
    }
    std::string error;
    EXPECT_EQ(charData("<a>abcd</a>", 3, 0, &error), std::nullopt);
    // Only the first 23 characters, the length of the message, are compared, because the marker
    // and the surrounding input follow.
    EXPECT_EQ(error.substr(0, 23), "Maximum length exceeded");
    // Only the six named entities are read; a numeric reference is refused.
    const std::pair<const char*, const char*> refused[] = {
        {"<a>&#65;</a>", "Other character expected (146)"}, {"<a>&ax;</a>", "Other character expected (145)"},
        {"<a>&amx</a>", "String expected: p;\n"},           {"<a>&nbs;</a>", "String expected: bsp;\n"},
        {"<a>&apo;</a>", "String expected: os;\n"},         {"<a>&gt</a>", "String expected: t;\n"}};
    // The reader picks the entity by its first letters and then expects the exact rest. After "&a"
    // a second letter decides: "m" calls for "p;" and "p" for "os;", so "&amx" fails on the rest,
    // while "&ax" already fails at the choice.
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(charData(text, -1, 0, &error), std::nullopt);
        EXPECT_EQ(error.substr(0, std::strlen(message)), message);
    }
}

} // namespace
