// The transfer archive for the partner station and the countdowns that write it.
#include "routes/RouteTransfer.h"

#include "common/ProgramFolderFile.h"
#include "routes/RouteLstFile.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataState.h"
#include "routes/WpDlg.h"
#include "sensors/StationLinkSettings.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "userdb/TDbObj.h"

#include <QDir>

#include <cstring>

namespace {

bool PartnerAddressSet()
{
    return !PeerStationAddress(5).isEmpty();
}

} // namespace

void SaveRouteReplicationFile(int which)
{
    // Any value other than 2 means the primary route, here and in the file name.
    const R_typ& route = which == 2 ? SecondaryRoute : PrimaryRoute;
    MakeProgramSubfolder("Data");
    const QString path = ProgramFolderFile(which == 2 ? "Data/SecondaryRoute.lst" : "Data/PrimaryRoute.lst");
    // RouteFilePath changes only after a successful save, so the upload is not started for a file
    // that was not written.
    if (SaveRouteLstFile(route, path)) {
        UserData.RouteFilePath = path.toStdString();
        if (auto* main = MainWindow())
            main->StartFtpUpload();
    }
}

void SaveTransferData(bool currentRouteOnly)
{
    if (!PartnerAddressSet())
        return;
    MakeProgramSubfolder("Temp");
    UserData.UserFilePath = ProgramFolderFile("Temp/TransferData.zip").toStdString();
    UserData.RouteFilePath = UserData.UserFilePath;
    UserDataFlags flags;
    flags.exportData = true;
    flags.routes = true;
    flags.transfer = true;
    // By display, the export picks the route by CurrentRoute's id; otherwise it picks the routes
    // whose type marks them for transfer.
    flags.byDisplay = currentRouteOnly;
    ImportUserDataFile(flags);
    if (auto* main = MainWindow())
        main->StartFtpUpload();
}

void RouteTransferTenSecondTick()
{
    // The user data wait while an upload to the partner runs: one transfer at a time.
    const bool uploading = MainWindow() && MainWindow()->FtpUploadRunning();
    // The test order matters: during an upload the countdown is not decremented, so it resumes
    // where it stood. A countdown of 6 fires on the sixth free tick, and is used up even when
    // replication is off.
    if (DbObj.ReplicationCountdown > 0 && !uploading && --DbObj.ReplicationCountdown == 0 &&
        ServiceMarkers.RouteReplicationActive)
        SaveTransferData(false);
    // This countdown also runs on during an upload.
    if (WpDlg && WpDlg->RouteChangeCountdown > 0 && --WpDlg->RouteChangeCountdown == 0 &&
        !MainIniValues.Unit3Enabled) {
        // Every CurrentRoute other than the primary, null included, counts as route 2.
        SaveRouteReplicationFile(CurrentRoute == &PrimaryRoute ? 1 : 2);
        if (ServiceMarkers.RouteReplicationActive)
            SaveTransferData(true);
    }
}
