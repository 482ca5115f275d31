// The undo command of the route bar, run by its controller: the route as it stood before the last route
// command comes back from the route snapshot and is selected.
#include "chartengine/MapView.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RouteCheckRows.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteLstFile.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteSnapshotState.h"
#include "routes/UserDataImport.h"
#include "sensors/TrackControlState.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"

#include <QFile>

namespace {

const char* const kSection = "RouteSnapshot";

// An empty name falls back to the id: operation "delete" with id 12 asks "Undo delete operation on
// the route with id '12'?".
QString UndoQuestion(const std::string& operation, const std::string& name, int id)
{
    const QString op = FromCp1252(operation);
    if (name.empty())
        return QStringLiteral(
                   "Undo %1 operation on the route with id '%2'?\nThe restored route will be selected.")
            .arg(op)
            .arg(id);
    // Passing both texts in one arg call fills the places in a single pass, so a "%1" inside a
    // route name stays as typed.
    return QStringLiteral("Undo %1 operation on the route '%2'?\nThe restored route will be selected.")
        .arg(op, FromCp1252(name));
}

} // namespace

void RouteBarController::Undo()
{
    TForm1& f = form_;
    const QString idFile = PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.id");
    const QString routeFile = PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.lst");
    // Both files are needed: the first tells which route and operation to ask about, the second
    // holds the route itself.
    if (!QFile::exists(idFile) || !QFile::exists(routeFile)) {
        ShowMessageBox(
            &f,
            FromCp1252(LanguageText("Messages", 3,
                                    "No route snapshots have been made yet, there is nothing to undo.")),
            QStringLiteral("Skarvon"), MB_OK);
        return;
    }
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
    IniFile ini(idFile);
    // A missing route_num reads as 0, which counts as no route, so the command ends without a
    // question.
    const int id = ini.ReadInteger(kSection, "route_num", 0);
    if (id == 0)
        return;
    const QString question = UndoQuestion(ini.ReadString(kSection, "route_operation", ""),
                                          ini.ReadString(kSection, "route_name", ""), id);
    // The order matters: monitoring is reset only after a Yes, and a refusal there ends the undo
    // while the stored route is still untouched.
    if (ShowMessageBox(&f, question, FromCp1252(LanguageText("Messages", 4, "Undo route operation?")),
                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST) != IDYES ||
        !ResetRouteMonitoring())
        return;
    // A snapshot that cannot bring the route back must not cost the stored one.
    const std::string path = QFile::encodeName(routeFile).toStdString();
    if (!RouteLstFileHasRoute(path)) {
        const QString text =
            FromCp1252(LanguageText("AuxText", 42, "No valid routes were found to import in "));
        ShowMessageBox(&f, QStringLiteral("%1 '%2'").arg(text, routeFile), QStringLiteral("Import"),
                       MB_ICONINFORMATION);
        return;
    }
    R_typ& r = *CurrentRoute;
    if (&r == &PrimaryRoute)
        TrackControl.TrackButtonHoldOff = 2;
    DbObj.DeleteUserObject(kObjRoute, id);
    // The restored route takes the slot: the slot's own id may name the route just deleted.
    r.id = 0;
    // The import is handed only flags, so its file path must be set here first.
    UserData.UserFilePath = path;
    UserDataFlags flags;
    flags.routes = true;
    flags.interactive = true;
    ImportUserDataFile(flags);
    // The id cleared above doubles as the import's result: still 0 means no route reached the
    // slot, and the snapshot is not marked as restored.
    if (r.id == 0)
        return;
    const auto restored = static_cast<std::int32_t>(r.id);
    // Loading adds stored points after those already in the slot, so a count left at 5 would put
    // the restored route behind five old waypoints.
    r.count = 0;
    r.mode = kRouteEmpty;
    cursorModes.RouteForward = true;
    r.inUse = 1;
    // The false asks for stored order, matching RouteForward above; the load then follows at once,
    // without waiting for the next chart drawing.
    RequestStoredRoute(r, restored, false, {});
    LoadStoredRoute(r, restored, nullptr);
    RouteRefreshRequest = true;
    ChartRedrawPending = true;
    // Reached only after a successful import.
    ini.WriteBool(kSection, "route_restored", true);
    RouteCommand.RouteSnapshotAvailable = false;
    if (g_map)
        g_map->ClearRouteCheckResults(0);
    ClearRouteCheckRows(&r == &SecondaryRoute ? 2 : 1);
}
