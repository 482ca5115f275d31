// The exchange folder polled for answers of the routing service: a complete pair moves into the received
// answers folder, becomes a route file, is imported as a user route, and the operator is offered the route.
#include "routing/RoutingDocuments.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"

#include "common/ScaleControls.h"
#include "routes/UserDataFlags.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataImportRules.h"
#include "routes/UserDataState.h"
#include "routes/WpDlg.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Removes a file that is there, or a link (the link itself, also one pointing nowhere); false only when
// one is there and stays.
bool RemoveOld(const QString& path)
{
    // exists() follows a link and is false for one that points nowhere, so isSymLink() is asked as
    // well; otherwise such a link would count as absent and stay in the way of the move.
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || QFile::remove(path);
}

// An answer file the service left: a plain file, not a link that would have another file read instead.
bool PlainAnswerFile(const QString& path)
{
    // isFile() looks at the target of a link, so on its own it would accept a link to a plain
    // file.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// A file moved between folders, replacing nothing (the target was removed before).
bool MoveFile(const QString& from, const QString& to)
{
    if (QFile::rename(from, to))
        return true;
    // Another file system: copy, then remove the original.
    if (!QFile::copy(from, to))
        return false;
    // If the original cannot be removed, the copy is taken back, so that the file does not end up
    // in both folders.
    if (!QFile::remove(from)) {
        QFile::remove(to);
        return false;
    }
    return true;
}

// Reads a route's name from the database; a route that cannot be read gives an empty name. strnlen
// stops at the size of the array, because a name that fills it has no terminator.
std::string StoredRouteName(std::int32_t id)
{
    UserObjectRecord record{};
    if (!DbObj.ReadObject(kObjRoute, id, &record))
        return {};
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

} // namespace

// Keeps the imported route for SelectReceivedRoute, which needs both the number and the name to
// load it into a free slot.
void TSWRoutingDlg::SetReceivedRoute(int number, const std::string& name)
{
    receivedRouteNumber = number;
    receivedRouteName = name;
}

// Takes the pairs in name order and returns at the first failure or the first route announced, so
// later pairs wait in the exchange folder for another poll.
void TSWRoutingDlg::PollExchangeFolder()
{
    if (!enabled || !RoutingManager())
        return;
    MainWindowLink* main = MainWindow();
    // A message panel still on screen holds the poll back, so a question the operator has not
    // answered is not replaced by the next route's.
    if (!QFileInfo(exchangeFolder).isDir() || !main || main->IsMessagePanelVisible())
        return;
    const QString local = ReceivedAnswersFolder();
    // Lowers the flag on each way out of the poll, by return or by exception; it is raised just
    // before the import.
    struct ImportFlag {
        bool& flag;
        ~ImportFlag() { flag = false; }
    } importing{importingResponse};
    try {
        const QStringList found =
            QDir(exchangeFolder)
                .entryList({QStringLiteral("*.prc")},
                           QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
        for (const QString& prcName : found) {
            // Both files of a pair share the base name: "a.prc" belongs to "a.rsp". A .prc whose
            // .rsp has not arrived is passed over and stays for a later poll.
            const QString rspName = ChangeExtension(prcName, ".rsp");
            const QString remoteRsp = exchangeFolder + rspName;
            if (!PlainAnswerFile(exchangeFolder + prcName) || !PlainAnswerFile(remoteRsp))
                continue;
            const QString localPrc = local + prcName;
            const QString localRsp = local + rspName;
            // Both old files go before either new one is moved, because MoveFile replaces nothing.
            // If a removal fails here, the new pair is still whole in the exchange folder.
            if (!RemoveOld(localPrc)) {
                ShowInfoMessage("Error when removing old request file.", "", 60);
                return;
            }
            if (!RemoveOld(localRsp)) {
                ShowInfoMessage("Error when removing old response file.", "", 60);
                return;
            }
            if (!MoveFile(exchangeFolder + prcName, localPrc)) {
                ShowInfoMessage("Error when moving request file from brenvik.", "", 60);
                return;
            }
            if (!MoveFile(remoteRsp, localRsp)) {
                ShowInfoMessage("Error when moving response file from brenvik.", "", 60);
                return;
            }
            // By now the pair has left the exchange folder, so an answer dropped here is not tried
            // again by the next poll.
            const auto removePair = [&] {
                QFile::remove(localRsp);
                QFile::remove(localPrc);
            };
            // The loader gets the response file and the set-up defaults for waypoints; the route
            // file is then expected beside the response under the same base name.
            if (!RoutingManager()->LoadExchangeFiles(localRsp, SetupParameters.wp_index_std,
                                                     SetupParameters.wp_spd_std,
                                                     SetupParameters.wp_turn_std)) {
                ShowInfoMessage(RoutingManager()->GetLastError(), "", 60);
                removePair();
                return;
            }
            const QString routeFile = ChangeExtension(localRsp, ".lst");
            if (!PlainAnswerFile(routeFile)) {
                ShowInfoMessage("Could not find the generated LST file", "", 60);
                removePair();
                return;
            }
            // The import takes no path argument: it is handed the file through UserData, so this
            // must be set before the call.
            UserData.UserFilePath = QFile::encodeName(routeFile).toStdString();
            importingResponse = true;
            UserDataFlags flags;
            flags.routes = true;
            flags.interactive = true;
            flags.routingAnswer = true;
            const bool stored = ImportUserDataFile(flags);
            // The name is read back from the database, so the panel shows it as the import stored
            // it.
            if (stored && UserData.UserImport.ImportState.firstRouteId != 0)
                SetReceivedRoute(UserData.UserImport.ImportState.firstRouteId,
                                 StoredRouteName(UserData.UserImport.ImportState.firstRouteId));
            if (!stored) {
                ShowInfoMessage("Failed to import the generated LST file", "", 60);
                removePair();
                QFile::remove(routeFile);
                return;
            }
            // After a successful import only the route file goes; the .prc and .rsp stay in the
            // received answers folder.
            QFile::remove(routeFile);
            // An id of 0 marks a free slot. The primary slot is offered first, then the secondary;
            // with both taken the panel only informs and has no question to answer.
            if (!receivedRouteName.empty()) {
                const std::string line1 = "Route '" + receivedRouteName + "'";
                if (PrimaryRoute.id == 0)
                    main->ShowMessagePanel(line1, "received from SeaWare. Select this route as primary now?",
                                           "Yes", "No", 0, false, 300, 2);
                else if (SecondaryRoute.id != 0)
                    main->ShowMessagePanel(line1, "received from SeaWare.", "OK", "", 0, false, 60, 0);
                else
                    main->ShowMessagePanel(line1,
                                           "received from SeaWare. Select this route as secondary now?",
                                           "Yes", "No", 0, false, 300, 2);
                return;
            }
        }
    } catch (...) {
        // A poll that fails ends quietly; the next one starts over.
    }
}

// Loads the received route into the first free slot. The slots are tested again here instead of
// relying on the question asked, and with both taken nothing changes.
void TSWRoutingDlg::SelectReceivedRoute()
{
    MainWindowLink* main = MainWindow();
    if (!RoutingManager() || receivedRouteNumber == 0 || !main)
        return;
    try {
        int slot = 0;
        if (PrimaryRoute.id == 0)
            slot = 1;
        else if (SecondaryRoute.id == 0)
            slot = 2;
        else
            return;
        R_typ& record = slot == 1 ? PrimaryRoute : SecondaryRoute;
        // The current route, the two route buttons and the active slot are switched together, so
        // that they all point at the slot about to be filled.
        CurrentRoute = &record;
        if (QAbstractButton* r1 = main->Control(MainControl::btnR1).top)
            r1->setChecked(slot == 1);
        if (QAbstractButton* r2 = main->Control(MainControl::btnR2).top)
            r2->setChecked(slot == 2);
        SetActiveRoute(slot);
        // The count is cleared before the new name goes in, so waypoints left in the record do not
        // pass for those of the received route.
        record.count = 0;
        const MainControlPair route = main->Control(MainControl::RouteBtn);
        if (route.top)
            route.top->setChecked(true);
        if (route.side)
            route.side->setChecked(true);
        // Clearing the whole array and copying at most one character less than its size keeps the
        // name terminated; a longer name is cut. The request below still gets the full name.
        std::memset(record.name, 0, sizeof record.name);
        std::strncpy(record.name, receivedRouteName.c_str(), sizeof record.name - 1);
        RequestStoredRoute(record, receivedRouteNumber, false, receivedRouteName);
        if (WpDlg)
            WpDlg->UpdateRoute(true);
        mainWindowState.ChartRedrawRequest = true;
    } catch (...) {
    }
}
