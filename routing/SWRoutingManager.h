// The weather-routing client's state: the answers of the routing service for the primary (slot 1) and the
// secondary route (slot 2), the weather quantities each answer carries, the route coloured by the wind and
// wave limits, and the last error. One instance, created and destroyed by the routing window; GUI thread.
#pragma once

#include "routes/WpDlg.h"          // TWRoutePoint
#include "weather/WeatherParams.h" // TWParam

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace SWRouting {
class Request;
class Response;
class EvaluatedRoute;
} // namespace SWRouting

// One answer: the parsed response and its request, owned here, and the lists made from them.
struct RouteSlot {
    RouteSlot();
    ~RouteSlot();
    RouteSlot(RouteSlot&&) noexcept;
    RouteSlot& operator=(RouteSlot&&) noexcept;

    void Clear();

    std::unique_ptr<SWRouting::Response> response;
    std::unique_ptr<SWRouting::Request> request;
    std::vector<TWParam> weatherParams;    // one per weather quantity of the answer
    std::vector<TWRoutePoint> routePoints; // alarmState: 1 within the limits, 2 over a limit
};

// Route point kinds of the coloured route.
constexpr int kRoutePointWithin = 1;
constexpr int kRoutePointOver = 2;

class SWRoutingManager {
public:
    SWRoutingManager();
    ~SWRoutingManager();
    SWRoutingManager(const SWRoutingManager&) = delete;
    SWRoutingManager& operator=(const SWRoutingManager&) = delete;

    // Slot 1 or 2; any other number means the active slot.
    bool HasRoute(int slot) const;
    bool SetActiveSlot(int slot);
    void SwapSlots();
    int GetActiveSlot() const { return activeSlot; }
    // 0 the active slot, 1 or 2 that slot, else null. Valid until the next load, swap or limit change.
    const std::vector<TWRoutePoint>* GetRoutePoints(int slot) const;
    // The active slot's quantities; null when it has none.
    const std::vector<TWParam>* GetWeatherParams() const;
    // The active answer's route name; "Unnamed" without RouteId; empty without an answer.
    std::string GetRouteName() const;
    std::string GetLastError() const { return lastError; }
    // The active slot's trees (or of slot 1/2); null when empty.
    const SWRouting::Response* GetResponse(int slot = 0) const;
    const SWRouting::Request* GetRequest(int slot = 0) const;

    // Limits: stored less 0.01 so that a value equal to the limit counts as over; both slots recoloured.
    void SetWindLimit(double knots);
    void SetWaveLimit(double metres);
    double GetWindLimit() const;
    double GetWaveLimit() const;
    void SetRelativeDirectionMode(int mode);
    int GetRelativeDirectionMode() const { return relativeDirectionMode; }

    // Loads an answer (.rsp, with its .prc beside it) into slot 1 (1) or slot 2 (anything else); an empty
    // path only empties the slot. False with lastError on failure.
    bool LoadRoutingFiles(const QString& answerPath, int slot);

    // An answer received in the exchange folder becomes the route file beside it (".lst"); the slots are
    // not touched.
    bool LoadExchangeFiles(const QString& answerPath, int laneDefault, int speedDefault, int turnDefault);
    // Writes the answer's route as a route file of $PVRK sentences. Null trees mean the active slot's.
    bool ResponseToRouteFile(const QString& path, int laneDefault, const SWRouting::Response* response,
                             const SWRouting::Request* request, int speedDefault, int turnDefault);

    bool BuildWeatherParams(int slot);
    bool BuildRouteColoring(int slot);
    // The time at which leg i crosses a limit (date-time numbers, or automation dates with oleDates);
    // 0 without a single crossing. upward is written only with a non-zero result.
    double FindLimitCrossing(int leg, bool* upward, bool oleDates, int slot) const;

private:
    RouteSlot& Slot(int slot);
    const RouteSlot& Slot(int slot) const;

    double windLimit = 39.99;
    double waveLimit = 7.99;
    int relativeDirectionMode = 0;
    RouteSlot primarySlot;
    RouteSlot secondarySlot;
    int activeSlot = 1;
    std::string lastError;
};

// "YYYY-MM-DDThh:mm:ss" read by position, without zone: days since 30 December 1899. Fewer than 19
// characters give 0; throws std::runtime_error for an impossible date or time.
double ParseRoutingTime(const std::string& text);
// "DDMM.mmm,N,DDDMM.mmm,E" of a route file from degrees.
std::string FormatRoutePosition(double lon, double lat);
