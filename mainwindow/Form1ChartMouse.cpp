// The chart paint box's mouse events: a press is the cursor action, a release only notes operator activity,
// and a move keeps the chart cursor current and feeds everything that follows it.
#include "mainwindow/Form1.h"
#include "chartengine/ChartPanel.h"
#include "chartengine/MapView.h"
#include "chartlibrary/FormMU.h"
#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "mainwindow/AutoHide.h"
#include "overlays/OverlayPrimitives.h"
#include "sensors/CameraAim.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"

#include <QMouseEvent>

#include <cstdlib>

namespace {

HoverInputs CurrentHoverInputs()
{
    HoverInputs in;
    in.scaleStepIndex = ScaleStepIndex;
    in.dangerHighlightsShown = DangerHighlightsShown;
    in.dangers = &DangerHighlightMarks;
    in.activeRouteShown = PrimaryRoute.mode == kRouteReady;
    if (in.activeRouteShown)
        for (int i = 0; i < PrimaryRoute.count && i < kMaxRouteWaypoints; ++i) {
            const WP_typ& wp = PrimaryRoute.wp[static_cast<std::size_t>(i)];
            in.activeRouteWaypoints.push_back({wp.screenPos[0], wp.screenPos[1]});
        }
    for (const infolabeltyp& label : InfoLabels)
        in.infoLabels.push_back({label.x, label.y});
    return in;
}

bool ManualUpdateVertexSelected()
{
    const auto& hook = CursorServiceHooks.manualUpdateVertexSelected;
    return hook && hook();
}

// Modes under which every move recomposes the chart screen.
bool FollowingModeActive()
{
    return (ChartTools.bearingToolOn && !ChartTools.bearingEndFrozen) || HoverDanger >= 0 ||
           HoverActiveWaypoint >= 0 || CameraAimFollows || ChartTools.routeIndexEntryActive ||
           ChartTools.lineSelectionActive || ChartTools.anchorMoveActive || ChartTools.dragCursorShown ||
           ManualUpdateVertexSelected();
}

} // namespace

void TForm1::ConnectMapBoxMouse()
{
    MapBox = MapPanel;
    auto* box = static_cast<ChartPanel*>(MapBox);
    box->setMouseTracking(true);
    box->mousePress = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MapBoxMouseDown(MapBox, MouseButtonNumber(e->button()), e->modifiers(), p.x(), p.y());
    };
    box->mouseMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MapBoxMouseMove(MapBox, e->modifiers(), p.x(), p.y());
    };
    box->mouseRelease = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MapBoxMouseUp(MapBox, MouseButtonNumber(e->button()), e->modifiers(), p.x(), p.y());
    };
}

void TForm1::MapBoxMouseDown(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y)
{
    // The chart may have moved under a still mouse (ship following, keys, a new start): the click counts
    // where it is on the chart now, not where the last move left the cursor.
    if (g_map && mainWindowState.InitialsLoaded && x <= ScreenWidth) {
        CursorPoint = {x, y};
        TPoint at = CursorPoint;
        g_map->PointToGeo(&at, &CursorGeo);
        CursorPosition = CursorGeo;
        // The vertex being edited in the manual update window takes the click before any other pick.
        if (ManualUpdateChartClick(button, CursorGeo)) {
            NoteOperatorActivity(0);
            RefreshChartScreen(false);
            return;
        }
    }
    CursorAction(sender, button, shift, x, y);
}

void TForm1::MapBoxMouseUp(QObject*, int, Qt::KeyboardModifiers, int, int)
{
    NoteOperatorActivity(0);
}

void TForm1::MapBoxMouseMove(QObject*, Qt::KeyboardModifiers, int x, int y)
{
    if ((x == CursorPoint.x && y == CursorPoint.y) || x > ScreenWidth || !mainWindowState.InitialsLoaded)
        return;
    if (std::abs(x - CursorPoint.x) > 1 || std::abs(y - CursorPoint.y) > 1) {
        NoteOperatorActivity(0);
        CursorMoved = true;
    }
    const CursorServices& hooks = CursorServiceHooks;
    CallHook(hooks.noticeHint, x, y);
    if (ScaleHintsShown) {
        ScaleHintsShown = false;
        CallHook(hooks.scaleStatusWithoutHints);
    }

    PointerArea = 0;
    CursorPoint = {x, y};
    if (g_map) {
        TPoint at = CursorPoint;
        g_map->PointToGeo(&at, &CursorGeo);
    }
    CursorPosition = CursorGeo;
    CallHook(hooks.weatherAtCursor, CursorGeo.lon, CursorGeo.lat);

    // Rubber band of the route or line being drawn: the next, not yet entered point follows the cursor.
    if (CurrentRoute && CurrentRoute->mode == kRouteDrawn && EnteredPointCount >= 0 &&
        EnteredPointCount < kMaxRouteWaypoints) {
        WP_typ& next = CurrentRoute->wp[static_cast<std::size_t>(EnteredPointCount)];
        next.screenPos[0] = CursorPoint.x;
        next.screenPos[1] = CursorPoint.y;
        next.lon = CursorGeo.lon;
        next.lat = CursorGeo.lat;
        CallHook(hooks.waypointGridRow, EnteredPointCount - 1);
        CallHook(hooks.waypointGridRow, EnteredPointCount);
    }
    if (LineEditMode == 2 && EnteredPointCount >= 0 && EnteredPointCount < kMaxLinePoints)
        LineScreenPoints[EnteredPointCount] = CursorPoint;
    CallHook(hooks.tideCurrentValues);
    ShowCursorLongitude(CursorGeo.lon, CursorGeo.lat);

    const HoverResult hover = FindHovered(CurrentHoverInputs(), CursorPoint);
    HoverDangerList = hover.dangerList;
    HoverDanger = hover.danger;
    HoverActiveWaypoint = hover.activeWaypoint;
    HoverInfoLabel = hover.infoLabel;
    HoverChanged = HoverChanged || hover.changed;
    HoverWaypointChanged = HoverWaypointChanged || hover.waypointChanged;

    // A waypoint or line point being moved goes with the cursor.
    if (DraggedWaypoint > 0) {
        const int prev = DraggedWaypoint < 2 ? 0 : DraggedWaypoint - 2;
        if (CurrentRoute && CurrentRoute->mode == kRouteEdited && DraggedWaypoint <= kMaxRouteWaypoints) {
            WP_typ& moved = CurrentRoute->wp[static_cast<std::size_t>(DraggedWaypoint - 1)];
            moved.lon = CursorGeo.lon;
            moved.lat = CursorGeo.lat;
            moved.screenPos[0] = CursorPoint.x;
            moved.screenPos[1] = CursorPoint.y;
            const WP_typ& before = CurrentRoute->wp[static_cast<std::size_t>(prev)];
            StartPoint = {before.screenPos[0], before.screenPos[1]};
            if (DraggedWaypoint > 1)
                CallHook(hooks.waypointGridRow, DraggedWaypoint - 2);
            CallHook(hooks.waypointGridRow, DraggedWaypoint - 1);
        }
        if (LineEditMode == 3 && DraggedWaypoint <= kMaxLinePoints) {
            StartPoint = LineScreenPoints[prev];
            LineScreenPoints[DraggedWaypoint - 1] = CursorPoint;
        }
    }
    if (CameraAimFollows) {
        CameraAimGeo = CursorGeo;
        CameraAimPoint = CursorPoint;
        PublishCameraAimOfChart(CameraControlState == 2);
    }
    if (ManualUpdateVertexSelected())
        CallHook(hooks.manualUpdateMoveVertex, CursorGeo.lon, CursorGeo.lat);

    bool recompose = FollowingModeActive();
    if (!recompose && HoverChanged) {
        HoverChanged = false;
        recompose = true;
    } else if (!recompose && HoverWaypointChanged) {
        HoverWaypointChanged = false;
        recompose = true;
    }
    if (recompose) {
        ++MouseMoveRecomposeCount;
        RefreshChartScreen(false);
    }
    UpdateBearingReadouts(true);

    // Tool bars and the side panel follow the pointer when their "Hide" boxes are ticked.
    ChartAutoHide.screenWidth = ScreenWidth;
    ChartAutoHide.screenHeight = ScreenHeight;
    ApplyAutoHide(ChartAutoHide, x, y);
}
