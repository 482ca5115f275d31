/*
 * Zeroes the replication countdown and the index-line fields, except the leg, which goes to -1.
 */
#include "mainwindow/RouteEntryState.h"

#include "state/RouteCommandState.h"
#include "userdb/TDbObj.h"

void ResetRouteEntryState()
{
    DbObj.ReplicationCountdown = 0;
    RouteCommand.RouteIndexStep = 0;
    RouteCommand.RouteIndexLeg = -1;
    RouteCommand.RouteIndexCourse = 0.0;
    RouteCommand.RouteIndexEnd = 0;
}
