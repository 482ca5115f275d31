/*
 * Pins down four small chart view routines by their results: the position text, the set of danger
 * object classes, a filled rectangle and the listing of registry sub-keys. The expected values sit
 * next to the calls. Each test also passes input the routine has to turn down, such as a null
 * pointer, a latitude past 90 or a missing key.
 */
#include "chartengine/ViewRoutines.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/win/Registry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(FormatPositionDM, WritesDegreesAndMinutes)
{
    struct Case {
        double lat, lon;
        std::string text;
    };
    // The literals are split after the degree sign because a hex escape would swallow the digits
    // that follow. Zero reads as S and W; 90 and 360 are still accepted, and values beyond them
    // give an empty text.
    const Case cases[] = {
        {59.5, 10.25,
         "59\xB0"
         "30.000'N 010\xB0"
         "15.000'E"},
        {0.0, 0.0,
         "00\xB0"
         "00.000'S 000\xB0"
         "00.000'W"},
        {-33.125, -151.5,
         "33\xB0"
         "07.500'S 151\xB0"
         "30.000'W"},
        {90.0, 360.0,
         "90\xB0"
         "00.000'N 360\xB0"
         "00.000'E"},
        {91.0, 10.0, ""},
        {-90.5, 10.0, ""},
        {10.0, 361.0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPositionDM(c.lat, c.lon), c.text) << c.lat << " " << c.lon;
}

TEST(IsDangerObjectClass, KnowsTheFortyTwoClasses)
{
    int count = 0;
    // The sweep notices a class added or lost within the range, which the single codes below could
    // miss.
    for (std::int32_t code = -5; code < 20000; ++code)
        count += IsDangerObjectClassCode(code) ? 1 : 0;
    EXPECT_EQ(count, 42);
    EXPECT_TRUE(IsDangerObjectClassCode(153));
    EXPECT_FALSE(IsDangerObjectClassCode(20)); // cable areas
    EXPECT_TRUE(IsDangerObjectClassCode(4));
    EXPECT_TRUE(IsDangerObjectClassCode(163));
    EXPECT_FALSE(IsDangerObjectClassCode(42));
    EXPECT_FALSE(IsDangerObjectClass(nullptr));
}

TEST(FillRectColour, FillsAndKeepsTheBackground)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    FillRectColour(&painter, 2, 3, 4, 5, QColor(Qt::red));
    EXPECT_EQ(painter.background().color(), QColor(Qt::red));
    painter.end();
    // From x 2 a width of 4 covers columns 2 to 5, and from y 3 a height of 5 covers rows 3 to 7,
    // so column 6 and row 8 stay white.
    EXPECT_EQ(image.pixel(2, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 7), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 7), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 8), qRgb(255, 255, 255));
    FillRectColour(nullptr, 0, 0, 1, 1, QColor(Qt::red));
}

TEST(ReadRegistryKeyNames, ListsTheSubKeys)
{
    testsupport::TempProgramFolder home;
    for (const char* path :
         {"SOFTWARE\\C-Map\\Topics\\Chart\\Pres\\S52", "SOFTWARE\\C-Map\\Topics\\Chart\\Pres\\INT1",
          "SOFTWARE\\C-Map\\Topics\\Chart\\Pres\\INT1\\Deeper"}) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    std::vector<std::string> names{"kept"};
    EXPECT_TRUE(ReadRegistryKeyNames("SOFTWARE\\C-Map\\Topics\\Chart\\Pres", names));
    // Names are appended after what the list held, INT1 first although S52 was created before it.
    // "Deeper" is absent because it lies one level further down.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "INT1", "S52"}));
    std::vector<std::string> none;
    EXPECT_FALSE(ReadRegistryKeyNames("SOFTWARE\\C-Map\\Topics\\Weather\\Pres", none));
    EXPECT_TRUE(none.empty());
}

} // namespace
