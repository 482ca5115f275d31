// The attribute page's line breaking: one line while the text fits, else words at blanks up to the wrap
// width, names breaking before any word that does not fit and values only after a first word.
#include "aio/inspector/AioAttributeListView.h"

#include <gtest/gtest.h>

namespace {

TEST(AioAttributeListWrapTest, BreaksAtBlanksByTheEstimatedWidth)
{
    struct Case {
        const char* what;
        const char* text;
        int textWidth;    // measured
        int oneLineWidth; // below it: one line
        int wrapWidth;
        bool breakFirst;
        QStringList lines;
    };
    // 4 pixels per character; each word counts with its blank.
    const Case cases[] = {
        {"fits", "Dredging works", 80, 100, 100, true, {"Dredging works"}},
        {"wraps at blanks", "keep clear of the works", 200, 60, 60, false, {"keep clear of ", "the works "}},
        {"one long word stays on the first line",
         "XX4DEMO1XX5DEMO1",
         200,
         40,
         40,
         false,
         {"XX4DEMO1XX5DEMO1 "}},
        {"a name's long first word leaves an empty first line",
         "Informations",
         200,
         20,
         20,
         true,
         {"", "Informations "}},
        {"the measured width decides one line, not the estimate",
         "a b c d e f",
         10,
         12,
         8,
         true,
         {"a b c d e f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrapAttributeCell(QString::fromLatin1(c.text), c.textWidth, c.oneLineWidth, c.wrapWidth, 4,
                                    c.breakFirst),
                  c.lines);
    }
}

} // namespace
