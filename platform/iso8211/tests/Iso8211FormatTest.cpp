// Format controls and field definitions as the data descriptive record gives them.
#include "platform/iso8211/Iso8211Defn.h"

#include <gtest/gtest.h>

using namespace iso8211;

namespace {

// Checks how format text becomes a flat list of subfield formats and how a field definition joins
// that list with its labels. ParseFormatControls is tested alone first, with render turning its
// result back into text so that a whole expansion can be compared as one string. The later tests
// go through FieldDefn: parse reads a descriptor and format text that are already set, while make
// and makeElementary build the definition from its parts.
std::string render(const std::vector<SubfieldFormat>& formats)
{
    std::string s;
    for (const SubfieldFormat& f : formats)
        s += (s.empty() ? "" : ",") + FormatText(f);
    return s;
}

} // namespace

TEST(Iso8211Format, ExpandsRepeatsAndGroups)
{
    struct Case {
        const char* text;
        const char* expanded;
    };
    // A number before a format repeats it and a number in brackets after it is its width, so 2A(8)
    // gives A(8),A(8). Before a bracket the number repeats the whole group: 2(A,I(3)) gives
    // A,I(3),A,I(3). Empty text is accepted and gives no formats.
    const Case cases[] = {
        {"(A(2),I(10),3A,A(3),4R,2A)", "A(2),I(10),A,A,A,A(3),R,R,R,R,A,A"},
        {"(b11,b14,2b11,3A,2A(8),R(4),b11,2A,b11,b12,A)",
         "b11,b14,b11,b11,A,A,A,A(8),A(8),R(4),b11,A,A,b11,b12,A"},
        {"(B(40),4b11)", "B(40),b11,b11,b11,b11"},
        {"(2b24)", "b24,b24"},
        {"(b12,2(A,I(3)))", "b12,A,I(3),A,I(3)"},
        {"(B14,b48,b44)", "B14,b48,b44"},
        {"( A , I )", "A,I"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto formats = ParseFormatControls(c.text, 100, &error);
        ASSERT_TRUE(formats) << c.text << ": " << error;
        EXPECT_EQ(render(*formats), c.expanded) << c.text;
    }
}

TEST(Iso8211Format, WidthsAndByteOrder)
{
    auto f = ParseFormatControls("(B(12),b24,B22,A(3))", 10, nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[0].kind, FormatKind::Bits);
    EXPECT_EQ((*f)[0].width, 2); // 12 bits take two bytes
    // The exact bit count is kept beside the byte width, since two bytes alone could mean anything
    // from 9 to 16 bits.
    EXPECT_EQ((*f)[0].bits, 12);
    EXPECT_EQ((*f)[1].kind, FormatKind::Signed);
    EXPECT_EQ((*f)[1].width, 4);
    // The case of the letter sets the byte order: b puts the least significant byte first, B the
    // most significant.
    EXPECT_FALSE((*f)[1].bigEndian);
    EXPECT_TRUE((*f)[2].bigEndian);
    EXPECT_EQ((*f)[3].width, 3);
}

TEST(Iso8211Format, RejectsMalformedText)
{
    const char* bad[] = {
        "(Q)",                                   // unknown format
        "(A(2)",                                 // group not closed
        "(A(0))",                                // zero width
        "(b3)",                                  // binary without width digits
        "(b34)",                                 // fixed-point binary is not supported
        "(b13)",                                 // three-byte integer
        "(b43)",                                 // three-byte float
        "(B(0))",                                // empty bit string
        "(0A)",                                  // zero repeat
        "(A B)",                                 // missing comma
        "(A))",                                  // text after the end
        "(9999999A)",                            // number too large
        "(99(99(99A)))",                         // expands past the limit
        "((((((((((((((((((A))))))))))))))))))", // nests too deeply
    };
    for (const char* text : bad) {
        std::string error;
        // The second argument limits the expanded list, not the text: 99(99(99A)) is short but
        // would give 970299 formats, far above 1000.
        EXPECT_FALSE(ParseFormatControls(text, 1000, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Iso8211Format, FieldDefinitionMatchesLabelsToFormats)
{
    FieldDefn d;
    d.tag = "ATTF";
    d.structure = DataStructure::Array;
    // The star marks where the repeating group starts and the exclamation mark separates labels,
    // so the group here begins with ATTL at index 0.
    d.arrayDescriptor = "*ATTL!ATVL";
    d.formatControls = "(b12,A)";
    std::string error;
    ASSERT_TRUE(d.parse(&error)) << error;
    EXPECT_TRUE(d.repeating());
    EXPECT_EQ(d.repeatStart, 0u);
    EXPECT_EQ(d.indexOf("ATVL"), 1);
    EXPECT_EQ(d.indexOf("XXXX"), -1);

    // Two labels need exactly two formats, so both three and one are refused. The same object is
    // parsed again each time, so a parse must not build on what an earlier one left.
    d.formatControls = "(b12,A,A)";
    EXPECT_FALSE(d.parse(&error));
    EXPECT_NE(error.find("ATTF"), std::string::npos);
    d.formatControls = "(b12)";
    EXPECT_FALSE(d.parse(&error));

    // No formats: every subfield is variable-length text.
    d.formatControls.clear();
    ASSERT_TRUE(d.parse(&error));
    EXPECT_EQ(d.subfields[0].format.kind, FormatKind::Text);
    EXPECT_EQ(d.subfields[0].format.width, 0);

    d.arrayDescriptor.clear();
    EXPECT_FALSE(d.parse(&error)); // a vector field needs labels
}

TEST(Iso8211Format, MakeBuildsDescriptorAndFormats)
{
    std::string error;
    auto d =
        FieldDefn::make("CATD", "Catalog Directory field",
                        {{"RCNM", "A(2)"}, {"RCID", "I(10)"}, {"FILE", "A"}}, false, DataType::Mixed, &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->arrayDescriptor, "RCNM!RCID!FILE");
    EXPECT_EQ(d->formatControls, "(A(2),I(10),A)");
    EXPECT_EQ(d->structure, DataStructure::Vector);
    EXPECT_FALSE(d->repeating());

    // The repeating flag is what adds the star to the descriptor and turns the structure from
    // Vector into Array.
    auto r = FieldDefn::make("SG2D", "coordinates", {{"YCOO", "b24"}, {"XCOO", "b24"}}, true,
                             DataType::BitString, &error);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->arrayDescriptor, "*YCOO!XCOO");
    EXPECT_EQ(r->structure, DataStructure::Array);

    EXPECT_FALSE(FieldDefn::make("BAD!", "x", {{"A", "Z"}}, false, DataType::Mixed, &error));

    auto id = FieldDefn::makeElementary("0001", "ISO 8211 Record Identifier", DataType::BitString, "",
                                        "(b12)", &error);
    ASSERT_TRUE(id);
    // An elementary field has no labels, yet its format still needs a subfield to hold it, so
    // there is one with an empty name.
    ASSERT_EQ(id->subfields.size(), 1u);
    EXPECT_EQ(id->subfields[0].name, "");
}
