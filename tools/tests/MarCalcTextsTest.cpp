// The calculations window's position and distance boxes: their texts and how they read back.
#include "tools/MarCalc.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions between numbers and box texts in both directions, for distances and for
// latitudes and longitudes. Writing rounds to what the box can show, so reading a text back yields
// the shown value, not the original number. In metric form a trailing dot marks kilometres, and
// the reader relies on it to tell them from metres.
TEST(MarCalcTextsTest, DistanceFormatsFollowTheRhumbLineDistance)
{
    // The second number picks the format, the first supplies the value: 99.0 beside 1500.0 gets
    // one decimal. In metric form 50 NM is 92600 m, but 60 NM is 111.12 km and shows as "111."
    const struct {
        double distance, rl;
        bool metres;
        const char* text;
    } cases[] = {
        {0.0, 0.0, false, "0.000"},
        {12.3456, 12.3456, false, "12.346"},
        {123.456, 123.456, false, "123.46"},
        {1234.5, 1234.5, false, "1234.5"},
        {12345.6, 12345.6, false, "12346"},
        {50.0, 50.0, true, "92600"},
        {60.0, 60.0, true, "111."},
        {100.0, 100.0, true, "185."},
        // The great-circle box takes the kilometre form from the rhumb line's distance.
        {40.0, 60.0, true, "74."},
        {99.0, 1500.0, false, "99.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcDistanceText(c.distance, c.rl, c.metres).toStdString(), c.text) << c.distance;
}

TEST(MarCalcTextsTest, DistancesReadBackAtTheShownPrecision)
{
    // 100 NM is written as "185." and comes back as 99.892 NM.
    EXPECT_NEAR(CalcDistanceNm(QStringLiteral("185."), true), 185000.0 / 1852.0, 1e-9); // 99.892 NM
    EXPECT_NEAR(CalcDistanceNm(QStringLiteral("5000"), true), 5000.0 / 1852.0, 1e-9);
    EXPECT_DOUBLE_EQ(CalcDistanceNm(QStringLiteral("12.346"), false), 12.346);
    // Text that is not a number reads as zero.
    EXPECT_DOUBLE_EQ(CalcDistanceNm(QStringLiteral("abc"), false), 0.0);
}

TEST(MarCalcTextsTest, PositionBoxesReadAndWrite)
{
    const QString deg(QChar(0xB0));
    // S and W make the value negative; an unknown or blank letter leaves it positive. Unfilled
    // places are dropped, not read as zeros: " 1_" is 1 degree, not 10, and "3_.5__" is 3.5
    // minutes.
    const struct {
        QString text;
        bool lon;
        double degrees;
    } cases[] = {
        {" 12" + deg + "30.000' S", false, -12.5},
        {" 12" + deg + "30.000' X", false, 12.5},
        {" 12" + deg + "30.000'  ", false, 12.5},
        {"179" + deg + "59.999' W", true, -(179.0 + 59.999 / 60.0)},
        {"   " + deg + "  .   '  ", true, 0.0},
        {" 1_" + deg + "3_.5__' N", false, 1.0 + 3.5 / 60.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcBoxDegrees(c.text, c.lon), c.degrees, 1e-12) << c.text.toStdString();

    EXPECT_EQ(CalcLatitudeText(-12.5), " 12" + deg + "30.000' S");
    EXPECT_EQ(CalcLongitudeText(5.0), "005" + deg + "00.000' E");
    // Minutes that round up to 60 carry into the degrees.
    EXPECT_EQ(CalcLatitudeText(59.9999999), " 60" + deg + "00.000' N");
    // 0.456789 degrees is 27.40734 minutes, written as 27.407, which reads back as 0.456783333.
    EXPECT_NEAR(CalcBoxDegrees(CalcLongitudeText(-123.456789), true), -123.456783333, 1e-8);
}

} // namespace
