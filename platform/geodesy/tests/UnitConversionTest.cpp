// Engine-unit, degree and radian conversions and decimal rounding.
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// As an angle this is -2^31 units, which is -180 degrees and, after wrapping, +180 as well.
constexpr std::int32_t kMinUnitConversionTest = std::numeric_limits<std::int32_t>::min();
// 90 degrees are 2^30 units, so a full circle is 2^32 and wrapping a 32-bit value equals a whole
// turn.
constexpr double kUnit = 90.0 / 1073741824.0; // degrees per engine unit
const double kNaNUnitConversionTest = std::numeric_limits<double>::quiet_NaN();
const double kInfUnitConversionTest = std::numeric_limits<double>::infinity();

TEST(UnitConversion, DegreesToUnits)
{
    // Two examples: 765 degrees less two turns is 45, half of 0x40000000, hence 0x20000000. 180
    // degrees less 0.4 unit rounds up to 2^31, which no longer fits and wraps to the minimum,
    // while a whole unit less still gives 0x7FFFFFFF.
    struct Case {
        double degrees;
        std::int32_t units;
    } cases[] = {
        {0.0, 0},
        {90.0, 0x40000000},
        {-90.0, -0x40000000},
        {180.0, kMinUnitConversionTest}, // 180 E and 180 W are one value
        {-180.0, kMinUnitConversionTest},
        {270.0, -0x40000000}, // wraps modulo 2^32
        {-270.0, 0x40000000},
        {360.0, 0},
        {720.0 + 45.0, 0x20000000},
        {8e-6, 95}, // 95.44 units
        {-8e-6, -95},
        {0.4 * kUnit, 0}, // nearest unit
        {0.6 * kUnit, 1},
        {-0.6 * kUnit, -1},
        {180.0 - kUnit, 0x7FFFFFFF},
        {180.0 - 0.4 * kUnit, kMinUnitConversionTest},
        {kNaNUnitConversionTest, 0},
        {kInfUnitConversionTest, 0},
        {-kInfUnitConversionTest, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deg2nrm(c.degrees), c.units) << c.degrees;
    // Huge values wrap without overflow.
    EXPECT_EQ(deg2nrm(360.0 * 1e6 + 90.0), 0x40000000);
    (void)deg2nrm(1e300);
}

TEST(UnitConversion, UnitsToDegreesAndRadians)
{
    EXPECT_DOUBLE_EQ(nrm2deg(0x40000000), 90.0);
    EXPECT_DOUBLE_EQ(nrm2deg(kMinUnitConversionTest), -180.0);
    EXPECT_DOUBLE_EQ(nrm2deg(95), 95 * kUnit);
    EXPECT_DOUBLE_EQ(nrm2rad(0x40000000), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(nrm2rad(kMinUnitConversionTest), -std::numbers::pi);
    EXPECT_DOUBLE_EQ(deg2rad(180.0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(rad2deg(std::numbers::pi / 4), 45.0);
    EXPECT_EQ(rad2nrm(std::numbers::pi), kMinUnitConversionTest);
    EXPECT_EQ(rad2nrm(-std::numbers::pi / 2), -0x40000000);
    // Below -pi wraps to the same meridian east of it.
    EXPECT_EQ(rad2nrm(-std::numbers::pi - 0.25), rad2nrm(std::numbers::pi - 0.25));
    EXPECT_EQ(rad2nrm(kNaNUnitConversionTest), 0);
}

TEST(UnitConversion, RoundTripsWithinOneUnit)
{
    const std::int32_t values[] = {0,
                                   1,
                                   -1,
                                   95,
                                   0x3FFFFFFF,
                                   0x40000000,
                                   -0x40000000,
                                   0x7FFFFFFF,
                                   kMinUnitConversionTest,
                                   kMinUnitConversionTest + 1,
                                   123456789,
                                   -987654321};
    for (std::int32_t u : values) {
        // The trip through degrees must be exact, while the one through radians may be a unit off,
        // since pi has no exact double.
        EXPECT_EQ(deg2nrm(nrm2deg(u)), u) << u;
        // The subtraction is done in 64 bits, because the difference of two int32 values can
        // exceed 32 bits.
        EXPECT_LE(std::abs(static_cast<long long>(rad2nrm(nrm2rad(u))) - u), 1) << u;
    }
    // The tolerance of one unit is twice the half unit that rounding to the nearest can lose.
    for (double d = -179.75; d < 180.0; d += 12.37)
        EXPECT_NEAR(nrm2deg(deg2nrm(d)), d, kUnit) << d;
}

TEST(UnitConversion, RoundToDigits)
{
    // Ties go away from zero, and negative digits round left of the point, so 1234.5 with -2 gives
    // 1200. 4503599627370497 is 2^52 + 1, where a double has no fraction bits left, so it must
    // come back unchanged. 10^400 exceeds a double, so 400 digits must keep the value and -400
    // must give zero.
    struct Case {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {2.5, 0, 3.0},           {-2.5, 0, -3.0},
        {2.4999, 0, 2.0},        {-0.4, 0, -0.0},
        {1.2345, 2, 1.23},       {1.2367, 2, 1.24},
        {-7.777, 1, -7.8},       {1234.5, -2, 1200.0},
        {1e300, 3, 1e300},       {4503599627370497.0, 0, 4503599627370497.0},
        {123.456, 400, 123.456}, {123.456, -400, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(round(c.value, c.digits), c.expected) << c.value << " " << c.digits;
    // NaN is unequal to itself, so it needs isnan where infinity can be compared directly.
    EXPECT_TRUE(std::isnan(round(kNaNUnitConversionTest, 2)));
    EXPECT_EQ(round(kInfUnitConversionTest, 0), kInfUnitConversionTest);
}

} // namespace
