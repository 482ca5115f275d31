// Route drawing and editing commands: the entry states on the chart and the one command that ends them,
// run by the bar's controller; the window's handlers forward there.
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NamedWidgets.h"
#include "mainwindow/RouteChartEditing.h"
#include "mainwindow/RouteEntryState.h"
#include "overlays/AutoMode.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteSnapshotSave.h"
#include "routes/UserDataState.h"
#include "safety/RouteCheckStart.h"
#include "sensors/TrackControlState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/RoutePointStore.h"
#include "userdb/RouteReplication.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "routes/WpDlg.h"
#include "windows/userdb/DbObjDlg.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace {

// Size in pixels of the "Invalid turn !" label that CreateRouteDrawing places near the upper left
// corner of the chart panel.
constexpr int kInvalidTurnPanelWidth = 120;
constexpr int kInvalidTurnPanelHeight = 24;

// Sets the checked state from code. Qt emits toggled but not clicked for setChecked, so this is
// not the same as a click by the operator. A missing button is skipped.
void Press(QAbstractButton* button, bool down)
{
    if (button)
        button->setChecked(down);
}

// A missing button counts as not pressed, so the commands can ask without a null test of their
// own.
bool IsPressed(const QAbstractButton* button)
{
    return button && button->isChecked();
}

// Called by DrawPlus, Edit and ParallelIndex after their early exits and before they change the
// route, so the snapshot holds the state from before the command.
void SaveDrawingSnapshot(const char* operation)
{
    SaveRouteSnapshot(3, operation, ProgramFolderPath());
}

void ClearRouteCheckResults()
{
    if (g_map)
        g_map->ClearRouteCheckResults(0);
}

// Every waypoint emptied: notes, positions and the rest of all slots.
void EmptyWaypoints(R_typ& route)
{
    // The loop runs over the whole array, not just the first count slots, so nothing of a longer
    // earlier route stays behind a shorter new one. Id, mode and name are left alone;
    // ReloadFromStore still needs the id after this call.
    for (WP_typ& w : route.wp)
        w = WP_typ{};
    route.count = 0;
    route.extraCount = 0;
}

// The stored route read again into the edited route, which is emptied first. A route that is not stored
// keeps what it holds. The route stays marked as being edited while an entry runs.
void ReloadFromStore(R_typ& route)
{
    // The record is read before anything is emptied: when the read fails, the function returns
    // with the waypoints untouched.
    UserObjectRecord object{};
    if (route.id == 0 || route.id == kUnstoredRouteId ||
        !DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(route.id), &object))
        return;
    EmptyWaypoints(route);
    // The load direction is the opposite of RouteForward and is set for this one load; it is
    // cleared again right after it.
    route.loadReversed = !cursorModes.RouteForward;
    LoadStoredRoute(route, static_cast<std::int32_t>(route.id), [](const GeoPoint& g) {
        TPoint p;
        GeoPoint at = g;
        if (g_map)
            g_map->GeoToPoint(&at, &p);
        return p;
    });
    route.loadReversed = false;
    // The mark follows the edit mode at this moment. DrawPlus and Edit switch the mode on before
    // they reload and get 1; Finish has switched it off by then and gets 0.
    route.inUse = cursorModes.EditModeActive ? 1 : 0;
}

// The autopilot window's track button, wherever that window lives.
QWidget* AutopilotTrackButton(const QWidget* form)
{
    // The children of the given form are searched first, then those of each top-level window,
    // because the button may sit in a window of its own. The result is null when neither has it,
    // so callers test it.
    if (QWidget* button = FindNamedWidget(form, "btnApTrack"))
        return button;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QWidget* button = w->findChild<QWidget*>(QStringLiteral("btnApTrack")))
            return button;
    return nullptr;
}

// A right press on a route entry button that is down: the other stored routes shown during the entry, or not.
void ToggleShowAllRoutesEdit(QObject* sender, int button)
{
    // A sender that is no button casts to null, which IsPressed reports as not pressed, so the
    // setting stays as it is.
    const auto* b = qobject_cast<const QAbstractButton*>(sender);
    if (button != 1 || !IsPressed(b))
        return;
    MainIniValues.MainWindowIni.showAllRoutesEdit = !MainIniValues.MainWindowIni.showAllRoutesEdit;
    ChartRedrawPending = true;
}

// The flag is set even without a chart box, so the state stays right when there is no widget whose
// cursor could change.
void StartChartEntryCursor(QWidget* box, bool on)
{
    cursorModes.ChartTools.dragCursorShown = on;
    if (!box)
        return;
    if (on)
        box->setCursor(Qt::DragMoveCursor);
    else
        box->unsetCursor();
}

} // namespace

// Builds the warning label, hidden at first and owned by MapPanel as its Qt parent, and connects
// the mouse presses of the three entry buttons. The buttons are used without a null test, so they
// must exist before this runs.
void TForm1::CreateRouteDrawing()
{
    WpErrPanel = new QLabel(QStringLiteral("Invalid turn !"), MapPanel);
    WpErrPanel->setObjectName(QStringLiteral("WpErrPanel"));
    WpErrPanel->setAlignment(Qt::AlignCenter);
    WpErrPanel->setAutoFillBackground(true);
    WpErrPanel->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0); color: white; font: bold;"));
    WpErrPanel->resize(kInvalidTurnPanelWidth, kInvalidTurnPanelHeight);
    WpErrPanel->move(8, 8);
    WpErrPanel->hide();
    InstallRouteEditingRows(routeBarController);
    btnDrawRt->mouseDown = [this](int button) { btnDrawRtMouseDown(btnDrawRt, button); };
    btnDrawPlusRt->mouseDown = [this](int button) { btnDrawPlusRtMouseDown(btnDrawPlusRt, button); };
    btnChangeRt->mouseDown = [this](int button) { btnChangeRtMouseDown(btnChangeRt, button); };
}

void TForm1::ShowRoutePanel()
{
    if (RoutePanel)
        RoutePanel->show();
    cursorModes.ChartTools.routePanelVisible = true;
    ArrangeInfoPanels(0);
}

// Entry state lives in three places, the route entry's own state, the controller and cursorModes,
// and is reset in each. For the dragged waypoint -1 means none, since 0 is a valid slot.
void TForm1::LoadRouteDrawingInitials()
{
    ResetRouteEntryState();
    routeBarController.ResetEntryState();
    cursorModes.DraggedWaypoint = -1;
}

void TForm1::btnDrawRtMouseDown(QObject* sender, int button)
{
    ToggleShowAllRoutesEdit(sender, button);
}

void TForm1::btnDrawPlusRtMouseDown(QObject* sender, int button)
{
    ToggleShowAllRoutesEdit(sender, button);
}

void TForm1::btnChangeRtMouseDown(QObject* sender, int button)
{
    ToggleShowAllRoutesEdit(sender, button);
}

void TForm1::RtDrawExecute(QObject* sender)
{
    routeBarController.Draw(sender);
}

void TForm1::RtDrawPlusExecute(QObject* sender)
{
    routeBarController.DrawPlus(sender);
}

void TForm1::RtEditExecute(QObject* sender)
{
    routeBarController.Edit(sender);
}

void TForm1::btnRtIndexExecute(QObject* sender)
{
    routeBarController.ParallelIndex(sender);
}

void TForm1::RtOkExecute(QObject* sender)
{
    routeBarController.Finish(sender);
}

void TForm1::RtSarExecute(QObject*)
{
    // The search pattern window places its pattern as a route.
    if (SetToolWindowVisible("SarDlg", true))
        cursorModes.EditModeActive = true;
}

void TForm1::btnCRoutesClick(QObject* sender)
{
    QWidget* window = FindToolWindow("CRoutesDlg");
    // A missing window counts as hidden, so show becomes true, but cRoutesVisible below also needs
    // the window found here and stays false; the button then comes up again.
    const bool show = !(window && window->isVisible());
    SetToolWindowVisible("CRoutesDlg", show);
    cursorModes.ChartTools.cRoutesVisible = window && show;
    if (sender == btnCRoutes)
        Press(btnCRoutes, cursorModes.ChartTools.cRoutesVisible);
}

// Shared by the start of Draw, DrawPlus and Edit and by Finish, so no entry inherits a held
// waypoint or a leg hit from the one before. The start point of -100, -100 lies outside the chart
// and stands for no previous point.
void RouteBarController::ClearChartEditState()
{
    cursorModes.DraggedWaypoint = -1;
    InsertAt = -1;
    ObjectInserted = false;
    cursorModes.StartPoint = {-100, -100};
}

// Starts a new route in the current slot, discarding what the slot held. With a sender, a route
// already being drawn is finished instead; a call from the program passes none and starts afresh.
void RouteBarController::Draw(QObject* sender)
{
    TForm1& f = form_;
    R_typ& route = *CurrentRoute;
    if (sender && route.mode == kRouteDrawn) {
        // The button again while a new route is drawn finishes it.
        Finish(nullptr);
        return;
    }
    // Slot 1 may be under monitoring, so it has to be released first. When the operator refuses,
    // the route is still untouched and just the buttons are put back up.
    if (CurrentRoute == &PrimaryRoute && !ResetRouteMonitoring()) {
        for (PressButton* b : {f.btnDrawRt, f.btnPickRt, f.btnAddRt})
            Press(b, false);
        return;
    }
    Press(f.btnDrawRt, true);
    cursorModes.EditModeActive = true;
    SetAutoMode(false);
    ClearChartEditState();
    cursorModes.EnteredPointCount = 0;
    route.mode = kRouteDrawn;
    ClearRouteCheckResults();
    ChartRedrawPending = true;

    // With id 0 the route has no stored record: DrawPlus and Edit refuse it, and Finish finds
    // nothing to delete if the drawing ends while it is still 0.
    route.id = 0;
    route.extraCount = 0;
    // Monitoring follows slot 1, so a new route in slot 2 leaves its target waypoint alone.
    if (CurrentRoute == &PrimaryRoute)
        RouteMonitor.ToWaypoint = 0;
    route.length = 0.0f;
    cursorModes.RouteForward = true;
    route.inUse = 1;
    std::memset(route.name, 0, sizeof route.name);
    std::memset(route.name2, 0, sizeof route.name2);
    EmptyWaypoints(route);

    // The waypoint list starts over at its first row; the query window at the first waypoint.
    if (WpDlg)
        WpDlg->StartNewRoute();
    cursorModes.chartQuery.PickedWaypointNumber = 1;
    StartChartEntryCursor(f.MapBox, true);
    // A running bearing tool is ended. Both of its buttons are released first, so BearingExecute
    // already finds them up.
    if (f.BearingBtn && f.BearingBtn->isChecked()) {
        SetPair(f.BearingBtn, f.BearingBtn2, false);
        f.BearingExecute(nullptr);
    }
    f.ApplyDisplaySettings();
}

// Continues a stored route from its last waypoint: snapshot, centre the chart there, reload the
// points, then set the start of the next leg. It shares the drawn mode with Draw, and Finish tells
// the two apart by which button is down.
void RouteBarController::DrawPlus(QObject* sender)
{
    TForm1& f = form_;
    R_typ& route = *CurrentRoute;
    // The click itself has released the button, while Finish reads its state to choose the record
    // update, hence the press before the call.
    if (sender && route.mode == kRouteDrawn) {
        // Pressed again so that the finish stamps the continued route.
        Press(f.btnDrawPlusRt, true);
        Finish(nullptr);
        return;
    }
    // Besides refusing an empty slot, this keeps the index count - 1 below from becoming -1.
    if (route.id == 0 || route.count < 1) {
        Press(f.btnDrawPlusRt, false);
        return;
    }
    SaveDrawingSnapshot("continue draw");
    Press(f.btnDrawPlusRt, true);
    cursorModes.EditModeActive = true;
    SetAutoMode(false);
    const WP_typ& last = route.wp[static_cast<std::size_t>(route.count - 1)];
    if (g_map) {
        const GeoPoint at = last.Position();
        g_map->SetCentre(&at);
        // The stored step is limited to 0 to 20 before it is used as an index: 25 becomes 20 and
        // -3 becomes 0.
        const int step = std::clamp<int>(route.drawScaleStep, 0, 20);
        g_map->SetScale(ScaleSteps[step], 0);
    }
    if (f.pnChkWp)
        f.pnChkWp->hide();
    ClearChartEditState();
    route.mode = kRouteDrawn;
    ClearRouteCheckResults();
    route.inUse = 1;
    ReloadFromStore(route);
    // Counted after the reload, since the stored route may hold another number of points than the
    // slot did. Finish keeps the route when this count is above 1.
    cursorModes.EnteredPointCount = route.count;
    if (route.count > 0) {
        // The next leg starts at the last waypoint, wp[4] for a route of five. If the chart cannot
        // convert the position, StartPoint keeps the value for no previous point.
        cursorModes.StartGeo = route.wp[static_cast<std::size_t>(route.count - 1)].Position();
        TPoint p;
        GeoPoint at = cursorModes.StartGeo;
        if (g_map && g_map->GeoToPoint(&at, &p))
            cursorModes.StartPoint = p;
    }
    RecomputeEditedRoute();
    CallHook(RouteCommand.WaypointEditor.setEditTicked, true);
    ChartRedrawPending = true;
    StartChartEntryCursor(f.MapBox, true);
    f.ApplyDisplaySettings();
    if (f.RoutePanel)
        f.RoutePanel->show();
    f.ArrangeInfoPanels(0);
}

// Edits the current route, or finishes the edit when one is running and the call comes from the
// button or finds it pressed. A call without sender while the button is up goes on and sets the
// edit up again.
void RouteBarController::Edit(QObject* sender)
{
    TForm1& f = form_;
    if (CurrentRoute->mode == kRouteEdited && (sender || IsPressed(f.btnChangeRt))) {
        Finish(nullptr);
        return;
    }
    if (CurrentRoute->id == 0 || CurrentRoute->count < 1) {
        Press(f.btnChangeRt, false);
        return;
    }
    SaveDrawingSnapshot("edit");
    if (SetupParameters.tc_ap_type != 3) {
        if (CurrentRoute == &PrimaryRoute && RouteMonitor.RouteMonitoringOn &&
            TrackControl.AutopilotSteeringMode == 'T') {
            // The steered route stays as it is while its copy in slot 2 is edited.
            TrackEditCopy = true;
            // The whole route is copied and replaces what slot 2 held. Finish copies it back to
            // slot 1 when TrackEditCopy is set and the turns are valid.
            SecondaryRoute = PrimaryRoute;
            ChooseSlot(2);
            CurrentRoute = &SecondaryRoute;
        }
        // Tracking cannot be switched on from this button during the edit; Finish enables it
        // again.
        if (QWidget* track = AutopilotTrackButton(&f))
            track->setEnabled(false);
    }
    // The reference is taken here and not at the top, because the step above may have moved
    // CurrentRoute to slot 2.
    R_typ& route = *CurrentRoute;
    Press(f.btnChangeRt, true);
    cursorModes.EditModeActive = true;
    // False for the copy made above, since the current route is then slot 2; its active waypoint
    // may be moved.
    EditingMonitoredRoute = CurrentRoute == &PrimaryRoute && RouteMonitor.RouteMonitoringOn;
    ClearRouteCheckResults();
    ClearChartEditState();
    route.mode = kRouteEdited;
    route.inUse = 1;
    cursorModes.EnteredPointCount = route.count;
    // An unstored route has no record to reload, so its points in memory are edited and the count
    // taken above stands.
    if (route.id != kUnstoredRouteId) {
        ReloadFromStore(route);
        cursorModes.EnteredPointCount = route.count;
    }
    RecomputeEditedRoute();
    CallHook(RouteCommand.WaypointEditor.setEditTicked, true);
    StartChartEntryCursor(f.MapBox, true);
    ChartRedrawPending = true;
}

void RouteBarController::ParallelIndex(QObject* sender)
{
    TForm1& f = form_;
    // The first click leaves the button down and the second leaves it up, so a sender with the
    // button up means finish. A call without sender starts the tool in either case.
    if (sender && !IsPressed(f.btnRtIndex)) {
        // The second click: pressed again so that the finish stamps the route.
        Press(f.btnRtIndex, true);
        Finish(nullptr);
        return;
    }
    SaveDrawingSnapshot("parallel index line edit");
    Press(f.btnRtIndex, true);
    // The route's mode is not changed here, so a ready route skips the reload and check at the end
    // of Finish and gets its new change time and the recheck mark.
    cursorModes.ChartTools.routeIndexTool = true;
    cursorModes.EditModeActive = true;
    if (f.BearingBtn && f.BearingBtn->isChecked()) {
        SetPair(f.BearingBtn, f.BearingBtn2, false);
        f.BearingExecute(nullptr);
    }
    for (QWidget* w : {f.EtaPanel, f.CpaPanel})
        if (w)
            w->hide();
    if (f.MarkControls.edCross)
        f.MarkControls.edCross->clear();
    for (const char* name : {"CrossPanel", "pnBrgHint"})
        if (QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    ChartRedrawPending = true;
}

// Ends whichever entry is running, or closes the bar when none is. The order matters: the steered
// copy returns to its slot first, the record is stamped while the buttons still show the kind of
// entry, and the route is then reloaded and checked, or dropped.
void RouteBarController::Finish(QObject* sender)
{
    TForm1& f = form_;
    // An edited copy of the steered route goes back to slot 1 unless one of its turns is invalid.
    if (TrackEditCopy) {
        TrackEditCopy = false;
        bool invalid = false;
        // One warning is enough: with 0, 0, 1 the copy stays in slot 2 as the current route, and
        // the steered route in slot 1 remains as it was.
        for (int i = 0; i < SecondaryRoute.count; ++i)
            invalid = invalid || SecondaryRoute.wp[static_cast<std::size_t>(i)].geometryWarning != 0;
        if (!invalid) {
            PrimaryRoute = SecondaryRoute;
            ClearRoute(SecondaryRoute);
            ChooseSlot(1);
            CurrentRoute = &PrimaryRoute;
        }
    }
    if (f.RoutePanel)
        f.RoutePanel->hide();
    cursorModes.ChartTools.routePanelVisible = false;
    f.ArrangeInfoPanels(0);
    // A route chosen in the list and not yet taken: taken as its Select and OK buttons take it.
    auto* list = dynamic_cast<TDbObjDlg*>(FindToolWindow("DbObj"));
    // The return leaves the edit mode and the entry buttons as they are at this point; the list's
    // own handlers take over.
    if (cursorModes.EditedObjectKind == 2 && list && list->HasChosenLine()) {
        if (list->isVisible()) {
            list->btnSelectClick(false);
            list->btnOKClick();
        }
        return;
    }
    // A long wait is shortened and a short one left alone: 45 becomes 6, 20 stays 20.
    if (DbObj.ReplicationCountdown > 30)
        DbObj.ReplicationCountdown = 6;
    ChartRedrawPending = true;

    R_typ& route = *CurrentRoute;
    const auto id = static_cast<std::int32_t>(route.id);
    if (cursorModes.EditModeActive) {
        cursorModes.EditModeActive = false;
        Press(f.btnDelRt, false);
        // Has to come before the buttons are released below, because their state decides whether
        // the record is stamped as continued or just gets a new change time.
        if (route.id != kUnstoredRouteId && (IsPressed(f.btnDrawPlusRt) || IsPressed(f.btnRtIndex)))
            UpdateRouteRecord(id,
                              IsPressed(f.btnDrawPlusRt) ? RouteRecordUpdate::ContinuedDrawing
                                                         : RouteRecordUpdate::ChangeTime,
                              static_cast<std::uint32_t>(tickClock.TickTime), route.count);
        for (PressButton* b : {f.btnDrawPlusRt, f.btnDrawRt, f.btnChangeRt, f.btnRtIndex})
            Press(b, false);
        cursorModes.ChartTools.routeIndexTool = false;
        cursorModes.ChartTools.routeIndexEntryActive = false;
        RouteCommand.RouteIndexStep = 0;
        RouteCommand.RouteIndexEnd = 0;
        ClearChartEditState();
        StartChartEntryCursor(f.MapBox, false);
        CallHook(RouteCommand.WaypointEditor.setEditTicked, false);
        cursorModes.EditedObjectKind = 0;
        route.inUse = 0;
        // Reached after each kind of entry, including the index tool, which does not go through
        // the route check further down.
        route.recheck = true;
        if (list && list->isVisible())
            list->btnSelectClick(false);
    } else {
        if (f.RouteBar)
            f.RouteBar->hide();
        f.ArrangeToolWindows();
        if (sender)
            QCursor::setPos(45, 420);
        if (route.id == 0)
            SetPair(f.RouteBtn, f.RouteBtn2, false);
    }
    EditingMonitoredRoute = false;
    if (QWidget* track = AutopilotTrackButton(&f))
        track->setEnabled(true);

    // Runs while the slots still hold the drawn points; the reload below empties them and reads
    // the store again.
    if (route.mode == kRouteDrawn && route.id != kUnstoredRouteId)
        StoreRoutePointTypes(route);
    if (route.mode == kRouteEdited) {
        // Returns early because the rest works on the stored record, which this route does not
        // have.
        if (route.id == kUnstoredRouteId) {
            // The bearing's temporary route lives in memory only.
            route.mode = kRouteReady;
            RouteRefreshRequest = true;
            ChartRedrawPending = true;
            cursorModes.EnteredPointCount = 0;
            return;
        }
        UpdateRouteRecord(id, RouteRecordUpdate::Edited, static_cast<std::uint32_t>(tickClock.TickTime),
                          route.count);
        // The mode is still edited, so a stored route goes on into the next block. The request is
        // taken back there if fewer than two points are left.
        RouteRefreshRequest = true;
    }
    if (route.mode > kRouteReady) {
        route.length = 0.0f;
        // Two points make one leg, the shortest route that is kept; with one point or none the
        // stored record is deleted and the slot emptied.
        if (cursorModes.EnteredPointCount > 1) {
            RouteRefreshRequest = true;
            route.mode = kRouteReady;
            // The edit mode is off by now, so the reload leaves the route marked as not in use.
            // Lengths and turns are computed afresh from the stored points before the check
            // starts.
            ReloadFromStore(route);
            RecomputeEditedRoute();
            WaypointDialogRefreshCountdown = 1;
            DbObj.ReplicationCountdown = 1;
            CheckRoute(g_map, RouteCheckStart);
        } else {
            // A route of fewer than two waypoints is not kept.
            if (id != 0)
                DbObj.DeleteUserObject(kObjRoute, id);
            route.id = 0;
            route.mode = kRouteEmpty;
            route.inUse = 0;
            EmptyWaypoints(route);
            // Nothing is left for monitoring to take up.
            RouteRefreshRequest = false;
        }
    }
    cursorModes.EnteredPointCount = 0;
    cursorModes.DraggedWaypoint = -1;
    // A route the C-Routes window made is not taken up by monitoring from here; the window goes.
    if (QWidget* cRoutes = FindToolWindow("CRoutesDlg"); cRoutes && cRoutes->isVisible()) {
        // Must follow the blocks above, since they may have just set the request.
        RouteRefreshRequest = false;
        SetToolWindowVisible("CRoutesDlg", false);
        cursorModes.ChartTools.cRoutesVisible = false;
        Press(f.btnCRoutes, false);
    }
    f.ApplyDisplaySettings();
    if (list)
        list->hide();
}
