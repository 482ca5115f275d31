// Route command state of the main window that route computation and monitoring read.
#pragma once

#include "platform/geodesy/GeoTypes.h"

// The chart cursor's position; while a route is drawn it is the route's trailing point.
extern GeoPoint CursorPosition;
// One-shot request of the activate command to switch route monitoring on.
extern bool ActivateRequested;
// A route change waits to be applied by the main cycle.
extern bool RouteApplyPending;
// The route geometry marker: some turn does not fit its legs.
extern bool RouteGeometryMarker;
// The "Standby Mode" box: no off-track alarm while ticked.
extern bool StandbyModeTicked;
// The route delete tool is active.
extern bool RouteDeleteToolActive;
