// S-57 dates as flagged dates, and texts.
#include "engine/import/S57Values.h"
#include "engine/store/DatasetRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ce;

namespace {

// Checks how S-57 date and text strings become engine values, from full and partial dates to text
// that is no date at all.
TEST(S57Values, FlaggedDates)
{
    // Going by the rows, 0x20 is set when the attribute is periodic or the year is missing, 0x08
    // when the day is missing and 0x10 when the month is. So "2006" has 0x1E, which is 0x06 with
    // 0x08 and 0x10.
    struct Case {
        const char* text;
        bool periodicAttribute;
        bool ok;
        int y, m, d;
        int flags;
    } cases[] = {
        {"20200115", false, true, 2020, 1, 15, 0x06}, {"20200115", true, true, 2020, 1, 15, 0x26},
        {"--0401", true, true, 2000, 4, 1, 0x26},     {"--0401", false, true, 2000, 4, 1, 0x26},
        {"--0229", true, true, 2000, 2, 29, 0x26},    {"--04", true, true, 2000, 4, 1, 0x2E},
        {"---15", true, true, 2000, 1, 15, 0x36},     {"200610", false, true, 2006, 10, 1, 0x0E},
        {"2006", false, true, 2006, 1, 1, 0x1E},      {"20201301", false, false, 0, 0, 0, 0},
        {"2020011", false, false, 0, 0, 0, 0},        {"--1301", true, false, 0, 0, 0, 0},
        {"abcdefgh", false, false, 0, 0, 0, 0},       {"", false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto date = S57FlaggedDate(c.text, c.periodicAttribute);
        ASSERT_EQ(date.has_value(), c.ok) << c.text;
        if (!c.ok)
            continue;
        // Only whole days are compared, so a fraction in the value does not matter here.
        EXPECT_EQ(std::floor(*date), OleDateFromCivil(c.y, c.m, c.d)) << c.text;
        EXPECT_EQ(FlaggedDateFlags(*date), c.flags) << c.text;
    }
}

TEST(S57Values, DateAttributeValues)
{
    const Variant date = S57DateValue("20240102", false);
    EXPECT_EQ(date.vt, VT_DATE);
    // Text that is no date is kept as a string, not dropped.
    const Variant kept = S57DateValue("spring", false);
    ASSERT_EQ(kept.vt, VT_BSTR);
    EXPECT_EQ(kept.bstrVal, u"spring");
    EXPECT_EQ(S57DateValue("", true).vt, VT_EMPTY);
}

TEST(S57Values, Texts)
{
    EXPECT_EQ(TextValue("").vt, VT_EMPTY);
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, \xb8
    // would swallow the "be".
    const Variant v = TextValue("K\xc3\xb8"
                                "benhavn");
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(v.bstrVal, u"K\u00f8benhavn");
}

} // namespace
