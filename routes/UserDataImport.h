// Moving user objects between the user-object files and files: the route sentence file (".lst") is read
// here, backup archives (".zip", any other name) are handed to the archive functions.
#pragma once

#include "routes/UserDataFlags.h"

#include <string>

// The file to import, export or show (full path).
extern std::string UserFilePath;
// The route file or transfer archive last written; the upload to the partner station sends it.
extern std::string RouteFilePath;

// Imports or exports the file named by UserFilePath as the flags say, then tells the counts. False when
// nothing was done (no kind of object chosen, an export to a name that is not a ".zip").
bool ImportUserDataFile(const UserDataFlags& flags);
