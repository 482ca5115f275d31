// Early warnings ("critical points") at waypoints and extra points of the monitored route: the check of the
// ten-second step, and the blinking of the point alerted last until its alert is acknowledged. Main (GUI)
// thread only.
#pragma once

#include "state/RouteRecords.h"

#include <functional>
#include <string>

// The warning distance of slot `slot` of the primary route in NM at speed `sog`: by distance its value, by
// time the way run in that many minutes, none 0.
double CriticalPointDistance(int slot, double sog);

// The alert text of a slot: "Critical point at WP n" or "Critical point CP n".
std::string CriticalPointText(int slot, bool isWaypoint);

// Checks slot `slot` (a waypoint when isWaypoint, else an extra point 501..550) of the primary route against
// own ship. Within the warning distance it raises "Point Info" keyed by the slot, marks the slot as alerted
// and keeps it as the point alerted last; returns that slot (a passed waypoint's missed warning names the
// passed one), else -1.
int CheckCriticalPoint(int slot, bool isWaypoint);

// The ten-second step: every waypoint from the to-waypoint on and every extra point whose warning was not
// given is checked through `check`, while the primary route is stored, monitored and past its start checks.
void CheckRouteCriticalPoints(const std::function<void(int slot, bool isWaypoint)>& check);

// The one-second step: the point alerted last blinks until its alert is acknowledged.
void BlinkCriticalPoint();

// The waypoint a critical point (slot from 501) lies before as the route is sailed. It records the waypoint
// that ends its stored leg; when that waypoint has no direction flag (loaded reversed) it starts the leg in
// the slot, so the next index is meant. -1 when the slot holds no point of this route.
int CriticalPointWaypoint(const R_typ& route, int slot);
// A critical point counts as passed once the waypoint it lies before is behind the approached one.
bool CriticalPointPassed(const R_typ& route, int slot, int approached);
