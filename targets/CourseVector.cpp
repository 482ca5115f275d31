// The course-vector selection.
#include "targets/CourseVector.h"

#include "state/SetupParameters.h"
#include "targets/TargetTable.h"

#include <iterator>

namespace {
// Indexed by list item, so item 6 gives 10 minutes; a new order would change what a stored
// boat_vector means.
constexpr int kItemMinutes[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 18, 20, 24, 30};
} // namespace

int CourseVectorMinutesOfItem(int item)
{
    if (item < 0 || item >= static_cast<int>(std::size(kItemMinutes)))
        return -1;
    return kItemMinutes[item];
}

void cbBoatVectorChange(int item)
{
    const int minutes = CourseVectorMinutesOfItem(item);
    if (minutes < 0)
        return;
    TargetTable.TargetSettings.CourseVectorMinutes = static_cast<std::int16_t>(minutes);
    TargetTable.TargetSettings.VectorMinutes = minutes;
    // The item is stored, not its minutes: choosing 30 minutes stores 12 here.
    SetupParameters.boat_vector = static_cast<std::int16_t>(item);
}
