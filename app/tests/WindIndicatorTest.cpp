// The wind rose: the ship outline's corners, the speed barbs, and the picture's texts and arrow.
#include "mainwindow/WindIndicator.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<QPoint> Points(const std::array<QPoint, 17>& a)
{
    return {a.begin(), a.end()};
}

TEST(WindIndicatorTest, ShipOutlineCorners)
{
    const std::vector<QPoint> bowUp = {{101, 35}, {98, 30},  {95, 25},  {91, 21},  {87, 17},  {82, 13},
                                       {76, 17},  {71, 21},  {67, 25},  {65, 30},  {63, 35},  {63, 143},
                                       {70, 146}, {78, 147}, {85, 147}, {93, 146}, {101, 143}};
    EXPECT_EQ(Points(ShipOutlinePoints(82, 82, 130, 0.0, 38)), bowUp);

    const auto east = ShipOutlinePoints(82, 82, 130, M_PI / 2.0, 38);
    EXPECT_EQ(east[0], QPoint(129, 101));
    EXPECT_EQ(east[1], QPoint(134, 98));
    EXPECT_EQ(east[5], QPoint(151, 82)) << "bow";
    EXPECT_EQ(east[11], QPoint(21, 63));
    EXPECT_EQ(east[16], QPoint(21, 101));

    // A short hull is never wider than five thirds of its length.
    const std::vector<QPoint> shortHull = {{98, 87}, {96, 83}, {93, 79}, {90, 75}, {86, 71}, {82, 68},
                                           {77, 71}, {73, 75}, {69, 79}, {66, 83}, {65, 87}, {65, 88},
                                           {71, 89}, {78, 90}, {85, 90}, {91, 89}, {98, 88}};
    EXPECT_EQ(Points(ShipOutlinePoints(82, 82, 20, 0.0, 38)), shortHull);

    DrawShipOutlinePolygon(nullptr, 82, 82, 130, 0.0, 38); // without a canvas nothing is drawn
}

TEST(WindIndicatorTest, SpeedBarbs)
{
    const struct {
        double speed;
        int barbs;
    } cases[] = {{-1.0, 0}, {0.0, 0},  {4.99, 0}, {5.0, 1}, {9.49, 1},
                 {9.5, 2},  {10.3, 2}, {14.5, 3}, {40.0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(WindBarbCount(c.speed), c.barbs) << c.speed;
}

TEST(WindIndicatorTest, PictureShowsTheArrowAndTheShip)
{
    WindPictureInput in;
    in.relative = true;
    in.relativeSpeed = 10.3;
    in.relativeAngle = 0.0;
    in.heading = 90.0; // relative wind keeps the ship upright whatever the heading
    in.buttonFace = QColor(212, 208, 200);
    in.windowText = Qt::black;
    in.arrow = QColor(0, 0, 255);
    const QImage picture = WindPicture(in);
    ASSERT_EQ(picture.size(), QSize(164, 164));
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("wind_indicator.png")));
    // The shaft runs from the centre straight up.
    EXPECT_EQ(QColor(picture.pixel(82, 40)), in.arrow);
    // The hull is filled with the day colour below the centre, bow up.
    EXPECT_EQ(QColor(picture.pixel(82, 120)), QColor(160, 160, 160));
    EXPECT_EQ(QColor(picture.pixel(120, 82)), in.buttonFace) << "no hull across the beam";

    // True wind turns the ship to the heading: the hull now lies across.
    in.relative = false;
    in.trueSpeed = 3.0;
    in.trueDirection = 180.0;
    in.colourScheme = 2;
    const QImage across = WindPicture(in);
    EXPECT_EQ(QColor(across.pixel(40, 80)), QColor(64, 64, 64));
    EXPECT_EQ(QColor(across.pixel(82, 124)), in.arrow) << "from the south";
}

} // namespace
