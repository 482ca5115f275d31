// Insertion of archived objects under the rules every import shares.
#include "routes/ArchiveObjectInsert.h"

#include "routes/UserDataImportRules.h"

bool InsertArchiveObject(UserObjectRecord& record, int allocationClass)
{
    ImportedObject = record;
    const bool stored = InsertImportedObject(allocationClass, ImportState.addMode);
    record = ImportedObject;
    return stored;
}
