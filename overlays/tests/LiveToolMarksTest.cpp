// The received bearing, pick line, inspector brackets and radar cursor cross drawn into pictures.
#include "overlays/LiveToolMarks.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "state/UiColours.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace overlaytest;

namespace {

class LiveToolMarksTest : public ::testing::Test {
protected:
    // The expected colours are read from the global palettes, which therefore need their test
    // values first. The pending redraw rectangle is global too and would otherwise carry over from
    // an earlier test.
    void SetUp() override
    {
        SetTestColours();
        PendingRedrawRect = {};
    }
};

TEST_F(LiveToolMarksTest, ReceivedBearingRunsFromItsStartAlongTheBearing)
{
    QImage image = WhiteImage(400, 400);
    {
        QPainter p(&image);
        DrawReceivedBearing(p, {200, 200}, 450.0, 0.0); // 90 once normalised
    }
    EXPECT_GT(CountNear(image, 300, 200, 2, UiColours.UserColours[1]), 0) << "east of the start";
    EXPECT_EQ(CountNear(image, 100, 200, 2, UiColours.UserColours[1]), 0) << "nothing behind it";
    EXPECT_EQ(CountNear(image, 200, 100, 2, UiColours.UserColours[1]), 0);
}

// The camera's field of view: two rays from the ship, half its width either side of the camera's bearing.
TEST_F(LiveToolMarksTest, CameraFieldOfViewRaysFlankItsBearing)
{
    QImage image = WhiteImage(400, 400);
    {
        QPainter p(&image);
        DrawCameraFieldOfView(p, {200, 200}, 0.0, 90.0, 0.0); // north, 90 degrees wide
    }
    const TColor ninfo = DrawingColours.NINFO;
    // Half of 90 degrees either side of north puts the rays at 45 and 315 degrees. The probe 70
    // pixels right and 70 up lies on the first, its mirror image on the second.
    EXPECT_GT(CountNear(image, 270, 130, 2, ninfo), 0) << "the north-east ray";
    EXPECT_GT(CountNear(image, 130, 130, 2, ninfo), 0) << "the north-west ray";
    // A filled sector or a centre line would colour this point, so only two separate rays pass.
    EXPECT_EQ(CountNear(image, 200, 100, 2, ninfo), 0) << "nothing along the bearing itself";
    EXPECT_EQ(CountNear(image, 200, 300, 2, ninfo), 0) << "nothing behind the ship";
}

TEST_F(LiveToolMarksTest, BracketsStandAtTheFourCornersOfTheInspectedObject)
{
    QImage image = WhiteImage(200, 200);
    {
        QPainter p(&image);
        DrawInspectorBrackets(p, {100, 100});
    }
    for (const auto& [x, y] : {std::pair{80, 80}, {120, 80}, {80, 120}, {120, 120}})
        EXPECT_GT(CountNear(image, x, y, 1, UiColours.UserColours[6]), 0) << x << "," << y;
    EXPECT_EQ(CountNear(image, 100, 100, 8, UiColours.UserColours[6]), 0) << "the object itself stays clear";
    ASSERT_TRUE(PendingRedrawRect.isSet);
    // The corners stand 20 pixels from the centre, at 80 and 120. The pending rectangle must reach
    // two pixels further, or a redraw limited to it could miss the outer edge of the strokes.
    EXPECT_LE(PendingRedrawRect.rect.left, 78);
    EXPECT_GE(PendingRedrawRect.rect.bottom, 122);
}

TEST_F(LiveToolMarksTest, RadarCursorCrossIsLeftOutOnTheShip)
{
    // The limit is a square, not a circle: 16 pixels off on both axes is still left out although
    // the distance is about 23, while 17 pixels on one axis is enough to draw.
    struct Case {
        TPoint at;
        bool drawn;
    } const cases[] = {{{100, 100}, false}, {{116, 84}, false}, {{117, 100}, true}, {{100, 140}, true}};
    for (const Case& c : cases) {
        QImage image = WhiteImage(200, 200);
        bool drawn = false;
        {
            QPainter p(&image);
            drawn = DrawRadarCursorCross(p, c.at, {100, 100}, true);
        }
        EXPECT_EQ(drawn, c.drawn) << c.at.x << "," << c.at.y;
        // Probes the right arm 15 pixels from the centre, so the returned flag and the picture
        // must agree.
        EXPECT_EQ(CountNear(image, c.at.x + 15, c.at.y, 1, DrawingColours.ARPAT) > 0, c.drawn);
    }
}

TEST_F(LiveToolMarksTest, PickLineJoinsTheFirstPointToTheCursorInRed)
{
    QImage image = WhiteImage(200, 200);
    {
        QPainter p(&image);
        DrawTwoPointPick(p, {20, 20}, {180, 20});
    }
    EXPECT_GT(CountNear(image, 100, 20, 2, RgbColour(255, 0, 0)), 0);
}

} // namespace
