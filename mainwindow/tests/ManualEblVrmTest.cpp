// The manual EBL/VRM conversions of the bearing panel's knob, up-downs and edits.
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ManualEblVrmTest, NumericEntryTexts)
{
    // The unit text is taken off before or after the number, along with blanks, and a comma serves
    // as the decimal sign, so "1,5" gives 1.5. No value means the text cannot be used, which
    // covers 1e400 as well, since it overflows a double. The degree sign and 90 are separate
    // literals because a hex escape would swallow the digits that follow it.
    struct Case {
        const char* text;
        const char* unit;
        std::optional<double> value;
    } const cases[] = {
        {"", "", std::nullopt},
        {".5", "", std::nullopt}, // not complete yet
        {",5", "", std::nullopt},
        {"12,", "", std::nullopt},
        {"12.", "", 12.0},
        {"1,5", "", 1.5},
        {" 045.5\xC2\xB0 ", "\xC2\xB0", 45.5},
        {"\xC2\xB0"
         "90",
         "\xC2\xB0", 90.0},
        {"-3", "", -3.0},
        {"abc", "", std::nullopt},
        {"12x", "", std::nullopt},
        {"1e400", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseNumericEntry(c.text, c.unit), c.value) << c.text;
}

TEST(ManualEblVrmTest, EblFromUpDownKnobAndEdit)
{
    // The up-down counts tenths of a degree, so 905 is 90.5. Positions outside 0..3599 are held at
    // the nearer end and do not wrap.
    struct UpDown {
        int position;
        float ebl;
    } const positions[] = {{0, 0.0f},      {905, 90.5f},    {3599, 359.9f},
                           {3600, 359.9f}, {32000, 359.9f}, {-1, 0.0f}};
    for (const UpDown& u : positions)
        EXPECT_FLOAT_EQ(EblOfUpDown(u.position), u.ebl) << u.position;

    // The knob's angle is rounded to tenths: 359.96 makes 3599.6 and so 3600, one past the last
    // bearing, which EblOfUpDown brings back to 359.9.
    EXPECT_EQ(UpDownOfKnob(359.96), 3600) << "then the up-down gives 359.9";
    EXPECT_EQ(UpDownOfKnob(0.0), 0);
    EXPECT_EQ(UpDownOfKnob(12.34), 123);

    // Typed bearings round to the nearest tenth with halves going up, so 12.25 gives 12.3, and are
    // then held within 0..359.9.
    struct Entry {
        double value;
        float ebl;
        int upDown;
    } const entries[] = {{12.25, 12.3f, 123},   {12.24, 12.2f, 122},    {-5.0, 0.0f, 0},
                         {400.0, 359.9f, 3599}, {359.96, 359.9f, 3599}, {0.05, 0.1f, 1}};
    for (const Entry& e : entries) {
        EXPECT_FLOAT_EQ(EblOfEntry(e.value), e.ebl) << e.value;
        // The way back to tenths must land on the whole number although a float such as 12.2 lies
        // just below its decimal value.
        EXPECT_EQ(UpDownOfEbl(EblOfEntry(e.value)), e.upDown) << e.value;
    }
}

TEST(ManualEblVrmTest, VrmStepsByUnitAndRange)
{
    // One metre in nautical miles. The step follows the range before the move: 0.01, then 0.1 from
    // 24 and 1 from 240 in miles; 1 m at 0.05, 10 m at 0.1 and 100 m at 1.0 in metric. A step down
    // from 0 goes negative, so VrmStep itself sets no lower limit.
    constexpr double m = 1.0 / 1852.0;
    struct Case {
        double range;
        bool metric;
        int direction;
        double after;
    } const cases[] = {
        {23.99, false, 1, 24.0},   {24.0, false, 1, 24.1},       {239.9, false, 1, 240.0},
        {240.0, false, -1, 239.0}, {0.0, false, -1, -0.01},      {-0.01, false, -1, -0.02},
        {0.05, true, 1, 0.05 + m}, {0.1, true, 1, 0.1 + 10 * m}, {1.0, true, -1, 1.0 - 100 * m},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VrmStep(c.range, c.metric, c.direction), c.after, 1e-9) << c.range << " " << c.metric;
}

TEST(ManualEblVrmTest, VrmFromTheTypedValue)
{
    // The last flag chooses kilometres over metres: 1.5 km is 1500 / 1852 miles, and 926 m is half
    // a mile. Without metric units the value is already in miles, and a negative entry becomes 0.
    EXPECT_NEAR(VrmOfEntry(1.5, true, true), 0.80993520518, 1e-9) << "1,5 km";
    EXPECT_NEAR(VrmOfEntry(926.0, true, false), 0.5, 1e-12) << "metres";
    EXPECT_DOUBLE_EQ(VrmOfEntry(2.5, false, false), 2.5);
    EXPECT_DOUBLE_EQ(VrmOfEntry(-1.0, false, false), 0.0);
}

TEST(ManualEblVrmTest, EntryPendsForTwoTicksAfterAKey)
{
    // The countdown lives in the global window state, so it is cleared first. The third tick shows
    // that it stops at 0 and does not run on to -1.
    mainWindowState.entryTyping.EntryResyncCountdown = 0;
    NoteEntryKeyRelease();
    EXPECT_EQ(mainWindowState.entryTyping.EntryResyncCountdown, 2);
    CountDownEntryResync();
    CountDownEntryResync();
    CountDownEntryResync();
    EXPECT_EQ(mainWindowState.entryTyping.EntryResyncCountdown, 0);
}

} // namespace
