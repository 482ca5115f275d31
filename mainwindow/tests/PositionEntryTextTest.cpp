// The position entry fields: the texts of a position in both formats, the position of a typed text, and
// the line edit masks of the edit masks.
#include "mainwindow/PositionEntryText.h"

#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The byte B0 is the degree sign in Latin-1 but not valid UTF-8 by itself, so the texts need this
// explicit conversion. The literals are split after it because a hex escape would take in the
// digits that follow.
QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(PositionEntryTextTest, TypedTextsGiveTheirPositions)
{
    // Minutes carry thousandths or whole seconds by the seconds flag: 30.500' is 30.5 / 60, and
    // 15'15" is 15 / 60 + 15 / 3600. The hemisphere letter alone gives the sign.
    const struct {
        const char* text;
        bool longitude, seconds;
        double degrees;
    } cases[] = {
        {" 59\xB0" "30.500' N", false, false, 59.508333},
        {"010\xB0" "15.250' E", true, false, 10.254167},
        {"010\xB0" "15'15\" W", true, true, -10.254167},
        {" 33\xB0" "52.125' S", false, false, -33.868750},
        {" 00\xB0" "00'36\" S", false, true, -0.01},
        {"179\xB0" "59.999' W", true, false, -179.999983},
        {" __\xB0" "__.___' N", false, false, 0.0},  // an untouched field is 0
        {" 4_\xB0" "__.___' N", false, false, 0.0},  // a part that is not a number counts 0
        {" 45\xB0" "3_.___' N", false, false, 45.0}, // ... and only that part
        {" 12\xB0" "30.000' n", false, false, 12.5}, // only S and W turn the sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The table holds six decimals, so the tolerance is half of the last one.
        EXPECT_NEAR(PositionFieldDegrees(Latin(c.text), c.longitude, c.seconds), c.degrees, 0.5e-6);
    }
}

TEST(PositionEntryTextTest, PositionsShowInTheFieldLayout)
{
    const struct {
        double degrees;
        bool longitude, seconds;
        const char* text;
    } cases[] = {
        {59.508333, false, false, " 59\xB0" "30.499' N"}, // thousandths are cut, not rounded
        {-33.86875, false, false, " 33\xB0" "52.125' S"},
        {10.254167, true, false, "010\xB0" "15.250' E"},
        {-10.254167, true, true, "010\xB0" "15'15\" W"},
        {54.0 + 12.9955 / 60.0, false, true, " 54\xB0" "12'60\" N"}, // 995 thousandths show 60 seconds
        {54.0 + 12.991 / 60.0, false, true, " 54\xB0" "12'59\" N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A position unit is 1/600000 of a degree, or a ten-thousandth of a minute. 59.508333
        // becomes 35704999 units, which leaves 30.4999 minutes over 59 degrees and so shows
        // 30.499.
        const auto units = static_cast<std::int32_t>(std::trunc(c.degrees * 600000.0));
        const QString text = PositionFieldText(units, c.longitude, c.seconds);
        EXPECT_EQ(text, Latin(c.text));
        // The seconds layout is one character shorter than the thousandths layout. In both the
        // hemisphere letter comes last, at index 11 or 12, and HemispherePosition must keep
        // pointing at it.
        EXPECT_EQ(text.size(), c.seconds ? 12 : 13);
        EXPECT_EQ(HemispherePosition(c.longitude, c.seconds), text.size() - 1);
    }
}

TEST(PositionEntryTextTest, EditMasksBecomeLineEditMasks)
{
    // The conversion drops the leading exclamation mark, the backslashes and the middle field, and
    // turns 0 into 9 and L into A, the digit and letter marks of a Qt input mask. The degree sign,
    // the quotes and the blank character _ stay, so a field keeps its layout.
    EXPECT_EQ(Latin(PositionEditMask(false, false)), Latin("! 00\\\xB0" "00.000\\' >L;1;_"));
    EXPECT_EQ(Latin(PositionEditMask(true, false)), Latin("!000\\\xB0" "00.000\\' >L;1;_"));
    EXPECT_EQ(Latin(PositionEditMask(false, true)), Latin("! 00\xB0" "00'00\" >L;1;_"));
    EXPECT_EQ(Latin(PositionEditMask(true, true)), Latin("!000\xB0" "00'00\" >L;1;_"));
    EXPECT_EQ(InputMaskOf(PositionEditMask(false, false)), Latin(" 99\xB0" "99.999' >A;_"));
    EXPECT_EQ(InputMaskOf(PositionEditMask(true, true)), Latin("999\xB0" "99'99\" >A;_"));
    EXPECT_EQ(FormatButtonCaption(false), Latin("\xB0 ' /100"));
    EXPECT_EQ(FormatButtonCaption(true), Latin("\xB0  '  \""));
}

TEST(PositionEntryTextTest, PositionsOffTheGlobeAreOutOfRange)
{
    // Both limits are inclusive, 90 for latitude and 180 for longitude. The masks check digits
    // only and would accept 99 or 999 degrees, so the range needs this separate test.
    EXPECT_TRUE(PositionFieldInRange(90.0, false));
    EXPECT_FALSE(PositionFieldInRange(-90.01, false));
    EXPECT_FALSE(PositionFieldInRange(99.0, false));
    EXPECT_TRUE(PositionFieldInRange(-180.0, true));
    EXPECT_FALSE(PositionFieldInRange(180.5, true));
    EXPECT_FALSE(PositionFieldInRange(999.0, true));
}

} // namespace
