// Clicks on the waypoints of the active route: a left click chooses the next (ETA) waypoint, a right click
// moves the ends of the waypoint check range.
#pragma once

// The first waypoint of the active primary route within 10 pixels (per axis) of the chart cursor becomes an
// end of the check range; the waypoint check panel shows while both ends are set. False when no waypoint
// is under the cursor.
bool PickCheckRangeWaypoint();
// The first waypoint of the active primary route at or after the to-waypoint within 10 pixels (per axis) of
// the chart cursor becomes the ETA waypoint. False when none is under the cursor.
bool PickNextWaypoint();
