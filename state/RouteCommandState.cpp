// Route command state of the main window.
#include "state/RouteCommandState.h"

GeoPoint CursorPosition;
bool ActivateRequested = false;
bool RouteApplyPending = false;
bool RouteGeometryMarker = false;
bool StandbyModeTicked = false;
bool RouteDeleteToolActive = false;
std::int32_t LastActiveRouteId = 0;
WaypointEditorLinks WaypointEditor;
