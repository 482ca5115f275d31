// Rules every import of user objects shares (route sentence files, backup archives, received objects): how
// the object being filled (UserData.UserImport) is inserted beside or over a stored twin, notes, colours and
// object codes.
#pragma once

#include "routes/UserDataState.h"
#include "userdb/UserObjectRecords.h"

#include <cstdint>

// Starts an import call: counts, add mode and the replace answer cleared.
void BeginUserDataImport();

// Inserts ImportedObject. A stored object of the same kind at the same position is kept when it has the
// same time or in add mode; an older import asks "Replace ?" (unless answered for all) and, unless the
// answer is No, replaces it; a newer one replaces it. allocationClass above 0 gives a new id of that
// TDbObj::NewObjectId range. Routes (class 0 or 2) are marked for replication while replication is on.
bool InsertImportedObject(int allocationClass, bool addMode);

// Adds the text of a note sentence (after its first comma) to the notes of part `part` of the current
// object: "{}" becomes a line end; at most 4800 bytes are kept.
void AppendObjectNote(int part, const char* sentence);

// Colour (type field) of a colour index of a file and of a received sentence.
int FileImportColour(int index);
int ReceivedObjectColour(int index);

// What an object code of an object sentence becomes: the kind, the symbol number before the reduction of
// numbers above 30 by 12, and the number stored in the count field.
struct ImportedObjectCode {
    int kind = 0;
    int mapped = 0;
    int stored = 0;
};
ImportedObjectCode MapObjectCode(int code);
