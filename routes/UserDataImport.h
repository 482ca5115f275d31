// Moving user objects between the user-object files and files: the route sentence file (".lst") is read
// here, backup archives (".zip", any other name) are handed to the archive functions.
#pragma once

#include "routes/UserDataFlags.h"
#include "routes/UserDataState.h"

#include <string>


// Imports or exports the file named by UserFilePath as the flags say, then tells the counts. False when
// nothing was done (no kind of object chosen, an export to a name that is not a ".zip").
bool ImportUserDataFile(const UserDataFlags& flags);
