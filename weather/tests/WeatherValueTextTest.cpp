// The read-out entry texts: labels, magnitudes in each display unit, Beaufort forces, and direction and
// wave period joined to the magnitude as the values of one parameter arrive metric by metric.
#include "weather/WeatherManager2.h"

#include <gtest/gtest.h>

namespace {

// Sets the two state flags by hand, so that FormatValue gets past its state check without a
// forecast file being read.
class WeatherValueTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.SetInitialized(true);
        manager.SetForecastLoaded(true);
    }
    // The entry after the metrics in order.
    TWValue Format(std::int32_t c, std::int32_t units,
                   std::initializer_list<std::pair<std::int32_t, double>> metrics)
    {
        // One entry is carried through all the metrics, because FormatValue joins each value to
        // what the earlier calls left in it.
        TWValue v;
        v.paramClass = c;
        v.units = units;
        for (const auto& [metric, value] : metrics)
            EXPECT_EQ(manager.FormatValue(metric, Variant::R8(value), &v), S_OK);
        return v;
    }
    WeatherManager2 manager;
};

const QString kDeg = QStringLiteral("\u00B0");

// Values go in as pascals, kelvins, metres per second, metres or millimetres and come out with one
// decimal: 101320 Pa times 0.00750062 is 759.96, shown as 760.0. A unit that does not belong to
// the class falls back to the unit of the data, so pressure with 64 stays in Pa and current with
// 64 stays in m/s. Beaufort forces are padded to two places, and a negative speed gives no text at
// all, although SpeedToBeaufort counts it as calm.
TEST_F(WeatherValueTextTest, MagnitudesInEachDisplayUnit)
{
    const struct {
        std::int32_t c, units, metric;
        double v;
        QString valueText;
    } cases[] = {
        {1, 1, 5, 101320, QStringLiteral("1013.2 hPa")},
        {1, 2, 5, 101320, QStringLiteral("760.0 mmHg")},
        {1, 0x10000, 5, 101320, QStringLiteral("101320.0 Pa")},
        {1, 64, 5, 101320, QStringLiteral("101320.0 Pa")},
        {3, 4, 11, 293.15, QStringLiteral("20.0 ") + kDeg + QLatin1Char('C')},
        {3, 8, 11, 293.15, QStringLiteral("68.0 ") + kDeg + QLatin1Char('F')},
        {13, 16, 11, 300, QStringLiteral("300.0 ") + kDeg + QLatin1Char('K')},
        {4, 64, 15, 10, QStringLiteral("22.4 mph")},
        {4, 128, 15, 10, QStringLiteral("10.0 m/s")},
        {5, 512, 15, 0.5, QStringLiteral("50.0 cm/s")},
        {5, 64, 15, 0.5, QStringLiteral("0.5 m/s")},
        {6, 8192, 18, 12.7, QStringLiteral("0.5 in")},
        {6, 4096, 18, 12.7, QStringLiteral("12.7 mm")},
        {12, 0, 32, 62.5, QStringLiteral("62.5 %")},
        {14, 2048, 35, 1, QStringLiteral("3.3 ft")},
        {4, 256, 15, 0.25, QStringLiteral(" 1 Bft (Light Air)")},
        {4, 256, 15, 0.2499, QStringLiteral(" 0 Bft (Calm)")},
        {4, 256, 15, 12, QStringLiteral(" 6 Bft (Strong Breeze)")},
        {4, 256, 15, 24.45, QStringLiteral("10 Bft (Storm)")},
        {4, 256, 15, 32.65, QStringLiteral("12 Bft (Hurricane)")},
        {4, 256, 15, 40, QStringLiteral("12 Bft (Hurricane)")},
        {4, 256, 15, -1, QString()},
    };
    for (const auto& c : cases) {
        const TWValue v = Format(c.c, c.units, {{c.metric, c.v}});
        EXPECT_EQ(v.valueText, c.valueText) << c.c << " " << c.units << " " << c.v;
    }
    const TWValue pressure = Format(1, 1, {{5, 101320}});
    EXPECT_EQ(pressure.name, QStringLiteral("Pressure"));
    EXPECT_EQ(pressure.shortName, QStringLiteral("Press   "));
    // With only a magnitude present, the full text is the same as the value text.
    EXPECT_EQ(pressure.text, pressure.valueText);
}

// The direction arrives first, yet the finished text begins with the magnitude, so the text is
// rebuilt when that comes. The direction takes three places after a separating space, which puts
// three spaces before a 5. The value text keeps the magnitude alone.
TEST_F(WeatherValueTextTest, DirectionAndPeriodJoinTheMagnitude)
{
    const TWValue wind = Format(4, 32, {{14, 270}, {15, 10}});
    EXPECT_EQ(wind.valueText, QStringLiteral("19.4 kn"));
    EXPECT_EQ(wind.text, QStringLiteral("19.4 kn 270") + kDeg);
    EXPECT_EQ(wind.shortName, QStringLiteral("Wind    "));
    // Before the magnitude arrives the text holds the direction alone.
    EXPECT_EQ(Format(4, 32, {{14, 270}}).text, QStringLiteral(" 270") + kDeg);
    EXPECT_EQ(Format(5, 128, {{14, 5}, {15, 1}}).text, QStringLiteral("1.0 m/s   5") + kDeg);
    // 2.5 metres are 8.2 feet; the wave period comes last, in seconds.
    const TWValue swell = Format(8, 2048, {{24, 180}, {25, 2.5}, {28, 9}});
    EXPECT_EQ(swell.text, QStringLiteral("8.2 ft 180") + kDeg + QStringLiteral(" 9.0s"));
    EXPECT_EQ(swell.name, QStringLiteral("Swell Waves"));
    EXPECT_EQ(Format(10, 1024, {{25, 2.5}}).shortName, QStringLiteral("Waves "));
}

// An empty variant is no error: the entry still gets its names, only the value texts stay empty.
// Classes without a read-out succeed as well and leave even the name empty.
TEST_F(WeatherValueTextTest, OtherValuesAndClassesLeaveTheTextsEmpty)
{
    TWValue v;
    v.paramClass = 1;
    v.units = 1;
    EXPECT_EQ(manager.FormatValue(5, Variant(), &v), S_OK);
    EXPECT_EQ(v.name, QStringLiteral("Pressure"));
    EXPECT_EQ(v.shortName, QStringLiteral("Press   "));
    EXPECT_TRUE(v.valueText.isEmpty());
    EXPECT_TRUE(v.text.isEmpty());
    for (std::int32_t c : {2, 15, 16, 17, 99}) {
        TWValue other;
        other.paramClass = c;
        EXPECT_EQ(manager.FormatValue(5, Variant::R8(1), &other), S_OK);
        EXPECT_TRUE(other.name.isEmpty() && other.valueText.isEmpty()) << c;
    }
    // Metric 0 and a missing entry are each refused when the manager is ready.
    EXPECT_EQ(manager.FormatValue(0, Variant::R8(1), &v), E_INVALIDARG);
    EXPECT_EQ(manager.FormatValue(5, Variant::R8(1), nullptr), E_INVALIDARG);
    // Both arguments are bad here as well, so E_ABORT shows that the state is checked before them.
    WeatherManager2 idle;
    EXPECT_EQ(idle.FormatValue(0, Variant::R8(1), nullptr), E_ABORT) << "the state first";
}

} // namespace
