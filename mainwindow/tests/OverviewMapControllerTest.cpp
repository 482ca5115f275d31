// The overview map's press rules: when a press becomes a drag of the frame, what a release reports, and the
// zoom range kept while the overview is centred on the own ship.
#include "mainwindow/OverviewMapController.h"

#include <gtest/gtest.h>

namespace {

TEST(OverviewMapControllerTest, APressBecomesADragPastTheThresholdAndMovesTheFrameOnlyOnChange)
{
    struct Move {
        QPoint at;
        bool redraw;
        QPoint offset;
    };
    // Pressed at (100, 50).
    const Move moves[] = {
        {{110, 60}, false, {}},      // within 10 in x and y: still a click
        {{111, 50}, true, {11, 0}},  // past it in x: a drag
        {{111, 50}, false, {11, 0}}, // no change: no redraw
        {{105, 45}, true, {5, -5}},  // once a drag, small moves follow too
        {{100, 50}, true, {0, 0}},
    };
    OverviewMapController c;
    c.Press({100, 50});
    EXPECT_TRUE(c.MiniDragActive);
    for (const Move& m : moves) {
        EXPECT_EQ(c.DragTo(m.at), m.redraw) << m.at.x() << "," << m.at.y();
        EXPECT_EQ(c.MiniDragOffset, m.offset) << m.at.x() << "," << m.at.y();
    }
    const OverviewMapController::PressEnd end = c.EndPress();
    EXPECT_TRUE(end.pressed);
    EXPECT_TRUE(end.moved);
    EXPECT_FALSE(c.MiniDragActive);
    EXPECT_FALSE(c.MiniDragMoved);

    // A press that stayed put is a click; a release without a press finds none.
    c.Press({0, 0});
    EXPECT_FALSE(c.DragTo({-10, 10}));
    const OverviewMapController::PressEnd click = c.EndPress();
    EXPECT_TRUE(click.pressed);
    EXPECT_FALSE(click.moved);
    EXPECT_FALSE(c.EndPress().pressed);
}

TEST(OverviewMapControllerTest, CentredOnTheOwnShipTheZoomStaysWithinItsSteps)
{
    struct Case {
        int step, button;
        bool allowed;
    };
    const Case cases[] = {
        {3, 0, true}, {2, 0, false}, {12, 1, true}, {13, 1, false}, {2, 1, true}, {13, 0, true}, {0, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverviewMapController::ShipModeZoomAllowed(c.step, c.button), c.allowed)
            << "step " << c.step << " button " << c.button;
}

} // namespace
