/*
 * Keeps a route's records in the user database in step with each edit of its waypoints. Waypoints
 * and extra points share the point file and differ only by number, while parallel index lines are
 * object records that name their route and leg. Inserting or removing a waypoint therefore touches
 * index lines, extra-point references, point numbers and notes, in an order that keeps numbers
 * from colliding. Changes follow one pattern: read the record, alter the copy, then rewrite or
 * delete the record in the file.
 */
#include "userdb/RoutePointStore.h"

#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/RouteCheckSafety.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserIsamKeys.h"
#include "userdb/UserObjectEntry.h"
#include "userdb/UserPointStore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// Moves one point to another number, which must be free. The result tells only whether the point
// record itself was rewritten.
bool Renumber(std::int32_t id, int from, int to)
{
    ObjectPointRecord p{};
    if (!ReadUserPoint(id, from, &p))
        return false;
    p.number = static_cast<std::uint16_t>(to);
    if (UserIsam.ReWriteRecord(kPointFile, &p) != kIsamOk)
        return false;
    // The waypoint's notes follow it.
    const std::string notes = DbObj.ReadObjectNotes(id, from);
    // The text is saved under the new number before the old entry is emptied. A point without
    // notes writes nothing, so whatever is stored under `to` stays there.
    if (!notes.empty()) {
        DbObj.SaveObjectNotes(id, to, notes);
        DbObj.SaveObjectNotes(id, from, {});
    }
    return true;
}

// The verdict a callback gives on one index line; for Rewrite it has already altered the line it
// was handed.
enum class LineChange { Keep, Rewrite, Delete };

// Every index line of route `id` (kind 10, its route in the time field, the leg's first waypoint counted
// from 0 in the type field), given to `change`.
template <typename Change> void ForEachIndexLine(std::int32_t id, Change change)
{
    // The lines are collected before the first change, so deleting or rewriting does not disturb
    // the walk through the index.
    std::vector<UserObjectRecord> lines = StoredIndexLines(id);
    for (UserObjectRecord& line : lines) {
        const LineChange what = change(line);
        UserObjectRecord stored{};
        // DeleteRecord is given only the file, so the line has to be read again right before it.
        // The copy read here is not used further; a rewrite stores `line`, which holds the
        // callback's change.
        if (what == LineChange::Keep || !DbObj.ReadObject(kObjWaypointMark, line.id, &stored))
            continue;
        if (what == LineChange::Delete)
            UserIsam.DeleteRecord(kObjectFile);
        else
            UserIsam.ReWriteRecord(kObjectFile, &line);
    }
}

// The extra points (501 and above) name the waypoint that starts their leg, counted from 0: on an insert
// at `index` the references from there on move up; on a delete of waypoint `index` its extra points go
// and the later references move down.
void MoveExtraPointReferences(std::int32_t id, int index, int step)
{
    // The extra points are copied out first, because the loop below rewrites and deletes records
    // of the same file.
    std::vector<ObjectPointRecord> extras;
    for (const ObjectPointRecord& p : ReadUserPoints(id))
        if (p.number >= kFirstExtraPointSlot)
            extras.push_back(p);
    for (ObjectPointRecord& x : extras) {
        ObjectPointRecord stored{};
        if (!ReadUserPoint(id, x.number, &stored))
            continue;
        // With index 2, an insert turns reference 2 into 3 and leaves 1 alone; a delete drops the
        // points that refer to 2 and turns 3 into 2.
        if (step < 0 && x.cog == index) {
            UserIsam.DeleteRecord(kPointFile);
        } else if (step > 0 ? x.cog >= index : x.cog > index) {
            x.cog = static_cast<std::uint16_t>(x.cog + step);
            UserIsam.ReWriteRecord(kPointFile, &x);
        }
    }
}

} // namespace

std::vector<int> StoredRoutePointNumbers(std::int32_t id)
{
    std::vector<int> numbers;
    for (const ObjectPointRecord& p : ReadUserPoints(id))
        if (p.number < kFirstExtraPointSlot)
            numbers.push_back(p.number);
    return numbers;
}

std::int32_t AddRoutePoint(R_typ& route, int number, const GeoPoint& position, std::uint8_t legType)
{
    const std::int32_t lat = EngineToFileUnits(position.lat);
    const std::int32_t lon = EngineToFileUnits(position.lon);
    // The first click creates the route's object record. Its id is put into `route`, so later
    // clicks add their points to the same stored route.
    if (route.id == 0) {
        UserObjectRecord object{};
        object.kind = kObjRoute;
        object.id = DbObj.NewObjectId(kObjRoute);
        // Start and end are both the first position, as the route has no other point yet.
        object.firstLat = object.lastLat = lat;
        object.firstLon = object.lastLon = lon;
        object.time = static_cast<std::uint32_t>(tickClock.TickTime);
        object.type = 2;
        // A route entered under a name (a search pattern's) is stored with it.
        std::snprintf(object.name, sizeof object.name, "%.*s", static_cast<int>(sizeof object.name - 1),
                      route.name);
        if (AddObjectMovingEast(object) != kIsamOk)
            return 0;
        route.id = static_cast<std::uint32_t>(object.id);
    }
    const auto id = static_cast<std::int32_t>(route.id);
    ObjectPointRecord p{};
    p.objectId = id;
    p.number = static_cast<std::uint16_t>(number);
    p.lat = lat;
    p.lon = lon;
    p.time = static_cast<std::uint32_t>(tickClock.TickTime);
    // The leg type takes the low byte of this field; a new point starts with the high byte zero.
    p.windDirection = legType;
    if (number == 1) {
        // The first point carries the route's defaults and the safety setting it was drawn with.
        p.cog = static_cast<std::uint16_t>(RouteCheckSafetyValue());
        // On point 1 the depth, event and area fields carry the default turn radius, lane and
        // speed. A negative radius is stored as 0.
        p.depth = static_cast<std::uint16_t>(std::max<int>(0, route.defaultTurnRadius));
        p.eventMark = route.defaultLane;
        p.areaMark = route.defaultSpeed;
    }
    if (UserIsam.AddRecord(kPointFile, &p) != kIsamOk) {
        // A point of that number left over from an earlier entry is overwritten.
        ObjectPointRecord old{};
        // The old record is read first so that the rewrite applies to it. If no such point exists,
        // the add failed for another reason and 0 is returned.
        if (!ReadUserPoint(id, number, &old) || UserIsam.ReWriteRecord(kPointFile, &p) != kIsamOk)
            return 0;
    }
    return id;
}

bool MoveRoutePoint(std::int32_t id, int number, const GeoPoint& position, std::uint8_t legType)
{
    ObjectPointRecord p{};
    if (!ReadUserPoint(id, number, &p))
        return false;
    p.lat = EngineToFileUnits(position.lat);
    p.lon = EngineToFileUnits(position.lon);
    // Only the low byte is replaced: 0x0302 with leg type 1 becomes 0x0301.
    p.windDirection = static_cast<std::uint16_t>((p.windDirection & 0xFF00) | legType);
    return UserIsam.ReWriteRecord(kPointFile, &p) == kIsamOk;
}

bool SetRoutePointLegType(std::int32_t id, int number, std::uint8_t legType)
{
    ObjectPointRecord p{};
    if (!ReadUserPoint(id, number, &p))
        return false;
    // An unchanged leg type counts as success without a write, which spares the database when
    // StoreRoutePointTypes runs over a whole route.
    if ((p.windDirection & 0xFF) == legType)
        return true;
    p.windDirection = static_cast<std::uint16_t>((p.windDirection & 0xFF00) | legType);
    return UserIsam.ReWriteRecord(kPointFile, &p) == kIsamOk;
}

// With `index` 2 the new point becomes waypoint 3. The index lines of leg 1, which ran from
// waypoint 2 to the old 3, go; those of leg 2 are now on leg 3; and the old waypoints 3, 4 and 5
// become 4, 5 and 6.
void InsertRoutePoint(std::int32_t id, int index, const GeoPoint& position, std::uint8_t legType)
{
    ForEachIndexLine(id, [index](UserObjectRecord& line) {
        if (line.type == index - 1)
            return LineChange::Delete;
        if (line.type > index - 1) {
            ++line.type;
            return LineChange::Rewrite;
        }
        return LineChange::Keep;
    });
    // References count waypoints from 0, so the old waypoint `index` + 1 is known there as `index`
    // and has to move too.
    MoveExtraPointReferences(id, index, +1);
    std::vector<int> numbers = StoredRoutePointNumbers(id);
    // From the top down, so that no number is taken twice on the way.
    std::reverse(numbers.begin(), numbers.end());
    for (int n : numbers)
        if (n > index)
            Renumber(id, n, n + 1);
    // The new point is added last, since its number is free only after the former holder has moved
    // up.
    ObjectPointRecord p{};
    p.objectId = id;
    p.number = static_cast<std::uint16_t>(index + 1);
    p.lat = EngineToFileUnits(position.lat);
    p.lon = EngineToFileUnits(position.lon);
    p.time = static_cast<std::uint32_t>(tickClock.TickTime);
    p.windDirection = legType;
    UserIsam.AddRecord(kPointFile, &p);
}

// Removing waypoint 3 deletes the index lines of legs 1 and 2, turns leg 3 into 2, and makes
// waypoint 4 the new 3. Extra points that refer to 2, the same waypoint counted from 0, are
// deleted.
void RemoveRoutePoint(std::int32_t id, int number)
{
    const int index = number; // the legs counted from 0 that meet there are index - 2 and index - 1
    ForEachIndexLine(id, [index](UserObjectRecord& line) {
        if (line.type == index - 1 || line.type == index - 2)
            return LineChange::Delete;
        if (line.type > index - 1) {
            --line.type;
            return LineChange::Rewrite;
        }
        return LineChange::Keep;
    });
    ObjectPointRecord p{};
    if (ReadUserPoint(id, number, &p))
        UserIsam.DeleteRecord(kPointFile);
    // Emptied before the renumbering, because Renumber writes notes only if the moving waypoint
    // has some; otherwise the removed waypoint's text would pass to its successor.
    DbObj.SaveObjectNotes(id, number, {});
    // Ascending order matters here: each waypoint moves onto the number that the one before it has
    // just left.
    for (int n : StoredRoutePointNumbers(id))
        if (n > number)
            Renumber(id, n, n - 1);
    MoveExtraPointReferences(id, number - 1, -1);
}

void StoreRoutePointTypes(const R_typ& route)
{
    const auto id = static_cast<std::int32_t>(route.id);
    for (int n : StoredRoutePointNumbers(id)) {
        // Waypoint n sits in slot n - 1. The first number outside 1 to `route.count` ends the
        // loop, as no slot in use belongs to it.
        if (n < 1 || n > route.count)
            break;
        SetRoutePointLegType(id, n, route.wp[static_cast<std::size_t>(n - 1)].legType);
    }
}

bool UpdateRouteRecord(std::int32_t id, RouteRecordUpdate what, std::uint32_t now, int count)
{
    UserObjectRecord r{};
    if (!DbObj.ReadObject(kObjRoute, id, &r))
        return false;
    // The time is set for each kind of update; ChangeTime leaves length and count as they were.
    r.time = now;
    if (what == RouteRecordUpdate::ContinuedDrawing) {
        r.length = 0;
        r.count = 0;
    } else if (what == RouteRecordUpdate::Edited) {
        r.count = static_cast<std::uint16_t>(std::max(0, count));
        r.length = 0;
    }
    return UserIsam.ReWriteRecord(kObjectFile, &r) == kIsamOk;
}

void DeleteRouteIndexLines(std::int32_t id, const std::vector<int>& legs)
{
    ForEachIndexLine(id, [&legs](UserObjectRecord& line) {
        const int leg = line.type; // out of the packed record before it is looked up
        return std::find(legs.begin(), legs.end(), leg) != legs.end() ? LineChange::Delete : LineChange::Keep;
    });
}

// Points 1, 2, 4, 5 and 503 become 1, 2, 3, 4 and 501, and the result is 3: the number that was
// filled, not the one the point had before.
int RepairRoutePointNumbers(std::int32_t id)
{
    std::vector<int> numbers;
    for (const ObjectPointRecord& p : ReadUserPoints(id))
        numbers.push_back(p.number);
    int expected = 1, repaired = 0;
    for (int number : numbers) {
        // Extra points begin at 501, also when 501 itself is missing.
        if (number >= kFirstExtraPointSlot && expected < kFirstExtraPointSlot)
            expected = kFirstExtraPointSlot;
        // Numbers only ever move down, in ascending order, onto numbers already free.
        if (number != expected && Renumber(id, number, expected) && repaired == 0)
            repaired = expected;
        ++expected;
    }
    return repaired;
}

bool StoreRouteIndexLine(std::int32_t id, int leg, const GeoPoint& a, const GeoPoint& b, int course,
                         int across)
{
    UserObjectRecord line{};
    line.kind = kObjWaypointMark;
    // The id is requested for kObjSymbol although the record is stored as kObjWaypointMark.
    line.id = DbObj.NewObjectId(kObjSymbol);
    line.firstLat = EngineToFileUnits(a.lat);
    line.firstLon = EngineToFileUnits(a.lon);
    line.lastLat = EngineToFileUnits(b.lat);
    line.lastLon = EngineToFileUnits(b.lon);
    // The time field holds the route id, which is what StoredIndexLines compares; the type field
    // holds the leg that inserts and removals shift.
    line.time = static_cast<std::uint32_t>(id);
    line.type = static_cast<std::uint16_t>(leg);
    // Course and distance are limited to their ranges before narrowing, so a distance of 70000 is
    // kept as 65535 instead of wrapping round.
    line.length = static_cast<std::uint16_t>(std::clamp(course, 0, 360));
    line.count = static_cast<std::uint16_t>(std::clamp(across, 0, 65535));
    return AddObjectMovingEast(line) == kIsamOk;
}

// Every object record of a kind from an id on, in key order.
std::vector<UserObjectRecord> ObjectsOfKind(int kind, std::int32_t fromId)
{
    std::vector<UserObjectRecord> records;
    const UserIsamKey key = MakeKindIdKey(kind, fromId);
    UserObjectRecord r{};
    // The search starts at the first key not below kind and `fromId`, and ends when another kind
    // begins or the index reports anything but success.
    for (std::int16_t s = UserIsam.GetGTERecord(kObjectByKindId, key.bytes, &r); s == kIsamOk && r.kind == kind;
         s = UserIsam.NextRecord(kObjectByKindId, &r))
        records.push_back(r);
    return records;
}

std::vector<UserObjectRecord> StoredIndexLines(std::int32_t id)
{
    std::vector<UserObjectRecord> lines;
    // The route id is not part of the key used here, so each call goes through all the records of
    // this kind.
    for (const UserObjectRecord& r : ObjectsOfKind(kObjWaypointMark))
        if (r.time == static_cast<std::uint32_t>(id))
            lines.push_back(r);
    return lines;
}

void MarkRouteForReplication(std::int32_t id, int ticks)
{
    if (!ServiceMarkers.RouteReplicationActive)
        return;
    UserObjectRecord object{};
    if (DbObj.ReadObject(kObjRoute, id, &object)) {
        object.type = 27;
        UserIsam.ReWriteRecord(kObjectFile, &object);
    }
    // Each call sets the countdown afresh, so a further edit replaces the ticks still remaining.
    DbObj.ReplicationCountdown = ticks;
}
