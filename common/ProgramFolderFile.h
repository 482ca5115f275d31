// Files below the program folder the system initialisation fixed (SystemValues.ProgramFolder).
#pragma once

#include <QString>

// `relative` ("Data", "Temp/TransferData.zip") below the program folder.
QString ProgramFolderFile(const char* relative);

// Makes the program folder's sub-folder `name` when it is missing.
void MakeProgramSubfolder(const char* name);
