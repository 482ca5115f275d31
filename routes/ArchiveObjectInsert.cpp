// Insertion of archived objects under the rules every import shares.
#include "routes/ArchiveObjectInsert.h"

#include "routes/UserDataImportRules.h"

bool InsertArchiveObject(UserObjectRecord& record, int allocationClass)
{
    UserData.UserImport.ImportedObject = record;
    const bool stored = InsertImportedObject(allocationClass, UserData.UserImport.ImportState.addMode);
    record = UserData.UserImport.ImportedObject;
    return stored;
}
