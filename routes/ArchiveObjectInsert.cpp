// Insertion of archived objects: the same kind at the same position counts as the same object.
#include "routes/ArchiveObjectInsert.h"

#include "app/ServiceMarkers.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "routes/ArchiveDataFile.h"
#include "routes/RouteTransfer.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <cstring>

namespace {

bool FindAtPosition(const UserObjectRecord& record, UserObjectRecord* found)
{
    std::uint8_t key[10];
    const auto kind = static_cast<std::int16_t>(record.kind);
    const std::int32_t lat = record.firstLat;
    const std::int32_t lon = record.firstLon;
    std::memcpy(key, &kind, 2);
    std::memcpy(key + 2, &lat, 4);
    std::memcpy(key + 6, &lon, 4);
    UserIsam.TransformKey(kObjectByKindStart, key);
    return UserIsam.GetRecord(kObjectByKindStart, key, found) == kIsamOk;
}

bool OperatorReplaces(const UserObjectRecord& stored)
{
    const QString name = FromCp1252(std::string(stored.name, strnlen(stored.name, sizeof stored.name)));
    return ShowMessageBox(nullptr, name, QStringLiteral("Replace ?"),
                          MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST) == IDYES;
}

} // namespace

bool InsertArchiveObject(UserObjectRecord& record, int allocationClass)
{
    UserObjectRecord stored{};
    if (FindAtPosition(record, &stored)) {
        const std::uint32_t storedTime = stored.time;
        if (storedTime == record.time)
            return false;
        if (record.time < storedTime && !OperatorReplaces(stored))
            return false;
        DbObj.DeleteUserObject(stored.kind, stored.id);
    }
    if (allocationClass > 0)
        record.id = DbObj.NewObjectId(allocationClass);
    if ((allocationClass == kKeepArchiveId || allocationClass == kAllocRoute) && record.kind == kObjRoute &&
        RouteReplicationActive) {
        record.type = kReplicatedRouteType;
        ReplicationCountdown = 30;
    }
    return UserIsam.AddRecord(kObjectFile, &record) == kIsamOk;
}
