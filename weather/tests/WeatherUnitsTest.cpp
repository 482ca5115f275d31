// Unit names and conversions of the weather values, Beaufort bands included.
#include "weather/WeatherUnits.h"

#include <gtest/gtest.h>

namespace {

// A target of 0 leaves the choice to the function: hPa becomes Pa, Pa becomes hPa, inches become
// millimetres and Beaufort becomes metres per second. A force stands for a band of speeds, so the
// comparison picks the end: force 6.7 gives 13.85 for above and 10.75 for below, the two ends of
// force 6.
TEST(WeatherUnits, Conversions)
{
    struct Case {
        std::int32_t from;
        double value;
        std::int32_t to;
        std::int32_t comparison;
        double expected;
    };
    const Case cases[] = {
        {wunit::Metres, 5.0, wunit::Metres, kCompareAbove, 5.0},
        {wunit::Percent, 80.0, 0, kCompareAbove, 80.0},
        {wunit::hPa, 1013.25, 0, kCompareAbove, 101325.0},
        {wunit::Pascal, 101325.0, wunit::hPa, kCompareAbove, 1013.25},
        {wunit::Pascal, 101325.0, 0, kCompareAbove, 1013.25}, // Pa is only ever a source
        {wunit::Pascal, 101325.0, wunit::mmHg, kCompareAbove, 101325.0 * 0.00750062},
        {wunit::Beaufort, 6.7, 0, kCompareAbove, 13.85},
        {wunit::Beaufort, 6.7, 0, kCompareBelow, 10.75},
        {wunit::Knots, 10.0, wunit::Beaufort, kCompareAbove, 3.0},
        {wunit::Kelvin, 273.15, wunit::Celsius, kCompareAbove, 0.0},
        {wunit::Kelvin, 273.15, wunit::Fahrenheit, kCompareAbove, 32.0},
        {wunit::Celsius, 100.0, wunit::Fahrenheit, kCompareAbove, 212.0},
        {wunit::MetresPerSecond, 10.0, wunit::Knots, kCompareAbove, 19.4254},
        {wunit::Feet, 10.0, wunit::Metres, kCompareAbove, 3.048},
        {wunit::Inches, 1.0, 0, kCompareAbove, 25.4},
        {0x3, 7.0, wunit::Metres, kCompareAbove, 7.0}, // unknown code passes the value through
    };
    for (const Case& c : cases) {
        // Preset to a value no row expects, so a call that succeeds without writing is caught.
        double r = -1;
        ASSERT_EQ(ConvertWeatherUnit(c.from, c.value, c.to, &r, c.comparison), S_OK);
        EXPECT_NEAR(r, c.expected, 1e-6) << c.from << " -> " << c.to << " of " << c.value;
    }
    EXPECT_EQ(ConvertWeatherUnit(wunit::Metres, 1.0, wunit::Feet, nullptr), E_INVALIDARG);
}

// Bands include their lower edge: 0.25 is already force 1 and 32.65 already force 12. Input
// outside the scale is held to its ends: a negative speed counts as calm, and force 13 gives the
// speed at which 12 begins.
TEST(WeatherUnits, BeaufortBandsAndNames)
{
    EXPECT_EQ(SpeedToBeaufort(0.25), 1);
    EXPECT_EQ(SpeedToBeaufort(32.65), 12);
    EXPECT_EQ(SpeedToBeaufort(-1), 0);
    EXPECT_EQ(BeaufortToSpeed(13, true), 32.65);
    // The two escaped bytes are the degree sign in UTF-8.
    EXPECT_EQ(WeatherUnitName(wunit::Kelvin, true), "\xC2\xB0K");
    EXPECT_EQ(WeatherUnitName(wunit::CmPerSecond, false), "CM/Second");
    EXPECT_EQ(WeatherUnitName(3, true), "");
    EXPECT_EQ(DisplayUnitsOfClass(4).front(), wunit::MetresPerSecond);
    // A class without a choice of units gives an empty list, so front() may be used only where
    // units are known to exist.
    EXPECT_TRUE(DisplayUnitsOfClass(12).empty());
}

} // namespace
