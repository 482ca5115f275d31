// The route-generation manager over the route-generation component: options and their ini file, the
// restriction lines, the preview legs and the generation of routes between stops.
#pragma once

#include "engine/IGeoDatabase.h"
#include "platform/com/HResult.h"
#include "platform/geodesy/GeoTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CRoutesComponent;
class IniFile;

// A restriction line A-B as six positions: A, A moved at bearing + 90, A at bearing - 90, B, B at
// bearing - 90, B at bearing + 90 (0.001 NM aside); all zero for equal or missing positions.
struct TCRoutesRestriction {
    std::array<GeoPoint, 6> points{};
    TCRoutesRestriction() = default;
    TCRoutesRestriction(GeoPoint a, GeoPoint b);
};

struct TCRoutesWaypoint {
    GeoPoint position;
    std::int32_t laneWidth = 0; // metres
    bool flagA = false;
    bool flagB = false;
};

struct TCRoutesLeg {
    bool generated = false;
    std::vector<TCRoutesWaypoint> waypoints;
};

struct TCRoutesPort {
    std::string name;
    GeoPoint position;
};

struct TCRoutesPortDetails {
    std::string name, country;
    GeoPoint position;
    double maxDepth = 0.0;
    std::int32_t sizeCode = 0;
    std::string web, email;
    bool fixedCranes = false, mobileCranes = false, floatingCranes = false, pilotage = false, tugs = false,
         oilTerminal = false;
};

struct TCRoutesPassage {
    std::string name;
    bool allowed = false;
    std::int32_t row = 0;
};

// One stop of the generation window's list: kind 0 present vessel position, 1 specified position, 2 port.
struct TCRoutesStop {
    std::int32_t kind = 0;
    GeoPoint position;
    std::string shortName;
    std::string listText;
    double maxDepth = -1.0;
};

// Cancellation and progress of a generation running off the main thread.
struct CRoutesProgress {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(int)> progress; // 0..100 over the whole generation
};

class CRoutesManager {
public:
    CRoutesManager();
    ~CRoutesManager();
    CRoutesManager(const CRoutesManager&) = delete;
    CRoutesManager& operator=(const CRoutesManager&) = delete;

    // The configured route-generation database: "use_database" of section "Config" in CRoutes.ini in the
    // program folder; empty when missing or unreadable.
    static std::string UseDatabase();
    HRESULT Init(const std::string& name, IGeoDatabase* database);
    // Lets go of the component and of what it produced.
    void Term();
    bool Initialised() const { return initialised_; }

    HRESULT UpdateSettings();
    HRESULT SetDraught(double metres);
    // The safety contour and the clearance (metres) generated routes keep; handed on by UpdateSettings.
    void SetSafetyMargins(double safetyContour, double clearance);
    bool SetUseInshore(bool on);
    bool SetUseRivers(bool on);
    bool SetUseDeepwater(bool on);
    bool SetUseDeviation(bool on);
    bool SetIgnoreDraft(bool on);

    // The component's port and passage tables; a passage's row is its place in the name order.
    HRESULT GetCountries(std::vector<std::string>* countries) const;
    HRESULT GetPorts(std::vector<TCRoutesPort>* ports, const std::string& country,
                     const std::string& start) const;
    HRESULT GetPortDetails(const std::string& name, TCRoutesPortDetails* details) const;
    HRESULT GetPassages(std::vector<TCRoutesPassage>* passages) const;
    HRESULT SetPassageAllowed(std::int32_t row, bool allowed);
    HRESULT ShowPassageOutline(std::int32_t row);
    HRESULT ReadPassageOutline(std::int32_t row, std::vector<GeoPoint>* positions) const;

    HRESULT AddRestriction(GeoPoint a, GeoPoint b);
    bool DeleteRestriction(std::int32_t index);
    HRESULT ClearRestrictions();

    // These may run on another thread while the main thread waits for them; they change nothing here.
    HRESULT CreateRouteLeg(GeoPoint from, GeoPoint to, std::vector<TCRoutesWaypoint>* waypoints,
                           const CRoutesProgress& run = {}) const;
    HRESULT BuildPreviewLegs(const std::vector<TCRoutesStop>& stops, const GeoPoint* own,
                             std::vector<TCRoutesLeg>* legs, const CRoutesProgress& run = {}) const;
    HRESULT GenerateRoute(const std::vector<TCRoutesStop>& stops, std::vector<TCRoutesWaypoint>* waypoints,
                          const GeoPoint* own, const CRoutesProgress& run = {}) const;
    // The preview legs of the stops, computed here and kept.
    HRESULT GeneratePreviewLegs(const std::vector<TCRoutesStop>& stops, const GeoPoint* own);

    void ReadSettings();
    void WriteSettings() const;
    void WritePassageSetting(std::int32_t row, bool allowed) const;

    // The chart database the manager works on; empty until initialised.
    std::string databaseName;
    bool UseInshore = true;
    bool UseRivers = false;
    bool UseDeepwater = false;
    bool UseDeviation = false;
    bool IgnoreDraft = false;
    double draught = 0.0;
    std::vector<TCRoutesRestriction> restrictions;
    bool passageOutlineShown = false;
    std::vector<GeoPoint> passageOutline;
    std::vector<TCRoutesLeg> previewLegs;

private:
    // A chart kit before 406: its port table lists ports a route cannot reach, and every leg result that is
    // not 0 fails.
    static bool OlderKit();
    // CRoutes.ini in the program folder.
    static IniFile Ini();
    std::shared_ptr<CRoutesComponent> Component() const;
    bool SetOption(bool& option, bool on, std::int32_t parameter);
    // The checks shared by preview and route: E_INVALIDARG for stops that give no route.
    static HRESULT CheckStops(const std::vector<TCRoutesStop>& stops, const GeoPoint* own);

    std::atomic<bool> initialised_{false};
    const bool fixedOption_ = true;
    double safetyContour_ = 0.0;
    double clearance_ = 0.0;
    mutable std::mutex componentLock_;
    std::shared_ptr<CRoutesComponent> component_;
};

// The one route-generation manager, made with the chart manager (LinkRouteGeneration).
extern CRoutesManager* RoutesManager;
