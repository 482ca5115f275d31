// The wheel-over up-down's direction of change as the "Boat" page's controller tells it.
#include "mainwindow/BoatPagesController.h"

#include <gtest/gtest.h>

namespace {

TEST(BoatPagesController, WheeloverStepTellsTheDirectionFromTheLastPosition)
{
    struct Case {
        int position;
        int direction;
    };
    // From the start position 0, one after the other.
    const Case steps[] = {{5, 1}, {5, 0}, {4, -1}, {-1, -1}, {0, 1}, {50, 1}};
    BoatPagesController c;
    for (const Case& s : steps) {
        EXPECT_EQ(c.WheeloverStep(s.position), s.direction) << s.position;
        EXPECT_EQ(c.WheeloverShown, s.position);
    }
}

} // namespace
