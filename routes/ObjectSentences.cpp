// Received user-object sentences.
#include "routes/ObjectSentences.h"

#include "routes/RouteLstFile.h"
#include "routes/UserDataImportRules.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OutputSettings.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Received objects take ids from 200000 up to and including 209999; the end is exclusive.
constexpr std::int32_t kReceivedFirstId = 200000;
constexpr std::int32_t kReceivedEndId = 210000;

// The line object whose points follow; 0 while none is collected.
std::int32_t collectingId = 0;
int collectedPoints = 0;
bool collectingArea = false;

// Empties the received id range: it seeks the first id at or above the start and walks the id
// index until the range ends.
void DeleteReceivedObjects()
{
    std::uint8_t key[4];
    const std::int32_t from = kReceivedFirstId;
    std::memcpy(key, &from, 4);
    UserIsam.TransformKey(kObjectById, key);
    // The records are gathered first and deleted afterwards, so the index does not change under
    // the walk.
    std::vector<UserObjectRecord> found;
    UserObjectRecord r{};
    for (std::int16_t s = UserIsam.GetGTERecord(kObjectById, key, &r); s == kIsamOk && r.id < kReceivedEndId;
         s = UserIsam.NextRecord(kObjectById, &r))
        found.push_back(r);
    for (const UserObjectRecord& object : found)
        DbObj.DeleteUserObject(object.kind, object.id);
}

// Stores the object of a header sentence and, for a line or an area, opens the collection of its
// points.
void ObjectHeader(char* line)
{
    // Cleared before anything can fail: points after a refused header are dropped instead of
    // joining the previous object.
    collectingId = 0;
    ConvertNordicLetters(line);
    BlankFirstCommas(7, line);
    // Stays -1 when no number can be read, so a damaged sentence is not taken for code 100, the
    // order to delete the received objects.
    int code = -1;
    std::sscanf(line, "%*6s%d", &code);
    if (code == 100) {
        DeleteReceivedObjects();
        return;
    }
    LstObjectHeader header;
    if (!ParseObjectSentence(line, header, 199))
        return;
    // Codes from 101 on are objects of the received range.
    const bool received = header.code >= 101;
    // Code 120 becomes 20 and is handled like a local line from here on; `received` remembers the
    // difference for the id range.
    if (received)
        header.code -= 100;
    const ImportedObjectCode mapped = MapObjectCode(header.code);
    UserData.UserImport.ImportedObject = UserObjectRecord{};
    UserData.UserImport.ImportedObject.kind = static_cast<std::uint16_t>(mapped.kind);
    UserData.UserImport.ImportedObject.count = static_cast<std::uint16_t>(mapped.stored);
    UserData.UserImport.ImportedObject.type = static_cast<std::uint16_t>(ReceivedObjectColour(header.colour));
    if (header.code == 30)
        UserData.UserImport.ImportedObject.type =
            static_cast<std::uint16_t>(UserData.UserImport.ImportedObject.type + 10);
    UserData.UserImport.ImportedObject.firstLat = header.lat;
    UserData.UserImport.ImportedObject.firstLon = header.lon;
    UserData.UserImport.ImportedObject.time = static_cast<std::uint32_t>(tickClock.TickTime);
    // The name starts at the 41st character; the length test keeps the read inside the sentence,
    // and at most 29 characters are taken.
    if (std::strlen(line) > 40)
        std::snprintf(UserData.UserImport.ImportedObject.name, sizeof UserData.UserImport.ImportedObject.name,
                      "%.29s", line + 40);
    const int allocationClass = received ? kRangeReceived : kObjSymbol;
    bool stored = InsertImportedObject(allocationClass, false);
    // A refused insert is repeated with the latitude one unit higher, up to 19 times; the
    // INT32_MAX test keeps the increment from overflowing.
    for (int i = 0; !stored && i < 19 && UserData.UserImport.ImportedObject.firstLat < INT32_MAX; ++i) {
        ++UserData.UserImport.ImportedObject.firstLat;
        stored = InsertImportedObject(allocationClass, false);
    }
    if (stored && (header.code == 20 || header.code == 30)) {
        // Read after the insert succeeded, since the points that follow are filed under this id.
        collectingId = UserData.UserImport.CurrentImportObject;
        collectedPoints = 0;
        collectingArea = header.code == 30;
    }
}

// Adds a point to the open line or area; points are numbered from 1 in order of arrival, and one
// without an open object is ignored.
void ObjectPoint(char* line)
{
    if (collectingId == 0)
        return;
    const LstPoint p = ParsePointSentence(line);
    DbObj.PointRecord = ObjectPointRecord{};
    DbObj.PointRecord.objectId = collectingId;
    DbObj.PointRecord.number = static_cast<std::uint16_t>(++collectedPoints);
    DbObj.PointRecord.lat = p.lat;
    DbObj.PointRecord.lon = p.lon;
    DbObj.PointRecord.time = static_cast<std::uint32_t>(tickClock.TickTime);
    if (collectingArea)
        DbObj.PointRecord.areaMark = kAreaPointMark;
    SaveUserPointRecord(DbObj.PointRecord);
}

} // namespace

// Counts the sentence even while the input is switched off, then passes it on by its kind.
void ReceiveObjectSentence()
{
    ObjectSentenceInput& in = DispatcherHandlers.ObjectSentences;
    ++in.ObjectSentencesReceived;
    // Taken only while the object input is switched on.
    if (OutputSettings.SerialPvrkPort < 0)
        return;
    // Guarantees an end for the string searches below, however full the buffer is.
    in.ObjectSentenceBuffer[kObjectSentenceSize - 1] = '\0';
    char line[kObjectSentenceSize];
    // The handlers take writable text, so they work on a copy and leave the receive buffer as it
    // was.
    std::memcpy(line, in.ObjectSentenceBuffer, sizeof line);
    if (std::strstr(line, "$PVRKS"))
        ObjectHeader(line);
    else if (std::strstr(line, "$PVRKP"))
        ObjectPoint(line);
}
