// The tag lines of object notes: what a stored note splits into, what is stored back, and a picture named in
// brackets at the head of the free text.
#include "userdb/ObjectNoteTags.h"

#include <gtest/gtest.h>

namespace {

// Covers the three steps a note goes through: ParseObjectNote splits stored text into parts,
// ComposeObjectNote joins the parts again, and TakeBracketedPicture moves a leading "<path>" from
// the free text into the picture part. The routeTags flag decides whether all tags count or just
// the picture, and the tables run both settings.
TEST(ObjectNoteTagsTest, SplitsTheTagsARouteOrAnObjectReads)
{
    // The expected parts are listed as from, to, owner, tag, sw, picture and text. For an object,
    // a {FR} line ahead of {IM} appears in no part, whereas without an {IM} line it stays in the
    // text.
    struct Case {
        const char* name;
        const char* note;
        bool routeTags;
        ObjectNoteParts expected;
    } cases[] = {
        {"route from, to and free text",
         "{FR}Bergen\r\n{TO}Oslo\r\nfree line",
         true,
         {"Bergen", "Oslo", "", "", "", "", "free line"}},
        {"every tag",
         "{FR}a\r\n{TO}b\r\n{OW}c\r\n{TG}d\r\n{SW}e\r\n{IM}/p/x.png\r\nrest\r\nmore",
         true,
         {"a", "b", "c", "d", "e", "/p/x.png", "rest\r\nmore"}},
        {"route without tags", "only text", true, {"", "", "", "", "", "", "only text"}},
        {"object reads only the picture",
         "{FR}Bergen\r\n{IM}/p/x.png\r\nnotes",
         false,
         {"", "", "", "", "", "/p/x.png", "notes"}},
        {"object without a picture keeps every line",
         "{FR}Bergen\r\nnotes",
         false,
         {"", "", "", "", "", "", "{FR}Bergen\r\nnotes"}},
        {"tag on the last line", "{IM}/p/x.png", false, {"", "", "", "", "", "/p/x.png", ""}},
    };
    for (const Case& c : cases) {
        const ObjectNoteParts p = ParseObjectNote(c.note, c.routeTags);
        EXPECT_EQ(p.from, c.expected.from) << c.name;
        EXPECT_EQ(p.to, c.expected.to) << c.name;
        EXPECT_EQ(p.owner, c.expected.owner) << c.name;
        EXPECT_EQ(p.tag, c.expected.tag) << c.name;
        EXPECT_EQ(p.sw, c.expected.sw) << c.name;
        EXPECT_EQ(p.picture, c.expected.picture) << c.name;
        EXPECT_EQ(p.text, c.expected.text) << c.name;
    }
}

TEST(ObjectNoteTagsTest, ComposesOnlyTheSetTagsInTheirOrderAndReadsBackTheSame)
{
    // To and owner are left empty, so the composed route must have no {TO} or {OW} line at all,
    // not an empty one.
    ObjectNoteParts p{"Bergen", "", "", "T1", "sw", "/p/x.png", "free\r\ntext"};
    const std::string route = ComposeObjectNote(p, true);
    EXPECT_EQ(route, "{FR}Bergen\r\n{TG}T1\r\n{SW}sw\r\n{IM}/p/x.png\r\nfree\r\ntext");
    // Parsing the composed note must give the parts back, including the CR LF inside the free
    // text, which must not be taken for the end of a tag line.
    const ObjectNoteParts back = ParseObjectNote(route, true);
    EXPECT_EQ(back.from, "Bergen");
    EXPECT_EQ(back.tag, "T1");
    EXPECT_EQ(back.text, p.text);
    EXPECT_EQ(ComposeObjectNote(p, false), "{IM}/p/x.png\r\nfree\r\ntext")
        << "an object keeps only its picture";
    EXPECT_EQ(ComposeObjectNote(ObjectNoteParts{}, false), "") << "nothing to store";
}

TEST(ObjectNoteTagsTest, APictureInBracketsAtTheHeadOfTheTextBecomesTheLink)
{
    // Positions count from 0: in "<ab>c" the ">" is at 3 and the picture is taken, in "<a>c" it is
    // at 2 and the text stays whole.
    struct Case {
        const char* text;
        const char* picture; // already linked
        bool taken;
        const char* linked;
        const char* rest;
    } cases[] = {
        {"</p/x.png>boat", "", true, "/p/x.png", "boat"},
        {"<ab>c", "", true, "ab", "c"},
        {"<a>c", "", false, "", "<a>c"}, // ">" before position 3
        {"no bracket", "", false, "", "no bracket"},
        {"<open", "", false, "", "<open"},
        {"</p/y.png>boat", "/p/x.png", false, "/p/x.png", "</p/y.png>boat"},
    };
    for (const Case& c : cases) {
        ObjectNoteParts p;
        p.text = c.text;
        p.picture = c.picture;
        // Where the result is false, picture and text must both come through unchanged. The last
        // case shows that a picture already linked is not replaced, even by a well-formed bracket.
        EXPECT_EQ(TakeBracketedPicture(p), c.taken) << c.text;
        EXPECT_EQ(p.picture, c.linked) << c.text;
        EXPECT_EQ(p.text, c.rest) << c.text;
    }
}

} // namespace
