// The chart kit version number from its version text.
#include "senc/ChartKitVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartKitVersionTest, MajorTimesHundredPlusMinorElseTheFallback)
{
    // The number is major * 100 + minor, so "5.02.1234" gives 5 * 100 + 2 = 502. An empty,
    // missing, signed or non-digit part gives the passed 402.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"5.2", 502}, {"5.02.1234", 502}, {"4.7", 407}, {"6.10", 610}, {"", 402},
                 {"5", 402},   {"5.", 402},        {"x.2", 402}, {"5.2x", 402}, {"-5.2", 402}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseKitVersion(c.text, 402), c.expected) << c.text;
}

} // namespace
