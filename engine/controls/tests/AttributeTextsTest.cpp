// Attribute values as the object inspector shows them: back in the form the cell encodes them.
#include "engine/controls/AttributeTexts.h"
#include "engine/import/S57Values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each text goes through S57DateValue into a VT_DATE variant and must come back unchanged.
// AttributeValueText gets neither the text nor the periodic flag, so the variant alone has to
// carry which parts were given: "2024" must not return as "20240101".
TEST(AttributeTextsTest, DatesReturnToTheirS57Forms)
{
    // Every date form the cells use, also for the periodic attributes.
    const struct {
        const char* text;
        bool periodic;
    } cases[] = {
        {"20240315", false}, {"202403", false}, {"2024", false},  {"--0315", false},   {"--03", false},
        {"---15", false},    {"--0229", true},  {"--1231", true}, {"19980919", false}, {"20240315", true},
    };
    for (const auto& c : cases) {
        const Variant v = ce::S57DateValue(c.text, c.periodic);
        // An assertion, so the first text that is not taken as a date ends the test.
        ASSERT_EQ(v.vt, VT_DATE) << c.text;
        EXPECT_EQ(AttributeValueText(v), c.text) << (c.periodic ? "periodic " : "") << c.text;
    }
    // A text that is no date stays text.
    EXPECT_EQ(AttributeValueText(ce::S57DateValue("unknown", false)), "unknown");
}

TEST(AttributeTextsTest, NumbersListsAndTexts)
{
    // The codes keep the order they were given in; sorting them would give "1,3".
    EXPECT_EQ(AttributeValueText(ce::S57ListValue({3, 1})), "3,1");
    EXPECT_EQ(AttributeValueText(ce::S57ListValue({4})), "4");
    EXPECT_EQ(AttributeValueText(Variant::I2(7)), "7");
    EXPECT_EQ(AttributeValueText(Variant::I4(29999)), "29999");
    EXPECT_EQ(AttributeValueText(Variant::I4(-5)), "-5");
    EXPECT_EQ(AttributeValueText(Variant::R8(9.1)), "9.1");
    EXPECT_EQ(AttributeValueText(Variant::R8(12.0)), "12");
    // Twelve decimals must survive, which the six digits of default formatting would cut to
    // "0.123457".
    EXPECT_EQ(AttributeValueText(Variant::R8(0.123456789012)), "0.123456789012");
    EXPECT_EQ(AttributeValueText(Variant::R4(2.5f)), "2.5");
    EXPECT_EQ(AttributeValueText(ce::TextValue("US,US,graph,Chart 16646")), "US,US,graph,Chart 16646");
    // The literal is split because a hex escape takes every hex digit after it: "\xb8be" would
    // swallow the first letters of "benhavn".
    EXPECT_EQ(AttributeValueText(ce::TextValue("K\xc3\xb8"
                                               "benhavn")),
              "K\xc3\xb8"
              "benhavn");
    EXPECT_EQ(AttributeValueText(Variant()), "");
}

TEST(AttributeTextsTest, MeaningsNeedADictionaryAndACodedValue)
{
    // Without a dictionary even a valid code list has no meaning, and the null pointer is
    // accepted.
    EXPECT_EQ(AttributeValueMeaning(nullptr, 75, ce::S57ListValue({3, 1})), "");
    EXPECT_EQ(FormatMeaning(" (%s)", "red, white"), " (red, white)");
    EXPECT_EQ(FormatMeaning("", "red, white"), "") << "an empty format shows the values alone";
    EXPECT_EQ(FormatMeaning(" (%s)", ""), "") << "nothing to append for a value without meaning";
    EXPECT_EQ(FormatMeaning("[%s]!", "white"), "[white]!");
}

} // namespace
