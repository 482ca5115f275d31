// Early warnings at the points of the monitored route.
#include "routes/CriticalPoints.h"

#include "alerts/AlarmManager.h"
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/OwnShipSensorState.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"

#include <algorithm>
#include <cstddef>

namespace {

// Passed to AlarmMgr as the alert number of a critical point; the slot goes with it, so two slots
// raise separate alerts.
constexpr int kPointInfoAlert = 260;

// The index is not checked here, so a slot from outside has to pass ValidSlot first.
WP_typ& Slot(int slot)
{
    return PrimaryRoute.wp[static_cast<std::size_t>(slot)];
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < kRouteSlotCount;
}

} // namespace

double CriticalPointDistance(int slot, double sog)
{
    const WP_typ& w = Slot(slot);
    // By time, 12 knots and a value of 10 minutes give 12 * 10 / 60 = 2 NM, so the distance
    // shrinks as own ship slows.
    if (w.warnKind == 1)
        return sog * w.warnValue / 60.0;
    if (w.warnKind == 0)
        return 0.0;
    return w.warnValue;
}

std::string CriticalPointText(int slot, bool isWaypoint)
{
    // Waypoint slots count from 0 and extra points from 501, so slot 0 reads WP 1 and slot 501
    // reads CP 1.
    return isWaypoint ? "Critical point at WP " + std::to_string(slot + 1)
                      : "Critical point CP " + std::to_string(slot - 500);
}

int CheckCriticalPoint(int slot, bool isWaypoint)
{
    if (!ValidSlot(slot))
        return -1;
    const double warning = CriticalPointDistance(slot, OwnShipState.sog);
    double distance = 0.0, bearing = 0.0;
    const GeoPoint own{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
    RhumbBearingDistance(distance, bearing, own, Slot(slot).Position());
    // A waypoint passed between two checks gives its warning now.
    if (isWaypoint && slot == RouteMonitor.ToWaypoint && slot >= 1 && Slot(slot - 1).warnKind > 0 &&
        Slot(slot - 1).cpAlerted == 0) {
        // Equal distances pass the test below whatever the real range is. From here on slot means
        // the passed waypoint, so the to-waypoint keeps its cpAlerted and stays open for a later
        // check.
        distance = warning;
        --slot;
    }
    if (distance > warning)
        return -1;
    if (AlarmMgr)
        AlarmMgr->Raise(slot, kPointInfoAlert, CriticalPointText(slot, isWaypoint));
    RouteMonitor.LastCriticalPoint = slot;
    Slot(slot).cpAlerted = 1;
    mainWindowState.ChartRedrawRequest = true;
    mainWindowState.RedrawReason = 16;
    return slot;
}

void CheckRouteCriticalPoints(const std::function<void(int slot, bool isWaypoint)>& check)
{
    const R_typ& r = PrimaryRoute;
    if (r.id == 0 || !RouteMonitor.RouteMonitoringOn || RouteMonitor.TcStartCheck != 0)
        return;
    // A negative to-waypoint starts at slot 0, and the cut at kMaxRouteWaypoints keeps the loop
    // out of the extra point slots.
    for (int i = std::max(RouteMonitor.ToWaypoint, 0); i < std::min(r.count, kMaxRouteWaypoints); ++i)
        if (r.wp[static_cast<std::size_t>(i)].cpAlerted == 0)
            check(i, true);
    const int extras = std::min<int>(r.extraCount, kMaxExtraPoints);
    for (int i = kFirstExtraPointSlot; i < kFirstExtraPointSlot + extras; ++i)
        if (r.wp[static_cast<std::size_t>(i)].cpAlerted == 0)
            check(i, false);
}

void BlinkCriticalPoint()
{
    // A last point of 0 means there is nothing to blink.
    if (RouteMonitor.LastCriticalPoint == 0 || !ValidSlot(RouteMonitor.LastCriticalPoint))
        return;
    WP_typ& w = Slot(RouteMonitor.LastCriticalPoint);
    w.cpAlerted = w.cpAlerted ? 0 : 1;
    mainWindowState.ChartRedrawRequest = true;
    mainWindowState.RedrawReason = 24;
}

int CriticalPointWaypoint(const R_typ& route, int slot)
{
    const int extras = std::clamp<int>(route.extraCount, 0, kMaxExtraPoints);
    if (slot < kFirstExtraPointSlot || slot >= kFirstExtraPointSlot + extras)
        return -1;
    const int count = std::clamp<int>(route.count, 0, kMaxRouteWaypoints);
    const int recorded = route.wp[static_cast<std::size_t>(slot)].number;
    if (recorded >= count)
        return -1;
    // A recorded 3 gives 3 when that waypoint has its direction flag and 4 when it has none. With
    // 5 waypoints, a recorded 4 without the flag gives 5, which is past the end and returns -1.
    const int waypoint = recorded + (route.wp[static_cast<std::size_t>(recorded)].forward == 0 ? 1 : 0);
    return waypoint < count ? waypoint : -1;
}

bool CriticalPointPassed(const R_typ& route, int slot, int approached)
{
    const int waypoint = CriticalPointWaypoint(route, slot);
    // The -1 of a slot without a point must be ruled out first, as it would compare as passed.
    return waypoint >= 0 && waypoint < approached;
}
