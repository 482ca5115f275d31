// The values of the waypoint check panel.
#include "mainwindow/WaypointCheck.h"

#include "common/GeoTexts.h"
#include "common/Trimmed.h"
#include "routes/EtaListRows.h"
#include "routes/RouteMonitoringState.h"
#include "state/ManualEblVrm.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Length of leg i in nautical miles: the curved part in its turn plus the straight part after it.
// The index is clamped to the slot array, so a bad index reads the first or last slot and never
// memory outside the route.
double LegLength(const R_typ& r, int i)
{
    const WP_typ& w = r.wp[static_cast<std::size_t>(std::clamp(i, 0, kRouteSlotCount - 1))];
    return static_cast<double>(w.turnLength) + w.legStraight;
}

// "hh:mm" of the clock time `seconds` in the time mode.
std::string ClockText(double seconds, int timeMode)
{
    // localtime_r below already turns the seconds into local time, so modes 1 and 2 shift them
    // beforehand and mode 0 leaves them alone. time_zone counts in steps of 600 s and wp_t_eta in
    // hours: 6 and 2 give 3600 - 7200 = -3600 s in mode 2.
    if (timeMode == 1)
        seconds += SetupParameters.time_zone * 600.0;
    else if (timeMode == 2)
        seconds += SetupParameters.time_zone * 600.0 - SetupParameters.wp_t_eta * 3600.0;
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    if (seconds < 0.0 || !localtime_r(&t, &parts))
        return "---";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
    return text;
}

std::string Waypoint(int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "WP%d", index + 1);
    return text;
}

} // namespace

WaypointCheckView ComputeWaypointCheck(int speedTenths, long long now, int timeMode)
{
    WaypointCheckView v;
    v.speed = speedTenths * 0.1;
    // The speed divides the distance in the ETA below, so it must not be zero.
    if (v.speed == 0.0)
        v.speed = 0.1;
    char text[kGeoTextSize];
    std::snprintf(text, sizeof text, "%.1f kn", v.speed);
    v.speedText = text;
    v.from = Waypoint(RouteMonitor.EtaTool.EtaToolStart);
    v.to = Waypoint(RouteMonitor.EtaTool.EtaToolEnd);

    // The sum starts at 0.05, which also enters the time to go: legs of 2.30 and 1.42 NM give
    // 3.77, shown as 3.8.
    double d = 0.05;
    if (CurrentRoute)
        for (int i = std::max(RouteMonitor.EtaTool.EtaToolStart, 0);
             i < std::min(RouteMonitor.EtaTool.EtaToolEnd, kMaxRouteWaypoints); ++i)
            d += LegLength(*CurrentRoute, i);
    std::snprintf(text, sizeof text, "%.1f NM", d);
    v.distance = text;
    v.timeToGo =
        TrimmedBlanks(FormatTimeToGo(static_cast<float>(d), static_cast<float>(v.speed), text, false));

    v.etaFrom = v.etaTo = "---";
    if (!RouteMonitor.RouteMonitoringOn)
        return v;
    // A waypoint already passed, or beyond the end of the primary route, has no ETA.
    const auto eta = [&](int w) -> std::string {
        if (w < RouteMonitor.ToWaypoint || w >= PrimaryRoute.count)
            return "---";
        // The distance to go already runs through the turn the ship is in.
        double distance = RouteMonitor.DistToWol;
        // Adds the legs from the to-waypoint up to, but not including, w. For the to-waypoint
        // itself the loop is empty and DistToWol alone counts.
        for (int i = std::max(RouteMonitor.ToWaypoint, 0); i < w; ++i)
            distance += LegLength(PrimaryRoute, i);
        return ClockText(static_cast<double>(now) + distance / v.speed * 3600.0, timeMode);
    };
    v.etaFrom = eta(RouteMonitor.EtaTool.EtaToolStart);
    v.etaTo = eta(RouteMonitor.EtaTool.EtaToolEnd);
    return v;
}

std::string EtaLabelCaption(int timeMode)
{
    if (timeMode == 1)
        return "ETA (UTC):";
    if (timeMode == 2) {
        char text[32];
        const int zone = SetupParameters.wp_t_eta;
        std::snprintf(text, sizeof text, zone >= 0 ? "ETA (+%d):" : "ETA (%d):", zone);
        return text;
    }
    return "ETA:";
}

bool ParseCheckSpeed(const std::string& text, int& tenths)
{
    const std::optional<double> knots = ParseNumericEntry(text, "kn");
    if (!knots)
        return false;
    // The 1e-9 keeps a product that lands a hair below a whole tenth from losing that tenth. 12.57
    // gives 125, and 250 kn is held at 1000.
    tenths = std::clamp(static_cast<int>(std::trunc(*knots * 10.0 + 1e-9)), 0, 1000);
    return true;
}
