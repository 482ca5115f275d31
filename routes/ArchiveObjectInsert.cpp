// Insertion of archived objects under the rules every import shares.
#include "routes/ArchiveObjectInsert.h"

#include "routes/UserDataImportRules.h"

bool InsertArchiveObject(UserObjectRecord& record, int allocationClass)
{
    UserImport.ImportedObject = record;
    const bool stored = InsertImportedObject(allocationClass, UserImport.ImportState.addMode);
    record = UserImport.ImportedObject;
    return stored;
}
