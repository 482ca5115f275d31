#include "safety/RouteCheckStart.h"

#include "chartengine/MapView.h"
#include "safety/RouteCheckLegs.h"
#include "state/RouteRecords.h"
#include "voyage/FormReport.h"

bool CheckRoute(MapView* view)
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
    route->checkState = kRouteCheckRunning;
    view->ClearRouteCheckLegs();
    BuildRouteCheckAreas(*route, [view](const TRouteCheckLeg& leg) { view->AddRouteCheckLeg(&leg); });
    view->StartRouteCheck(primary);
    // A route report on screen follows the route it shows.
    if (FormReport && FormReport->isVisible() && FormReport->ReportType == kRouteReport)
        FormReport->UpdateScreenRoute();
    return true;
}
