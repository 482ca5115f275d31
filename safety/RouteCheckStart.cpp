#include "safety/RouteCheckStart.h"

#include "chartengine/MapView.h"
#include "safety/RouteCheckLegs.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "voyage/FormReport.h"

bool CheckRoute(MapView* view, RouteCheckStartState& start)
{
    R_typ* route = CurrentRoute;
    if (!view || !route || route->id == 0 || route->count == 0)
        return false;
    const bool primary = route == &PrimaryRoute;
    const R_typ& other = primary ? SecondaryRoute : PrimaryRoute;
    if (other.checkState > 0) {
        route->checkState = kRouteCheckWaiting;
        return false;
    }
    // A route report on screen follows the route it shows.
    if (FormReport && FormReport->isVisible() && FormReport->ReportType == kRouteReport)
        FormReport->UpdateScreenRoute();
    route->checkState = kRouteCheckRunning;
    if (start.showPanel)
        start.showPanel(primary ? "Checking route 1" : "Checking route 2");
    view->ClearRouteCheckLegs();
    BuildRouteCheckAreas(*route, [view](const TRouteCheckLeg& leg) { view->AddRouteCheckLeg(&leg); });
    // A route reversed while it is checked is checked again when the result comes.
    start.checkedForward = cursorModes.RouteForward;
    view->StartRouteCheck(primary);
    return true;
}
