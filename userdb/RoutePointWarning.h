// The "Warning before wp." of a stored route's waypoints and critical points: one store for the file and
// the route in memory (mode at offset 34 and value at offset 36 of the point record, warnKind and warnValue
// of the waypoint slot), and the critical points made from a leg.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "state/RouteRecords.h"

#include <cstdint>

struct PointWarning {
    int mode = 0;  // 0 off, 1 minutes, 2 NM
    int value = 0; // minutes, or tenths of a NM
};

// The warning stored with point `number` of route `routeId`; false when the point is not stored.
bool ReadPointWarning(std::int32_t routeId, int number, PointWarning* out);
// Rewrites the warning of a stored point; false when the point is not stored.
bool WritePointWarning(std::int32_t routeId, int number, PointWarning warning);
// Removes a critical point with its note; false when it is not stored.
bool DeleteCriticalPoint(std::int32_t routeId, int number);
// Stores a critical point at `at` on the leg that starts at stored waypoint `waypointNumber` and ends at
// `legEnd`, with its distance before that end; its number (501 upward), or -1 when the route has no free one.
int AddCriticalPoint(std::int32_t routeId, int waypointNumber, const GeoPoint& at, const GeoPoint& legEnd,
                     PointWarning warning);
// Empties the buffered route and asks the next drawing pass to read it again from the store, in the
// direction it was loaded.
void ReloadBufferedRoute(R_typ& route);
