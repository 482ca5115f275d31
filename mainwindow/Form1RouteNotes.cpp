// The waypoint-keyed records of the current stored route follow an inserted or removed waypoint.
#include "mainwindow/Form1.h"
#include "state/RouteRecords.h"
#include "userdb/RouteRecordRenumbering.h"

void TForm1::SetUserObjectInfoValue(std::int32_t id, std::int16_t part, int newPart)
{
    RenumberWaypointNotes(id, part, newPart);
}

void TForm1::StoreRoutePoints(std::int32_t id, int w, bool inserted)
{
    ShiftExtraPointReferences(*CurrentRoute, id, w, inserted);
}
