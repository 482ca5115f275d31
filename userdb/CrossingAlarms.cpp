// The crossing test of the mariner's alarm objects.
#include "userdb/CrossingAlarms.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserPointStore.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Segment {
    GeoPoint a, b;
};

// Lines compare their type less 100 (a hundred marks a line drawn differently, not another alarm).
bool LineAlarm(int type)
{
    // 101, 111 and 121 become 1, 11 and 21. The hundred comes off only once, so 201 becomes 101
    // and is no alarm.
    const int t = type >= 100 ? type - 100 : type;
    return t == 1 || t == 11 || t == 21;
}

// Compares the type as stored, so 101 is no alarm here, unlike for a line.
bool ShapeAlarm(int type)
{
    return type == 1 || type == 31;
}

GeoPoint FirstOf(const UserObjectRecord& r)
{
    return {FileUnitsToEngine(r.firstLon), FileUnitsToEngine(r.firstLat)};
}

GeoPoint LastOf(const UserObjectRecord& r)
{
    return {FileUnitsToEngine(r.lastLon), FileUnitsToEngine(r.lastLat)};
}

bool LineCrossed(const UserObjectRecord& r, const std::vector<Segment>& moves)
{
    // N points give N - 1 edges; with fewer than two there is nothing to cross and the result is
    // false.
    const std::vector<ObjectPointRecord> points = ReadUserPoints(r.id);
    // Consecutive stored points only: an area's closing edge back to its first point is not tested.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const GeoPoint a{FileUnitsToEngine(points[i - 1].lon), FileUnitsToEngine(points[i - 1].lat)};
        const GeoPoint b{FileUnitsToEngine(points[i].lon), FileUnitsToEngine(points[i].lat)};
        for (const Segment& m : moves)
            if (GeoSegmentsCross(m.a, m.b, a, b))
                return true;
    }
    return false;
}

} // namespace

int FindCrossedObject(const GeoPoint* movement, bool wide)
{
    if (!movement)
        return 0;
    const GeoPoint& portAbeam = movement[0];
    const GeoPoint& starboardAhead = movement[2];
    if (starboardAhead.lon == portAbeam.lon && starboardAhead.lat == portAbeam.lat)
        return 0; // a ship at rest sweeps nothing
    // With the corners as OwnShipSwath lays them out, this is the diagonal from starboard ahead to
    // port abeam. `wide` adds the front edge to corner 1 and the starboard side to corner 3.
    std::vector<Segment> moves{{starboardAhead, portAbeam}};
    if (wide) {
        moves.push_back({starboardAhead, movement[1]});
        moves.push_back({starboardAhead, movement[3]});
    }
    // Leaves the object in DbObj.ObjectRecord for the caller, as the return value says only that
    // there is one. Lines come first, then circles, then rectangles, and the first hit ends the
    // search.
    auto found = [](const UserObjectRecord& r) {
        DbObj.ObjectRecord = r;
        return 1;
    };
    for (const UserObjectRecord& r : ObjectsOfKind(kObjLine))
        if (LineAlarm(r.type) && LineCrossed(r, moves))
            return found(r);
    for (const UserObjectRecord& r : ObjectsOfKind(kObjCircle)) {
        if (!ShapeAlarm(r.type))
            continue;
        for (const Segment& m : moves)
            if (GeoSegmentCrossesCircle(m.a, m.b, FirstOf(r), LastOf(r)))
                return found(r);
    }
    for (const UserObjectRecord& r : ObjectsOfKind(kObjRectangle)) {
        if (!ShapeAlarm(r.type))
            continue;
        for (const Segment& m : moves)
            if (GeoSegmentCrossesRect(m.a, m.b, FirstOf(r), LastOf(r)))
                return found(r);
    }
    return 0;
}

void OwnShipSwath(const GeoPoint& position, double courseDeg, double lookAheadNm, double halfWidthNm,
                  GeoPoint out[4])
{
    const double toRad = std::numbers::pi / 180.0;
    out[0] = out[3] = position;
    RL_DirPosComputation(&position, &out[0], (courseDeg - 90.0) * toRad, halfWidthNm);
    RL_DirPosComputation(&position, &out[3], (courseDeg + 90.0) * toRad, halfWidthNm);
    // The corners ahead are measured from the abeam corners, so those must be computed first.
    out[1] = out[0];
    out[2] = out[3];
    RL_DirPosComputation(&out[0], &out[1], courseDeg * toRad, lookAheadNm);
    RL_DirPosComputation(&out[3], &out[2], courseDeg * toRad, lookAheadNm);
}
