// Stand-in for the voyage-planning application. Its window is the local socket of class "pelmora.exe" and
// title "Pelmora" in the program folder (CORVI3_HOME); its route library is "OSTREL/PELMORA/routes_database"
// under the common application-data folder of the registry.
//
// On the first status message it plans once: the last waypoint of the first active route moves 0.01
// degree north, a new route "Plan A" appears in the library, and it reports "Plan A" and the changed route
// as its active routes. Every status message is kept in "pelmora-status.json" of the program folder.
// WM_CLOSE ends it; so do five minutes without one. It prints nothing and lets go of the output it was
// given, so a test run never waits for it.
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"
#include "platform/win/WindowMessages.h"

#include <json/json.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kClose = 16;
constexpr std::uint32_t kSysCommand = 0x0112;
constexpr std::uint64_t kRouteDataId = 100;

std::string LibraryFolder()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return {};
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExA(key, "Common AppData", nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return {};
    return std::string(data) + "/OSTREL/PELMORA/routes_database";
}

std::string FileNameOf(const std::string& routeName)
{
    std::string name = routeName;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= '0' && u <= '9') || (u >= 65 && u <= 122) || u == '-'))
            c = '_';
    }
    return name + ".route";
}

bool WriteDocument(const std::string& path, const Json::Value& document)
{
    return WriteFileAtomically(QString::fromStdString(path), Json::StyledWriter().write(document));
}

Json::Value PlanA()
{
    Json::Value document(Json::objectValue);
    document["format_name"] = "Ostrel Route Format";
    document["format_version"] = 1.0;
    Json::Value route(Json::objectValue);
    route["route_name"] = "Plan A";
    const double points[3][2] = {{59.0, 10.5}, {59.1, 10.6}, {59.2, 10.6}};
    for (const auto& p : points) {
        Json::Value w(Json::objectValue);
        w["latitude"] = p[0];
        w["longitude"] = p[1];
        w["rhumbline"] = true;
        w["planned_speed"] = 12.0;
        w["radius_of_turn"] = 0.5;
        w["starboard_deviation"] = 0.2;
        w["port_deviation"] = 0.2;
        w["name"] = "";
        route["waypoints"].append(w);
    }
    document["routes"].append(route);
    return document;
}

// Changes the library and answers with the active routes.
void Plan(const Json::Value& status)
{
    const std::string library = LibraryFolder();
    std::string changed;
    const Json::Value& active = status["route_planning"]["active_routes"];
    if (active.isArray() && !active.empty() && active[0].isString())
        changed = active[0].asString();
    if (!library.empty() && !changed.empty()) {
        const std::string path = library + "/" + FileNameOf(changed);
        std::string bytes;
        Json::Value document;
        if (ReadFileBytes(QString::fromStdString(path), bytes) == FileReadStatus::Ok &&
            Json::Reader().parse(bytes, document, false) && document.isObject()) {
            Json::Value& waypoints = document["routes"][0]["waypoints"];
            if (waypoints.isArray() && !waypoints.empty()) {
                Json::Value& last = waypoints[waypoints.size() - 1];
                last["latitude"] = last["latitude"].asDouble() + 0.01;
                WriteDocument(path, document);
            }
        }
    }
    if (!library.empty())
        WriteDocument(library + "/Plan_A.route", PlanA());

    Json::Value answer(Json::objectValue);
    answer["format_name"] = "External app communication";
    answer["format_version"] = 1.0;
    answer["route_planning"]["active_routes"].append("Plan A");
    if (!changed.empty())
        answer["route_planning"]["active_routes"].append(changed);
    const std::string text = Json::FastWriter().write(answer);
    WindowMessage message{WM_COPYDATA, 0, kRouteDataId, QByteArray::fromStdString(text)};
    SendWindowMessage(WindowServerName(ProgramFolderPath(), QStringLiteral("TForm1")), message, false);
}

} // namespace

int main(int argc, char** argv)
{
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    QCoreApplication app(argc, argv);
    const QString home = ProgramFolderPath();
    if (home.isEmpty() || qEnvironmentVariableIsEmpty("CORVI3_HOME"))
        return 1;
    bool planned = false;
    WindowMessageServer window(
        {WM_COPYDATA, kClose, kSysCommand},
        [&](const WindowMessage& m) -> std::int32_t {
            if (m.message == kClose) {
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
                return 0;
            }
            if (m.message == kSysCommand)
                return 1;
            if (m.dwData != kRouteDataId)
                return 0;
            WriteFileAtomically(QDir(home).filePath(QStringLiteral("pelmora-status.json")), m.data.toStdString());
            Json::Value status;
            if (!planned && Json::Reader().parse(m.data.toStdString(), status, false) && status.isObject()) {
                planned = true;
                // The sender waits for this answer: the plan goes out after it.
                QTimer::singleShot(0, &app, [status] { Plan(status); });
            }
            return 1;
        });
    if (!window.Listen(WindowServerName(home, QStringLiteral("pelmora.exe"), QStringLiteral("Pelmora"))))
        return 1;
    QTimer::singleShot(5 * 60 * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
