// The legend's magnetic variation and position accuracy texts.
#include "chartengine/MapViewTypes.h"

#include <gtest/gtest.h>

TEST(LegendTexts, MagneticVariation)
{
    struct Case {
        double variation;
        std::int32_t year;
        double change;
        const char* text;
    };
    // The value 1e9 marks a missing number, while a zero is printed without a direction letter.
    // Negative is west: -3.456 gives 3.46°W, and a change of 8.0 gives 8'E.
    const Case cases[] = {
        {-3.456, 2011, 8.0, "3.46°W 2011 (8'E)"},
        {0.0, 0, 0.0, "0.00°  (0')"},
        {12.5, 2020, -4.4, "12.50°E 2020 (4'W)"},
        {1e9, 1000000000, 1e9, ""},       // nothing given
        {1e9, 2015, 1e9, " 2015 "},       // only the year
        {2.0, 1000000000, 1e9, "2.00°E  "}, // only the variation
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegendVariationText(c.variation, c.year, c.change), c.text) << c.variation;
}

TEST(LegendTexts, PositionAccuracy)
{
    // One decimal is kept; zero, negative and very large accuracies give no text at all.
    EXPECT_EQ(LegendAccuracyText(2.04), "± 2.0m");
    EXPECT_EQ(LegendAccuracyText(0.0), "");
    EXPECT_EQ(LegendAccuracyText(100000000.0), "");
    EXPECT_EQ(LegendAccuracyText(-5.0), "");
}
