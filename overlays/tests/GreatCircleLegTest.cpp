// Great-circle legs of a route being drawn or edited: drawn along the great circle in pieces of at most
// 300 NM, with the straight connection dotted while editing; a short leg is left to the straight drawing.
#include "overlays/GreatCircleLeg.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using overlaytest::CountNear;
using overlaytest::Deg;
using overlaytest::MakeView;
using overlaytest::WhiteImage;

// Stores the position and also its pixel in the given view, so a test must pass the same view to
// the drawing call. The caller sets route.count itself, and i has to be an existing slot of
// route.wp.
void Place(R_typ& route, const OverlayContext& view, int i, double lon, double lat)
{
    WP_typ& w = route.wp[static_cast<std::size_t>(i)];
    const GeoPoint g = Deg(lon, lat);
    w.lon = g.lon;
    w.lat = g.lat;
    const TPoint p = view.Screen(g);
    w.screenPos[0] = p.x;
    w.screenPos[1] = p.y;
    w.legType = 1;
}

TEST(GreatCircleLegTest, ALongLegIsDrawnAlongTheGreatCircle)
{
    // The palette is global, so the old colour is put back at the end. The checks are EXPECT
    // rather than ASSERT, so a failing one still reaches that restore.
    const TColor saved = DrawingColours.PLRTE;
    DrawingColours.PLRTE = RgbColour(200, 0, 200);
    // About 600 NM along the parallel of 60 degrees north: the great circle runs north of the parallel.
    const OverlayContext view = MakeView(800, 600, 0.5, 10.0, 60.0);
    R_typ route;
    route.count = 2;
    route.mode = kRouteDrawn;
    Place(route, view, 0, 0.0, 60.0);
    Place(route, view, 1, 20.0, 60.0);
    QImage image = WhiteImage(800, 600);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        EXPECT_TRUE(DrawGreatCircleLeg(p, view, route, true, 0, 0, 0, 2));
    }
    const TPoint middle = view.Screen(Deg(10.0, 60.0));
    EXPECT_EQ(CountNear(image, middle.x, middle.y, 2, DrawingColours.PLRTE), 0) << "not along the parallel";
    int above = 0;
    // The great circle peaks near 60.38 degrees north, about 23 NM above the parallel. At 0.5
    // pixels a mile that is some 11 pixels, well within the rows searched here.
    for (int y = middle.y - 60; y < middle.y - 2; ++y)
        above += CountNear(image, middle.x, y, 0, DrawingColours.PLRTE);
    EXPECT_GT(above, 0) << "the curve north of the parallel";
    overlaytest::SavePicture(image, QStringLiteral("great_circle_leg.png"));
    DrawingColours.PLRTE = saved;
}

TEST(GreatCircleLegTest, WhileEditingTheStraightConnectionIsDottedBeside)
{
    const OverlayContext view = MakeView(800, 600, 0.5, 10.0, 60.0);
    R_typ route;
    route.count = 2;
    route.mode = kRouteEdited;
    Place(route, view, 0, 0.0, 60.0);
    Place(route, view, 1, 20.0, 60.0);
    QImage image = WhiteImage(800, 600);
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawGreatCircleLeg(p, view, route, false, 0, 0, 0, 2));
    }
    const TPoint middle = view.Screen(Deg(10.0, 60.0));
    int straight = 0;
    // Forty columns are probed on the straight line itself. A solid line would fill all 40, so a
    // count between 6 and 39 means gaps.
    for (int x = middle.x - 20; x < middle.x + 20; ++x)
        straight += CountNear(image, x, middle.y, 0, DrawingColours.APLRT);
    EXPECT_GT(straight, 5);
    EXPECT_LT(straight, 40) << "dotted, not solid";
}

TEST(GreatCircleLegTest, ALegShorterThan300NmIsLeftToTheStraightLine)
{
    const OverlayContext view = MakeView(800, 600, 2.0, 10.0, 60.0);
    R_typ route;
    route.count = 2;
    route.mode = kRouteDrawn;
    Place(route, view, 0, 8.0, 60.0);
    Place(route, view, 1, 12.0, 60.0); // 120 NM
    QImage image = WhiteImage(800, 600);
    // QImage shares its data until one copy is written, so any drawing into image leaves this one
    // white.
    const QImage blank = image;
    {
        QPainter p(&image);
        EXPECT_FALSE(DrawGreatCircleLeg(p, view, route, true, 0, 0, 0, 2));
    }
    EXPECT_EQ(image, blank) << "nothing drawn";
}

} // namespace
