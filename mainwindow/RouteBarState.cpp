/*
 * Holds the route bar's shared values and one reset that clears them together with the route-entry
 * flags.
 */
#include "mainwindow/RouteBarState.h"

int RouteBarIdleCountdown = 0;
std::int32_t PreviousRouteId = 0;
int SelectionPurpose = 0;

void ResetRouteBarState()
{
    RouteBarIdleCountdown = 0;
    RouteRefreshRequest = false;
    RouteChanged = false;
    PreviousRouteId = 0;
    SelectionPurpose = 0;
    LastActiveRouteId = 0;
}
