// Light notation and display records: the texts of the chart's abbreviation and the rhythm, colour and
// sector values the overlays flash and draw from.
#include "chartengine/LightDescription.h"

#include <gtest/gtest.h>

namespace {

constexpr double M = kLightMissing;

// The space after the colours belongs to the text even when no numbers follow, as in "F RG ", so
// the expected strings must keep it.
TEST(LightDescriptionTest, NotationFromCharacterGroupColoursNumbersAndStatus)
{
    // For character 14 the two groups go to its two parts, and a group of 1 or an empty one is
    // left out. The period 2.25 is exact in binary, so rounding half to even would give 2.2 where
    // 2.3 is wanted. Colour letters follow a fixed order, and an unknown character such as 99 adds
    // no name but keeps its group.
    const struct {
        std::int32_t character;
        const char* group;
        double period, height, range;
        std::uint16_t flags;
        const char* expected;
    } cases[] = {
        {2, "(3)", 10, 15, 12, kLightWhite, "Fl(3)W 10s15m12M"},
        {1, "", M, M, M, kLightRed | kLightGreen, "F RG "},
        {14, "(2)(1)", M, M, M, 0, "Fl(2)+LFl "},
        {14, "(2)(3)", M, M, M, 0, "Fl(2)+LFl(3)"},
        {8, "(1)", M, M, M, kLightWhite, "Oc W "},
        {8, "()", M, M, M, 0, "Oc "},
        {2, "", 2.25, M, M, 0, "Fl 2.3s"},
        {2, "", M, M, M, kLightDirectional | kLightFogDetector, "Dir Fog Det Lt Fl "},
        {2, "", 4, M, 5, kLightUnwatched, "Fl 4s5M(U)"},
        {4, "", 1, 8.2, 3, kLightGreen | kLightOccasional | kLightExtinguished, "Q G 1s8.2m3M(occas)(exting)"},
        {99, "(2)", M, M, M, kLightYellow, "(2)Y "},
        {7, "", 6, M, M, kLightWhite | kLightRed | kLightGreen | kLightBlue | kLightYellow | kLightAmber |
                              kLightViolet | kLightOrange,
         "Iso WRGBYAVO 6s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildLightDescription(c.character, c.group, c.period, c.height, c.range, c.flags), c.expected)
            << c.character << " " << c.group;
}

TEST(LightDescriptionTest, GroupNumberOfSignalGroupTexts)
{
    // No group is 9999. A single letter is 100 plus its character code, so A is 100 + 65 = 165 and
    // U is 185. Anything else that is not a positive number is 195.
    const struct {
        const char* text;
        std::int32_t number;
    } cases[] = {{"", 9999}, {"()", 9999}, {"(3)", 3}, {"(A)", 165}, {"(U)", 185}, {"(2+1)", 195}, {"(0)", 195}};
    for (const auto& c : cases)
        EXPECT_EQ(SignalGroupNumber(c.text), c.number) << c.text;
}

TEST(LightDescriptionTest, DisplayRecordOfRhythmPeriodColourAndSectors)
{
    // Characters 4 and 5 with a group of 3 get a period class although the period is missing,
    // where character 2 falls back to class 9. Colours are mapped too: 3 becomes 1, 4 becomes 3,
    // 12 becomes 5, and 1, 6 and 11 become 4.
    const struct {
        std::int32_t character, group, colour;
        double period;
        int rhythm, periodClass, displayColour;
    } cases[] = {
        {2, 9999, 1, 4.0, 16, 2, 4},    // Fl W 4s
        {2, 3, 3, 10.0, 64, 6, 1},      // Fl(3) R 10s
        {2, 5, 4, 10.0, 16, 9, 3},      // group above 4: steady
        {2, 9999, 4, M, 16, 9, 3},      // no period: steady
        {4, 9999, 1, 1.0, 2, 8, 4},     // Q
        {4, 3, 1, M, 64, 6, 4},         // Q(3) without period
        {5, 3, 1, M, 64, 3, 4},         // VQ(3) without period
        {5, 9, 1, 10.0, 1, 6, 4},       // VQ(9)
        {7, 9999, 6, 12.0, 1, 5, 4},    // Iso 12s capped
        {8, 4, 11, 6.0, 2, 9, 4},       // Oc(4)
        {12, 165, 1, 8.0, 16, 8, 4},    // Mo(A)
        {12, 185, 12, 8.0, 32, 8, 5},   // Mo(U), colour above 11
        {26, 9999, 3, 10.0, 128, 6, 1}, // VQ+LFl
        {2, 195, 3, 5.0, 16, 9, 1},     // unreadable group: steady
        {30, 9999, 3, 5.0, 0, 9, 1},    // character outside the table
    };
    for (const auto& c : cases) {
        TMapLightSector light;
        light.character = c.character;
        light.group = c.group;
        light.colour = c.colour;
        light.period = c.period;
        const TMapLightDisplay d = MakeLightDisplay(light);
        EXPECT_EQ(d.rhythm, c.rhythm) << c.character << "/" << c.group;
        EXPECT_EQ(d.periodClass, c.periodClass) << c.character << "/" << c.group;
        EXPECT_EQ(d.displayColour, c.displayColour) << c.colour;
    }
}

TEST(LightDescriptionTest, MissingValuesAndSectorLimitsInDisplayUnits)
{
    // An untouched sector has every value missing, so these are the defaults: 255 for period,
    // character and group, and a range of 90, which is 9.0 in tenths. Both limits at 1800 are what
    // a bearing of 0 gives.
    TMapLightSector light;
    TMapLightDisplay d = MakeLightDisplay(light);
    EXPECT_EQ(d.range, 90);
    EXPECT_EQ(d.period, 255);
    EXPECT_EQ(d.character, 255);
    EXPECT_EQ(d.group, 255);
    EXPECT_EQ(d.height, 30);
    EXPECT_EQ(d.sectorStart, 1800);
    EXPECT_EQ(d.sectorEnd, 1800);

    light.sector1 = 45;
    light.sector2 = 135;
    light.range = 12.37;
    light.height = 1e12; // out of range in the chart: kept inside the field
    light.period = 2.5;
    d = MakeLightDisplay(light);
    // Limits are turned by half a circle and given in tenths of a degree: (45 + 180) * 10 = 2250.
    EXPECT_EQ(d.sectorStart, 2250);
    EXPECT_EQ(d.sectorEnd, 3150);
    // Cut, not rounded: 12.37 gives 123, and the period 2.5 gives 2.
    EXPECT_EQ(d.range, 123);
    EXPECT_EQ(d.height, 32767);
    EXPECT_EQ(d.period, 2);
    // The turned bearing wraps at the full circle: 270 + 180 - 360 = 90 degrees.
    EXPECT_EQ(LightSectorTenths(270), 900);
}

} // namespace
