// The four user-object files: their names, definitions, the ISAM session and opening at start-up.
#pragma once

#include "platform/isam/IsamSession.h"

#include <string>

// The ISAM session of the user-object files and the AIS register; open from start-up to exit.
extern IsamSession UserIsam;

// Sets the four names under the program folder ("Data_A/id", "Data_A/point", "Data_A/info",
// "Replay/aisinfo") and makes the two folders when missing.
void SetUserDatabaseFileNames(const std::string& programFolder);

// The definitions hold the names without extension (empty before SetUserDatabaseFileNames).
IsamFileDef ObjectFileDef();
IsamFileDef PointFileDef();
IsamFileDef NoteFileDef();
IsamFileDef AisFileDef();

// Initialises the session and opens each file, rebuilding or creating it when it will not open.
// Failures are shown as fatal messages; the steps go on.
void OpenUserDatabase();

// Closes every file of the session (at exit).
void CloseUserDatabase();
