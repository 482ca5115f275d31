// Route command state of the main window.
#include "state/RouteCommandState.h"

GeoPoint CursorPosition;
bool RouteGeometryMarker = false;
bool StandbyModeTicked = false;
bool RouteDeleteToolActive = false;
int RouteIndexStep = 0;
int RouteIndexLeg = -1;
double RouteIndexCourse = 0.0;
std::int32_t LastActiveRouteId = 0;
WaypointEditorLinks WaypointEditor;
