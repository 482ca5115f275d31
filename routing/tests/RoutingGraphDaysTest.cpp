// The time axis of the routing graph: day-label format and step by the number of days and the width.
#include "routing/RoutingGraphView.h"

#include <gtest/gtest.h>

namespace {

TEST(RoutingGraphDays, FormatAndStepFollowDaysAndWidth)
{
    const struct {
        int days, width;
        const char* format;
        int step;
    } cases[] = {
        {0, 1000, "%a %d/%m", 1},  // clamped to 1 day
        {20, 1000, "%d/%m", 8},    // clamped to 15 days
        {13, 700, "%d.", 12},      // narrow, more than 12 days
        {11, 1000, "%d/%m", 6},    // wide, more than 10 days
        {8, 700, "%d/%m", 6},      // narrow, more than 7 days
        {8, 800, "%a %d/%m", 6},   // medium
        {3, 960, "%a %d/%m", 2},   // wide from 960 pixels
        {3, 959, "%a %d/%m", 2},   // medium below
        {5, 709, "%a %d/%m", 4},   // narrow below 710
    };
    for (const auto& c : cases) {
        const GraphDayLayout layout = RoutingGraphDayLayout(c.days, c.width);
        EXPECT_EQ(layout.dateFormat.toStdString(), c.format) << c.days << " days, " << c.width << " px";
        EXPECT_EQ(layout.step, c.step) << c.days << " days, " << c.width << " px";
    }
}

} // namespace
