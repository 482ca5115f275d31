/*
 * Turns a prepared working folder into one that starts on a voyage. PrepareVoyage edits the main
 * ini file, reads the settings record, stores a two-waypoint route in the user-object database and
 * writes the record back. The order matters, because the record supplies the id of the older route
 * to delete and then takes the id of the new one. A failing step ends the run, and what the
 * earlier steps wrote stays in the folder.
 */
#include "devtools/demohome/DemoVoyage.h"
#include "devtools/demohome/DemoMainIni.h"

#include "mainwindow/RouteCopy.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "routes/RouteComputation.h"
#include "sensors/SensorSlot.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectRecords.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace demohome {

namespace {

// The route up the fairway in the user-object database of `home`; its id, 0 when it could not be stored.
std::int32_t StoreFairwayRoute(const QString& home, double startLat, std::int32_t older)
{
    // The file names are set before the database is opened, so that it opens the files of this
    // folder.
    SetUserDatabaseFileNames(QDir(home).absolutePath().toStdString());
    OpenUserDatabase();
    if (older != 0)
        DbObj.DeleteUserObject(kObjRoute, older);
    R_typ route;
    ClearRoute(route);
    route.defaultSpeed = 80;      // 8 kn
    route.defaultLane = 20;       // 0.2 NM
    route.defaultTurnRadius = 20; // 0.2 NM
    // PrepareVoyage only lets a start south of the end through, so a start of 58.86 gives
    // waypoints at 58.86 and 58.899.
    const double lats[] = {startLat, std::max(startLat, kFairwayEndLat)};
    for (double lat : lats) {
        WP_typ& w = route.wp[static_cast<std::size_t>(route.count++)];
        w.lon = deg2nrm(kFairwayLon);
        w.lat = deg2nrm(lat);
        w.lane = route.defaultLane;
        w.speed = route.defaultSpeed;
        w.turnRadius = route.defaultTurnRadius;
    }
    // Needs both waypoints in place, and runs before the copy is stored.
    ComputeRouteGeometry(route);
    const std::int32_t id = StoreRouteCopy(route, true);
    // The copy is stored unnamed; the route lists name it.
    UserObjectRecord named{};
    // The index is searched by the four bytes of the id, brought into its key form by
    // TransformKey.
    std::uint8_t key[4];
    std::memcpy(key, &id, sizeof key);
    UserIsam.TransformKey(kObjectById, key);
    // When the record is not found the route stays unnamed, but its id is still returned and the
    // voyage can use it.
    if (id != 0 && UserIsam.GetRecord(kObjectById, key, &named) == kIsamOk) {
        std::strncpy(named.name, "Demo fairway", sizeof named.name - 1);
        UserIsam.ReWriteRecord(kObjectFile, &named);
    }
    CloseUserDatabase();
    return id;
}

} // namespace

bool PrepareVoyage(const QString& home, double startLat, std::string* error)
{
    // Written as a negated range so that a NaN start is refused too. 58.855 itself is accepted,
    // 58.899 is not, as the route would have no length.
    if (!(startLat >= kFairwaySouthLat && startLat < kFairwayEndLat)) {
        *error = "the voyage starts on the fairway between its southern end and the harbour";
        return false;
    }
    const bool edited = EditMainIni(home, error, [](IniFile& ini) {
        PutSensor(ini, kSlotAis, 2, 0);
        ini.WriteBool("Setup", "radar_overlay", true);
        // The route held at the last exit is monitored again as soon as it is loaded.
        ini.WriteBool("MenuSetup", "rt_activate", true);
    });
    if (!edited)
        return false;
    const QString file = QDir(home).filePath(QStringLiteral("dta4.res"));
    TSetupParameters record{};
    // The whole record is written back below, so anything but a valid read stops here.
    if (ReadSettingsFile(file, record) != SettingsFileState::Valid) {
        *error = "cannot read " + file.toStdString();
        return false;
    }
    const std::int32_t route = StoreFairwayRoute(home, startLat, record.route1_number);
    if (route == 0) {
        *error = "cannot store the fairway route";
        return false;
    }
    record.route1_number = route;
    record.route1_flag = 1; // in its stored order
    // The AIS vessels shown on the chart.
    record.ais_btn_down = true;
    // The stored track is cut to one point, the start of the voyage.
    record.secondary_track_count = 1;
    record.secondary_track[0].lon = deg2nrm(kFairwayLon);
    record.secondary_track[0].lat = deg2nrm(startLat);
    if (!WriteSettingsFile(file, record)) {
        *error = "cannot write " + file.toStdString();
        return false;
    }
    return true;
}

} // namespace demohome
