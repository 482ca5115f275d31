// Object entry of the symbol and line tools.
#include "userdb/UserObjectEntry.h"

#include "common/NavGeometry.h"
#include "platform/isam/IsamSession.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserPointStore.h"

#include <cmath>
#include <cstring>

namespace {

// Stores what is drawn on the chart as object records and point records in UserIsam. A line passes
// through StartUserLine, which writes the object and its point 1, then AddUserLinePoint for the
// higher numbers, then FinishUserLineDrawing, which removes a one-point line or closes an area.
// Changes to a stored object read it by id, edit the copy and rewrite it. ShowNewObjectInFilter
// and ShowObjectsStampedNow touch no record; they adjust the filter state shared through
// UserDrawing.
constexpr int kManOverboardSymbol = 50;
constexpr int kAreaStyle = 10;
// Ranges of the ids: lines and shapes share the line range.
constexpr int kLineRange = kObjLine;

bool ReadById(std::int32_t id, UserObjectRecord* out)
{
    std::uint8_t key[4];
    std::memcpy(key, &id, 4);
    UserIsam.TransformKey(kObjectById, key);
    return UserIsam.GetRecord(kObjectById, key, out) == kIsamOk;
}

// First and last position start out equal; StoreUserShape then overwrites the last one with the
// shape's end.
void SetFirst(UserObjectRecord& r, const GeoPoint& at)
{
    r.firstLat = r.lastLat = EngineToFileUnits(at.lat);
    r.firstLon = r.lastLon = EngineToFileUnits(at.lon);
}

// A new record of the kind with an id of the range, stamped and typed, at one position.
UserObjectRecord NewRecord(int kind, int range, const GeoPoint& at, std::uint32_t now, int type)
{
    UserObjectRecord r{};
    r.kind = static_cast<std::uint16_t>(kind);
    r.id = DbObj.NewObjectId(range);
    SetFirst(r, at);
    r.time = now;
    r.type = static_cast<std::uint16_t>(type);
    return r;
}

ObjectPointRecord PointOf(std::int32_t id, int number, const GeoPoint& at, bool area, std::uint32_t now)
{
    ObjectPointRecord p{};
    p.objectId = id;
    p.number = static_cast<std::uint16_t>(number);
    p.lat = EngineToFileUnits(at.lat);
    p.lon = EngineToFileUnits(at.lon);
    p.time = now;
    p.areaMark = area ? kAreaPointMark : 0;
    return p;
}

} // namespace

// Gives up after 1000 moves, which is 1/600 degree. The caller's record keeps the moved firstLon,
// while lastLon and a shape's stored bearing still belong to the original position.
std::int16_t AddObjectMovingEast(UserObjectRecord& record)
{
    std::int16_t status = UserIsam.AddRecord(kObjectFile, &record);
    for (int tries = 0; status == kIsamDuplicateKey && tries < 1000; ++tries) {
        ++record.firstLon;
        status = UserIsam.AddRecord(kObjectFile, &record);
    }
    return status;
}

UserObjectRecord AddUserSymbol(const GeoPoint& at, int symbol, int group, std::uint32_t now)
{
    UserObjectRecord r = NewRecord(kObjSymbol, kObjSymbol, at, now, group);
    // A symbol has no points, so count carries its number and type its colour group.
    r.count = static_cast<std::uint16_t>(symbol);
    if (symbol == kManOverboardSymbol && group == 1)
        std::strcpy(r.name, "MOB");
    if (AddObjectMovingEast(r) != kIsamOk)
        r.id = 0;
    return r;
}

bool MoveUserSymbol(std::int32_t id, const GeoPoint& at, int symbol, int colour)
{
    UserObjectRecord r{};
    // The kind check matters because count is a symbol number only here; on a line it would
    // overwrite the number of points.
    if (!ReadById(id, &r) || r.kind != kObjSymbol)
        return false;
    SetFirst(r, at);
    r.count = static_cast<std::uint16_t>(symbol);
    r.type = static_cast<std::uint16_t>(colour);
    // A position already taken by another symbol is left as it was.
    return UserIsam.ReWriteRecord(kObjectFile, &r) == kIsamOk;
}

UserObjectRecord StartUserLine(const GeoPoint& at, int colour, bool area, std::uint32_t now)
{
    // The tens digit marks the area: colour 3 gives type 3 for a line and 13 for an area.
    UserObjectRecord r = NewRecord(kObjLine, kLineRange, at, now, colour + (area ? kAreaStyle : 0));
    if (AddObjectMovingEast(r) != kIsamOk)
        return UserObjectRecord{};
    // Without its first point the object must not remain, so the record just added is deleted
    // again.
    if (!SaveUserPointRecord(PointOf(r.id, 1, at, area, now))) {
        DbObj.DeleteUserObject(kObjLine, r.id);
        return UserObjectRecord{};
    }
    // Set after the record was written, so only the returned copy says 1; the stored one has 0.
    r.count = 1;
    return r;
}

// The result is also false when the number was already stored, although its point is then
// overwritten.
bool AddUserLinePoint(std::int32_t id, int number, const GeoPoint& at, bool area, std::uint32_t now)
{
    return SaveUserPointRecord(PointOf(id, number, at, area, now));
}

int FinishUserLineDrawing(std::int32_t id, int entered, bool area)
{
    if (id == 0)
        return 0;
    if (entered == 1) {
        DbObj.DeleteUserObject(kObjLine, id);
        return 0;
    }
    std::vector<ObjectPointRecord> points = ReadUserPoints(id);
    // The closing point copies the first one, time and area mark included, under the next number:
    // points 1 to 4 get a point 5 and the result is 5. The empty check guards front() and back().
    if (area && !points.empty()) {
        ObjectPointRecord closing = points.front();
        closing.number = static_cast<std::uint16_t>(points.back().number + 1);
        SaveUserPointRecord(closing);
        points.push_back(closing);
    }
    return static_cast<int>(points.size());
}

bool RecolourUserLine(std::int32_t id, int colour, std::uint32_t now)
{
    UserObjectRecord r{};
    if (!ReadById(id, &r))
        return false;
    // The stored type decides whether the style is kept: with colour 2, a stored 13 becomes 12 and
    // a stored 3 becomes 2.
    r.type = static_cast<std::uint16_t>(r.type > 10 ? colour + kAreaStyle : colour);
    r.length = 0;
    r.time = now;
    return UserIsam.ReWriteRecord(kObjectFile, &r) == kIsamOk;
}

UserObjectRecord StoreUserShape(int lineType, int colour, const GeoPoint& start, const GeoPoint& end,
                                std::uint32_t now)
{
    // Line types 2 to 6 map onto kinds 6 to 10, so 2 is kObjCircle and 3 is kObjRectangle.
    UserObjectRecord r = NewRecord(lineType + 4, kLineRange, start, now, colour);
    r.lastLat = EngineToFileUnits(end.lat);
    r.lastLon = EngineToFileUnits(end.lon);
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, end, start);
    // For shapes, length holds the bearing, not a distance: 123.47 degrees is stored as 1234.
    r.length = static_cast<std::uint16_t>(std::trunc(bearing * 10.0));
    if (AddObjectMovingEast(r) != kIsamOk)
        r.id = 0;
    return r;
}

bool SetUserObjectType(std::int32_t id, int type)
{
    UserObjectRecord r{};
    // Id 0 is what the storing functions return for a refused object, so it is turned away before
    // any lookup.
    if (id == 0 || !ReadById(id, &r))
        return false;
    r.type = static_cast<std::uint16_t>(type);
    return UserIsam.ReWriteRecord(kObjectFile, &r) == kIsamOk;
}

bool ShowNewObjectInFilter(int colour, bool symbol)
{
    UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    if (!f.SelectionActive || colour < 1 || colour > 6)
        return false;
    bool& shown = symbol ? f.ShowSymbols : f.ShowLines;
    const std::uint32_t bit = ColourMaskBit(colour);
    // Both the class switch and the colour bit must be on for the object to show already; if
    // either is missing, both are set.
    if (shown && (f.ColourMask & bit))
        return false;
    shown = true;
    f.ColourMask |= bit;
    return true;
}

void ShowObjectsStampedNow(std::uint32_t now)
{
    UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    // A time inside From..To, ends included, leaves the date alone. With now 1500 and After 2000,
    // a window of 1000 to 1600 changes nothing, but 1000 to 1200 moves After to 1500.
    if (f.FilterTimeAfter > now && (now < f.FilterTimeFrom || now > f.FilterTimeTo))
        f.FilterTimeAfter = now;
}
