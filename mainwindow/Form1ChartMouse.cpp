// The chart paint box's mouse events: a press is the cursor action, a release only notes operator activity,
// and a move keeps the chart cursor current and feeds everything that follows it.
#include "alerts/AlertStep.h"
#include "chartengine/ChartPanel.h"
#include "chartengine/MapView.h"
#include "chartlibrary/FormMU.h"
#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "mainwindow/AutoHide.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayPrimitives.h"
#include "sensors/CameraAim.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <QMouseEvent>

#include <cstdlib>
#include <vector>

namespace {

// Takes a snapshot of everything the cursor can hover over, for FindHovered. The danger marks go
// in as a pointer to the shared list, so the result is for immediate use; waypoints and labels are
// copied as screen points in their original order, which keeps a position in the copy equal to the
// index in the route or label list.
HoverInputs CurrentHoverInputs(const std::vector<infolabeltyp>& infoLabels)
{
    HoverInputs in;
    in.scaleStepIndex = StartupSteps.ScaleStepIndex;
    in.dangerHighlightsShown = chartCursor.DangerHighlightsShown;
    in.dangers = &chartCursor.DangerHighlightMarks;
    // The waypoints of the route in use, primary or secondary.
    const R_typ& route = CurrentRoute ? *CurrentRoute : PrimaryRoute;
    in.activeRouteShown = route.mode == kRouteReady;
    // The second bound holds even if the route's count is larger than kMaxRouteWaypoints. A route
    // that is not ready leaves the list empty, so none of its waypoints can be hovered.
    if (in.activeRouteShown)
        for (int i = 0; i < route.count && i < kMaxRouteWaypoints; ++i) {
            const WP_typ& wp = route.wp[static_cast<std::size_t>(i)];
            in.activeRouteWaypoints.push_back({wp.screenPos[0], wp.screenPos[1]});
        }
    for (const infolabeltyp& label : infoLabels)
        in.infoLabels.push_back({label.x, label.y});
    return in;
}

// An unset hook counts as no vertex selected.
bool ManualUpdateVertexSelected()
{
    const auto& hook = cursorRows.CursorServiceHooks.manualUpdateVertexSelected;
    return hook && hook();
}

// Modes under which every move recomposes the chart screen.
bool FollowingModeActive()
{
    // The bearing tool counts only until its end is frozen, since after that its line no longer
    // follows the mouse. The hover terms are read after MapBoxMouseMove has stored the new hover
    // result, so they describe the current position.
    return (cursorModes.ChartTools.bearingToolOn && !cursorModes.ChartTools.bearingEndFrozen) ||
           chartCursor.HoverDanger >= 0 || chartCursor.HoverActiveWaypoint >= 0 ||
           chartCursor.CameraAimFollows || cursorModes.ChartTools.routeIndexEntryActive ||
           cursorModes.ChartTools.lineSelectionActive || cursorModes.ChartTools.anchorMoveActive ||
           cursorModes.ChartTools.dragCursorShown || ManualUpdateVertexSelected();
}

} // namespace

// MapPanel must already exist and be a ChartPanel, because the static cast does not check it.
// Without mouse tracking Qt reports moves only while a button is held, and the hover and cursor
// readouts would stand still otherwise.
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
    if (g_map && mainWindowState.InitialsLoaded && x <= SystemValues.ScreenWidth) {
        chartCursor.CursorPoint = {x, y};
        // PointToGeo works on a copy, so the stored cursor point cannot be altered through the
        // pointer.
        TPoint at = chartCursor.CursorPoint;
        g_map->PointToGeo(&at, &CursorGeo);
        RouteCommand.CursorPosition = CursorGeo;
        // The vertex being edited in the manual update window takes the click before any other pick.
        if (ManualUpdateChartClick(button, CursorGeo)) {
            NoteOperatorActivity(0);
            RefreshChartScreen(false);
            return;
        }
    }
    // Also reached when the position update above was skipped, for example before the initials are
    // loaded; CursorGeo then still holds its earlier value.
    CursorAction(sender, button, shift, x, y);
}

void TForm1::MapBoxMouseUp(QObject*, int, Qt::KeyboardModifiers, int, int)
{
    NoteOperatorActivity(0);
}

void TForm1::MapBoxMouseMove(QObject*, Qt::KeyboardModifiers, int x, int y)
{
    // A repeated event at the same point is dropped here, so a still mouse causes no hover search
    // and no recomposing.
    if ((x == chartCursor.CursorPoint.x && y == chartCursor.CursorPoint.y) || x > SystemValues.ScreenWidth ||
        !mainWindowState.InitialsLoaded)
        return;
    // A one-pixel step is not operator activity, though the cursor still follows it: from (100,
    // 100), a move to (101, 101) notes nothing, while (102, 100) does. The comparison needs the
    // old point, so it must come before CursorPoint is overwritten.
    if (std::abs(x - chartCursor.CursorPoint.x) > 1 || std::abs(y - chartCursor.CursorPoint.y) > 1) {
        NoteOperatorActivity(0);
        chartCursor.CursorMoved = true;
    }
    const CursorServices& hooks = cursorRows.CursorServiceHooks;
    CallHook(hooks.noticeHint, x, y);
    if (chartCursor.ScaleHintsShown) {
        chartCursor.ScaleHintsShown = false;
        CallHook(hooks.scaleStatusWithoutHints);
    }

    chartCursor.PointerArea = 0;
    chartCursor.CursorPoint = {x, y};
    if (g_map) {
        TPoint at = chartCursor.CursorPoint;
        g_map->PointToGeo(&at, &CursorGeo);
    }
    RouteCommand.CursorPosition = CursorGeo;
    CallHook(hooks.weatherAtCursor, CursorGeo.lon, CursorGeo.lat);

    // Rubber band of the route or line being drawn: the next, not yet entered point follows the cursor.
    if (CurrentRoute && CurrentRoute->mode == kRouteDrawn && cursorModes.EnteredPointCount >= 0 &&
        cursorModes.EnteredPointCount < kMaxRouteWaypoints) {
        // The count of entered points is also the index of the next one: with three points
        // entered, wp[3] follows the cursor and grid rows 2 and 3 are refreshed.
        WP_typ& next = CurrentRoute->wp[static_cast<std::size_t>(cursorModes.EnteredPointCount)];
        next.screenPos[0] = chartCursor.CursorPoint.x;
        next.screenPos[1] = chartCursor.CursorPoint.y;
        next.lon = CursorGeo.lon;
        next.lat = CursorGeo.lat;
        CallHook(hooks.waypointGridRow, cursorModes.EnteredPointCount - 1);
        CallHook(hooks.waypointGridRow, cursorModes.EnteredPointCount);
    }
    // For a line only the screen point follows the cursor here; no geographic position is stored.
    if (cursorModes.LineEditMode == 2 && cursorModes.EnteredPointCount >= 0 &&
        cursorModes.EnteredPointCount < kMaxLinePoints)
        cursorModes.LineScreenPoints[cursorModes.EnteredPointCount] = chartCursor.CursorPoint;
    CallHook(hooks.tideCurrentValues);
    ShowCursorLongitude(CursorGeo.lon, CursorGeo.lat);

    const HoverResult hover =
        FindHovered(CurrentHoverInputs(overlayMarks.InfoLabels), chartCursor.CursorPoint);
    chartCursor.HoverDangerList = hover.dangerList;
    chartCursor.HoverDanger = hover.danger;
    chartCursor.HoverActiveWaypoint = hover.activeWaypoint;
    chartCursor.HoverInfoLabel = hover.infoLabel;
    // The change flags accumulate, so a change stays pending until a recompose below consumes it,
    // even if later moves report none.
    chartCursor.HoverChanged = chartCursor.HoverChanged || hover.changed;
    chartCursor.HoverWaypointChanged = chartCursor.HoverWaypointChanged || hover.waypointChanged;

    // A waypoint or line point being moved goes with the cursor.
    if (cursorModes.DraggedWaypoint > 0) {
        // DraggedWaypoint counts from 1 and zero means no drag, while prev is the zero-based index
        // of the point before it. Dragging waypoint 4 moves wp[3] and gives prev 2; waypoint 1 has
        // no predecessor, so prev is 0, the point itself.
        const int prev = cursorModes.DraggedWaypoint < 2 ? 0 : cursorModes.DraggedWaypoint - 2;
        if (CurrentRoute && CurrentRoute->mode == kRouteEdited &&
            cursorModes.DraggedWaypoint <= kMaxRouteWaypoints) {
            WP_typ& moved = CurrentRoute->wp[static_cast<std::size_t>(cursorModes.DraggedWaypoint - 1)];
            moved.lon = CursorGeo.lon;
            moved.lat = CursorGeo.lat;
            moved.screenPos[0] = chartCursor.CursorPoint.x;
            moved.screenPos[1] = chartCursor.CursorPoint.y;
            const WP_typ& before = CurrentRoute->wp[static_cast<std::size_t>(prev)];
            cursorModes.StartPoint = {before.screenPos[0], before.screenPos[1]};
            // Waypoint 4 refreshes rows 2 and 3; waypoint 1 refreshes row 0 alone.
            if (cursorModes.DraggedWaypoint > 1)
                CallHook(hooks.waypointGridRow, cursorModes.DraggedWaypoint - 2);
            CallHook(hooks.waypointGridRow, cursorModes.DraggedWaypoint - 1);
        }
        if (cursorModes.LineEditMode == 3 && cursorModes.DraggedWaypoint <= kMaxLinePoints) {
            cursorModes.StartPoint = cursorModes.LineScreenPoints[prev];
            cursorModes.LineScreenPoints[cursorModes.DraggedWaypoint - 1] = chartCursor.CursorPoint;
        }
    }
    if (chartCursor.CameraAimFollows) {
        // Both forms are stored because the light captions recompute the screen point from the
        // geographic one when the chart moves.
        chartCursor.CameraAimGeo = CursorGeo;
        chartCursor.CameraAimPoint = chartCursor.CursorPoint;
        PublishCameraAimOfChart(CameraControlState == 2);
    }
    if (ManualUpdateVertexSelected())
        CallHook(hooks.manualUpdateMoveVertex, CursorGeo.lon, CursorGeo.lat);

    // At most one recompose per move. A following mode redraws without clearing the hover flags,
    // and otherwise only one flag is consumed, so a pending waypoint change can cause a further
    // recompose on the next move.
    bool recompose = FollowingModeActive();
    if (!recompose && chartCursor.HoverChanged) {
        chartCursor.HoverChanged = false;
        recompose = true;
    } else if (!recompose && chartCursor.HoverWaypointChanged) {
        chartCursor.HoverWaypointChanged = false;
        recompose = true;
    }
    if (recompose) {
        ++chartCursor.MouseMoveRecomposeCount;
        RefreshChartScreen(false);
    }
    UpdateBearingReadouts(true);

    // Tool bars and the side panel follow the pointer when their "Hide" boxes are ticked.
    AutoHideState& hide = ChartAutoHide;
    // The state is read afresh from the widgets on each move, since other code may have shown or
    // hidden them. isHidden reports only an explicit hide, so a bar whose parent window is not on
    // screen still counts as shown.
    hide.screenWidth = SystemValues.ScreenWidth;
    hide.screenHeight = SystemValues.ScreenHeight;
    hide.toolBar1Shown = !ToolBar1->isHidden();
    hide.toolBar1Height = ToolBar1->height();
    hide.toolBar2Shown = !ToolBar2->isHidden();
    hide.toolBar2Width = ToolBar2->width();
    hide.logoShown = pnLogo && !pnLogo->isHidden();
    hide.mainPanelShown = !MainPanel->isHidden();
    hide.slavePanelShown = SlavePanel && !SlavePanel->isHidden();
    if (SlavePanel)
        hide.slavePanelTop = SlavePanel->y();
    const AlarmPanelResult& alertPanel = CurrentAlertStep().panel;
    hide.alarmKeepsPanel = alertPanel.shown && alertPanel.AlarmShown;
    hide.waypointPanelHolds = SetupParameters.tc_ap_type != 3 && WpPanel && !WpPanel->isHidden();
    // ApplyAutoHide works on the state in place; zero ends the move here, without touching the
    // widgets or rearranging the tool windows.
    if (ApplyAutoHide(hide, x, y) == 0)
        return;
    ToolBar1->setVisible(hide.toolBar1Shown);
    ToolBar2->setVisible(hide.toolBar2Shown);
    // The logo stands at the foot of the side bar: it goes and comes back with it.
    if (pnLogo && pnLogo->isHidden() == hide.logoShown && (MainIniValues.UseToolBar2 || !hide.logoShown)) {
        // The logo is touched only when its present state differs from the wanted one. UseToolBar2
        // restricts only its return; hiding is possible without it.
        pnLogo->setVisible(hide.logoShown);
        if (hide.logoShown)
            pnLogo->raise();
    }
    MainPanel->setVisible(hide.mainPanelShown);
    if (SlavePanel) {
        SlavePanel->setVisible(hide.slavePanelShown);
        SlavePanel->move(SlavePanel->x(), hide.slavePanelTop);
        if (hide.slavePanelShown)
            SlavePanel->raise();
    }
    // Comes last, so that the tool windows are arranged after the bars and panels have taken their
    // new state.
    ArrangeToolWindows();
}
