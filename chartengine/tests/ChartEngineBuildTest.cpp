#include <QImage>

#include <gtest/gtest.h>

// The chart front-end's test program runs inside a GUI application.
TEST(ChartEngineBuild, GuiApplicationIsAvailable)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}
