/*
 * Stores a drawn waypoint in the database first and fills in the route's slot and count after that
 * succeeded, numbering index 0 as waypoint 1.
 */
#include "routes/DrawnRoutePoint.h"

#include "userdb/RoutePointStore.h"

bool PlaceDrawnWaypoint(R_typ& route, int index, const GeoPoint& at)
{
    if (AddRoutePoint(route, index + 1, at, 0) == 0)
        return false;
    WP_typ& w = route.wp[static_cast<std::size_t>(index)];
    w.lon = at.lon;
    w.lat = at.lat;
    w.number = static_cast<std::uint16_t>(index + 1);
    w.sourceId = static_cast<std::int32_t>(route.id);
    w.forward = 1;
    w.legType = 0;
    route.count = index + 1;
    return true;
}
