// Route command state of the main window.
#include "mainwindow/RouteCommandState.h"

GeoPoint CursorPosition;
bool ActivateRequested = false;
bool RouteApplyPending = false;
bool RouteGeometryMarker = false;
bool StandbyModeTicked = false;
bool RouteDeleteToolActive = false;
