// The course-vector selection: list items to minutes for own ship and targets, and the stored item.
#include "targets/CourseVector.h"

#include "overlays/ViewOverlayContext.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"

#include <gtest/gtest.h>

namespace {

// Selects course-vector items through cbBoatVectorChange and checks that the minutes reach own
// ship, the targets and the overlay context, while an item outside the list leaves the settings as
// they were.
TEST(CourseVector, ItemsGiveTheirMinutesToOwnShipAndTargets)
{
    const int minutes[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 18, 20, 24, 30};
    for (int item = 0; item < 13; ++item) {
        cbBoatVectorChange(item);
        EXPECT_EQ(TargetTable.TargetSettings.CourseVectorMinutes, minutes[item]) << item;
        EXPECT_EQ(TargetTable.TargetSettings.VectorMinutes, minutes[item]) << item;
        EXPECT_EQ(SetupParameters.boat_vector, item);
        EXPECT_EQ(MakeOverlayContext(nullptr, {}).courseVectorMinutes, minutes[item])
            << "the overlays' vectors";
    }
}

TEST(CourseVector, ItemOutsideTheListChangesNothing)
{
    // Starts from item 8, worth 15 minutes, so any unwanted change would show.
    cbBoatVectorChange(8);
    // The values just below and just above the valid items 0 to 12, and a far larger one.
    for (int item : {-1, 13, 32767}) {
        cbBoatVectorChange(item);
        EXPECT_EQ(TargetTable.TargetSettings.CourseVectorMinutes, 15) << item;
        EXPECT_EQ(SetupParameters.boat_vector, 8) << item;
        EXPECT_EQ(CourseVectorMinutesOfItem(item), -1);
    }
}

} // namespace
