// Route legs drawn into pictures: leg lines, turn arcs, lanes, labels and the wheel-over line, checked at
// screen points computed from the route's geometry.
#include "overlays/RouteDrawing.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/RouteLayer.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoringState.h"
#include "state/SetupParameters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace overlaytest;

namespace {

constexpr double kPpn = 40.0; // pixels per NM

// Lane and radius are in hundredths of NM. A 0 leaves the route's default in force, so the
// fixture's route has lanes of 0.2 NM and turns of 0.5 NM.
struct Wp {
    double lon, lat;
    int lane = 0;
    int radius = 0;
};

// Clears the route, fills it from degrees and computes its geometry last, because the tests read
// wheelOver, turnEnd, turnCentre and course from that result. A test that sets a course, flag or
// leg length by hand must do so after this call.
void BuildRoute(R_typ& route, const std::vector<Wp>& points, int lane = 20, int radius = 50)
{
    ClearRoute(route);
    route.id = 1;
    route.mode = kRouteReady;
    route.inUse = 1;
    route.defaultSpeed = 120;
    route.defaultLane = static_cast<std::int16_t>(lane);
    route.defaultTurnRadius = static_cast<std::int16_t>(radius);
    route.count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        route.wp[i].lon = deg2nrm(points[i].lon);
        route.wp[i].lat = deg2nrm(points[i].lat);
        route.wp[i].lane = static_cast<std::uint16_t>(points[i].lane);
        route.wp[i].turnRadius = static_cast<std::uint16_t>(points[i].radius);
    }
    ComputeRouteGeometry(route);
}

GeoPoint MoveNm(const GeoPoint& p, double bearingDeg, double nm)
{
    GeoPoint out = p;
    RL_DirPosComputation(&p, &out, deg2rad(bearingDeg), nm);
    return out;
}

// Unit vector of b - a.
QPointF Unit(TPoint a, TPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double n = std::hypot(dx, dy);
    // Equal points have no direction and give (0, 0) instead of a division by zero.
    return n > 0 ? QPointF(dx / n, dy / n) : QPointF();
}

TPoint Along(TPoint centre, QPointF direction, double r)
{
    return {static_cast<int>(std::lround(centre.x + direction.x() * r)),
            static_cast<int>(std::lround(centre.y + direction.y() * r))};
}

class RouteDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        // The two routes get colours of their own, so counting the pixels of one colour tells
        // whether the primary or the secondary route was drawn.
        DrawingColours.PLRTE = RgbColour(150, 40, 200);
        DrawingColours.APLRT = RgbColour(40, 150, 200);
        PendingRedrawRect = {};
        // The wheel-over drawing writes to this global state, so it is cleared to keep one test's
        // result out of the next.
        RouteMonitor.CrossLineFlag = false;
        RouteMonitor.CrossLinePoint = {};
        // At 40 pixels per NM the waypoints fall at about (330, 590), (330, 350), (570, 350) and
        // (570, 110), so the whole route fits into the 900 by 700 picture.
        view = MakeView(900, 700, kPpn, 10.05, 0.05);
        // North, east, north again: a turn to starboard at waypoint 1 and to port at waypoint 2.
        BuildRoute(route, {{10.00, -0.05}, {10.00, 0.05}, {10.10, 0.05}, {10.10, 0.15}});
    }

    QImage Draw(const RouteDrawInputs& in)
    {
        QImage image = WhiteImage(900, 700);
        QPainter p(&image);
        DrawRouteLegs(p, view, route, in);
        return image;
    }

    TPoint Screen(const GeoPoint& g) const { return view.Screen(g); }

    OverlayContext view;
    R_typ route;
};

TEST_F(RouteDrawingTest, DrawsLegsArcsLanesAndLabelsWhereTheGeometryPutsThem)
{
    RouteDrawInputs in;
    const QImage image = Draw(in);
    SavePicture(image, "route_legs");
    const TColor line = DrawingColours.PLRTE;

    // Leg lines: most sample points of each straight part carry the route colour.
    for (int a = 0; a < 3; ++a) {
        // The straight part of a leg runs from the end of the turn at its first waypoint to the
        // wheel-over point of the next. Of nine samples along it, two may miss.
        const TPoint s = Screen(route.wp[a].turnEnd), e = Screen(route.wp[a + 1].wheelOver);
        int hits = 0;
        for (int k = 1; k < 10; ++k) {
            const int x = s.x + (e.x - s.x) * k / 10, y = s.y + (e.y - s.y) * k / 10;
            hits += CountNear(image, x, y, 1, line) > 0 ? 1 : 0;
        }
        EXPECT_GE(hits, 7) << "leg " << a;
    }

    for (int a = 1; a <= 2; ++a) {
        const WP_typ& w = route.wp[a];
        const TPoint centre = Screen(w.turnCentre);
        const TPoint s = Screen(w.turnEnd), i = Screen(w.wheelOver);
        // Adding the unit vectors from the turn centre to both ends of the arc gives the direction
        // of its middle. This needs a turn of less than 180 degrees, since opposite vectors would
        // cancel and leave a zero length to divide by.
        const QPointF mid = Unit(centre, s) + Unit(centre, i);
        const QPointF bisector = mid / std::hypot(mid.x(), mid.y());
        // Turn arc halfway between the wheel-over points, radius 0.5 NM.
        const int r = static_cast<int>(0.5 * kPpn + 0.5);
        EXPECT_GT(CountNear(image, Along(centre, bisector, r).x, Along(centre, bisector, r).y, 3, line), 0)
            << "arc at " << a;
        // The two wheel-over marks.
        EXPECT_TRUE(IsColour(image, s.x - 2, s.y, line) || IsColour(image, s.x + 2, s.y, line));
        EXPECT_TRUE(IsColour(image, i.x - 2, i.y, line) || IsColour(image, i.x + 2, i.y, line));
        // The outer lane corner: an arc of R + L (0.7 NM) around the turn centre; nothing there inside.
        const TPoint corner = Along(centre, bisector, 0.7 * kPpn + 1);
        EXPECT_GT(CountNear(image, corner.x, corner.y, 2, DrawingColours.ARPAT), 0) << "corner at " << a;
    }

    // Lanes 0.2 NM either side of the middle of leg 1 (running east).
    const TPoint s1 = Screen(route.wp[1].turnEnd), e1 = Screen(route.wp[2].wheelOver);
    // The straight part runs from about x = 350 to 550 at y = 350, so this point is near (480,
    // 350). The lanes lie 0.2 * 40 = 8 pixels above and below it.
    const TPoint mid1{(s1.x + e1.x) / 2 + 30, (s1.y + e1.y) / 2};
    EXPECT_GT(CountNear(image, mid1.x, mid1.y + 8, 1, DrawingColours.ARPAT), 0);
    EXPECT_GT(CountNear(image, mid1.x, mid1.y - 8, 1, DrawingColours.ARPAT), 0);
    EXPECT_EQ(CountNear(image, mid1.x, mid1.y + 20, 3, DrawingColours.ARPAT), 0);

    // Course and speed labels beside the middle of every leg.
    const QRect around(mid1.x - 120, mid1.y - 50, 240, 100);
    EXPECT_GT(CountIn(image, around, DrawingColours.NINFO), 20);
}

TEST_F(RouteDrawingTest, SecondaryRouteIsDottedWithoutLabelsOrWheelOverLine)
{
    RouteDrawInputs in;
    // The other inputs are the ones that give the primary route its wheel-over line and clock
    // time, so their absence here is due to this flag alone.
    in.primary = false;
    in.monitoring = true;
    in.activeWaypoint = 1;
    in.wolDistHundredths = 50;
    in.wheelOverClock = 1234;
    const QImage image = Draw(in);
    SavePicture(image, "route_secondary");
    EXPECT_EQ(CountIn(image, image.rect(), DrawingColours.PLRTE), 0);
    EXPECT_GT(CountIn(image, image.rect(), DrawingColours.APLRT), 100);
    EXPECT_EQ(CountIn(image, image.rect(), DrawingColours.NINFO), 0);
}

TEST_F(RouteDrawingTest, WheelOverLineOfTheActiveTurnRunsAlongTheNewCourseWithItsClockTime)
{
    RouteDrawInputs plain;
    RouteDrawInputs in;
    in.monitoring = true;
    in.activeWaypoint = 1;
    in.wolDistHundredths = 50; // 0.5 NM before the wheel-over point
    in.wheelOverClock = 1234;
    const QImage before = Draw(plain);
    const QImage image = Draw(in);
    SavePicture(image, "route_wheel_over_line");

    // Q lies 0.5 NM back along the inbound leg (north); the line runs east-west through it, 0.3 NM each way.
    const GeoPoint q = MoveNm(route.wp[1].wheelOver, 180, 0.5);
    // Q is at about (330, 390) and the line reaches 12 pixels to each side. The probe, 11 pixels
    // west, is just inside its end and clear of the leg line, and the picture drawn without
    // monitoring shows that nothing else puts the route colour there.
    const TPoint onLine = Screen(MoveNm(q, 270, 0.28));
    EXPECT_GT(CountNear(image, onLine.x, onLine.y, 1, DrawingColours.PLRTE), 0);
    EXPECT_EQ(CountNear(before, onLine.x, onLine.y, 1, DrawingColours.PLRTE), 0);
    EXPECT_FALSE(RouteMonitor.CrossLineFlag);

    // "WO 1234" right of the line's east end.
    const TPoint east = Screen(MoveNm(q, 90, 0.3));
    const QRect text(east.x + 10, east.y - 14, 80, 30);
    EXPECT_GT(CountIn(image, text, DrawingColours.NINFO), 10);
    EXPECT_EQ(CountIn(before, text, DrawingColours.NINFO), 0);
}

TEST_F(RouteDrawingTest, AcrossFlagFollowsTheCourseChange)
{
    // Course change of 15 degrees: the line lies across the inbound leg; 16 degrees: along the new course.
    struct Case {
        double change;
        bool across;
    };
    for (const Case c : {Case{15.0, true}, Case{16.0, false}, Case{40.0, false}}) {
        const double rad = deg2rad(c.change);
        BuildRoute(route,
                   {{10.0, 0.0}, {10.0, 0.1}, {10.0 + 0.1 * std::sin(rad), 0.1 + 0.1 * std::cos(rad)}});
        // The courses are written by hand so that the change is exactly 15 or 16 degrees. Computed
        // from the positions, it could land slightly on the wrong side of the limit.
        route.wp[0].course = 0.0f;
        route.wp[1].course = static_cast<float>(c.change);
        RouteDrawInputs in;
        in.monitoring = true;
        in.activeWaypoint = 1;
        in.wolDistHundredths = 20;
        // Starting from the opposite value forces the drawing to set the flag in every case; a
        // flag left alone would fail.
        RouteMonitor.CrossLineFlag = !c.across;
        QImage image = WhiteImage(900, 700);
        QPainter p(&image);
        DrawRouteLegs(p, view, route, in);
        EXPECT_EQ(RouteMonitor.CrossLineFlag, c.across) << c.change;
    }
}

TEST_F(RouteDrawingTest, FinalWaypointActiveStoresItsPositionButDrawsNoLine)
{
    RouteDrawInputs in;
    in.monitoring = true;
    // Waypoint 3 is the last one, so no leg follows whose course the line could take.
    in.activeWaypoint = 3;
    in.wolDistHundredths = 50;
    in.wheelOverClock = 1234;
    RouteDrawInputs off;
    const QImage plain = Draw(off);
    const QImage image = Draw(in);
    EXPECT_TRUE(RouteMonitor.CrossLineFlag);
    EXPECT_EQ(RouteMonitor.CrossLinePoint, route.wp[3].Position());
    EXPECT_EQ(image, plain);
}

TEST_F(RouteDrawingTest, ShortLegsAndTheSmallestScaleGetNoLabel)
{
    // 1.5 NM legs are 60 pixels long: below the 100 pixels a label needs.
    BuildRoute(route, {{10.00, 0.05}, {10.025, 0.05}, {10.05, 0.05}}, 20, 20);
    RouteDrawInputs in;
    EXPECT_EQ(CountIn(Draw(in), QRect(0, 0, 900, 700), DrawingColours.NINFO), 0);

    BuildRoute(route, {{10.00, -0.05}, {10.00, 0.05}, {10.10, 0.05}});
    // The legs are now 240 pixels long, enough for a label, so only the scale step can suppress
    // it. Drawing the same route at step 0 then confirms that labels do appear.
    view.scaleStepIndex = 20;
    EXPECT_EQ(CountIn(Draw(in), QRect(0, 0, 900, 700), DrawingColours.NINFO), 0);
    view.scaleStepIndex = 0;
    EXPECT_GT(CountIn(Draw(in), QRect(0, 0, 900, 700), DrawingColours.NINFO), 0);
}

TEST_F(RouteDrawingTest, LaneMarksPickTheLaneAndCornerColours)
{
    // The flags of a waypoint colour the lanes of the leg that starts there.
    route.wp[0].dangerFlags = 0x01;
    route.wp[1].dangerFlags = 0x04;
    route.wp[2].dangerFlags = 0x10;
    RouteDrawInputs in;
    const QImage image = Draw(in);
    SavePicture(image, "route_lane_marks");
    // Screen y grows downwards, so a right turn takes (x, y) to (-y, x). Leg 1 runs east as (1,
    // 0), and its probe moves 8 pixels down, to the south.
    const auto laneAt = [&](int a) {
        const TPoint s = Screen(route.wp[a].turnEnd), e = Screen(route.wp[a + 1].wheelOver);
        const QPointF u = Unit(s, e);
        const TPoint m{(s.x + e.x) / 2 + static_cast<int>(u.x() * 30),
                       (s.y + e.y) / 2 + static_cast<int>(u.y() * 30)};
        // Starboard: course direction turned right.
        return TPoint{m.x - static_cast<int>(std::lround(u.y() * 8)),
                      m.y + static_cast<int>(std::lround(u.x() * 8))};
    };
    const TPoint l0 = laneAt(0), l1 = laneAt(1), l2 = laneAt(2);
    EXPECT_GT(CountNear(image, l0.x, l0.y, 1, DrawingColours.DNGHL), 0);
    EXPECT_GT(CountNear(image, l1.x, l1.y, 1, kGrayTextColour), 0);
    EXPECT_GT(CountNear(image, l2.x, l2.y, 1, in.checkColour), 0);

    struct Case {
        std::uint8_t marks;
        TColor lane, corner;
    };
    // The cases show which mark wins. For the lane 0x04 beats 0x01, which beats 0x10; for the
    // corner 0x08 beats 0x02, which beats 0x20. So 0x05 gives a grey lane and 0x22 a DNGHL corner,
    // and marks of one kind leave the other at ARPAT.
    for (const Case c : {Case{0x00, DrawingColours.ARPAT, DrawingColours.ARPAT},
                         Case{0x05, kGrayTextColour, DrawingColours.ARPAT},
                         Case{0x11, DrawingColours.DNGHL, DrawingColours.ARPAT},
                         Case{0x2A, DrawingColours.ARPAT, kButtonFaceColour},
                         Case{0x22, DrawingColours.ARPAT, DrawingColours.DNGHL},
                         Case{0x20, DrawingColours.ARPAT, in.checkColour}}) {
        EXPECT_EQ(LaneColourOfMarks(c.marks, in), c.lane) << int(c.marks);
        EXPECT_EQ(CornerColourOfMarks(c.marks, in), c.corner) << int(c.marks);
    }
}

TEST_F(RouteDrawingTest, SharpCornerDependsOnTurnRadiusAndLaneWidths)
{
    struct Case {
        double change;
        int radius;     // hundredths of NM
        int laneBefore; // raw lane fields of waypoints 0 and 1
        int laneAt;
        bool sharp;
    };
    // Small course changes count as sharp, and the limit rises as the radius shrinks: with default
    // lanes it lies between 20 and 30 degrees for 0.6 NM, 30 and 45 for 0.3 NM, and 80 and 90 for
    // 0.1 NM. Lanes of 0.1 and 0.3 NM raise it for 0.6 NM to between 100 and 115.
    for (const Case c :
         {Case{20, 30, 0, 0, true}, Case{20, 60, 0, 0, true}, Case{30, 60, 0, 0, false},
          Case{30, 30, 0, 0, true}, Case{45, 30, 0, 0, false}, Case{80, 10, 0, 0, true},
          Case{90, 10, 0, 0, false}, Case{100, 60, 10, 30, true}, Case{115, 60, 10, 30, false}}) {
        const double rad = deg2rad(c.change);
        BuildRoute(route, {{10.0, 0.0, c.laneBefore, 0},
                           {10.0, 0.1, c.laneAt, c.radius},
                           {10.0 + 0.1 * std::sin(rad), 0.1 + 0.1 * std::cos(rad)}});
        EXPECT_EQ(IsSharpLaneCorner(route, 1), c.sharp) << c.change << " " << c.radius;
    }
}

TEST_F(RouteDrawingTest, LegWithoutScreenPositionOrOutsideTheViewIsNotDrawn)
{
    RouteDrawInputs in;
    QImage image = WhiteImage(900, 700);
    {
        QPainter p(&image);
        // A waypoint whose screen coordinates are both 0 counts as having no position, so the leg
        // is left out although it lies in view.
        for (int i = 0; i < route.count; ++i)
            route.wp[i].screenPos[0] = route.wp[i].screenPos[1] = 0;
        DrawRoute(p, view, route, in, 1, 0, 0, true, false);
    }
    EXPECT_EQ(CountInk(image), 0);

    // Far away to the east: culled.
    BuildRoute(route, {{12.0, 0.0}, {12.0, 0.1}, {12.1, 0.1}});
    // The nearest waypoint is 1.95 degrees, 117 NM or 4680 pixels, east of the view's centre, and
    // the picture ends after 450.
    EXPECT_EQ(CountInk(Draw(in)), 0);
}

TEST_F(RouteDrawingTest, SightLinesRunThroughTheWheelOverBase)
{
    // Leg 1 runs east; the base Z lies 0.5 NM before the wheel-over point of waypoint 2.
    RouteDrawInputs in;
    in.wolDistHundredths = 50;
    // The leg length is fixed at 6 NM so that the distance of 7 NM used further down is certain to
    // exceed it.
    route.wp[1].legDist = 6.0f;
    QImage image = WhiteImage(900, 700);
    {
        QPainter p(&image);
        // The function is called directly and not through DrawRouteLegs, so the test stores the
        // waypoints' screen positions itself.
        for (int i = 0; i < route.count; ++i) {
            const TPoint s = Screen(route.wp[i].Position());
            route.wp[i].screenPos[0] = s.x;
            route.wp[i].screenPos[1] = s.y;
        }
        EXPECT_TRUE(DrawWheelOverSightLines(p, view, route, in, 1, 0, 0));
    }
    SavePicture(image, "route_sight_lines");
    const double c = route.wp[1].course;
    const GeoPoint z = MoveNm(route.wp[2].wheelOver, c + 180, 0.5);
    struct Probe {
        const char* what;
        GeoPoint at;
    };
    // With course 90 and Z near (530, 350), the probes lie 3 NM west of waypoint 1, then 2 NM
    // north-east, south-east and south of Z. The first shows that the course line goes on beyond
    // the leg.
    for (const Probe& probe :
         {Probe{"course line behind waypoint 1", MoveNm(route.wp[1].Position(), c + 180, 3)},
          Probe{"ray towards c - 45", MoveNm(z, c - 45, 2)},
          Probe{"ray towards c + 45", MoveNm(z, c + 45, 2)},
          Probe{"line across at Z", MoveNm(z, c + 90, 2)}}) {
        const TPoint p = Screen(probe.at);
        EXPECT_GT(CountNear(image, p.x, p.y, 2, DrawingColours.NINFO), 0) << probe.what;
    }
    // The rays start at Z: nothing behind it towards c + 135.
    const TPoint behind = Screen(MoveNm(z, c + 135, 2));
    EXPECT_EQ(CountNear(image, behind.x, behind.y, 2, DrawingColours.NINFO), 0);

    QImage none = WhiteImage(900, 700);
    QPainter p(&none);
    view.scaleStepIndex = 17;
    EXPECT_FALSE(DrawWheelOverSightLines(p, view, route, in, 1, 0, 0));
    // The scale step goes back to 0 so that the second refusal can come only from the distance.
    // Both refused calls must leave the picture white.
    view.scaleStepIndex = 0;
    in.wolDistHundredths = 700; // longer than the leg
    EXPECT_FALSE(DrawWheelOverSightLines(p, view, route, in, 1, 0, 0));
    p.end();
    EXPECT_EQ(CountInk(none), 0);
}

TEST_F(RouteDrawingTest, LiveLayerDrawsThePrimaryRouteWithTheMonitoringState)
{
    // The live layer reads globals shared with other tests, so their values are kept here and put
    // back at the end. The checks in between use EXPECT, which carries on after a failure; an
    // ASSERT would leave the test before the values are restored.
    const bool monitoring = RouteMonitor.RouteMonitoringOn;
    const int to = RouteMonitor.ToWaypoint, clock = RouteMonitor.EtaClock;
    const std::int16_t wol = SetupParameters.wol_dist;
    PrimaryRoute = route;
    ClearRoute(SecondaryRoute);
    // DrawRoutesOnChart takes no RouteDrawInputs. The values of the wheel-over line test go into
    // the global state instead, and the same line and clock time must appear at the same points.
    RouteMonitor.RouteMonitoringOn = true;
    RouteMonitor.ToWaypoint = 1;
    RouteMonitor.EtaClock = 1234;
    SetupParameters.wol_dist = 50;

    QImage image = WhiteImage(900, 700);
    {
        QPainter p(&image);
        DrawRoutesOnChart(p, view);
    }
    const GeoPoint q = MoveNm(PrimaryRoute.wp[1].wheelOver, 180, 0.5);
    const TPoint onLine = Screen(MoveNm(q, 270, 0.28));
    EXPECT_GT(CountNear(image, onLine.x, onLine.y, 1, DrawingColours.PLRTE), 0);
    const TPoint east = Screen(MoveNm(q, 90, 0.3));
    EXPECT_GT(CountIn(image, QRect(east.x + 10, east.y - 14, 80, 30), DrawingColours.NINFO), 10);
    EXPECT_EQ(CountIn(image, image.rect(), DrawingColours.APLRT), 0);

    RouteMonitor.RouteMonitoringOn = monitoring;
    RouteMonitor.ToWaypoint = to;
    RouteMonitor.EtaClock = clock;
    SetupParameters.wol_dist = wol;
    ClearRoute(PrimaryRoute);
}

} // namespace
