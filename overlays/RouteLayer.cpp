// The routes in the live layer: the primary and the secondary route with the state of route monitoring and
// the route settings.
#include "overlays/RouteLayer.h"

#include "app/MainIniValues.h"
#include "app/SetupParameters.h"
#include "overlays/RouteDrawing.h"
#include "overlays/RouteWaypointLabels.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteRecords.h"

RouteDrawInputs CurrentRouteDrawInputs(bool primary)
{
    RouteDrawInputs in;
    in.primary = primary;
    in.monitoring = RouteMonitoringOn;
    in.activeWaypoint = RouteMonitoringOn ? ToWaypoint : -1;
    in.wheelOverClock = EtaClock;
    in.wolDistHundredths = SetupParameters.wol_dist;
    in.routeHighlightFlags = RouteHighlightFlags;
    in.thickNightSightlines = ThickNightSightlines;
    in.colourScheme = SetupParameters.colour_scheme;
    return in;
}

void DrawRoutesOnChart(QPainter& canvas, const OverlayContext& view)
{
    // The secondary route first, so the primary one lies on top.
    DrawRouteLegs(canvas, view, SecondaryRoute, CurrentRouteDrawInputs(false));
    DrawRouteLegs(canvas, view, PrimaryRoute, CurrentRouteDrawInputs(true));
    if (CurrentRoute)
        DrawWaypointLabels(canvas, view, *CurrentRoute, CurrentWaypointLabelInputs(*CurrentRoute));
}
