// The route records and the two permanent routes.
#include "state/RouteRecords.h"

#include "state/SettingsRepairs.h"
#include "state/SetupParameters.h"

#include <utility>

R_typ PrimaryRoute;
R_typ SecondaryRoute;
// SwapRoutes exchanges contents, not addresses: this pointer stays on its record and then sees the
// other route's data.
R_typ* CurrentRoute = &PrimaryRoute;

void ClearRoute(R_typ& route)
{
    // Slots go back to their member initialisers, so forward is 1 again and the route defaults are
    // 0.
    route = R_typ{};
}

void SwapRoutes(R_typ& a, R_typ& b)
{
    std::swap(a, b);
}

void FillRouteDefaults(R_typ& route)
{
    if (route.defaultSpeed == 0)
        route.defaultSpeed = kFallbackDefaultSpeed;
    if (route.defaultLane == 0)
        route.defaultLane = kFallbackDefaultLane;
    if (route.defaultTurnRadius == 0)
        route.defaultTurnRadius = kFallbackDefaultTurnRadius;
}

// Here and in the two functions below, i is not checked and must lie in 0..550. With a default of
// 80, an own speed of 60 gives 60 and 0 gives 80.
int LegSpeedTenths(const R_typ& route, int i)
{
    const int own = route.wp[static_cast<std::size_t>(i)].speed;
    return own != 0 ? own : route.defaultSpeed;
}

int LegLaneHundredths(const R_typ& route, int i)
{
    const int own = route.wp[static_cast<std::size_t>(i)].lane;
    return own != 0 ? own : route.defaultLane;
}

int TurnRadiusHundredths(const R_typ& route, int i)
{
    const int own = route.wp[static_cast<std::size_t>(i)].turnRadius;
    return own != 0 ? own : route.defaultTurnRadius;
}

void ApplyRouteSettingDefaults()
{
    // Must come first: the loop copies the repaired settings over the defaults of both routes.
    RepairRouteDefaults(SetupParameters);
    for (R_typ* route : {&PrimaryRoute, &SecondaryRoute}) {
        route->defaultSpeed = SetupParameters.wp_spd_std;
        route->defaultLane = SetupParameters.wp_index_std;
        route->defaultTurnRadius = SetupParameters.wp_turn_std;
        route->drawScaleStep = 6;
    }
}
