// Clicks on the active route's waypoints on the chart: the next waypoint and the waypoint check range.
#include "mainwindow/WaypointCheckPick.h"

#include "chartengine/MapView.h"
#include "routes/EtaList.h"
#include "routes/EtaListRows.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCheckPickPixels = 10;

// The first waypoint of the active primary route from index `from` on within the pick distance of the cursor.
int WaypointUnderCursor(int from = 0)
{
    const R_typ& r = PrimaryRoute;
    // Without a map, a stored route or the ready mode nothing can be picked; -1 is a miss to both
    // callers.
    if (!g_map || r.id == 0 || r.mode != kRouteReady)
        return -1;
    for (int i = std::max(from, 0); i < std::min(r.count, kMaxRouteWaypoints); ++i) {
        const GeoPoint p = r.wp[static_cast<std::size_t>(i)].Position();
        TPoint at{};
        // A waypoint that has no screen point is skipped. The pick zone is a square: 10 pixels off
        // in both axes hits, 11 in one axis misses. Where zones overlap the lowest index wins.
        if (g_map->GeoToPoint(&p, &at) && std::abs(at.x - chartCursor.CursorPoint.x) <= kCheckPickPixels &&
            std::abs(at.y - chartCursor.CursorPoint.y) <= kCheckPickPixels)
            return i;
    }
    return -1;
}

} // namespace

bool PickCheckRangeWaypoint()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return false;
    const int i = WaypointUnderCursor();
    if (i < 0)
        return false;
    // Done only after a hit, so a click on open water leaves the ETA waypoint unset.
    if (RouteMonitor.EtaWaypoint == -1)
        RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
    MoveEtaToolMarks(i);
    main->Area(MainArea::WaypointCheck)
        ->setVisible(RouteMonitor.EtaTool.EtaToolStart >= 0 && RouteMonitor.EtaTool.EtaToolEnd >= 0);
    if (QWidget* entry = main->Area(MainArea::WaypointCheckEntry); entry->height() != 25)
        entry->setFixedHeight(25);
    main->UpdateWaypointPanel(-1);
    main->ArrangeToolWindows();
    // The cast also covers a tool window that is not there: null stays null and the update is
    // skipped.
    if (auto* list = dynamic_cast<TEtaList*>(FindToolWindow("EtaList")); list && list->isVisible())
        list->Update();
    ChartRedrawPending = true;
    return true;
}

bool PickNextWaypoint()
{
    // The search starts at the to-waypoint, so a waypoint already passed cannot be chosen even
    // when it lies under the cursor.
    const int i = WaypointUnderCursor(RouteMonitor.ToWaypoint);
    if (i < 0)
        return false;
    ChooseEtaWaypoint(i);
    // Read back from the monitor instead of using i, so the number shown is whatever
    // ChooseEtaWaypoint left there.
    RouteMonitor.NextWaypointShown = RouteMonitor.EtaWaypoint;
    if (EtaList && EtaList->isVisible())
        EtaList->Update();
    return true;
}
