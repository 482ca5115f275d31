// Whether a saved route snapshot can still be restored.
#include "routes/RouteSnapshotState.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <QFileInfo>

bool RouteSnapshotPending(const QString& programFolder)
{
    const QString id = PathUnder(programFolder, "Data/RouteSnapshot.id");
    const QString list = PathUnder(programFolder, "Data/RouteSnapshot.lst");
    if (id.isEmpty() || list.isEmpty() || !QFileInfo::exists(id) || !QFileInfo::exists(list))
        return false;
    // A missing route_restored entry reads as false, so such a snapshot still counts as pending.
    return !IniFile(id).ReadBool("RouteSnapshot", "route_restored", false);
}
