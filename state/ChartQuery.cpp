// What a query click reported last.
#include "state/ChartQuery.h"

std::int32_t LastReportedId = 0;
bool ExtraPointPicked = false;
std::int32_t PickedWaypointNumber = 0;
int PickedPastTrackIndex = -1;
