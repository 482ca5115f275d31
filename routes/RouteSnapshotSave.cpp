/*
 * Saves a route snapshot as a pair of files: an .id file naming the route and the coming
 * operation, and an .lst file with the route's contents. The .id file is written with
 * route_restored false, which is what makes RouteSnapshotPending report the pair as restorable.
 * Once both are written, the flag in RouteCommand tells the running program that a snapshot
 * exists.
 */
#include "routes/RouteSnapshotSave.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteLstFile.h"
#include "routes/RouteSnapshotState.h"
#include "routes/UserDataImport.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <string>

void SaveRouteSnapshot(int which, const char* operation, const QString& programFolder)
{
    const R_typ* route = which == 1 ? &PrimaryRoute : which == 2 ? &SecondaryRoute : CurrentRoute;
    // CurrentRoute is required even for route 1 or 2, because it is dereferenced for the .lst file
    // below.
    if (!route || route->id == 0 || route->count < 2 || !CurrentRoute)
        return;
    QDir().mkpath(PathUnder(programFolder, "Data"));
    const std::string name(route->name, strnlen(route->name, sizeof route->name));
    IniFile ini(PathUnder(programFolder, "Data/RouteSnapshot.id"));
    ini.WriteInteger("RouteSnapshot", "route_num", static_cast<int>(route->id));
    // A name containing "id: " is stored as empty.
    ini.WriteString("RouteSnapshot", "route_name", name.find("id: ") != std::string::npos ? "" : name);
    ini.WriteString("RouteSnapshot", "route_operation", operation);
    ini.WriteBool("RouteSnapshot", "route_restored", false);
    const QString file = PathUnder(programFolder, "Data/RouteSnapshot.lst");
    UserData.RouteFilePath = QFile::encodeName(file).toStdString();
    SaveRouteLstFile(*CurrentRoute, file);
    RouteCommand.RouteSnapshotAvailable = true;
}
