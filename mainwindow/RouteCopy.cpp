#include "mainwindow/RouteCopy.h"

#include "mainwindow/RouteEntryState.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"
#include "routes/UserDataState.h"
#include "userdb/RouteReplication.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/TickClock.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// Adds an id record; one that meets a duplicate key moves its key on by one and is added again.
bool AddObject(UserObjectRecord& object)
{
    std::int16_t status = UserIsam.AddRecord(kObjectFile, &object);
    for (int tries = 0; status == kIsamDuplicateKey && tries < 1000; ++tries) {
        ++object.firstLat;
        status = UserIsam.AddRecord(kObjectFile, &object);
    }
    return status == kIsamOk;
}

// The waypoint marks and index lines of the route or of the stored routes its waypoints came from, each
// with the slot of its waypoint; those whose waypoint is not in the route are left behind.
std::vector<UserObjectRecord> AttachedMarks(const R_typ& route)
{
    std::vector<UserObjectRecord> marks;
    for (UserObjectRecord r : ObjectsOfKind(kObjWaypointMark)) {
        const auto owner = static_cast<int>(r.time);
        if (!RouteHasWaypointId(owner, route))
            continue;
        const int n = r.type + (IsNextWaypointOrderLower(owner, route) ? 1 : 0);
        const int slot = FindWaypointIndex(n, route, 0);
        if (slot < 0)
            continue;
        r.type = static_cast<std::uint16_t>(slot);
        marks.push_back(r);
    }
    return marks;
}

} // namespace

std::int32_t StoreRouteCopy(R_typ& route, bool forward)
{
    if (route.count < 1)
        return 0;
    const auto now = static_cast<std::uint32_t>(tickClock.TickTime);
    UserObjectRecord object{};
    object.kind = kObjRoute;
    object.id = DbObj.NewObjectId(kObjRoute);
    object.time = now;
    object.type = ServiceMarkers.RouteReplicationActive ? 27 : 2;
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
    if (!AddObject(object))
        return 0;
    if (ServiceMarkers.RouteReplicationActive)
        DbObj.ReplicationCountdown = 30;

    std::uint16_t number = 0;
    bool sectionOpen = false;
    for (int i = 0; i < route.count; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        if (!StoredInCopy(w, forward, sectionOpen))
            continue;
        ObjectPointRecord& p = DbObj.PointRecord;
        p = ObjectPointRecord{};
        p.objectId = object.id;
        p.number = ++number;
        p.lat = FileUnits(w.lat);
        p.lon = FileUnits(w.lon);
        p.time = now;
        p.sog = w.lane;
        p.waterTemp = w.delay;
        p.depthScale = w.dangerFlags;
        p.windSpeed = static_cast<std::int16_t>(w.speed);
        p.windDirection = w.legType;
        if (i == 0) {
            p.depth = static_cast<std::uint16_t>(route.defaultTurnRadius);
            p.eventMark = route.defaultLane;
            p.areaMark = route.defaultSpeed;
        } else {
            p.depth = w.turnRadius;
            p.eventMark = w.warnKind;
            p.areaMark = static_cast<std::int16_t>(w.warnValue);
        }
        DbObj.SavePoint();
        if (!w.notes.empty())
            DbObj.SaveObjectNotes(object.id, number, w.notes.substr(0, 4800));
    }
    for (UserObjectRecord mark : AttachedMarks(route)) {
        mark.time = static_cast<std::uint32_t>(object.id);
        mark.id = DbObj.NewObjectId(kObjSymbol);
        AddObject(mark);
    }
    object.count = number;
    UserObjectRecord stored{};
    if (DbObj.ReadObject(kObjRoute, object.id, &stored)) {
        stored.count = number;
        UserIsam.ReWriteRecord(kObjectFile, &stored);
        DbObj.ObjectRecord = stored;
    }
    return object.id;
}
