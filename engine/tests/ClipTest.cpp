// Clipping of projected rings and lines to the picture.
#include "engine/present/Clip.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace present;

namespace {

// Shoelace sum: the modulo pairs the last vertex with the first, so the ring may be given open,
// and a repeated closing point only adds a zero term. The absolute value makes the winding
// direction irrelevant.
double PolygonArea(const QPolygonF& p)
{
    double a = 0.0;
    for (int i = 0; i < p.size(); ++i) {
        const QPointF& u = p[i];
        const QPointF& v = p[(i + 1) % p.size()];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return std::fabs(a) / 2.0;
}

QPolygonF Square(double x0, double y0, double x1, double y1)
{
    return QPolygonF({QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)});
}

TEST(Clip, PolygonsKeepWhatLiesInside)
{
    const QRectF window(0, 0, 100, 100);
    struct Case {
        const char* what;
        QPolygonF polygon;
        double area;
    };
    // Expected areas are worked out by hand. The cut-off corner is a triangle with legs of 150,
    // area 11250, less two tips of 50 x 50 / 2 = 1250 beyond the right and bottom edges: 8750.
    const Case cases[] = {
        {"inside", Square(10, 10, 20, 20), 100.0},
        {"outside", Square(200, 200, 300, 300), 0.0},
        {"half across the right edge", Square(50, 0, 150, 100), 5000.0},
        {"around the window", Square(-1e9, -1e9, 1e9, 1e9), 10000.0},
        {"triangle over a corner", QPolygonF({QPointF(-50, 50), QPointF(50, -50), QPointF(50, 50)}), 2500.0},
        {"corner cut off", QPolygonF({QPointF(0, 0), QPointF(150, 0), QPointF(0, 150)}), 8750.0},
    };
    for (const Case& c : cases) {
        const QPolygonF clipped = ClipPolygon(c.polygon, window);
        EXPECT_NEAR(clipped.isEmpty() ? 0.0 : PolygonArea(clipped), c.area, 1e-6) << c.what;
        // The limits are tested without tolerance, because a stray vertex outside the window can
        // leave the area unchanged.
        for (const QPointF& p : clipped)
            EXPECT_TRUE(p.x() >= 0 && p.x() <= 100 && p.y() >= 0 && p.y() <= 100) << c.what;
    }
}

TEST(Clip, LinesAreCutIntoTheirInsidePieces)
{
    const QRectF window(0, 0, 100, 100);
    struct Case {
        const char* what;
        QPolygonF line;
        std::size_t pieces;
        double length; // total
    };
    // The line that leaves and returns runs 10 to 100 twice, 90 + 90 = 180.
    const Case cases[] = {
        {"inside", QPolygonF({QPointF(10, 10), QPointF(90, 10)}), 1, 80.0},
        {"outside", QPolygonF({QPointF(-10, -10), QPointF(-10, 200)}), 0, 0.0},
        {"through", QPolygonF({QPointF(-100, 50), QPointF(200, 50)}), 1, 100.0},
        {"in, out and in again",
         QPolygonF({QPointF(10, 50), QPointF(150, 50), QPointF(150, 60), QPointF(10, 60)}), 2, 180.0},
        {"far away coordinates", QPolygonF({QPointF(-1e9, 20), QPointF(1e9, 20)}), 1, 100.0},
    };
    for (const Case& c : cases) {
        const std::vector<QPolygonF> pieces = ClipPolyline(c.line, window);
        EXPECT_EQ(pieces.size(), c.pieces) << c.what;
        // Lengths are summed within each piece, so the gap between pieces does not count; joining
        // the two pieces along the window edge would give 190 instead of 180.
        double length = 0.0;
        for (const QPolygonF& piece : pieces)
            for (int i = 1; i < piece.size(); ++i)
                length += std::hypot(piece[i].x() - piece[i - 1].x(), piece[i].y() - piece[i - 1].y());
        EXPECT_NEAR(length, c.length, 1e-6) << c.what;
    }
}

} // namespace
