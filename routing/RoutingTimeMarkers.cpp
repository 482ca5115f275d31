/*
 * Turns one moment into two ship positions, one for each route, which it leaves in WpDlg for the
 * chart.
 */
#include "routing/RoutingTimeMarkers.h"

#include "routes/WpDlg.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "xmlbinding/RoutingResponse.h"

#include <QWidget>

// Takes 0.01 off each limit that is set, so 8.0 becomes 7.99 and a value of exactly 8.0 already
// lies above it; 0 stays 0.
RoutingLimits LimitsOf(const SWRoutingManager& manager)
{
    const auto stored = [](double limit) { return limit != 0.0 ? limit - 0.01 : 0.0; };
    return {stored(manager.GetWindLimit()), stored(manager.GetWaveLimit())};
}

bool MarkRoutesAtTime(double dateTime)
{
    SWRoutingManager* m = RoutingManager();
    if (!m || !WpDlg)
        return false;
    // Index k pairs the primary route with slot 1 and the secondary with slot 2.
    const R_typ* routes[2] = {&PrimaryRoute, &SecondaryRoute};
    bool shown = false;
    for (int k = 0; k < 2; ++k) {
        bool on = false;
        if (routes[k]->id != 0 && m->HasRoute(k + 1)) {
            const SWRouting::Response* r = m->GetResponse(k + 1);
            on = RoutePositionAtTime(r ? r->getEvaluatedRoute() : nullptr, &WpDlg->positionAtTime[k], dateTime);
        }
        // Written for both routes even on failure, so an old marker does not stay valid.
        WpDlg->positionAtTimeValid[k] = on;
        shown = shown || on;
    }
    if (shown && MainWindow())
        MainWindow()->RefreshChartScreen(true);
    return shown;
}
