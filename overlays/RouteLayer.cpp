// The routes in the live layer: the primary and the secondary route with the state of route monitoring and
// the route settings.
#include "overlays/RouteLayer.h"

#include "overlays/BufferedRouteLegs.h"
#include "overlays/RouteDrawing.h"
#include "overlays/RouteWaypointLabels.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/OutputSettings.h"
#include "settings/HighlightNotices.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"

#include <QCheckBox>
#include <QVariant>
#include <QWidget>

RouteDrawInputs CurrentRouteDrawInputs(bool primary)
{
    RouteDrawInputs in;
    in.primary = primary;
    in.monitoring = RouteMonitor.RouteMonitoringOn;
    in.activeWaypoint = RouteMonitor.RouteMonitoringOn ? RouteMonitor.ToWaypoint : -1;
    in.wheelOverClock = RouteMonitor.EtaClock;
    in.wolDistHundredths = SetupParameters.wol_dist;
    in.routeHighlightFlags = MainIniValues.RouteHighlightFlags;
    in.thickNightSightlines = MainIniValues.ThickNightSightlines;
    in.colourScheme = SetupParameters.colour_scheme;
    in.routeHighlightAlways = MainIniValues.RouteHighlightAlways;
    in.forwardDirection = cursorModes.RouteForward;
    in.placedCount = cursorModes.EnteredPointCount;
    // The windows whose state the drawing follows: the route window's "Lane" and "Info" boxes, the
    // weather and weather-routing windows, the course-deviation panel and the alerts window's results.
    const QWidget* wpDlg = FindToolWindow("WpDlg");
    const QCheckBox* lanes = wpDlg ? wpDlg->findChild<QCheckBox*>(QStringLiteral("ckShowLanes")) : nullptr;
    in.showLanes = !lanes || lanes->isChecked();
    in.showInfo = OutputSettings.TrackControlAvailable || SetupParameters.info_lane != 0;
    in.weatherWindowVisible = ToolWindowVisible("WeatherDlg2");
    in.routingWindowVisible = ToolWindowVisible("SWRoutingDlg");
    in.routePanelVisible = CourseDeviationPanelShown();
    const QWidget* alerts = FindToolWindow("AlarmDlg");
    in.alertWindowShowsThisRoute = AlertsWindowListsRouteResults() && alerts &&
                                   alerts->property("routeResultSource").toInt() == (primary ? 1 : 2);
    in.hoveredWaypoint = chartCursor.HoverActiveWaypoint;
    in.cursorPosition = CursorGeo;
    return in;
}

void DrawRoutesOnChart(QPainter& canvas, const OverlayContext& view)
{
    // The secondary route first, so the primary one lies on top. The route in the slot leaves the legs
    // being entered or moved to the live layer.
    for (R_typ* slot : {&SecondaryRoute, &PrimaryRoute}) {
        const RouteDrawInputs in = CurrentRouteDrawInputs(slot == &PrimaryRoute);
        if (slot == CurrentRoute)
            DrawBufferedRouteLegs(canvas, view, *slot, in, cursorModes.EnteredPointCount,
                                  cursorModes.DraggedWaypoint);
        else
            DrawRouteLegs(canvas, view, *slot, in);
    }
    if (CurrentRoute)
        DrawWaypointLabels(canvas, view, *CurrentRoute, CurrentWaypointLabelInputs(*CurrentRoute));
}
