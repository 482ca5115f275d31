// Single point records of stored objects.
#include "userdb/UserPointStore.h"

#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserDbMessages.h"
#include "userdb/UserIsamKeys.h"

// Looks up points by object id and number, and builds saving and renumbering on that lookup: the
// record is read first, then rewritten or deleted. Notes and object stamps go through DbObj
// instead.
bool ReadUserPoint(std::int32_t id, int number, ObjectPointRecord* out)
{
    const UserIsamKey key = MakeIdNumberKey(kPointByObject, id, number);
    return UserIsam.GetRecord(kPointByObject, key.bytes, out) == kIsamOk;
}

std::vector<ObjectPointRecord> ReadUserPoints(std::int32_t id)
{
    std::vector<ObjectPointRecord> points;
    // Point numbers start at 1, so number 0 lands on the object's lowest point; the loop stops at
    // the first record of another id.
    const UserIsamKey key = MakeIdNumberKey(kPointByObject, id, 0);
    ObjectPointRecord p{};
    for (std::int16_t s = UserIsam.GetGTERecord(kPointByObject, key.bytes, &p);
         s == kIsamOk && p.objectId == id; s = UserIsam.NextRecord(kPointByObject, &p))
        points.push_back(p);
    return points;
}

bool SaveUserPointRecord(const ObjectPointRecord& point)
{
    ObjectPointRecord stored{};
    if (ReadUserPoint(point.objectId, point.number, &stored)) {
        UserIsam.ReWriteRecord(kPointFile, &point);
        // False here means the point replaced a stored one, not that nothing was written.
        return false;
    }
    const std::int16_t status = UserIsam.AddRecord(kPointFile, &point);
    if (status != kIsamOk)
        ShowUserDbMessage("SavePoint ERROR, Database will be rebuilt!", status, kMessageWarning);
    return status == kIsamOk;
}

bool RenumberUserPoint(std::int32_t id, int number, int newNumber)
{
    ObjectPointRecord p{};
    if (!ReadUserPoint(id, number, &p))
        return false;
    if (newNumber < 0) {
        // The call names no record, so it depends on ReadUserPoint having just found this one.
        UserIsam.DeleteRecord(kPointFile);
        return true;
    }
    p.number = static_cast<std::uint16_t>(newNumber);
    UserIsam.ReWriteRecord(kPointFile, &p);
    return true;
}

void SetUserObjectInfoValue(std::int32_t id, int number, int newNumber)
{
    const std::string text = DbObj.ReadObjectNotes(id, number);
    if (text.empty())
        return;
    // The old note is cleared before the new one is saved; in the other order, equal numbers would
    // wipe the text just written.
    DbObj.SaveObjectNotes(id, number, {});
    if (newNumber >= 0)
        DbObj.SaveObjectNotes(id, newNumber, text);
}

bool StampUserObject(int kind, std::int32_t id, std::uint32_t time)
{
    UserObjectRecord record{};
    if (!DbObj.ReadObject(kind, id, &record))
        return false;
    record.time = time;
    return UserIsam.ReWriteRecord(kObjectFile, &record) == kIsamOk;
}
