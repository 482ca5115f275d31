// Rules every import of user objects shares (route sentence files, backup archives, received objects): the
// object being filled, how it is inserted beside or over a stored twin, notes, colours, object codes and the
// counts of one import.
#pragma once

#include "routes/UserDataState.h"
#include "userdb/UserObjectRecords.h"

#include <cstdint>

// Counts and modes of one import call.
struct UserDataImportState {
    int routes = 0;
    int tracks = 0;
    int symbols = 0;
    int lines = 0;       // lines and areas
    int errors = 0;      // objects of an unknown kind
    int failedOpens = 0; // 2: a backup archive whose content could not be opened
    bool addMode = false;
    std::int32_t firstRouteId = 0; // the first route stored by the call
};

// The import call under way.
struct UserDataImportCall {
    UserDataImportState ImportState;
    // The id record the import fills before InsertImportedObject, and the object that points and notes of
    // the following sentences belong to.
    UserObjectRecord ImportedObject;
    std::int32_t CurrentImportObject = 0;
};
extern UserDataImportCall UserImport;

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
