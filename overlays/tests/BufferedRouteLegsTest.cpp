// The route in the slot while it is entered or edited: the legs that follow the cursor are the live layer's
// and stay out of the chart picture, and a great-circle leg is drawn along the great circle.
#include "overlays/BufferedRouteLegs.h"

#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "routes/RouteComputation.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace overlaytest;

namespace {

void BuildRoute(R_typ& route, RouteMode mode, const std::vector<GeoPoint>& points)
{
    ClearRoute(route);
    route.id = 1;
    route.mode = kRouteReady;
    route.defaultSpeed = 120;
    route.defaultLane = 20;
    route.defaultTurnRadius = 20;
    route.count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        route.wp[i].lon = points[i].lon;
        route.wp[i].lat = points[i].lat;
    }
    ComputeRouteGeometry(route);
    route.mode = mode;
}

TEST(BufferedRouteLegsTest, LegsLeftToTheLiveLayerAndGreatCircles)
{
    R_typ route;
    BuildRoute(route, kRouteDrawn, {Deg(0, 0), Deg(0, 1), Deg(1, 1), Deg(1, 2), Deg(2, 2), Deg(2, 3)});
    route.wp[1].legType = 1;
    struct Case {
        RouteMode mode;
        int placed, moved, leg;
        BufferedLeg expected;
    };
    const Case cases[] = {
        // Entering with six points placed: the last placed leg and the one to the cursor are the live layer's.
        {kRouteDrawn, 6, 0, 0, BufferedLeg::Rhumb},
        {kRouteDrawn, 6, 0, 1, BufferedLeg::GreatCircle},
        {kRouteDrawn, 6, 0, 3, BufferedLeg::Rhumb},
        {kRouteDrawn, 6, 0, 4, BufferedLeg::EditingAid},
        {kRouteDrawn, 3, 0, 1, BufferedLeg::EditingAid},
        {kRouteDrawn, 0, 0, 4, BufferedLeg::Rhumb}, // nothing placed in this entry yet
        // Waypoint 4 moved: legs 1 to 4 around it.
        {kRouteEdited, 0, 4, 0, BufferedLeg::Rhumb},
        {kRouteEdited, 0, 4, 1, BufferedLeg::EditingAid},
        {kRouteEdited, 0, 4, 4, BufferedLeg::EditingAid},
        {kRouteEdited, 0, 0, 1, BufferedLeg::GreatCircle},
        // Shown: the legs as they were loaded, split into great-circle sections then.
        {kRouteReady, 6, 4, 1, BufferedLeg::Rhumb},
        {kRouteReady, 6, 4, 4, BufferedLeg::Rhumb},
    };
    for (const Case& c : cases) {
        route.mode = c.mode;
        EXPECT_EQ(BufferedLegKind(route, c.leg, c.placed, c.moved), c.expected)
            << "mode " << c.mode << ", placed " << c.placed << ", moved " << c.moved << ", leg " << c.leg;
    }
}

TEST(BufferedRouteLegsTest, AGreatCircleLegIsCurvedWhileEditedAndTheMovedLegsAreLeftOut)
{
    SetTestColours();
    const TColor saved = DrawingColours.PLRTE;
    DrawingColours.PLRTE = RgbColour(200, 0, 200);
    // About 600 NM along the parallel of 60 degrees north, then south.
    const OverlayContext view = MakeView(800, 600, 0.5, 10.0, 60.0);
    R_typ route;
    BuildRoute(route, kRouteEdited, {Deg(0, 60), Deg(20, 60), Deg(20, 55)});
    route.wp[0].legType = 1;
    RouteDrawInputs in;
    const TPoint middle = view.Screen(Deg(10.0, 60.0));
    const TPoint south = view.Screen(Deg(20.0, 57.5));
    const auto draw = [&](RouteMode mode, int moved) {
        route.mode = mode;
        QImage image = WhiteImage(800, 600);
        QPainter p(&image);
        DrawBufferedRouteLegs(p, view, route, in, 0, moved);
        p.end();
        return image;
    };
    const auto northOfMiddle = [&](const QImage& image) {
        int n = 0;
        for (int y = middle.y - 60; y < middle.y - 2; ++y)
            n += CountNear(image, middle.x, y, 0, DrawingColours.PLRTE);
        return n;
    };

    const QImage edited = draw(kRouteEdited, 0);
    SavePicture(edited, QStringLiteral("buffered_route_great_circle.png"));
    EXPECT_GT(northOfMiddle(edited), 0) << "the great circle runs north of the parallel";
    EXPECT_GT(CountNear(edited, south.x, south.y, 2, DrawingColours.PLRTE), 0) << "the other leg straight";

    const QImage shown = draw(kRouteReady, 0);
    EXPECT_EQ(northOfMiddle(shown), 0) << "a shown route's legs are its loaded sections";
    EXPECT_GT(CountNear(shown, middle.x, middle.y, 2, DrawingColours.PLRTE), 0);

    // Waypoint 3 moved: both legs follow the cursor in the live layer.
    const QImage moving = draw(kRouteEdited, 3);
    EXPECT_EQ(CountIn(moving, moving.rect(), DrawingColours.PLRTE), 0);
    DrawingColours.PLRTE = saved;
}

} // namespace
