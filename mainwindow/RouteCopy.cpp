#include "mainwindow/RouteCopy.h"

#include "app/TickClock.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteRecords.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <algorithm>
#include <cmath>

namespace {

std::int32_t FileUnits(std::int32_t engineUnits)
{
    return static_cast<std::int32_t>(std::lround(nrm2deg(engineUnits) * 600000.0));
}

// Whether waypoint i is stored, with the section markers of a reversed route put right on the way.
bool StoredInCopy(WP_typ& w, bool forward, bool& sectionOpen)
{
    if (forward)
        return w.legType != 2;
    if (!sectionOpen && (w.legType == 1 || w.legType == 2)) {
        sectionOpen = true;
        w.legType = 1;
        return true;
    }
    if (sectionOpen && w.legType == 1) {
        w.legType = 2;
        sectionOpen = false;
        return false;
    }
    return !(sectionOpen && w.legType == 2);
}

} // namespace

std::int32_t StoreRouteCopy(R_typ& route, bool forward)
{
    if (route.count < 1)
        return 0;
    const auto now = static_cast<std::uint32_t>(TickTime);
    UserObjectRecord object{};
    object.kind = kObjRoute;
    object.id = DbObj.NewObjectId(kObjRoute);
    object.time = now;
    object.type = 2;
    object.firstLat = FileUnits(route.wp[0].lat);
    object.firstLon = FileUnits(route.wp[0].lon);
    const WP_typ& last = route.wp[static_cast<std::size_t>(route.count - 1)];
    object.lastLat = FileUnits(last.lat);
    object.lastLon = FileUnits(last.lon);
    double length = 0.0;
    for (int i = 0; i + 1 < route.count; ++i)
        length += route.wp[static_cast<std::size_t>(i)].legDist;
    object.length = static_cast<std::uint16_t>(std::min(length * 10.0, 65535.0));
    // A route that starts where another one does (its own original) moves its key on by one.
    std::int16_t status = UserIsam.AddRecord(kObjectFile, &object);
    for (int tries = 0; status == kIsamDuplicateKey && tries < 1000; ++tries) {
        ++object.firstLat;
        status = UserIsam.AddRecord(kObjectFile, &object);
    }
    if (status != kIsamOk)
        return 0;

    std::uint16_t number = 0;
    bool sectionOpen = false;
    for (int i = 0; i < route.count; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        if (!StoredInCopy(w, forward, sectionOpen))
            continue;
        ObjectPointRecord& p = PointRecord;
        p = ObjectPointRecord{};
        p.objectId = object.id;
        p.number = ++number;
        p.lat = FileUnits(w.lat);
        p.lon = FileUnits(w.lon);
        p.time = now;
        p.sog = w.lane;
        p.waterTemp = w.delay;
        p.depthScale = w.legFlag;
        p.windSpeed = static_cast<std::int16_t>(w.speed);
        p.windDirection = w.legType;
        if (i == 0) {
            p.depth = static_cast<std::uint16_t>(route.defaultTurnRadius);
            p.eventMark = route.defaultLane;
            p.areaMark = route.defaultSpeed;
        } else {
            p.depth = w.turnRadius;
            p.eventMark = static_cast<std::int16_t>(w.check[0]);
            p.areaMark = static_cast<std::int16_t>(w.check[1]);
        }
        DbObj.SavePoint();
        if (!w.notes.empty())
            DbObj.SaveObjectNotes(object.id, number, w.notes.substr(0, 4800));
    }
    object.count = number;
    UserObjectRecord stored{};
    if (DbObj.ReadObject(kObjRoute, object.id, &stored)) {
        stored.count = number;
        UserIsam.ReWriteRecord(kObjectFile, &stored);
        ObjectRecord = stored;
    }
    return object.id;
}
