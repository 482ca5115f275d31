// State the user data file functions share with their callers: the paths, the import call under way with its
// counters, the import's pending status and the data page choices the archive reads.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Counts and modes of one import call.
struct UserDataImportState {
    int routes = 0;
    int tracks = 0;
    int symbols = 0;
    int lines = 0;       // lines and areas
    int errors = 0;      // objects of an unknown kind
    int failedOpens = 0; // 2: a backup archive whose content could not be opened
    bool addMode = false;
    std::int32_t firstRouteId = 0; // the first route stored by the call
};

// The import call under way.
struct UserDataImportCall {
    UserDataImportState ImportState;
    // The id record the import fills before InsertImportedObject, and the object that points and notes of
    // the following sentences belong to.
    UserObjectRecord ImportedObject;
    std::int32_t CurrentImportObject = 0;
};

struct UserDataState {
    // The file to import, export or show; an export leaves its summary file's path here.
    std::string UserFilePath;
    // The route file or transfer archive last written: the file the upload to the partner station sends.
    std::string RouteFilePath;

    // Status 1 to 8 an archive import leaves for the ten-second timer to report once; 0 nothing.
    int UserDataImportError = 0;

    // The data page's "Old format" box: an archive's routes are of the new format by their type, and hold no
    // index lines.
    bool ArchiveOldFormat = false;

    // Set by the station file transfer around the import of a transfer archive another station uploaded;
    // ReceivedFromOtherStation: it came from a station other than the partner, so its routes wait to be
    // passed on to the partner instead of counting as taken over.
    bool TransferArchiveImporting = false;
    bool ReceivedFromOtherStation = false;
    // The routes a transfer archive's import stored whole (their checksums matched), for the acknowledgements
    // to the partner station.
    std::vector<std::int32_t> TransferRoutesStored;

    // The import call under way (BeginUserDataImport).
    UserDataImportCall UserImport;
};
extern UserDataState UserData;

// Shows the pending import status as its message box and clears it; `pointAtBox` puts the mouse pointer where
// the box's button will be, just before the box opens.
void ReportUserDataImportError(const std::function<void()>& pointAtBox = {});
