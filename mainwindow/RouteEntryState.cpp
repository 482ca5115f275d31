#include "mainwindow/RouteEntryState.h"

#include "routes/UserDataState.h"
#include "userdb/RouteReplication.h"
#include "state/CursorModes.h"

bool TrackEditCopy = false;
int WaypointDialogRefreshCountdown = 0;
int InsertAt = -1;
bool ObjectInserted = false;
bool EditingMonitoredRoute = false;

void ResetRouteEntryState()
{
    TrackEditCopy = false;
    WaypointDialogRefreshCountdown = 0;
    ReplicationCountdown = 0;
    InsertAt = -1;
    ObjectInserted = false;
    RouteIndexStep = 0;
    RouteIndexLeg = -1;
    RouteIndexCourse = 0.0;
    EditingMonitoredRoute = false;
}

void RouteEntrySecondTick()
{
    if (WaypointDialogRefreshCountdown <= 0 || --WaypointDialogRefreshCountdown > 0)
        return;
    if (WaypointEditor.updateRoute && (!WaypointEditor.shown || WaypointEditor.shown()))
        WaypointEditor.updateRoute(true);
    ChartRedrawPending = true;
}
