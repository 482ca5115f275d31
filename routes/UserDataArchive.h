// The user data backup archive: export of user objects into a zip archive and their import from it.
#pragma once

#include "routes/UserDataFlags.h"

// Both work on the archive named by UserFilePath; ImportUserDataFile calls them for the archive form.
bool ExportUserDataArchive(const UserDataFlags& flags);
bool ImportUserDataArchive(const UserDataFlags& flags);
