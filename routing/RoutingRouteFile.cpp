// A routing answer as a route file of $PVRK sentences, and the reading of an answer pair received from the
// exchange folder into such a file.
#include "routing/SWRoutingManager.h"

#include "common/PrintfText.h"
#include "platform/geodesy/cmgbase.h"
#include "routing/RoutingDocuments.h"
#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// Writes an evaluated route as lines of text: a header, a summary, a default point, then one point
// per waypoint with optional remark lines. LoadExchangeFiles checks an answer pair read from disk
// and passes it to ResponseToRouteFile, which can also take the answer and request held in slot 0.
// The lines are collected in memory first, so the target is touched only once the whole route has
// been formatted. Refusals return false, with lastError saying why where a check sets it;
// exceptions also end as false.
constexpr std::size_t kRouteNameLength = 30;

// Tenths (or minutes) from a value: rounded halves to even, kept within what the route record holds.
int RoundEven(double value)
{
    // Converting infinity or not-a-number to int is undefined, so both become 0.
    if (!std::isfinite(value))
        return 0;
    // The clamp keeps the cast within int. With the default rounding mode 122.5 gives 122 and
    // 123.5 gives 124.
    return static_cast<int>(std::nearbyint(std::clamp(value, -2.0e9, 2.0e9)));
}

// Removes every occurrence, searching from the start again after each one. The part must not be
// empty: an empty one is found at the start each time and the loop would not end.
void EraseNoCase(std::string& text, const std::string& part)
{
    for (;;) {
        const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
            // The cast is needed because tolower is undefined for negative char values, as in
            // accented 8-bit letters.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (it == text.end())
            return;
        text.erase(it, it + static_cast<std::ptrdiff_t>(part.size()));
    }
}

std::string RouteNameRoutingRouteFile(const SWRouting::EvaluatedRoute& route)
{
    std::string name = route.RouteId.value_or(std::string());
    if (name.empty())
        name = "Seaware response " +
               QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toLocal8Bit().toStdString();
    // The markers are dropped only when the name is too long, in the hope of keeping the rest
    // whole: 35 characters with "(optimized)" shrink to 24. What is still too long is cut at 30
    // bytes.
    if (name.size() > kRouteNameLength) {
        EraseNoCase(name, "(evaluated)");
        EraseNoCase(name, "(optimized)");
        if (name.size() > kRouteNameLength)
            name.resize(kRouteNameLength);
    }
    return name;
}

// Request types 1 and 2 count as evaluated, anything else as optimized. The optimizer's goal is
// added only if the request is at hand and its priority is 1 to 4; priority 3, for example, adds
// ",LowestFuel".
std::string TagLine(const SWRouting::Response& response, const SWRouting::Request* request)
{
    if (response.requestType == 1 || response.requestType == 2)
        return "$PVRKI,{TG}SeaWare,Evaluated";
    std::string line = "$PVRKI,{TG}SeaWare,Optimized";
    const SWRouting::OptimizerSettings* opt = request ? request->getOptSettings() : nullptr;
    if (opt) {
        static const char* const suffixes[] = {"", ",ArrivalTime", ",SailingTime", ",LowestFuel",
                                               ",TotalCost"};
        if (opt->Priority >= 1 && opt->Priority <= 4)
            line += suffixes[opt->Priority];
    }
    return line;
}

GeoPoint PositionOfRoutingRouteFile(const SWRouting::PerformanceWaypoint& w)
{
    return GeoPoint{deg2nrm(w.Lon), deg2nrm(w.Lat)};
}

} // namespace

// Writes whole degrees directly followed by minutes with three decimals, latitude first although
// longitude is the first argument. Longitude -70.25 and latitude 12.5 give
// "1230.000,N,07015.000,W".
std::string FormatRoutePosition(double lon, double lat)
{
    const auto part = [](double value, double& minutes) {
        const double a = std::fabs(value);
        const int degrees = static_cast<int>(std::min(a, 360.0));
        minutes = (a - degrees) * 60.0;
        return degrees;
    };
    double latMinutes = 0.0, lonMinutes = 0.0;
    const int latDegrees = part(lat, latMinutes);
    const int lonDegrees = part(lon, lonMinutes);
    return PrintfText("%02d%06.3f,%1s,%03d%06.3f,%1s", latDegrees, latMinutes, lat > 0 ? "N" : "S",
                      lonDegrees, lonMinutes, lon > 0 ? "E" : "W");
}

// A null response stands for the active slot, and then the request is taken from there too, so
// that the two belong together. A given response may come without a request; the speed then comes
// from the first waypoint.
bool SWRoutingManager::ResponseToRouteFile(const QString& path, int laneDefault,
                                           const SWRouting::Response* response,
                                           const SWRouting::Request* request, int speedDefault,
                                           int turnDefault)
{
    try {
        if (!response) {
            response = GetResponse(0);
            request = GetRequest(0);
        }
        if (!response) {
            lastError = "No response is currently loaded.";
            return false;
        }
        std::vector<std::string> lines;
        const SWRouting::EvaluatedRoute* route = response->getEvaluatedRoute();
        if (!route || route->getWaypointCount() < 1 || !route->getWaypointAt(0)) {
            lastError = "The response does not contain any waypoints.";
            return false;
        }
        const int count = route->getWaypointCount();
        lines.emplace_back("$PVRKAD");
        double total = 0.0;
        // Adds up the length of each leg; a pair with a missing waypoint adds nothing.
        for (int i = 0; i + 1 < count; ++i) {
            const auto* a = route->getWaypointAt(i);
            const auto* b = route->getWaypointAt(i + 1);
            if (!a || !b)
                continue;
            const GeoPoint pa = PositionOfRoutingRouteFile(*a), pb = PositionOfRoutingRouteFile(*b);
            double d = 0.0;
            RL_InvPosComputation(&pa, &pb, &d, nullptr);
            total += d;
        }
        lines.push_back(
            PrintfText("$PVRKR,%.01f,%d,%s", total, count, RouteNameRoutingRouteFile(*route).c_str()));

        const SWRouting::PerformanceWaypoint& first = *route->getWaypointAt(0);
        const SWRouting::Route* requested = request ? request->getRoute() : nullptr;
        // Speeds are written in tenths: a setting of 14.5 becomes 145.
        int routeSpeed = requested ? RoundEven(requested->RouteSpeedSetting * 10.0)
                                   : RoundEven(first.LegSpeedSetting * 10.0);
        // A route speed always comes from the request or the first waypoint, so the caller's default is
        // never needed; a speed of 0 becomes 1.0 kn.
        (void)speedDefault;
        if (routeSpeed == 0)
            routeSpeed = 10;
        // The first position is written twice: here with the route's defaults, and again in the
        // loop as the first numbered waypoint.
        lines.push_back(PrintfText("$PVRKP,8,%s,%d,%d,%d,0,L,N,0",
                                   FormatRoutePosition(first.Lon, first.Lat).c_str(), laneDefault,
                                   turnDefault, routeSpeed));

        // Declared outside the loop so that a leg type not handled below keeps the letter of the
        // waypoint before it.
        std::string letter = " ";
        double lastPerformanceSpeed = 0.0;
        for (int i = 0; i < count; ++i) {
            const SWRouting::PerformanceWaypoint* w = route->getWaypointAt(i);
            if (!w)
                continue;
            // The answer's booleans read as 1 for true.
            int speed = w->LegIsSpeedOptimizable == 1 ? 0 : routeSpeed;
            int lane = w->LegIsTrackOptimizable == 1 ? 0 : laneDefault;
            switch (w->LegType) {
            case 1:
                letter = "L";
                break;
            case 2:
                // Type 2 becomes "G" only for legs longer than 300; shorter ones are written like
                // type 1.
                letter = w->LegDistance <= 300.0 ? "L" : "G";
                break;
            case 3:
                // Type 3 takes back the zeros that the optimizable flags may have set above.
                letter = "L";
                speed = routeSpeed;
                lane = laneDefault;
                break;
            default:
                break;
            }
            const SWRouting::Performance* performance = w->getLegPerformance();
            // A calculated speed wins over every choice made so far, including the 0 of an
            // optimizable leg.
            if (performance && performance->Speed > 0.0) {
                speed = RoundEven(performance->Speed * 10.0);
                lastPerformanceSpeed = performance->Speed;
            }
            // The first duration present is used, and both are multiplied by 60: 1.5 becomes 90.
            int stoppage = 0;
            if (w->hasStoppageDuration)
                stoppage = RoundEven(w->StoppageDuration * 60.0);
            else if (w->hasStoppageDurationHours)
                stoppage = RoundEven(w->StoppageDurationHours * 60.0);
            lines.push_back(PrintfText("$PVRKP,9,%s,%d,%d,%d,%d,%1s,N,0",
                                       FormatRoutePosition(w->Lon, w->Lat).c_str(), lane, 0, speed, stoppage,
                                       letter.c_str()));
            // The route's own remarks follow the first waypoint. The identifier after {SW} is how
            // the route finds its answer again. The continue leaves out the setting remarks for
            // this waypoint.
            if (i == 0) {
                lines.emplace_back("$PVRKI,{FR}");
                lines.emplace_back("$PVRKI,{TO}");
                lines.emplace_back("$PVRKI,{OW}");
                lines.push_back(TagLine(*response, request));
                lines.push_back("$PVRKI,{SW}" + response->requestID.value_or(std::string()));
                continue;
            }
            // A speed setting equal to the latest calculated speed would say nothing new and is
            // left out; that speed may come from an earlier waypoint.
            if (w->LegSpeedSetting != 0.0 && w->LegSpeedSetting != lastPerformanceSpeed)
                lines.push_back(PrintfText("$PVRKI,Speed setting: %.2f kn", w->LegSpeedSetting));
            if (w->LegPowerSetting != 0.0)
                lines.push_back(PrintfText("$PVRKI,Power setting: %.2f", w->LegPowerSetting));
            if (w->LegRpmSetting != 0.0)
                lines.push_back(PrintfText("$PVRKI,RPM setting: %.2f", w->LegRpmSetting));
        }

        // A link planted at the name would have the route written where it points: refused.
        const QFileInfo target(path);
        if (target.isSymLink() || (target.exists() && !target.isFile())) {
            lastError = "The route file's name is taken by something that is not a file.";
            return false;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (const std::string& line : lines) {
            file.write(line.data(), static_cast<qint64>(line.size()));
            file.write("\r\n", 2);
        }
        // QSaveFile remembers a failed write and refuses to commit, so the writes above need no
        // checks of their own. An existing route file is replaced only here.
        return file.commit();
    } catch (...) {
        return false;
    }
}

// The checks run in a fixed order: answer parsed, calculation completed, identifier matching,
// request parsed. Nothing is written until all have passed, and the route file is placed beside
// the answer with the extension ".lst".
bool SWRoutingManager::LoadExchangeFiles(const QString& answerPath, int laneDefault, int speedDefault,
                                         int turnDefault)
{
    try {
        const std::unique_ptr<SWRouting::Response> response = ReadResponseFile(answerPath, lastError);
        if (!response)
            return false;
        // A failed calculation is refused before its request is looked at.
        if (response->status != kCalculationCompleted) {
            lastError = FailedStatusText(*response);
            return false;
        }
        // The route finds its answer again by the identifier it carries; an answer filed under another
        // request's name could never be found, or would be found for the wrong route.
        const std::string fileId = PathText(QFileInfo(answerPath).completeBaseName());
        // The comparison is exact, including case. Only the last extension is removed from the
        // file name, so "a.b.rsp" must carry the identifier "a.b".
        if (response->requestID.value_or(std::string()) != fileId) {
            lastError = "The response does not answer request " + fileId + ".";
            return false;
        }
        const std::unique_ptr<SWRouting::Request> request = ReadRequestFile(answerPath, lastError);
        if (!request)
            return false;
        return ResponseToRouteFile(ChangeExtension(answerPath, ".lst"), laneDefault, response.get(),
                                   request.get(), speedDefault, turnDefault);
    } catch (...) {
        return false;
    }
}
