/*
 * Puts one table of database names through three separate name tests, so that each row fixes every
 * answer for its name.
 */
#include "chartengine/ChartProducts.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartProducts, NameTestsCompareWholeNamesWithCase)
{
    struct Case {
        const char* name;
        bool known, detailed, aio;
    };
    // The answers are independent: "(S63-GB)" is an AIO database without being a known product. A
    // changed case, a trailing blank or an extra character makes a name fail all three.
    const Case cases[] = {
        {"Professional+", true, true, false},
        {"World", true, false, false},
        {"JeppesenPRIMAR", true, true, false},
        {"ENC+", true, true, false},
        {"CAES", true, true, true},
        {"(S63-GB)", false, false, true},
        {"world", false, false, false},
        {"(S63-GB) ", false, false, false},
        {"CAES2", false, false, false},
        {"", false, false, false},
        {"Demo", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsKnownChartProduct(c.name), c.known);
        EXPECT_EQ(IsVendorDetailedDatabase(c.name), c.detailed);
        EXPECT_EQ(IsAioDatabase(c.name), c.aio);
    }
}

} // namespace
