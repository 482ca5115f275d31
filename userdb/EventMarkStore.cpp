// Marks stored as the mariner's symbol objects.
#include "userdb/EventMarkStore.h"

#include "platform/isam/IsamSession.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <ctime>

std::int32_t StoreEventMark(const GeoPoint& position, int code, int subtype)
{
    UserObjectRecord r{};
    r.kind = kObjSymbol;
    r.id = DbObj.NewObjectId(kObjSymbol);
    r.firstLat = r.lastLat = EngineToFileUnits(position.lat);
    r.firstLon = r.lastLon = EngineToFileUnits(position.lon);
    r.time = static_cast<std::uint32_t>(std::time(nullptr));
    r.type = static_cast<std::uint16_t>(subtype);
    r.count = static_cast<std::uint16_t>(code);
    // A key already taken moves on by one unit, as every add of an object record does.
    std::int16_t status = UserIsam.AddRecord(kObjectFile, &r);
    for (int tries = 0; status == kIsamDuplicateKey && tries < 1000; ++tries) {
        ++r.firstLat;
        status = UserIsam.AddRecord(kObjectFile, &r);
    }
    return status == kIsamOk ? r.id : 0;
}

void RemoveEventMark(std::int32_t id)
{
    DbObj.DeleteUserObject(kObjSymbol, id);
}
