// Object ids, deletion and rebuilding of the user-object files.
#include "userdb/TDbObj.h"

#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserDbMessages.h"
#include "userdb/UserIsamKeys.h"

#include <cstdlib>
#include <cstring>

TDbObj DbObj;

namespace {

constexpr std::uint32_t kTrackKeepSeconds = 8035200; // 93 days

// Looks in the index by id alone, so an id taken by an object of another kind also counts as used.
bool IdInUse(std::int32_t id)
{
    std::uint8_t key[4];
    std::memcpy(key, &id, 4);
    // The key is converted in place to the form the index expects, hence the local copy.
    UserIsam.TransformKey(kObjectById, key);
    return UserIsam.GetKey(kObjectById, key) != 0;
}

// Gives the number before the first id: tracks begin at 1001. Ranges have no upper end; the test
// in IdInUse keeps them apart when one grows into the next.
std::int32_t RangeBase(int range)
{
    switch (range) {
    case kObjTrack:
        return 1000;
    case kObjRoute:
        return DbObj.StationRouteIds.RouteIdBaseInUse ? DbObj.StationRouteIds.RouteIdBase : 0;
    case kObjLine:
        return 10000;
    case kObjTargetTrack:
        return 9000;
    case kObjSymbol:
        return 20000;
    case kRangeRandom:
        return 100000;
    case kRangeReceived:
        return 200000;
    default:
        return 0;
    }
}

// Deletes every record of a (object id, number) file whose id matches.
void DeleteById(int dataFile, int index, std::int32_t id, int recordLength)
{
    std::uint8_t record[64] = {};
    // The buffer must hold a whole record; a longer record type would be left undeleted.
    if (recordLength > static_cast<int>(sizeof record))
        return;
    // Number 0 starts the scan at the lowest record of the id.
    const UserIsamKey key = MakeIdNumberKey(index, id, 0);
    for (std::int16_t s = UserIsam.GetGTERecord(index, key.bytes, record); s == kIsamOk;
         s = UserIsam.NextRecord(index, record)) {
        std::int32_t recordId;
        std::memcpy(&recordId, record + 2, 4);
        // Records of one id lie together in the index, so the first other id ends the scan.
        if (recordId != id)
            break;
        UserIsam.DeleteRecord(dataFile);
    }
}

} // namespace

// A successful read also makes the record the current one, which DeleteUserObject relies on.
bool TDbObj::ReadObject(int kind, std::int32_t id, UserObjectRecord* out)
{
    const UserIsamKey key = MakeKindIdKey(kind, id);
    return UserIsam.GetRecord(kObjectByKindId, key.bytes, out) == kIsamOk;
}

void TDbObj::RebuildUserDatabase()
{
    struct Step {
        IsamFileDef def;
        const char* close;
        const char* rebuild;
        const char* open;
    };
    const Step steps[] = {
        {ObjectFileDef(), "db CloseId", "db RebuildId", "db OpenId"},
        {PointFileDef(), "db ClosePoint", "db RebuildPoint", "db OpenPoint"},
        {NoteFileDef(), "db CloseInfo", "db RebuildInfo", "db OpenInfo"},
    };
    for (const Step& step : steps) {
        std::int16_t status = UserIsam.CloseIFile(step.def);
        // A failed close is reported and the rebuild still tried; a failed rebuild skips the
        // opening, and the next file follows.
        if (status != kIsamOk)
            ShowUserDbMessage(step.close, status, kMessageStop);
        status = UserIsam.RebuildIFile(step.def); // removes the index file and makes it again
        if (status != kIsamOk) {
            ShowUserDbMessage(step.rebuild, status, kMessageStop);
            continue;
        }
        status = UserIsam.OpenIFile(step.def);
        if (status != kIsamOk)
            ShowUserDbMessage(step.open, status, kMessageStop);
    }
}

// The id is not reserved: until an object is stored under it, a further call may return it again.
std::int32_t TDbObj::NewObjectId(int range)
{
    std::int32_t id = RangeBase(range);
    do {
        // The step comes before the test, so the base itself is never given out; the random range
        // moves on by 1 to 100.
        id += range == kRangeRandom ? 1 + std::rand() % 100 : 1;
    } while (IdInUse(id));
    // No object has this id, so this clears leftovers. The route kind is used for every range
    // because it also removes waypoint marks.
    DeleteUserObject(kObjRoute, id);
    return id;
}

int TDbObj::NextExtraPointNumber(std::int32_t routeId)
{
    for (int number = 501; number < 550; ++number) {
        const UserIsamKey key = MakeIdNumberKey(kPointByObject, routeId, number);
        if (UserIsam.GetKey(kPointByObject, key.bytes) == 0)
            return number;
    }
    return -1;
}

bool TDbObj::DeleteUserObject(int kind, std::int32_t id)
{
    // The track being recorded is left untouched, yet the result is true, as false stands for a
    // protected track.
    if (id == SetupParameters.user_track_id && id != 0)
        return true;
    UserObjectRecord record{};
    if (ReadObject(kind, id, &record)) {
        const bool recent = tickClock.TickTime - record.time < kTrackKeepSeconds;
        if (kind == kObjTrack && record.type != 3 && recent && record.length > 1) {
            // Recent tracks of some length are kept; the operator is told once.
            if (DbObj.TrackDlgWarnOnce && record.count > 1) {
                // Cleared at the first message, so further refusals in the same run stay silent.
                DbObj.TrackDlgWarnOnce = false;
                ShowUserDbMessage("Info !", 22, kMessageWarning, "AuxText");
            }
            // Leaves before the points and notes are deleted, so a kept track stays complete.
            return false;
        }
        // Deletes the record that ReadObject has just made current; no other read of this file may
        // come between.
        UserIsam.DeleteRecord(kObjectFile);
    }
    // Runs even when no object record was found, which NewObjectId needs.
    DeleteById(kPointFile, kPointByObject, id, sizeof(ObjectPointRecord));
    DeleteById(kNoteFile, kNoteByObject, id, sizeof(ObjectNoteHeader));
    if (kind != kObjRoute)
        return true;
    // The route's waypoint marks carry its id in their time field.
    const UserIsamKey from = MakeKindIdKey(kObjWaypointMark, INT32_MIN);
    // Starts at the lowest possible id and walks through all waypoint marks, since their route id
    // is not part of the key.
    for (std::int16_t s = UserIsam.GetGTERecord(kObjectByKindId, from.bytes, &record);
         s == kIsamOk && record.kind == kObjWaypointMark; s = UserIsam.NextRecord(kObjectByKindId, &record)) {
        if (record.time == static_cast<std::uint32_t>(id))
            UserIsam.DeleteRecord(kObjectFile);
    }
    return true;
}
