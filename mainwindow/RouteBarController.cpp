// The route bar's controller: Act and the requests it raises, the main cycle's step that applies a route
// change and starts monitoring, and the one-second steps of the bar and of the route entry. The window's
// handlers forward here.
#include "mainwindow/RouteBarController.h"

#include "common/Countdown.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RouteChartEditing.h"
#include "mainwindow/RouteCheckRows.h"
#include "overlays/ManagerEvents.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteSnapshotState.h"
#include "routing/WeatherRoutingMain.h"
#include "safety/RouteCheckStart.h"
#include "sensors/OutputSettings.h"
#include "sensors/TrackControlState.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "userdb/TDbObj.h"

namespace {

// A route is being drawn, edited or picked.
bool RouteEditing(const R_typ& route)
{
    // EditedObjectKind is shared by both slots, so a pending pick or add counts as editing
    // whichever route is passed.
    return route.mode >= kRouteDrawn || cursorModes.EditedObjectKind != 0;
}

} // namespace

void TForm1::btnActivateClick(QObject*)
{
    routeBarController.Activate();
}

void TForm1::StartRouteMonitoring()
{
    routeBarController.StartRouteMonitoring();
}

void TForm1::RouteBarSecondTick()
{
    routeBarController.SecondTick();
}

bool TForm1::RouteRefreshStep()
{
    return routeBarController.RouteRefreshStep();
}

// Apart from the check, this only raises flags: RouteRefreshStep does the work later, and
// StartRouteMonitoring hands ActivateRequested on to the monitoring code.
void RouteBarController::Activate()
{
    CheckRoute(g_map, RouteCheckStart);
    RouteChanged = true;
    ActivateRequested = true;
    RouteRefreshRequest = true;
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}

// Returns whether a refresh request is still open, not whether work was done.
bool RouteBarController::RouteRefreshStep()
{
    if (!RouteRefreshRequest && !RouteChanged)
        return false;
    const R_typ& r = *CurrentRoute;
    // While the route is loading or being drawn, both flags stay up and the step tries again on a
    // later call.
    if (r.loadRequest || r.mode >= kRouteDrawn)
        return RouteRefreshRequest;
    // Cleared before the work, so that a request raised during it survives and is reported by the
    // last line. The recompute comes ahead of StartRouteMonitoring, which then starts from the new
    // figures.
    RouteRefreshRequest = false;
    RouteChanged = false;
    RecomputeEditedRoute();
    form_.ApplyDisplaySettings();
    StartRouteMonitoring();
    ChartRedrawPending = true;
    return RouteRefreshRequest;
}

void RouteBarController::StartRouteMonitoring()
{
    TForm1& f = form_;
    const RouteMonitoringStart start = ::StartRouteMonitoring(ActivateRequested);
    // In mode 2 the pick is for a route to delete, so the weather routing is not given it.
    if (start.routeReady && cursorModes.CursorActionMode != 2)
        UpdateWeatherRoutingRoutes();
    // The side panel carries the monitoring read-outs: with track control, and while no position source
    // runs, it is kept up.
    if (start.switchedOn && OutputSettings.TrackControlAvailable && f.ckHideX)
        f.ckHideXClick(f.ckHideX);
    if (start.withoutPosition && f.ckHideX && f.MainPanel) {
        f.MainPanel->show();
        f.ckHideX->setChecked(false);
        // Called by hand because setChecked does not emit clicked.
        f.ckHideXClick(f.ckHideX);
    }
    // Remembers the monitored route by its id; Delete clears the value when that route is deleted.
    if (RouteMonitor.RouteMonitoringOn && PrimaryRoute.id != 0)
        RouteCommand.LastActiveRouteId = static_cast<std::int32_t>(PrimaryRoute.id);
}

void RouteBarController::SecondTick()
{
    TForm1& f = form_;
    // With the bar hidden the idle countdown stands still; opening the bar sets it anew.
    if (!f.RouteBar || !f.RouteBar->isVisible())
        return;
    const R_typ& e = *CurrentRoute;
    const bool editing = RouteEditing(e);

    // An idle bar is finished after a minute.
    if (editing || f.btnRtIndex->isChecked() || ToolWindowVisible("WpDlg") || ToolWindowVisible("AlarmDlg") ||
        ToolWindowVisible("CRoutesDlg")) {
        RouteBarIdleCountdown = kRouteBarIdleSeconds;
    } else if (CountDown(RouteBarIdleCountdown)) {
        Finish(nullptr);
    }

    // Done before RefreshButtons, which chooses the check button's picture by the number of rows
    // left.
    if (PrimaryRoute.id == 0)
        ClearRouteCheckRows(1);
    if (SecondaryRoute.id == 0)
        ClearRouteCheckRows(2);
    RefreshButtons();
}

// Derives every button's state afresh from the current slot, the open windows and the cursor
// modes. The order matters, as some lines read buttons set further up.
void RouteBarController::RefreshButtons()
{
    TForm1& f = form_;
    const R_typ& e = *CurrentRoute;
    const bool editing = RouteEditing(e);
    const bool dbShown = ToolWindowVisible("DbObj");
    const bool cRoutesShown = ToolWindowVisible("CRoutesDlg");
    const bool tracking = TrackControl.TrackControlMode == 'T';
    const bool clickTaken = cursorModes.CRoutesPointStep >= 1 || cursorModes.AreaSelectActive;
    const int state = e.mode;
    const std::uint32_t number = e.id;
    const bool changed = e.changed != 0;
    // A route can have a number without being in the store: it can be printed and checked, but not
    // copied or deleted.
    const bool stored = number != kUnstoredRouteId;
    const bool readOnly = e.readOnly != 0;

    const bool slotChoice = state < 2 && !ToolWindowVisible("WpDlg") && !ManagerEvents.RouteCheckFinished;
    f.btnR1->setEnabled(slotChoice);
    f.btnR2->setEnabled(slotChoice);
    f.btnRx->setEnabled(slotChoice && !tracking);
    const bool printable = !dbShown && number != 0 && state < 2;
    f.btnPrintRt->setEnabled(printable);
    f.btnRtDng->setEnabled(printable);
    // With the DbObj window open, a button already down stays enabled so that it can be pressed
    // again; one that is up is disabled. Add and Pick follow the same rule.
    f.btnDelRt->setEnabled(!(dbShown && !f.btnDelRt->isChecked()) && !readOnly && !changed && state < 2 &&
                           stored && !cRoutesShown);
    f.btnCopyRt->setEnabled(!dbShown && printable && stored);
    // Adding clears the slot's id, which makes printable false, so a checked Add depends on the
    // picked record being a route.
    f.btnAddRt->setEnabled(
        !(dbShown && !f.btnAddRt->isChecked()) &&
        (printable || (f.btnAddRt->isChecked() && DbObj.PickedObjectRecord.kind == kObjRoute)) && !tracking);
    f.btnDrawPlusRt->setEnabled(!dbShown && (printable || (f.btnDrawPlusRt->isChecked() && state == 2)) &&
                                cursorModes.RouteForward && !readOnly && stored);
    f.btnPickRt->setEnabled(!(dbShown && !f.btnPickRt->isChecked()) && state < 2 && !clickTaken &&
                            !ManagerEvents.RouteCheckFinished && !cRoutesShown && !f.btnAddRt->isChecked());
    // Reads the enabled state of Pick, so it must come after the line that sets it.
    f.btnRtUndo->setEnabled(!dbShown && f.btnPickRt->isEnabled() && !f.btnPickRt->isChecked() &&
                            RouteCommand.RouteSnapshotAvailable);
    f.btnRtBack->setEnabled(!dbShown && number != 0 && state == 1);
    f.btnCalcRt->setEnabled(!dbShown && (number != 0 || state == 2));
    f.btnRtIndex->setEnabled(!dbShown && state == 1 && !readOnly);
    // A disabled button could not be pressed to end its tool, so both are switched off here.
    if (!f.btnRtIndex->isEnabled() && f.btnRtIndex->isChecked()) {
        f.btnRtIndex->setChecked(false);
        cursorModes.ChartTools.routeIndexTool = false;
    }
    f.btnChangeRt->setEnabled((!dbShown && state == 1 && !readOnly) || state == 3);
    // While a numbered route is being edited, New stays enabled only if it is itself down and the
    // state is 2.
    f.btnDrawRt->setEnabled(!dbShown &&
                            !(number != 0 && editing && (!f.btnDrawRt->isChecked() || state != 2)) &&
                            !clickTaken && !(changed && !f.btnDrawRt->isChecked()) && !cRoutesShown);
    // Act only for a ready route 1 of one leg at least whose turns all fit.
    f.btnActivate->setEnabled(!dbShown && PrimaryRoute.mode == kRouteReady && PrimaryRoute.id != 0 &&
                              PrimaryRoute.count >= 2 && PrimaryRoute.geometryWarningAny == 0 &&
                              f.btnR1->isChecked());
    // Follows New as set just above, and is off while New is down.
    f.btnSar->setEnabled(!dbShown && f.btnDrawRt->isEnabled() && !f.btnDrawRt->isChecked());
    f.btnCRoutes->setEnabled(!dbShown && !(number != 0 && editing) && !clickTaken && !changed &&
                             FindToolWindow("CRoutesDlg") != nullptr);
    ShowWeatherRoutingButton(f.btnSWRouting, !dbShown && state == 1 && !readOnly && !cRoutesShown);

    const bool results = (f.btnR1->isChecked() && RouteCheckRowCount(1) != 0) ||
                         (f.btnR2->isChecked() && RouteCheckRowCount(2) != 0);
    // CheckOrShowDangers reads this value to decide between starting a check and showing its
    // results.
    RtDngGlyph = results ? kRtDngResults : kRtDngNotChecked;
    f.btnRtDng->setProperty("glyph", RtDngGlyph);
    f.btnRtDng->setToolTip(results ? FromCp1252(LanguageText("BtnHint", "23", "Show the route dangers"))
                                   : FromCp1252(LanguageText("BtnHint", "23b", "Check the route")));
}

void RouteBarController::RouteEntrySecondTick()
{
    // Set to 2, the countdown passes one tick and acts on the second. At 0 it rests and never goes
    // below.
    if (WaypointDialogRefreshCountdown <= 0 || --WaypointDialogRefreshCountdown > 0)
        return;
    // An editor without a shown test counts as shown; the chart is redrawn in either case.
    if (RouteCommand.WaypointEditor.updateRoute &&
        (!RouteCommand.WaypointEditor.shown || RouteCommand.WaypointEditor.shown()))
        RouteCommand.WaypointEditor.updateRoute(true);
    ChartRedrawPending = true;
}

// Drops pending refreshes and the marks of an unfinished entry, with -1 for no insert position.
// ActivateRequested and the idle countdown are left alone.
void RouteBarController::ResetEntryState()
{
    RouteRefreshRequest = false;
    RouteChanged = false;
    TrackEditCopy = false;
    WaypointDialogRefreshCountdown = 0;
    InsertAt = -1;
    ObjectInserted = false;
    EditingMonitoredRoute = false;
}
