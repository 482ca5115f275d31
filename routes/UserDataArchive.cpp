// The user data backup archive.
#include "routes/UserDataArchive.h"

bool ExportUserDataArchive(const UserDataFlags&)
{
    return false;
}

bool ImportUserDataArchive(const UserDataFlags&)
{
    return false;
}
