// Marks stored as the mariner's symbol objects.
#include "userdb/EventMarkStore.h"

#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

void RemoveEventMark(std::int32_t id)
{
    DbObj.DeleteUserObject(kObjSymbol, id);
}
