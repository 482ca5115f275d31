// A waypoint placed into the route being drawn, stored at once as a chart click would store it.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "state/RouteRecords.h"

// Stores and sets waypoint `index` (from 0) of the route being drawn; false when the database refused it.
bool PlaceDrawnWaypoint(R_typ& route, int index, const GeoPoint& at);
