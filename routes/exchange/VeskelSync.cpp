// The application's route library and the database routes brought in step, outwards and inwards.
#include "routes/exchange/VeskelManager.h"

#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Brings the route library and the database in step by pairing files and routes through the file
// name built from a route's id and name. Outwards the database decides: files without a route are
// deleted, and missing or older files are written. Inwards the library decides: routes without a
// file are deleted, and unknown or newer files go through ImportRouteFile. Both directions strike
// out matched pairs, so what is left in the map is what the other side no longer has. Times count
// as different from kChangedSeconds upwards.
constexpr std::int64_t kChangedSeconds = 5;

std::string RecordName(const UserObjectRecord& record)
{
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

// The library's route files with their last-write times. Links are left out: a file of the library is
// only ever a plain file in it.
std::map<std::string, std::int64_t> LibraryFiles(const std::string& folder)
{
    std::map<std::string, std::int64_t> files;
    const QDir dir(QString::fromStdString(folder));
    const QFileInfoList list = dir.entryInfoList({QStringLiteral("*.route")},
                                                 QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                                 QDir::Name);
    for (const QFileInfo& info : list)
        files[info.fileName().toStdString()] = info.lastModified().toSecsSinceEpoch();
    return files;
}

} // namespace

bool VeskelManager::SyncRouteLibrary()
{
    if (!RequireAppAndLibrary())
        return false;
    try {
        std::map<std::string, std::int64_t> files = LibraryFiles(routeLibraryFolder);
        std::vector<Veskel_RouteInfo> toWrite;
        for (const UserObjectRecord& record : ObjectsOfKind(kObjRoute)) {
            Veskel_RouteInfo info{record.time, record.id, {}};
            RouteFileNameForId(record.id, RecordName(record), false, info.fileName);
            const auto file = files.find(info.fileName);
            if (file == files.end()) {
                toWrite.push_back(info);
                continue;
            }
            // A route stored at 1000 s with a file of 996 s differs by 4 and is left alone; with a
            // file of 995 s it is written again. A newer file gives a negative difference and is
            // not overwritten here.
            if (info.time - file->second >= kChangedSeconds)
                toWrite.push_back(info);
            // Striking out the match is what protects the file: everything still in the map after
            // this loop is deleted.
            files.erase(file);
        }
        bool ok = true;
        for (const auto& [name, time] : files) {
            // One failed deletion is remembered in ok and the rest goes on, so a single locked
            // file does not hold up the other routes.
            if (!QFile::remove(QString::fromStdString(routeLibraryFolder + "/" + name))) {
                lastError = "Failed to delete one or more routes from Pelmora";
                ok = false;
            }
        }
        for (const Veskel_RouteInfo& info : toWrite) {
            if (!WriteRouteFileForId(info.id, info.time)) {
                lastError = "Failed to save one or more routes from Pelmora.\nReason: " + lastError;
                ok = false;
            }
        }
        return ok;
    } catch (const std::exception&) {
        lastError = "Exception occurred while writing route file";
        return false;
    }
}

bool VeskelManager::UpdateRoutesFromApp(std::string& primary, std::string& secondary)
{
    if (!RequireAppAndLibrary())
        return false;
    bool ok = true;
    GeoPoint southWest, northEast;
    try {
        std::map<std::string, Veskel_RouteInfo> routes;
        std::int32_t primaryId = 0;
        for (const UserObjectRecord& record : ObjectsOfKind(kObjRoute)) {
            Veskel_RouteInfo info{record.time, record.id, {}};
            RouteFileNameForId(record.id, RecordName(record), false, info.fileName);
            routes[info.fileName] = info;
            // The reported name is compared in its display form, id included, so two routes with
            // the same plain name are not confused.
            if (primaryId == 0 && !primary.empty() && FormatRouteDisplayName(record.id, RecordName(record)) == primary)
                primaryId = record.id;
        }
        // Read before any import, so a primary route whose file needs no import still has an
        // extent. The import loop replaces it when a new route turns out to be the primary one.
        if (primaryId != 0)
            GetRouteExtent(primaryId, southWest, northEast);

        std::vector<Veskel_RouteInfo> toImport;
        for (const auto& [name, time] : LibraryFiles(routeLibraryFolder)) {
            const auto route = routes.find(name);
            if (route == routes.end()) {
                toImport.push_back({time, 0, name});
                continue;
            }
            // The opposite sign to SyncRouteLibrary: the file has to be at least five seconds
            // newer than the route.
            if (time - route->second.time >= kChangedSeconds)
                toImport.push_back({time, route->second.id, name});
            routes.erase(route);
        }
        // These routes had no file in the library. The deletion waits until all files are matched,
        // because before that a route still in the map may simply not have been reached.
        for (const auto& [name, info] : routes)
            if (info.id != 0 && info.id != 65535)
                DbObj.DeleteUserObject(kObjRoute, info.id);

        for (const Veskel_RouteInfo& file : toImport) {
            std::int32_t id = file.id;
            std::string name, displayName;
            GeoPoint sw, ne;
            if (ImportRouteFile(routeLibraryFolder + "/" + file.fileName, id, file.time, name, displayName, sw, ne)) {
                // Both names are filled for new routes only. The application still knows such a
                // route by the name in its file, say "Harbour", while here it became "Harbour
                // (12)", so the reported name is replaced before it is passed on.
                if (!name.empty() && !displayName.empty()) {
                    if (name == primary)
                        primary = displayName;
                    else if (name == secondary)
                        secondary = displayName;
                }
            } else {
                lastError = "Failed to save one or more routes from Pelmora.\nReason: " + lastError;
                ok = false;
            }
            // Has to follow the renaming above, or a new primary route would not match its display
            // name and its extent would be missed.
            if (!displayName.empty() && displayName == primary) {
                southWest = sw;
                northEast = ne;
            }
        }
    } catch (const std::exception&) {
        lastError = "Exception occurred while updating routes from Ostrel";
        ok = false;
    }
    // Called even when some imports failed, so the names still arrive. The receiver takes the
    // north-east corner first, the reverse of the order used by the extent functions.
    if (receiveRoutes)
        receiveRoutes(primary, secondary, northEast, southWest);
    return ok;
}

// An id of 0 asks for a new route; any other id names the route that the file replaces. On success
// id holds the number the route was stored under. For a new route the file is also replaced by one
// whose name and content carry that id.
bool VeskelManager::ImportRouteFile(const std::string& path, std::int32_t& id, std::int64_t fileTime,
                                    std::string& name, std::string& displayName, GeoPoint& southWest,
                                    GeoPoint& northEast)
{
    // Cleared first because the caller reads empty names as "not a new route".
    name.clear();
    displayName.clear();
    if (!UserIsam.IsOpen(kObjectFile)) {
        lastError = "Database interface is uninitialized";
        return false;
    }
    try {
        Json::Value received;
        // Nothing is changed before the document has been read and checked, so a bad file costs no
        // stored route.
        if (!ReadRouteFile(path, received) || !ValidateRouteDocument(received))
            return false;
        Json::Value kept;
        if (id != 0) {
            Json::Value stored;
            // The stored route is read and merged before the deletion below, since its details
            // could not be fetched afterwards.
            if (!RouteToDocument(id, stored, true) || !MergeRouteDetails(received, stored))
                return false;
            DbObj.DeleteUserObject(kObjRoute, id);
        } else {
            // A copy from before FillStandardValues, so what that call changes goes to the
            // database and not into the rewritten file.
            kept = received;
        }
        FillStandardValues(received);
        // Has to be noted before the next line gives id its new value.
        const bool isNew = id == 0;
        id = DbObj.NewObjectId(kObjRoute);
        if (!StoreRouteDocument(received, id, fileTime, southWest, northEast))
            return false;
        if (isNew) {
            name = received["routes"][0]["route_name"].asString();
            // An id already in the name is dropped first: "Harbour (12)" stored under 15 becomes
            // "Harbour (15)" and not "Harbour (12) (15)".
            const std::string base = StripRouteIdSuffix(name);
            std::string newPath;
            if (!RouteFileNameForId(id, base, true, newPath))
                return false;
            displayName = FormatRouteDisplayName(id, base);
            kept["routes"][0]["route_name"] = displayName;
            // The old file goes before the new one is written: if both paths are the same, the
            // reverse order would delete the fresh file. Left in place under another name, it
            // would match no route and be imported again next time.
            if (!QFile::remove(QString::fromStdString(path))) {
                lastError = "Failed to delete route from Pelmora";
                return false;
            }
            // The new file gets the same time that was passed on with the stored route, so the
            // next comparison does not take either one for changed.
            if (!WriteRouteFile(kept, newPath, fileTime)) {
                lastError = "Failed to save renamed route from Pelmora";
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        // A member of an unexpected type: refused, the text stays what it was.
        return false;
    }
}
