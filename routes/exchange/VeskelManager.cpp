// The application Pelmora: where it is installed, its window, starting it, and the messages naming the
// active routes in both directions.
#include "routes/exchange/VeskelManager.h"

#include "common/SystemUtils.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "state/RouteRecords.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

namespace {

// What the shell folders and the application's window stand for here: registry values and the
// application's local socket.
constexpr const char* kProgramFilesKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kShellFoldersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint64_t SC_MAXIMIZE = 0xF030;
// Limits how long IsAppRunning can block its caller when nothing accepts the connection.
constexpr int kWindowSearchMs = 500;

// Callers take an empty result to mean that the folder is unknown and stop there.
std::string ShellFolder(const char* key, const char* value)
{
    std::string folder;
    ReadRegistryString(folder, key, value);
    return folder;
}

} // namespace

// The presence flag and the library folder are needed by nearly all file operations, so they are
// settled before the first call.
VeskelManager::VeskelManager()
{
    LocateApp();
}

VeskelManager::~VeskelManager() = default;

// The probe in IsAppRunning and both senders take the name from here, so they address the same
// socket.
QString VeskelManager::AppWindowName()
{
    return WindowServerName(ProgramFolderPath(), QStringLiteral("pelmora.exe"), QStringLiteral("Pelmora"));
}

// Builds the program path from the registry, then looks for the library once the executable is
// known to exist. appPath stays filled even when no file is found there, so appPresent is the flag
// to test.
void VeskelManager::LocateApp()
{
    appPresent = false;
    appPath.clear();
    const std::string programFiles = ShellFolder(kProgramFilesKey, "ProgramFilesDir");
    if (programFiles.empty())
        return;
    appPath = programFiles + "/OSTREL/PELMORA/bin/pelmora.exe";
    appPresent = QFileInfo(QString::fromStdString(appPath)).isFile();
    if (!appPresent)
        return;
    const std::string commonData = ShellFolder(kShellFoldersKey, "Common AppData");
    if (commonData.empty())
        return;
    const std::string folder = commonData + "/OSTREL/PELMORA/routes_database";
    // A folder that does not exist is stored as an empty string, which LibraryUsable reads as no
    // library.
    routeLibraryFolder = QFileInfo(QString::fromStdString(folder)).isDir() ? folder : std::string();
}

// Swapping hands the text over and leaves lastError empty, so the same error is not reported
// twice.
std::string VeskelManager::TakeLastError()
{
    std::string text;
    text.swap(lastError);
    return text;
}

// Connects to the socket and drops the connection again at once; it is a probe and sends nothing.
// The flags are cleared first so that an early return cannot leave an old answer behind.
bool VeskelManager::IsAppRunning()
{
    appWindowFound = false;
    appWindow = false;
    const QString name = AppWindowName();
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kWindowSearchMs)) {
        appWindowFound = true;
        appWindow = true;
        socket.disconnectFromServer();
    }
    return appWindowFound;
}

bool VeskelManager::ShowApp()
{
    if (!appPresent) {
        lastError = "Pelmora is not present on the system";
        return false;
    }
    try {
        if (IsAppRunning() && appWindow) {
            // Relies on the IsAppRunning call just above, since SendStatus does nothing unless
            // appWindow is set.
            SendStatus();
            WindowMessage maximise{WM_SYSCOMMAND, SC_MAXIMIZE, 0, {}};
            std::int32_t shown = 0;
            // Two things must hold: the message was delivered, and the answer in shown is not
            // zero.
            if (!SendWindowMessage(AppWindowName(), maximise, true, &shown) || shown == 0) {
                lastError = "Failed to show running Pelmora instance";
                return false;
            }
            return true;
        }
        // Started without arguments, as the shell opens it.
        if (!QProcess::startDetached(QString::fromStdString(appPath), {})) {
            lastError = "Failed to start Pelmora";
            return false;
        }
    } catch (...) {
        lastError = "Exception occurred while switching to Pelmora";
        return false;
    }
    // Reached only after starting a new process; a running instance was sent its status directly
    // and returned above.
    statusCountdown = 1;
    return true;
}

void VeskelManager::SendStatus()
{
    // Returns silently when the last search found no window or no receiver is set. It does not
    // search by itself, so appWindow is as fresh as the last IsAppRunning call.
    if (!appWindow || !receiveRoutes)
        return;
    try {
        Json::Value message(Json::objectValue);
        message["format_name"] = "External app communication";
        message["format_version"] = 1.0;
        Json::Value& active = message["route_planning"]["active_routes"];
        // Assigned explicitly so that a message without active routes carries an empty list and
        // not null.
        active = Json::Value(Json::arrayValue);
        for (const R_typ* route : {&PrimaryRoute, &SecondaryRoute}) {
            const auto id = static_cast<std::int32_t>(route->id);
            std::string name;
            // Ids 0 and 65535 are skipped before the database is asked, and a route that cannot be
            // read is left out, so the list holds at most two names.
            if (id != 0 && id != 65535 && GetRouteDisplayName(id, name))
                active.append(name);
        }
        std::string text = Json::FastWriter().write(message);
        // FastWriter ends its text with a line break, which is taken off before sending.
        if (!text.empty())
            text.pop_back();
        if (text.empty())
            return;
        sendBuffer = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        WindowMessage status{WM_COPYDATA, ownWindow, kVeskelDataId, sendBuffer};
        SendWindowMessage(AppWindowName(), status, true);
    } catch (const std::exception&) {
    }
}

// Checks the envelope step by step, then lets UpdateRoutesFromApp bring the database in step and
// pass the names on. Messages of another kind or data id are ignored, and an exception ends the
// handling without a message box.
void VeskelManager::OnCopyData(const WindowMessage& message)
{
    if (message.message != WM_COPYDATA || message.dwData != kVeskelDataId || message.data.isEmpty())
        return;
    std::string error;
    try {
        const std::string text(message.data.constData(), static_cast<std::size_t>(message.data.size()));
        Json::Value root;
        Json::Reader reader;
        if (!reader.parse(text, root, false) || !root.isObject()) {
            error = "Pelmora copydata invalid format";
        } else if (!(root["format_name"].isString() && root["format_name"].asString() == "External app communication")) {
            error = "Unknown or missing com format name";
        } else if (!(root["format_version"].isNumeric() && root["format_version"].asDouble() == 1.0)) {
            error = "Unknown or missing com format version";
        } else {
            const Json::Value& planning = root["route_planning"];
            // Looking up a member in a value that is neither null nor an object would throw, so
            // such a message is dropped here without a box.
            if (!planning.isNull() && !planning.isObject())
                return;
            if (!planning.isObject())
                error = "Illegal or missing route planning section";
            const Json::Value& active = planning["active_routes"];
            if (!active.isArray())
                error = "Illegal or missing active routes section";
            std::string primary, secondary;
            // The size is tested first so that a list with fewer than two names is valid: a name
            // left out stays empty and is not reported as illegal.
            if (active.isArray() && active.size() > 0) {
                if (active[0].isString())
                    primary = active[0].asString();
                else
                    error = "Illegal active routes 1 value";
            }
            if (active.isArray() && active.size() > 1) {
                if (active[1].isString())
                    secondary = active[1].asString();
                else
                    error = "Illegal active routes 2 value";
            }
            // The names are passed by reference and may come back changed. A failure here replaces
            // an error noted above, as one box shows one text.
            if (!UpdateRoutesFromApp(primary, secondary))
                error = TakeLastError();
        }
    } catch (const std::exception&) {
        return;
    }
    if (!error.empty())
        ShowMessageBox(nullptr, QString::fromStdString(error), QStringLiteral("Pelmora data error"),
                       MB_OK | MB_SYSTEMMODAL);
}
