// Rules shared by the imports of user objects.
#include "routes/UserDataImportRules.h"

#include "routes/ArchiveDataFile.h"
#include "state/ServiceMarkers.h"
#include "userdb/DlgCopy.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <cstring>
#include <string>

namespace {

// Answer of the "Replace ?" question for the call: 0 none, 1 Yes, 2 No, 3 Yes to all, 4 No to all.
int ReplaceAnswer = 0;

// Each route inserted during replication sets the countdown back to this value.
constexpr int kReplicationTicks = 30;

// A twin has the same kind and the same first position; name, time and id play no part. The key is
// packed without gaps, 2 + 4 + 4 bytes, and "stored" may be used only when the result is true.
bool FindTwin(const UserObjectRecord& object, UserObjectRecord& stored)
{
    std::uint8_t key[10];
    const auto kind = static_cast<std::int16_t>(object.kind);
    std::memcpy(key, &kind, 2);
    std::memcpy(key + 2, &object.firstLat, 4);
    std::memcpy(key + 6, &object.firstLon, 4);
    UserIsam.TransformKey(kObjectByKindStart, key);
    return UserIsam.GetRecord(kObjectByKindStart, key, &stored) == kIsamOk;
}

int Colour(const int (&table)[14], int index)
{
    // Indices the tables do not cover take the colour of index 0.
    return index >= 0 && index < 14 ? table[index] : table[0];
}

} // namespace

// Must start each call, or a "Yes to all" from the previous one would still apply.
void BeginUserDataImport()
{
    UserData.UserImport.ImportState = UserDataImportState{};
    ReplaceAnswer = 0;
}

// An equal time means the object is already there. A newer import replaces its twin without
// asking, an older one only after a Yes. With addMode a twin is never replaced, and the caller may
// retry elsewhere.
bool InsertImportedObject(int allocationClass, bool addMode)
{
    UserObjectRecord stored{};
    if (FindTwin(UserData.UserImport.ImportedObject, stored)) {
        if (stored.time == UserData.UserImport.ImportedObject.time || addMode)
            return false;
        if (UserData.UserImport.ImportedObject.time < stored.time) {
            if (ReplaceAnswer < 3)
                ReplaceAnswer = AskReplaceObject(stored, UserData.UserImport.ImportedObject);
            // A window closed without an answer keeps the stored object too.
            if (ReplaceAnswer != 1 && ReplaceAnswer != 3)
                return false;
        }
        // The old object goes before the new id is allocated.
        DbObj.DeleteUserObject(stored.kind, stored.id);
    }
    // Class 0 keeps the id already in the record.
    if (allocationClass > 0)
        UserData.UserImport.ImportedObject.id = DbObj.NewObjectId(allocationClass);
    // Set before the record is added, so callers must check the result before using it.
    UserData.UserImport.CurrentImportObject = UserData.UserImport.ImportedObject.id;
    if ((allocationClass == 0 || allocationClass == kObjRoute) && ServiceMarkers.RouteReplicationActive) {
        UserData.UserImport.ImportedObject.type = kReplicatedRouteType;
        DbObj.ReplicationCountdown = kReplicationTicks;
    }
    return UserIsam.AddRecord(kObjectFile, &UserData.UserImport.ImportedObject) == kIsamOk;
}

// Needs CurrentImportObject to be set. "$PVRKI,Buoy{}red" adds "Buoy" and "red" on two lines below
// any earlier text, and the end is cut at kNoteMaxBytes - 1.
void AppendObjectNote(int part, const char* sentence)
{
    const char* comma = std::strchr(sentence, ',');
    std::string text = comma ? comma + 1 : "";
    for (std::size_t at; (at = text.find("{}")) != std::string::npos;)
        text.replace(at, 2, "\r\n");
    const std::string before = DbObj.ReadObjectNotes(UserData.UserImport.CurrentImportObject, part);
    if (!before.empty())
        text = before + "\r\n" + text;
    if (text.size() >= static_cast<std::size_t>(kNoteMaxBytes))
        text.resize(kNoteMaxBytes - 1);
    DbObj.SaveObjectNotes(UserData.UserImport.CurrentImportObject, part, text);
}

int FileImportColour(int index)
{
    static constexpr int kTable[14] = {6, 1, 2, 3, 4, 5, 6, 6, 2, 5, 1, 3, 6, 4};
    return Colour(kTable, index);
}

// Differs from the file import only at index 10, which gives 10 instead of 1.
int ReceivedObjectColour(int index)
{
    static constexpr int kTable[14] = {6, 1, 2, 3, 4, 5, 6, 6, 2, 5, 10, 3, 6, 4};
    return Colour(kTable, index);
}

// The numbers form a chain: 15 becomes 48, 48 becomes 17 and 17 becomes 15. Each case must
// therefore start from the file's code, not from a mapped one.
ImportedObjectCode MapObjectCode(int code)
{
    ImportedObjectCode c{kObjSymbol, code, 0};
    switch (code) {
    case 15:
        c.mapped = 48;
        break;
    case 16:
        c.mapped = 10;
        break;
    case 17:
    case 18:
        c.mapped = code - 2;
        break;
    case 19:
        c.mapped = 72;
        break;
    case 20:
    case 30:
        c.kind = kObjLine;
        break;
    case 21:
        c.kind = kObjRectangle;
        break;
    case 22:
        c.kind = kObjCircle;
        break;
    case 23:
        c.kind = kObjReceived8;
        break;
    case 24:
        c.kind = kObjReceived9;
        break;
    case 25:
        c.kind = kObjWaypointMark;
        break;
    case 48:
        c.mapped = 17;
        break;
    case 62:
        c.mapped = 18;
        break;
    case 66:
        c.mapped = 62;
        break;
    default:
        break;
    }
    // Mapped numbers above 30 are stored 12 lower: file code 15 maps to 48 and is stored as 36.
    c.stored = c.mapped > 30 ? c.mapped - 12 : c.mapped;
    return c;
}
