#include "mainwindow/RouteEntryState.h"

#include "state/RouteCommandState.h"
#include "userdb/RouteReplication.h"

void ResetRouteEntryState()
{
    ReplicationCountdown = 0;
    RouteIndexStep = 0;
    RouteIndexLeg = -1;
    RouteIndexCourse = 0.0;
}
