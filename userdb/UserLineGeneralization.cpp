/*
 * Reads the points of a stored track or line, thins them and stores the remaining ones as a new
 * route. The thinning works on scaled longitudes, which are scaled back before storing. The source
 * object is only read. The route's object record goes in first and its points follow under the
 * same id, so a refused object leaves no points behind.
 */
#include "userdb/UserLineGeneralization.h"

#include "state/TickClock.h"
#include "common/LineGeneralizer.h"
#include "state/RouteRecords.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectEntry.h"
#include "userdb/UserPointStore.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kFileUnitsPerDegree = 600000;

} // namespace

std::int32_t GeneralizeUserLine(std::int32_t id, double tolerance)
{
    UserObjectRecord object{};
    std::vector<ObjectPointRecord> stored;
    for (int kind : {kObjTrack, kObjLine})
        if (DbObj.ReadObject(kind, id, &object))
            break;
    if (object.id != id || id == 0)
        return 0;
    stored = ReadUserPoints(id);
    // A count of 0, which SaveTrackEnd writes into a closed track, sets no limit, and all the
    // stored points are used.
    if (object.count > 0 && stored.size() > static_cast<std::size_t>(object.count))
        stored.resize(object.count);
    if (stored.size() < 2)
        return 0;
    // Longitudes scaled by the cosine of the first latitude in whole degrees, so both axes measure alike.
    const double c =
        std::cos(static_cast<double>(stored.front().lat / kFileUnitsPerDegree) * std::numbers::pi / 180.0);
    std::vector<DPPoint> points;
    points.reserve(stored.size());
    for (const ObjectPointRecord& p : stored)
        points.push_back({p.lon / c, static_cast<double>(p.lat)});
    std::int32_t kept = 0;
    const auto reduced =
        DouglasPeuckerReduce(points.data(), static_cast<std::int32_t>(points.size()), &kept, std::max(tolerance, 0.0));
    if (!reduced || kept < 1)
        return 0;
    // Undoes the division by the cosine: at latitude 60 the cosine is 0.5, so a longitude of
    // 600000 was thinned as 1200000 and returns to 600000.
    const auto lon = [c](const DPPoint& p) { return static_cast<std::int32_t>(p.x * c); };
    const auto lat = [](const DPPoint& p) { return static_cast<std::int32_t>(p.y); };

    UserObjectRecord route{};
    route.kind = kObjRoute;
    route.id = DbObj.NewObjectId(kObjRoute);
    route.firstLat = lat(reduced[0]);
    route.firstLon = lon(reduced[0]);
    route.time = static_cast<std::uint32_t>(tickClock.TickTime);
    route.type = 2;
    // When more points remain than a route can hold, the first ones are kept and the rest of the
    // line is left out.
    const int count = std::min<int>(kept, kMaxRouteWaypoints);
    route.count = static_cast<std::uint16_t>(count);
    if (AddObjectMovingEast(route) != kIsamOk)
        return 0;
    for (int i = 0; i < count; ++i) {
        ObjectPointRecord p{};
        p.objectId = route.id;
        p.number = static_cast<std::uint16_t>(i + 1);
        p.lat = lat(reduced[i]);
        p.lon = lon(reduced[i]);
        p.time = static_cast<std::uint32_t>(tickClock.TickTime);
        SaveUserPointRecord(p);
    }
    return route.id;
}
