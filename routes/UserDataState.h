// State the user data file functions share with their callers: the paths, the counters of one call, the
// import's pending status and the data page choices the archive reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
};
extern UserDataState UserData;

// Shows the pending import status as its message box and clears it.
void ReportUserDataImportError();
