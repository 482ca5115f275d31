// What the timers do for the route bar: the one-second step (idle finish, button enabling, the check
// button's picture), the end of a route check, the main cycle's refresh of a loaded route, and the route
// picked on the chart while a pick is pending.
#include "app/Form1.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "mainwindow/RouteBarState.h"
#include "mainwindow/RouteChartEditing.h"
#include "mainwindow/RouteCheckRows.h"
#include "mainwindow/RouteEntryState.h"
#include "overlays/ManagerEvents.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteSnapshotState.h"
#include "routing/WeatherRoutingMain.h"
#include "safety/AlarmDlg.h"
#include "safety/RouteCheckStart.h"
#include "sensors/TrackControlState.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/StoredWaypointWrite.h"
#include "userdb/TDbObj.h"

#include <cstring>

namespace {

// A route is being drawn, edited or picked.
bool RouteEditing(const R_typ& route)
{
    // Either half is enough: a route in mode kRouteDrawn or above counts even when no object is
    // being edited, and any object being edited counts even when the route itself is at rest.
    return route.mode >= kRouteDrawn || EditedObjectKind != 0;
}

} // namespace

// Works out the state of the bar's buttons afresh from the current route, the open tool windows
// and the pressed buttons. The order matters: the check rows are cleared before the picture is
// chosen, and some buttons read the enabled state given to an earlier one.
void TForm1::RouteBarSecondTick()
{
    if (!RouteBar || !RouteBar->isVisible())
        return;
    const R_typ& e = *CurrentRoute;
    const bool editing = RouteEditing(e);

    // An idle bar is finished after a minute.
    if (editing || btnRtIndex->isChecked() || ToolWindowVisible("WpDlg") || ToolWindowVisible("AlarmDlg") ||
        ToolWindowVisible("CRoutesDlg")) {
        // Any of these uses restarts the full countdown, so the idle time is counted from the last
        // tick that saw one.
        RouteBarIdleCountdown = kRouteBarIdleSeconds;
    } else if (RouteBarIdleCountdown > 0 && --RouteBarIdleCountdown == 0) {
        // Runs once per idle period: a countdown of 1 drops to 0 and finishes the bar, and on the
        // next tick the test for a value above 0 fails until the countdown is loaded again.
        RtOkExecute(nullptr);
    }

    // An id of 0 means an empty slot. Its rows go before the picture is chosen below, so a removed
    // route can't keep the results picture showing.
    if (PrimaryRoute.id == 0)
        ClearRouteCheckRows(1);
    if (SecondaryRoute.id == 0)
        ClearRouteCheckRows(2);

    const bool dbShown = ToolWindowVisible("DbObj");
    const bool cRoutesShown = ToolWindowVisible("CRoutesDlg");
    const bool tracking = TrackControlMode == 'T';
    const bool clickTaken = CRoutesPointStep >= 1 || AreaSelectActive;
    const int state = e.mode;
    const std::uint32_t number = e.id;
    const bool changed = e.changed != 0;
    // A route not yet stored has the id kUnstoredRouteId, which is not 0: it can be printed and
    // checked, but not deleted, copied or drawn onward.
    const bool stored = number != kUnstoredRouteId;

    const bool slotChoice = state < 2 && !ToolWindowVisible("WpDlg") && !RouteCheckFinished;
    btnR1->setEnabled(slotChoice);
    btnR2->setEnabled(slotChoice);
    btnRx->setEnabled(slotChoice && !tracking);
    const bool printable = !dbShown && number != 0 && state < 2;
    btnPrintRt->setEnabled(printable);
    btnRtDng->setEnabled(printable);
    // The form !(dbShown && !checked) disables a button while DbObj is shown unless that button is
    // itself pressed. Add and pick below use the same form.
    btnDelRt->setEnabled(!(dbShown && !btnDelRt->isChecked()) && !changed && state < 2 && stored &&
                         !cRoutesShown);
    btnCopyRt->setEnabled(!dbShown && printable && stored);
    // A pressed add button stays enabled while the picked object is a route, even when the current
    // route is not printable.
    btnAddRt->setEnabled(!(dbShown && !btnAddRt->isChecked()) &&
                         (printable || (btnAddRt->isChecked() && PickedObjectRecord.kind == kObjRoute)) &&
                         !tracking);
    btnDrawPlusRt->setEnabled(!dbShown && (printable || (btnDrawPlusRt->isChecked() && state == 2)) &&
                              RouteForward && stored);
    btnPickRt->setEnabled(!(dbShown && !btnPickRt->isChecked()) && state < 2 && !clickTaken &&
                          !RouteCheckFinished && !cRoutesShown && !btnAddRt->isChecked());
    // Reads the enabled state of btnPickRt, so it has to come after that button is set; undo then
    // shares the conditions of picking.
    btnRtUndo->setEnabled(!dbShown && btnPickRt->isEnabled() && !btnPickRt->isChecked() &&
                          RouteSnapshotAvailable);
    btnRtBack->setEnabled(!dbShown && number != 0 && state == 1);
    btnCalcRt->setEnabled(!dbShown && (number != 0 || state == 2));
    btnRtIndex->setEnabled(!dbShown && state == 1);
    // A disabled button can't be released by the user, so a pressed one is released here and the
    // chart's index tool is switched off with it.
    if (!btnRtIndex->isEnabled() && btnRtIndex->isChecked()) {
        btnRtIndex->setChecked(false);
        ChartTools.routeIndexTool = false;
    }
    // In state 3 the button stays enabled even with DbObj shown, unlike in state 1.
    btnChangeRt->setEnabled((!dbShown && state == 1) || state == 3);
    // With a route loaded and editing under way, drawing stays enabled just for the pressed button
    // in state 2: a route in state 3 disables it, a drawing in state 2 leaves it on so it can be
    // ended.
    btnDrawRt->setEnabled(!dbShown && !(number != 0 && editing && (!btnDrawRt->isChecked() || state != 2)) &&
                          !clickTaken && !(changed && !btnDrawRt->isChecked()) && !cRoutesShown);
    // Looks at the primary slot, not at the current route: activation needs a ready route there
    // with two or more waypoints, no geometry warning and its slot button pressed.
    btnActivate->setEnabled(!dbShown && PrimaryRoute.mode == kRouteReady && PrimaryRoute.id != 0 &&
                            PrimaryRoute.count >= 2 && PrimaryRoute.geometryWarningAny == 0 &&
                            btnR1->isChecked());
    // Follows btnDrawRt, which must already be set for this tick.
    btnSar->setEnabled(!dbShown && btnDrawRt->isEnabled() && !btnDrawRt->isChecked());
    btnCRoutes->setEnabled(!dbShown && !(number != 0 && editing) && !clickTaken && !changed &&
                           FindToolWindow("CRoutesDlg") != nullptr);
    ShowWeatherRoutingButton(btnSWRouting, !dbShown);

    const bool results = (btnR1->isChecked() && RouteCheckRowCount(1) != 0) ||
                         (btnR2->isChecked() && RouteCheckRowCount(2) != 0);
    RtDngGlyph = results ? kRtDngResults : kRtDngNotChecked;
    btnRtDng->setProperty("glyph", RtDngGlyph);
    btnRtDng->setToolTip(results ? FromCp1252(LanguageText("RouteCommands", 4, "Show the route dangers"))
                                 : FromCp1252(LanguageText("RouteCommands", 5, "Check the route")));
}

void TForm1::RouteCheckSecondTick()
{
    // A positive checkState is a countdown in seconds: going from 2 to 1 changes nothing visible,
    // going from 1 to 0 hides the panel.
    for (R_typ* r : {&PrimaryRoute, &SecondaryRoute})
        if (r->checkState > 0 && --r->checkState == 0)
            SetToolWindowVisible("CheckPanel", false);
    if (!RouteCheckFinished)
        return;
    if (g_map) {
        g_map->BeginUpdate();
        g_map->EndUpdate();
    }
    // The steps below work on the route CurrentRoute points to, so it is switched to the checked
    // slot for a while and put back at the end.
    R_typ* const remembered = CurrentRoute;
    RouteCheckFinished = false;
    int checked = 1;
    // The finished signal doesn't name a slot. The secondary is taken if its countdown is still
    // running, otherwise the primary.
    if (SecondaryRoute.checkState > 0) {
        SecondaryRoute.checkState = 0;
        checked = 2;
    } else {
        PrimaryRoute.checkState = 0;
    }
    CurrentRoute = checked == 1 ? &PrimaryRoute : &SecondaryRoute;
    if (AlarmDlg) {
        AlarmDlg->resultSource = checked;
        AlarmDlg->SetRouteCheckResults(true);
        // The window marked the legs in the waypoints; the stored points keep the marks.
        WriteBackDangerFlags(*CurrentRoute, RouteForward);
    }
    SetToolWindowVisible("CheckPanel", false);
    if (WaypointEditor.shown && WaypointEditor.shown())
        CallHook(WaypointEditor.updateRoute, false);
    // A check asked for while the other ran starts now.
    for (R_typ* r : {&PrimaryRoute, &SecondaryRoute})
        if (r->checkState == kRouteCheckWaiting) {
            // CheckRoute is handed just the map, so the waiting route is made current first. The
            // loop stops after one start, with the primary slot first in turn.
            CurrentRoute = r;
            CheckRoute(g_map);
            break;
        }
    CurrentRoute = remembered;
    ChartRedrawPending = true;
}

void TForm1::RouteRefreshStep()
{
    if (!RouteRefreshRequest && !RouteChanged)
        return;
    const R_typ& r = *CurrentRoute;
    // Leaves before the flags are cleared, so a refresh asked for during a load or a drawing is
    // held back and done on a later call.
    if (r.loadRequest || r.mode >= kRouteDrawn)
        return;
    // Both flags go down before the work, so a request raised by the steps below is kept for the
    // next call.
    RouteRefreshRequest = false;
    RouteChanged = false;
    RecomputeEditedRoute();
    ApplyDisplaySettings();
    StartRouteMonitoring();
    ChartRedrawPending = true;
}
