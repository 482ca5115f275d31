// The link to the voyage-planning application Pelmora: its route library of JSON route documents, the
// conversion between those documents and the routes of the user-object database, the synchronisation of
// the two in both directions, and the window messages naming the active routes.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <json/json.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

struct WindowMessage;

constexpr std::uint64_t kVeskelDataId = 100;

// Working record of both synchronisation directions.
struct Veskel_RouteInfo {
    std::int64_t time = 0; // a route's stored time or a file's last-write time, seconds since 1970
    std::int32_t id = 0;   // 0: a file that belongs to no route
    std::string fileName;  // without the folder
};

class VeskelManager {
public:
    // Active routes reported by the application: primary and secondary display names, the primary
    // route's extent (north-east corner, then south-west, engine units).
    using RouteReceiver = std::function<void(const std::string& primary, const std::string& secondary,
                                             const GeoPoint& northEast, const GeoPoint& southWest)>;

    VeskelManager();
    ~VeskelManager();
    VeskelManager(const VeskelManager&) = delete;
    VeskelManager& operator=(const VeskelManager&) = delete;

    // --- The application and its window.
    void LocateApp();
    std::string TakeLastError();
    bool IsAppRunning();
    bool ShowApp();
    void SendStatus();
    void OnCopyData(const WindowMessage& message);
    // The local socket that stands for the application's visible main window.
    static QString AppWindowName();

    // --- Names and files of the library.
    static std::string MakeRouteFileName(const std::string& text);
    static std::string FormatRouteDisplayName(std::int32_t id, const std::string& name);
    static std::string StripRouteIdSuffix(const std::string& name);
    bool RouteFileNameForId(std::int32_t id, const std::string& name, bool withFolder, std::string& out);
    bool RouteFileNameFromDocument(const Json::Value& document, bool withFolder, std::string& out);
    bool ValidateRouteDocument(const Json::Value& document);
    bool ReadRouteFile(const std::string& path, Json::Value& document);
    bool WriteRouteFile(const Json::Value& document, const std::string& path, std::int64_t time);
    bool WriteRouteFileForId(std::int32_t id, std::int64_t time);
    bool GetRouteDisplayName(std::int32_t id, std::string& name);

    // --- Conversion between documents and database routes.
    bool RouteToDocument(std::int32_t id, Json::Value& document, bool fullForm);
    bool StoreRouteDocument(const Json::Value& document, std::int32_t id, std::int64_t time,
                            GeoPoint& southWest, GeoPoint& northEast);
    bool GetRouteExtent(std::int32_t id, GeoPoint& southWest, GeoPoint& northEast);
    bool FillStandardValues(Json::Value& document);
    bool MergeRouteDetails(Json::Value& target, const Json::Value& source);

    // --- Synchronisation.
    bool SyncRouteLibrary();
    bool UpdateRoutesFromApp(std::string& primary, std::string& secondary);
    bool ImportRouteFile(const std::string& path, std::int32_t& id, std::int64_t fileTime, std::string& name,
                         std::string& displayName, GeoPoint& southWest, GeoPoint& northEast);

    bool appPresent = false;
    bool appWindowFound = false;
    std::string appPath;
    std::string routeLibraryFolder;
    bool appWindow = false; // the application's window answered the last search
    std::string lastError;
    QByteArray sendBuffer;
    int statusCountdown = 0;

    // What the main window gives the manager: the sender of the status messages, the receiver of the
    // active routes, and whether the main window exists.
    std::uint64_t ownWindow = 0;
    RouteReceiver receiveRoutes;

private:
    bool LibraryUsable();
    // LibraryUsable, or false with the error said.
    bool RequireLibrary();
    // The application and its library are there, or false with the error said.
    bool RequireAppAndLibrary();
    bool ValidateRouteDocumentChecks(const Json::Value& document);
    // Writes the records of a checked route; throws on a value of the wrong type.
    void StoreRouteWaypoints(const Json::Value& route, std::int32_t id, std::uint32_t stamp, GeoPoint& southWest,
                             GeoPoint& northEast);
};

// The one manager, made and deleted by the main window.

// Files larger than this are not taken for route documents.
constexpr std::int64_t kMaxRouteFileBytes = 8 << 20;
