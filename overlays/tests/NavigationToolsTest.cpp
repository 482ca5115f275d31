// The bearing tool, EBLs and VRMs drawn into pictures.
#include "overlays/NavigationTools.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace overlaytest;

namespace {

class NavigationToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        PendingRedrawRect = {};
    }
    // The test framework builds a new fixture for each test, so no far position is carried from
    // one test to the next.
    NavigationToolState tools;
};

TEST_F(NavigationToolsTest, RayEndsAre1600PixelsAlongTheBearingOnTheTurnedChart)
{
    // The chart rotation is taken off the bearing: 90 on a chart turned by 90 points straight up.
    // For 45 degrees the offset is 1600 x 0.7071 = 1131 pixels on each axis, giving (1231, -1031)
    // from (100, 100). Screen y grows downwards, so north is negative.
    struct Case {
        double bearing, rotation;
        TPoint end;
    } const cases[] = {
        {0.0, 0.0, {100, -1500}},   {90.0, 0.0, {1700, 100}},   {180.0, 0.0, {100, 1700}},
        {270.0, 0.0, {-1500, 100}}, {90.0, 90.0, {100, -1500}}, {45.0, 0.0, {1231, -1031}},
    };
    for (const Case& c : cases) {
        const TPoint end = RayEnd({100, 100}, c.bearing, c.rotation);
        EXPECT_NEAR(end.x, c.end.x, 1) << c.bearing << " on " << c.rotation;
        EXPECT_NEAR(end.y, c.end.y, 1) << c.bearing << " on " << c.rotation;
    }
}

TEST_F(NavigationToolsTest, EnteredBearingIsTurnedByTheHeadingWhenRelative)
{
    const OverlayContext view = MakeView(400, 400, 60.0, 10.0, 59.0);
    BearingToolInput in;
    in.ownShip = Deg(10.0, 59.0);
    in.entered = true;
    in.enteredBearing = 90.0;
    in.enteredRange = 1.0;
    in.enteredRelative = true;
    in.heading = 30.0;
    // The relative bearing of 90 plus the heading of 30 must come out as 120 true. It is checked
    // by measuring back from the own ship along the rhumb line, with a small tolerance for
    // rounding.
    const BearingToolPoints at = PlaceBearingTool(view, in, tools);
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, in.ownShip, at.farPosition);
    EXPECT_NEAR(bearing, 120.0, 0.1);
    EXPECT_NEAR(distance, 1.0, 0.01);
    // Placing the tool also stores the far end in the tool state, so the call changes tools as
    // well as returning the points.
    EXPECT_EQ(tools.BearingFarPosition, at.farPosition);

    in.enteredRelative = false;
    RhumbBearingDistance(distance, bearing, in.ownShip, PlaceBearingTool(view, in, tools).farPosition);
    EXPECT_NEAR(bearing, 90.0, 0.1);
}

TEST_F(NavigationToolsTest, FarEndFollowsTheCursorUnlessFixed)
{
    const OverlayContext view = MakeView(400, 400, 60.0, 10.0, 59.0);
    BearingToolInput in;
    in.ownShip = Deg(10.0, 59.0);
    in.cursorPosition = Deg(10.02, 59.01);
    in.farPosition = Deg(9.98, 58.99);
    in.originPosition = Deg(10.01, 59.0);
    // The four positions differ, so a mix-up of any two fails. The last row is the special one:
    // with both ends fixed the far end is the own ship, not in.farPosition.
    struct Case {
        bool originFixed, farFixed;
        GeoPoint origin, far;
    } const cases[] = {
        {false, false, in.ownShip, in.cursorPosition},
        {false, true, in.ownShip, in.farPosition},
        {true, false, in.originPosition, in.cursorPosition},
        {true, true, in.originPosition, in.ownShip},
    };
    for (const Case& c : cases) {
        in.originFixed = c.originFixed;
        in.farFixed = c.farFixed;
        const BearingToolPoints at = PlaceBearingTool(view, in, tools);
        EXPECT_EQ(at.originPosition, c.origin) << c.originFixed << c.farFixed;
        EXPECT_EQ(at.farPosition, c.far) << c.originFixed << c.farFixed;
    }
}

TEST_F(NavigationToolsTest, ToolLineRingEblAndVrmAreDrawnInTheInformationColour)
{
    const OverlayContext view = MakeView(400, 400, 60.0, 10.0, 59.0);
    const TColor ninfo = DrawingColours.NINFO;
    const GeoPoint own = Deg(10.0, 59.0);
    QImage picture = WhiteImage(400, 400);
    {
        QPainter canvas(&picture);
        BearingToolInput in;
        in.ownShip = own;
        in.entered = true;
        in.enteredBearing = 90.0;
        in.enteredRange = 2.0;
        // The points are placed first and then handed to the drawing, with the same view and input
        // for both steps.
        DrawBearingTool(canvas, view, in, PlaceBearingTool(view, in, tools));
    }
    SavePicture(picture, QStringLiteral("bearing_tool_entered.png"));
    // 2 NM at 60 pixels a mile: the far end 120 pixels east, the ring through it and north of the ship.
    EXPECT_GT(CountNear(picture, 260, 200, 3, ninfo), 0) << "the line towards the far end";
    EXPECT_GT(CountNear(picture, 320, 200, 4, ninfo), 0) << "the ring at the far end";
    EXPECT_GT(CountNear(picture, 200, 80, 4, ninfo), 0) << "the ring north";
    // This point is 60 pixels north of the ship, halfway to the ring, so a filled circle would
    // fail here.
    EXPECT_EQ(CountNear(picture, 200, 140, 4, ninfo), 0) << "nothing inside the ring off the line";

    QImage lines = WhiteImage(400, 400);
    {
        QPainter canvas(&lines);
        // A copy is used so that raising the scale step below leaves view as it was for the other
        // calls.
        OverlayContext far = view;
        DrawEbl(canvas, view, tools, 0, 180.0, view.Screen(own));
        DrawVrm(canvas, view, tools, 1, 1.0, 0.0, own);
        far.scaleStepIndex = 18;
        // At 2.5 NM the ring would pass 150 pixels north of the ship, at y 50, which is where its
        // absence is checked. The ring of 1 NM passes y 140 instead, so the two cannot be
        // confused.
        DrawVrm(canvas, far, tools, 0, 2.5, 0.0, own);
    }
    SavePicture(lines, QStringLiteral("ebl_vrm.png"));
    // The strip is five pixels wide and starts 10 pixels below the ship. Asking for more than 20
    // pixels rather than a full column leaves room for a broken line.
    EXPECT_GT(CountIn(lines, QRect(198, 210, 5, 180), ninfo), 20) << "EBL south to the edge";
    EXPECT_GT(CountNear(lines, 200, 140, 3, ninfo), 0) << "VRM 2 of 1 NM";
    EXPECT_EQ(CountNear(lines, 200, 50, 3, ninfo), 0) << "no VRM from scale step 18";
}

} // namespace
