// The wheel-over distance as typed and as shown.
#include "mainwindow/WheelOverEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(WheelOverEntryTest, TypedTextsGiveHundredthsOrNothing)
{
    struct Case {
        const char* text;
        std::optional<int> hundredths;
    };
    // Further decimals are cut off, not rounded, so 0,257 gives 25. A minus sign before a number
    // is dropped, while a lone dash or blanks mean no distance, -1. Huge values stop at 32767. A
    // decimal sign needs digits on both sides.
    const Case cases[] = {
        {"0,25", 25},
        {"0.25", 25},
        {" 0.25 ", 25},
        {"0,257", 25},
        {"1", 100},
        {"0", 0},
        {"-", -1},
        {" - ", -1},
        {"  ", -1},
        {"-0.2", 20},
        {"0.3 m. ", 30},
        {"1e9", 32767},
        {"", std::nullopt},
        {"12,", std::nullopt},
        {"12.", std::nullopt},
        {",5", std::nullopt},
        {".5", std::nullopt},
        {"-.5", std::nullopt},
        {"abc", std::nullopt},
        {"0.25 NM", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WheelOverOfEntry(c.text), c.hundredths) << '"' << c.text << '"';
}

TEST(WheelOverEntryTest, NoneShowsDashesAndADistanceItsNauticalMiles)
{
    // The value -1 means that no distance is set and must stay distinct from 0, a real distance
    // shown as "0.00 NM".
    EXPECT_EQ(WheelOverText(-1), "------");
    EXPECT_EQ(WheelOverText(0), "0.00 NM");
    EXPECT_EQ(WheelOverText(25), "0.25 NM");
    EXPECT_EQ(WheelOverText(100), "1.00 NM");
}

} // namespace
