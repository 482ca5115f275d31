/*
 * Keeps a point's warning in the event and area fields of its stored record, and creates or
 * deletes the critical points that carry such warnings. These functions change only the database.
 * ReloadBufferedRoute is the separate step that empties the route in memory and requests a new
 * load.
 */
#include "userdb/RoutePointWarning.h"

#include "common/NavGeometry.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectRecords.h"
#include "userdb/UserPointStore.h"

#include <algorithm>
#include <cmath>

namespace {

// Negative input becomes 0 and anything above 32767 becomes 32767, so the narrowing cannot change
// the sign.
std::int16_t Clamp16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, 0, 32767));
}

} // namespace

bool ReadPointWarning(std::int32_t routeId, int number, PointWarning* out)
{
    ObjectPointRecord p{};
    if (!ReadUserPoint(routeId, number, &p))
        return false;
    out->mode = p.eventMark;
    out->value = static_cast<std::uint16_t>(p.areaMark);
    return true;
}

bool WritePointWarning(std::int32_t routeId, int number, PointWarning warning)
{
    ObjectPointRecord p{};
    if (number < 2 || !ReadUserPoint(routeId, number, &p))
        return false; // the first point keeps the route's defaults there
    p.eventMark = Clamp16(warning.mode);
    p.areaMark = Clamp16(warning.value);
    SaveUserPointRecord(p);
    return true;
}

bool DeleteCriticalPoint(std::int32_t routeId, int number)
{
    // Numbers below 501 are refused before the store is touched, so an ordinary waypoint cannot be
    // removed this way.
    if (number < kFirstExtraPointSlot || !RenumberUserPoint(routeId, number, -1))
        return false;
    DbObj.SaveObjectNotes(routeId, number, {});
    return true;
}

int AddCriticalPoint(std::int32_t routeId, int waypointNumber, const GeoPoint& at, const GeoPoint& legEnd,
                     PointWarning warning)
{
    const int number = DbObj.NextExtraPointNumber(routeId);
    if (number < 0)
        return -1;
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, at, legEnd);
    ObjectPointRecord p{};
    p.objectId = routeId;
    p.number = static_cast<std::uint16_t>(number);
    p.lat = EngineToFileUnits(at.lat);
    p.lon = EngineToFileUnits(at.lon);
    p.time = static_cast<std::uint32_t>(tickClock.TickTime);
    // The distance is kept in hundredths: 1.25 is stored as 125, and larger values stop at 65535.
    p.sog = static_cast<std::uint16_t>(std::clamp(distance * 100.0, 0.0, 65535.0));
    p.cog = static_cast<std::uint16_t>(std::max(waypointNumber, 0));
    p.eventMark = Clamp16(warning.mode);
    p.areaMark = Clamp16(warning.value);
    SaveUserPointRecord(p);
    return number;
}

void ReloadBufferedRoute(R_typ& route)
{
    // A route without a stored copy is left as it is, since nothing could be read back after
    // emptying it.
    if (route.id == 0 || route.id == kUnstoredRouteId)
        return;
    // The direction has to be taken before the loop, which resets the first waypoint's `forward`
    // flag along with the rest.
    const bool reversed = route.count > 0 && route.wp[0].forward == 0;
    for (WP_typ& w : route.wp)
        w = WP_typ{};
    route.count = 0;
    route.extraCount = 0;
    route.append = false;
    route.loadReversed = reversed;
    route.loadRequest = true;
}
