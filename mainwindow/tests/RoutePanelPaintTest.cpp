// The geometry of the route panel's deviation arrow and cross-track bar.
#include "mainwindow/RoutePanelPaint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoutePanelPaintTest, ArrowPointsUpAtNoDeviationAndTurnsClockwiseWithIt)
{
    const struct {
        double deviation;
        QPoint tip;
    } cases[] = {{0.0, {22, 2}}, {90.0, {42, 22}}, {180.0, {22, 42}}, {-90.0, {2, 22}}};
    for (const auto& c : cases) {
        const std::array<QPoint, 5> arrow = DeviationArrow(c.deviation);
        // Truncation may take a pixel off each coordinate of the exact tip.
        EXPECT_LE((arrow[0] - c.tip).manhattanLength(), 2) << c.deviation << ": " << arrow[0].x() << "," << arrow[0].y();
    }
    // Upright, the tail corners stand below the centre, either side of it.
    const std::array<QPoint, 5> up = DeviationArrow(0.0);
    EXPECT_GT(up[2].y(), 22);
    EXPECT_GT(up[2].x(), 22);
    EXPECT_LT(up[3].x(), 22);
    // A deviation that is no number draws the upright arrow.
    EXPECT_EQ(DeviationArrow(std::numeric_limits<double>::quiet_NaN())[0], up[0]);
}

TEST(RoutePanelPaintTest, XteBarIsTheErrorsShareOfTheLaneWithinHalfTheBox)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int width;
        double xte, lane;
        int bar;
    } cases[] = {
        {100, 0.10, 0.20, 25},   {100, -0.10, 0.20, -25}, {101, 0.10, 0.20, 25}, {100, 0.50, 0.20, 50},
        {100, -0.50, 0.20, -50}, {100, 0.10, 0.0, 50},    {100, 1e300, 0.20, 50}, {100, -inf, 0.20, -50},
        {100, std::nan(""), 0.20, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XteBarWidth(c.width, c.xte, c.lane), c.bar) << c.width << " " << c.xte << " " << c.lane;
}

} // namespace
