// The rules of the display modes: brilliance slider, chart rotation by mode, the chart page's preset
// choice bits and the symbol size.
#include "presentation/DisplayModes.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayModesTest, SliderTakesTheFirstPositionWhoseUpperValueReachesTheBackLight)
{
    const struct {
        int backlight;
        int position;
    } cases[] = {{0, 0},   {7, 0},   {10, 0},  {11, 1},  {85, 6},  {115, 6},
                 {116, 7}, {196, 8}, {200, 9}, {240, 9}, {255, 9}, {256, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(BrilliancePositionOf(c.backlight), c.position) << c.backlight;
}

TEST(DisplayModesTest, PositionOutsideTheCalibratedValueSendsItsLowerValueAndWarns)
{
    const struct {
        int position;
        int calibrated;
        int value;
        bool inRange;
    } cases[] = {
        {9, 200, 200, true},   // 196..255 holds it: the calibrated value itself
        {8, 200, 149, false},  // 149..196 does not: the lower entry
        {10, 200, 255, false}, // the top position covers 255 only
        {10, 255, 255, true},  {0, 7, 7, true}, {0, 5, 7, false}, {6, 115, 115, true}, {7, 115, 115, true},
    };
    for (const auto& c : cases) {
        const BrillianceChoice choice = BrillianceOfPosition(c.position, c.calibrated);
        EXPECT_EQ(choice.value, c.value) << c.position << " " << c.calibrated;
        EXPECT_EQ(choice.calibratedInRange, c.inRange) << c.position << " " << c.calibrated;
    }
}

TEST(DisplayModesTest, CalibratedBackLightOfEachColourMode)
{
    EXPECT_EQ(CalibratedBacklight(0, 250, 120, 30), 250);
    EXPECT_EQ(CalibratedBacklight(1, 250, 120, 30), 120);
    EXPECT_EQ(CalibratedBacklight(2, 250, 120, 30), 30);
    EXPECT_EQ(CalibratedBacklight(-1, 250, 120, 30), 250);
}

TEST(DisplayModesTest, RotationOfEachModeAndRadarOrientation)
{
    const struct {
        int mode;
        char orientation;
        double rotation;
    } cases[] = {{0, 'H', 0.0},  {1, 'N', 30.0}, {2, 'C', 30.0}, {3, 'N', 0.0},  {3, 'C', 75.0},
                 {3, 'H', 30.0}, {4, 'C', 75.0}, {4, 'X', 30.0}, {5, 'H', 12.0}, {-1, 'H', 12.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DisplayModeRotation(c.mode, c.orientation, 30.0, 75.0, 12.0), c.rotation)
            << c.mode << " " << c.orientation;
    EXPECT_FALSE(IsRelativeMotionMode(2));
    EXPECT_TRUE(IsRelativeMotionMode(3));
    EXPECT_TRUE(IsRelativeMotionMode(4));
}

TEST(DisplayModesTest, PresetChoiceBits)
{
    // Standard wins over the user bits; no user bits is Base.
    EXPECT_EQ(PresetOfUserChart(0x10 | 0x02), 1);
    EXPECT_EQ(PresetOfUserChart(0x04), 0);
    EXPECT_EQ(PresetOfUserChart(0x01), 2);
    EXPECT_EQ(PresetOfUserChart(0x0B), 4);
    // A preset click keeps the presentation bits 2 and 3 and replaces the rest.
    EXPECT_EQ(UserChartAfterPresetClick(0x1F, 0), 0x0C);
    EXPECT_EQ(UserChartAfterPresetClick(0x07, 1), 0x14);
    EXPECT_EQ(UserChartAfterPresetClick(0x18, 3), 0x0A);
    // S 52 clears INT 1 (and bit 3) and keeps Standard; INT 1 keeps the preset and sets bit 2.
    EXPECT_EQ(UserChartAfterPresentationClick(0x1C, false), 0x10);
    EXPECT_EQ(UserChartAfterPresentationClick(0x0B, true), 0x07);
    EXPECT_EQ(UserChartAfterPresentationClick(0x10, true), 0x14);
}

TEST(DisplayModesTest, SymbolSizeOfTheSizeFactor)
{
    EXPECT_EQ(SymbolSizeOfFactor(10, 100), 4900);
    EXPECT_EQ(SymbolSizeOfFactor(5, 100), 1900 + 1125);  // 5 x 0.75 x 300
    EXPECT_EQ(SymbolSizeOfFactor(15, 100), 1900 + 5625); // 15 x 1.25 x 300
    EXPECT_EQ(SymbolSizeOfFactor(10, 120), 5500);
}

} // namespace
