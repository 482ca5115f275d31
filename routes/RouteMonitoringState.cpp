// Route monitoring state.
#include "routes/RouteMonitoringState.h"

RouteMonitoringState RouteMonitor;

// Assigning a fresh object restores every member's default, including the -1 markers.
void ResetRouteMonitoringState()
{
    RouteMonitor = RouteMonitoringState();
}
