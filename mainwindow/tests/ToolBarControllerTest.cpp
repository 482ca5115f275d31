// The top tool bar's button width for the screen, the visible pairs and the room the bar leaves.
#include "mainwindow/ToolBarController.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolBarControllerTest, ButtonWidthSharesTheScreenAndFitsTheRoom)
{
    struct Case {
        const char* what;
        int screenWidth, visibleCount, shown, room;
        int width;
    };
    const Case cases[] = {
        {"the screen's share when the room is ample", 1280, 30, 27, 1000, 35},
        {"fewer pairs, wider buttons", 1920, 27, 27, 2000, 63},
        {"narrowed to fit the room", 1920, 27, 27, 1200, 44},
        {"never under 20", 1280, 30, 27, 400, 20},
        {"no pairs counted: 53", 1280, 0, 10, 1000, 53},
        {"nothing shown: the screen's share", 1280, 30, 0, 0, 35},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolBarController::ButtonWidth(c.screenWidth, c.visibleCount, c.shown, c.room), c.width)
            << c.what;
}

} // namespace
