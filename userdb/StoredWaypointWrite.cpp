// Writing edited waypoints back to the stored route.
#include "userdb/StoredWaypointWrite.h"

#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/RouteCheckSafety.h"
#include "userdb/UserPointStore.h"

#include <algorithm>

int StoredPointNumber(const R_typ& route, int w, bool forward)
{
    return forward ? w + 1 : route.count - w;
}

namespace {

void PutLegValues(ObjectPointRecord& p, const WP_typ& w)
{
    p.sog = w.lane;
    p.depthScale = w.dangerFlags;
    p.windSpeed = static_cast<std::int16_t>(w.speed);
    p.windDirection = static_cast<std::uint16_t>((p.windDirection & 0xFF00) | w.legType);
}

} // namespace

bool WriteBackWaypoint(const R_typ& route, int w, bool forward, const StoredRouteDefaults* defaults)
{
    if (route.id == 0 || route.id == kUnstoredRouteId || w < 0 || w >= kMaxRouteWaypoints)
        return false;
    const WP_typ& wp = route.wp[static_cast<std::size_t>(w)];
    const auto id = static_cast<std::int32_t>(route.id);
    const int number = defaults ? 1 : StoredPointNumber(route, w, forward);
    ObjectPointRecord p{};
    if (!ReadUserPoint(id, number, &p)) {
        if (route.mode != kRouteDrawn || defaults)
            return false;
        p = ObjectPointRecord{};
        p.objectId = id;
        p.number = static_cast<std::uint16_t>(number);
        p.time = static_cast<std::uint32_t>(tickClock.TickTime);
        p.lat = EngineToFileUnits(wp.lat);
        p.lon = EngineToFileUnits(wp.lon);
        p.waterTemp = wp.delay;
        p.depth = wp.turnRadius;
        PutLegValues(p, wp);
        return SaveUserPointRecord(p);
    }
    if (!defaults) {
        p.lat = EngineToFileUnits(wp.lat);
        p.lon = EngineToFileUnits(wp.lon);
    }
    p.depth = wp.turnRadius;
    p.waterTemp = wp.delay;
    if (forward)
        PutLegValues(p, wp);
    if (defaults) {
        p.depth = static_cast<std::uint16_t>(defaults->turnRadius);
        p.eventMark = static_cast<std::int16_t>(defaults->lane);
        p.areaMark = static_cast<std::int16_t>(defaults->speed);
    }
    SaveUserPointRecord(p);
    if (!forward && !defaults && number > 1) {
        // The leg that starts here in a reversed route starts at the point before it in stored order.
        ObjectPointRecord next{};
        if (ReadUserPoint(id, number - 1, &next)) {
            PutLegValues(next, wp);
            SaveUserPointRecord(next);
        }
    }
    return false;
}

void StampStoredRoute(const R_typ& route)
{
    if (route.id == 0 || route.id == kUnstoredRouteId)
        return;
    StampUserObject(kObjRoute, static_cast<std::int32_t>(route.id),
                    static_cast<std::uint32_t>(tickClock.TickTime));
}

void WriteBackDangerFlags(const R_typ& route, bool forward)
{
    // A route joined from several stored routes numbers its waypoints differently from any of them.
    if (route.id == 0 || route.id == kUnstoredRouteId || route.extended)
        return;
    const auto id = static_cast<std::int32_t>(route.id);
    // The first point keeps the safety setting the route was checked with, so that loading it again
    // asks for a new check only when the setting has changed since.
    ObjectPointRecord first{};
    const int checkedWith = RouteCheckSafetyValue();
    if (!ReadUserPoint(id, 1, &first))
        return;
    if (first.cog != checkedWith) {
        first.cog = static_cast<std::uint16_t>(checkedWith);
        SaveUserPointRecord(first);
    }
    for (int w = 0; w + 1 < route.count && w < kMaxRouteWaypoints; ++w) {
        const WP_typ& wp = route.wp[static_cast<std::size_t>(w)];
        // The leg from here starts at the point before it in stored order when the route is reversed.
        const int number = forward ? w + 1 : route.count - w - 1;
        ObjectPointRecord p{};
        if (number < 1 || !ReadUserPoint(id, number, &p) || p.depthScale == wp.dangerFlags)
            continue;
        p.depthScale = wp.dangerFlags;
        SaveUserPointRecord(p);
    }
}
