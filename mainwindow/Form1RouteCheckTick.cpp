// The end of a route check at the one-second tick: the results shown, the danger marks kept with the
// stored points, and a check that waited for the other route started.
#include "mainwindow/Form1.h"
#include "overlays/ManagerEvents.h"
#include "chartengine/MapView.h"
#include "safety/AlarmDlg.h"
#include "safety/RouteCheckStart.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "userdb/StoredWaypointWrite.h"

namespace {

constexpr int kRouteCheckRedrawReason = 23;

} // namespace

void TForm1::RouteCheckSecondTick()
{
    for (R_typ* r : {&PrimaryRoute, &SecondaryRoute})
        if (r->checkState > 0 && --r->checkState == 0)
            if (routeBarController.RouteCheckStart.hidePanel)
                routeBarController.RouteCheckStart.hidePanel();
    if (!ManagerEvents.RouteCheckFinished)
        return;
    if (g_map) {
        g_map->BeginUpdate();
        g_map->EndUpdate();
    }
    R_typ* const remembered = CurrentRoute;
    ManagerEvents.RouteCheckFinished = false;
    int checked = 1;
    if (SecondaryRoute.checkState > 0) {
        SecondaryRoute.checkState = 0;
        checked = 2;
    } else {
        PrimaryRoute.checkState = 0;
    }
    CurrentRoute = checked == 1 ? &PrimaryRoute : &SecondaryRoute;
    if (AlarmDlg) {
        AlarmDlg->resultSource = checked;
        AlarmDlg->SetRouteCheckResults(true);
        // The window marked the legs in the waypoints; the stored points keep the marks.
        WriteBackDangerFlags(*CurrentRoute, cursorModes.RouteForward);
    }
    if (routeBarController.RouteCheckStart.hidePanel)
        routeBarController.RouteCheckStart.hidePanel();
    if (RouteCommand.WaypointEditor.shown && RouteCommand.WaypointEditor.shown())
        CallHook(RouteCommand.WaypointEditor.updateRoute, true);
    // A route reversed during its check is checked again; otherwise the results are drawn and the checks
    // asked for while this one ran start now (the second waits again while the first runs).
    if (routeBarController.RouteCheckStart.checkedForward != cursorModes.RouteForward) {
        CheckRoute(g_map, routeBarController.RouteCheckStart);
    } else {
        ChartRedrawPending = true;
        mainWindowState.RedrawReason = kRouteCheckRedrawReason;
        for (R_typ* r : {&PrimaryRoute, &SecondaryRoute})
            if (r->checkState == kRouteCheckWaiting) {
                CurrentRoute = r;
                CheckRoute(g_map, routeBarController.RouteCheckStart);
            }
    }
    CurrentRoute = remembered;
}
