// Writing an edited waypoint of the current route back to its stored route.
#pragma once

#include "state/RouteRecords.h"

// The stored point number of waypoint w: its row in a route loaded forward, counted from the end otherwise.
int StoredPointNumber(const R_typ& route, int w, bool forward);

// Route defaults to store in the first point after they were changed in the editor.
struct StoredRouteDefaults {
    int speed = 0;      // tenths of a knot
    int lane = 0;       // hundredths of NM
    int turnRadius = 0; // hundredths of NM
};

// Writes waypoint w into its point record: position (not with defaults), turn radius and stay, and the leg
// values (in a route loaded reversed into the next stored point). With defaults the first point also takes
// the route's standard values. While drawing a waypoint not yet stored is added; true then.
bool WriteBackWaypoint(const R_typ& route, int w, bool forward, const StoredRouteDefaults* defaults);

// Writes the route check's danger flags of every leg into the stored points that start the legs, and the
// safety setting the check used into the first point; nothing when the route has no stored first point.
void WriteBackDangerFlags(const R_typ& route, bool forward);

// Stamps the stored route with the present time after an edit.
void StampStoredRoute(const R_typ& route);
