// The waypoint labels of the route in the slot: numbers and texts, the start and end in their own colour,
// the ETA waypoint's label, the approached waypoint's ring and the marks of points with a warning.
#include "overlays/tests/OverlayTestSupport.h"

#include "overlays/DrawnSymbolSheet.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/RouteWaypointLabels.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/CriticalPoints.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace overlaytest;

namespace {

class RouteWaypointLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoute(route);
        route.id = 1;
        route.mode = kRouteReady;
        route.count = 4;
        for (int i = 0; i < 4; ++i) {
            route.wp[i].lon = deg2nrm(10.0 + 0.02 * i);
            route.wp[i].lat = deg2nrm(54.0);
        }
        route.wp[2].notes = "Pilot";
        view = MakeView(900, 700, 40.0, 10.03, 54.0);
        in.routeLabel = RgbColour(150, 40, 200);
        in.monitoredLabel = RgbColour(200, 0, 200);
        in.endWaypoint = RgbColour(230, 0, 0);
    }
    QImage Draw() const
    {
        QImage image = WhiteImage(900, 700);
        QPainter p(&image);
        DrawWaypointLabels(p, view, route, in);
        return image;
    }
    // The ring of waypoint i lies round it, 8 pixels out.
    TPoint Ring(int i) const { return view.Screen(route.wp[i].Position()); }
    R_typ route;
    OverlayContext view;
    WaypointLabelInputs in;
};

TEST_F(RouteWaypointLabelsTest, NumbersAndTextsOfTheWaypoints)
{
    in.monitored = true;
    in.etaWaypoint = 1;
    const struct {
        int waypoint;
        int number;
        const char* text;
    } cases[] = {
        {0, 1001, "W 1"},  // the start
        {1, 2002, "ETA"},  // the ETA waypoint
        {2, 3, "W 3 (!)"}, // with notes
        {3, 1004, "W 4"},  // the end
    };
    for (const auto& c : cases) {
        const int number = WaypointLabelNumber(route, c.waypoint, in);
        EXPECT_EQ(number, c.number) << c.waypoint;
        EXPECT_EQ(WaypointLabelText(route, number), c.text) << c.waypoint;
    }
}

TEST_F(RouteWaypointLabelsTest, StartAndEndRingsTakeTheEndColourTheOthersTheLabelColour)
{
    const QImage image = Draw();
    for (int i : {0, 3}) {
        EXPECT_GT(CountNear(image, Ring(i).x, Ring(i).y, 9, in.endWaypoint), 10) << i;
        EXPECT_EQ(CountNear(image, Ring(i).x, Ring(i).y, 9, in.monitoredLabel), 0) << i;
    }
    EXPECT_GT(CountNear(image, Ring(1).x, Ring(1).y, 9, in.routeLabel), 10);
    EXPECT_EQ(CountNear(image, Ring(1).x, Ring(1).y, 9, in.endWaypoint), 0);
}

TEST_F(RouteWaypointLabelsTest, TheMonitoredRouteRingsItsApproachedWaypointAndMarksItsWarnings)
{
    in.monitored = true;
    in.approached = 2;
    route.wp[1].warnKind = 1;
    route.wp[1].warnValue = 5;
    route.extraCount = 2;
    route.wp[501].lon = deg2nrm(10.05);
    route.wp[501].lat = deg2nrm(54.0);
    route.wp[501].warnKind = 2;
    route.wp[502].lon = deg2nrm(10.03);
    route.wp[502].lat = deg2nrm(54.01);
    route.wp[502].warnKind = 0; // no longer in use
    const QImage image = Draw();
    const auto marks = [&](GeoPoint g) {
        const TPoint at = view.Screen(g);
        return CountNear(image, at.x + 9, at.y + 9, 1, in.monitoredLabel);
    };
    EXPECT_GT(marks(route.wp[1].Position()), 0) << "a waypoint with a warning";
    EXPECT_EQ(marks(route.wp[3].Position()), 0) << "no warning";
    EXPECT_GT(marks(route.wp[501].Position()), 0) << "a critical point";
    EXPECT_EQ(marks(route.wp[502].Position()), 0) << "a critical point no longer in use";
    // The approached waypoint's larger ring reaches 18 pixels below the label's top.
    const TPoint at = view.Screen(route.wp[2].Position());
    EXPECT_GT(CountNear(image, at.x, at.y + 12, 2, in.monitoredLabel), 0);
    const TPoint other = view.Screen(route.wp[1].Position());
    EXPECT_EQ(CountNear(image, other.x, other.y + 12, 2, in.monitoredLabel), 0);
}

// A critical point's marks turn to the given style once the waypoint it lies before is behind the approached
// one; on a route loaded reversed the point records the waypoint that starts its leg, so the next one counts.
TEST_F(RouteWaypointLabelsTest, CriticalPointsAreMarkedPassedBehindTheApproachedWaypoint)
{
    route.extraCount = 1;
    WP_typ& cp = route.wp[501];
    cp.lon = deg2nrm(10.05);
    cp.lat = deg2nrm(54.0);
    cp.warnKind = 1;
    const auto markInk = [&] {
        const QImage image = Draw();
        const TPoint at = view.Screen(cp.Position());
        int ink = 0;
        for (int sx : {-8, 8})
            for (int sy : {-8, 8})
                ink += CountNear(image, at.x + sx, at.y + sy, 3, in.monitoredLabel);
        return ink;
    };
    in.monitored = true;
    cp.number = 1;
    in.approached = 1;
    const int solid = markInk();
    ASSERT_GT(solid, 0);
    const struct {
        int number;
        bool forward;
        int approached;
        int waypoint; // the waypoint it lies before
        bool passed;
    } cases[] = {
        {3, true, 3, 3, false},  // on the leg to its waypoint
        {3, true, 4, 3, true},   // its waypoint is behind
        {2, false, 3, 3, false}, // reversed: the leg from waypoint 2 ends at 3, still ahead
        {2, false, 4, 3, true},  {3, false, 4, -1, false}, // reversed, no waypoint after its leg's start
    };
    for (const auto& c : cases) {
        cp.number = static_cast<std::uint16_t>(c.number);
        for (int i = 0; i < route.count; ++i)
            route.wp[i].forward = c.forward ? 1 : 0;
        in.approached = c.approached;
        EXPECT_EQ(CriticalPointWaypoint(route, 501), c.waypoint) << c.number << " forward " << c.forward;
        EXPECT_EQ(CriticalPointPassed(route, 501, c.approached),
                  c.waypoint >= 0 && c.waypoint < c.approached);
        const int ink = markInk();
        if (c.passed)
            EXPECT_LT(ink, solid * 3 / 4) << "dotted: " << c.number << " forward " << c.forward;
        else
            EXPECT_EQ(ink, solid) << "solid: " << c.number << " forward " << c.forward;
    }
    cp.number = 4;
    EXPECT_EQ(CriticalPointWaypoint(route, 501), -1) << "a waypoint beyond the route";
    EXPECT_EQ(CriticalPointWaypoint(route, 502), -1) << "beyond the extra points";
    EXPECT_EQ(CriticalPointWaypoint(route, 3), -1) << "a waypoint";
}

// On a route shown (not while it is drawn) a critical point is the sheet's symbol 25, its marks around it.
TEST_F(RouteWaypointLabelsTest, ACriticalPointOfAShownRouteIsItsSheetSymbol)
{
    SymbolSheet = DrawnSymbolSheet();
    UpdateSymbolSheetColours();
    route.extraCount = 1;
    WP_typ& cp = route.wp[501];
    cp.lon = deg2nrm(10.05);
    cp.lat = deg2nrm(54.03); // clear of the waypoints' labels
    cp.warnKind = 1;
    QImage symbol = WhiteImage(40, 40);
    {
        QPainter p(&symbol);
        DrawEventSymbol(p, 25, 0, 20, 20);
    }
    ASSERT_GT(CountInk(symbol), 0);
    const QImage white = WhiteImage(16, 16);
    const struct {
        RouteMode mode;
        bool drawn;
    } cases[] = {{kRouteReady, true}, {kRouteDrawn, false}};
    for (const auto& c : cases) {
        route.mode = c.mode;
        const QImage image = Draw();
        const TPoint at = view.Screen(cp.Position());
        EXPECT_EQ(image.copy(at.x - 8, at.y - 8, 16, 16), c.drawn ? symbol.copy(12, 12, 16, 16) : white)
            << "mode " << c.mode;
        EXPECT_EQ(CountNear(image, at.x + 9, at.y + 9, 1, in.routeLabel) > 0, c.drawn) << "mode " << c.mode;
    }
    SymbolSheet = QImage();
}

TEST_F(RouteWaypointLabelsTest, AnEmptySlotDrawsNothing)
{
    route.mode = kRouteEmpty;
    EXPECT_EQ(CountInk(Draw()), 0);
}

} // namespace
