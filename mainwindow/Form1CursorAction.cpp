// The one action on the chart at a point: a press in the chart window, Enter and the cursor keys, the
// operator panels and the position dialog all end here. The action of the first tool mode that applies is
// carried out, separately for the left, right and middle button.
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/SystemValues.h"
#include "mainwindow/Form1.h"
#include "overlays/EditingAids.h"
#include "overlays/AutoMode.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/RouteRecords.h"
#include "state/SharedTables.h"
#include "state/ToolWindowLookup.h"
#include "userdb/ChartPick.h"
#include "userdb/TDbObj.h"
#include "windows/routes/CRoutesDlg.h"
#include "windows/routes/ListDlg.h"
#include "windows/userdb/DbObjDlg.h"

#include <QAbstractButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void DrawObjects(int code)
{
    CallHook(cursorRows.CursorServiceHooks.drawObjects, code);
}

// A missing route counts as an empty one, which spares the mode comparisons below their own null
// test.
int RouteMode()
{
    return CurrentRoute ? CurrentRoute->mode : kRouteEmpty;
}

// Recentres the main view on a chart-window point; an accepted change restarts the redraw age.
void RecentreAt(int x, int y)
{
    if (!g_map)
        return;
    TPoint at{x, y};
    if (g_map->SetCentreAtPoint(&at))
        ChartRedrawAge = 0;
}

// The main view's scale from the current scale step.
void ApplyCurrentScaleStep()
{
    // Callers may have just moved the index by one. Limiting it here keeps it usable as a position
    // in ScaleSteps.
    StartupSteps.ScaleStepIndex = std::clamp(StartupSteps.ScaleStepIndex, 0, 20);
    if (Form1)
        Form1->ApplyScaleStep(false);
}

void ReleaseAutoMode()
{
    SetAutoMode(false);
}

// The distance is tested separately in x and y, so the zone is a square: 11 pixels off still
// counts, 12 does not. Without a view, a valid position or a screen point for the ship, the answer
// is no.
bool ComputeNearOwnShip(int x, int y)
{
    if (!g_map || !CurrentOwnShip().positionValid)
        return false;
    TPoint ship;
    GeoPoint own = SharedTables.OwnShipPosition;
    if (!g_map->GeoToPoint(&own, &ship))
        return false;
    return std::abs(x - ship.x) < 12 && std::abs(y - ship.y) < 12;
}

void SetPositionFieldsOfAutomaticRoute()
{
    CallHook(cursorRows.CursorServiceHooks.cRoutesSetPositionFields, CursorGeo.lon, CursorGeo.lat);
}

// Stop ends the click with no closing steps, and Tail adds them. Continue is used by AnchorMove to
// let the click pass on to the tools after it.
enum class NextForm1CursorAction { Stop, Continue, Tail };

// Anchor move of the docking window: a click ends a move under way, or picks the anchor up near it.
NextForm1CursorAction AnchorMove()
{
    // A move under way is ended before the pick-up test, as the anchor follows the cursor and
    // would be found near it again. The position needs no storing here: the live preview set up in
    // CreateConningPanels writes the cursor position into AnchorPosition on every refresh during
    // the move.
    if (cursorModes.ChartTools.anchorMoveActive) {
        cursorModes.ChartTools.anchorMoveActive = false;
        CallHook(cursorRows.CursorServiceHooks.dockingClear);
        cursorModes.ChartTools.dockingMoveDown = false;
        ChartRedrawPending = true;
        return NextForm1CursorAction::Stop;
    }
    TPoint anchor;
    GeoPoint position = cursorModes.AnchorPosition;
    // A click up to and including 10 pixels away in both directions picks the anchor up. A click
    // further off, or an anchor with no screen point, leaves the click to the other tools.
    if (g_map && g_map->GeoToPoint(&position, &anchor) &&
        std::abs(anchor.x - chartCursor.CursorPoint.x) <= 10 &&
        std::abs(anchor.y - chartCursor.CursorPoint.y) <= 10) {
        cursorModes.ChartTools.anchorMoveActive = true;
        ChartRedrawPending = true;
        return NextForm1CursorAction::Stop;
    }
    return NextForm1CursorAction::Continue;
}

// Two clicks give a rectangle: the data page's limited area or the weather request area.
void AreaSelection(TForm1* form)
{
    // Only the first corner is tested against the permitted area. A rejected click leaves the
    // count at 0, so the next one is again a first corner.
    if (cursorModes.WeatherAreaSelect && cursorModes.EnteredPointCount == 0) {
        const GeoPoint at = CursorGeo;
        if (!cross__GeoPoint_GeoRect(&at, &cursorModes.WeatherPermittedArea))
            return;
    }
    // The first click only remembers its position. Everything after this block belongs to the
    // second click.
    if (++cursorModes.EnteredPointCount == 1) {
        cursorModes.StartGeo = CursorGeo;
        cursorModes.StartPoint = chartCursor.CursorPoint;
        return;
    }
    // The order is north, south, east, west. Taking the greater and smaller values lets the
    // corners be clicked in either diagonal order: latitudes 59 and then 58 still put 59 first.
    cursorModes.DataAreaBounds[0] = TenThousandthMinutes(std::max(cursorModes.StartGeo.lat, CursorGeo.lat));
    cursorModes.DataAreaBounds[1] = TenThousandthMinutes(std::min(cursorModes.StartGeo.lat, CursorGeo.lat));
    cursorModes.DataAreaBounds[2] = TenThousandthMinutes(std::max(cursorModes.StartGeo.lon, CursorGeo.lon));
    cursorModes.DataAreaBounds[3] = TenThousandthMinutes(std::min(cursorModes.StartGeo.lon, CursorGeo.lon));
    // Reset before the screen is refreshed and the hooks run, so that the next click starts a new
    // rectangle.
    cursorModes.EnteredPointCount = 0;
    form->RefreshChartScreen(false);
    // A weather request ends the area selection at once. For the data page the selection flag is
    // left alone here and the hook is called with the bounds stored above.
    if (cursorModes.WeatherAreaSelect) {
        cursorModes.AreaSelectActive = false;
        // The second corner is passed through WeatherAreaCorner first, and the sides of the
        // request are then derived from the start point and that corner.
        const GeoPoint corner = WeatherAreaCorner(CursorGeo);
        int west = 0, south = 0, east = 0, north = 0;
        WeatherAreaSides(cursorModes.StartGeo, corner, west, south, east, north);
        CallHook(cursorRows.CursorServiceHooks.weatherRequestArea, west, south, east, north);
    } else {
        CallHook(cursorRows.CursorServiceHooks.dataExecute);
    }
    cursorModes.WeatherAreaSelect = false;
}

// The chosen symbol is stored at the cursor and drawn at once.
void SymbolPlace()
{
    // Placing does not end the mode, so each further click sets another symbol.
    CallHook(cursorRows.CursorServiceHooks.addEventMark, CursorGeo.lon, CursorGeo.lat,
             cursorModes.SymbolChoice.symbol, cursorModes.SymbolChoice.colour);
    CallHook(cursorRows.CursorServiceHooks.drawEventSymbol, chartCursor.CursorPoint.x,
             chartCursor.CursorPoint.y, cursorModes.SymbolChoice.symbol, cursorModes.SymbolChoice.colour);
    // Marking an estimated position is the exception: it takes one click, after which the drawing
    // mode and the button flag are cleared and the position is handed to its own hook.
    if (cursorModes.ChartTools.markEpDown) {
        cursorModes.SymbolDrawMode = false;
        cursorModes.ChartTools.markEpDown = false;
        CallHook(cursorRows.CursorServiceHooks.markEstimatedPosition, CursorGeo.lon, CursorGeo.lat);
    }
}

// First click picks a symbol up, the next click (anywhere) puts it down at the cursor.
void SymbolMove(TForm1* form)
{
    // The search result arrives in ObjectFound, which also has to be still set on the click that
    // puts the symbol down. If nothing is found, a held id is dropped and nothing is moved.
    if (cursorModes.ChartTools.symbolBtnDown)
        DrawObjects(405);
    if (!cursorModes.ObjectFound) {
        cursorModes.PickedSymbol = 0;
        return;
    }
    // An id of 0 means that no symbol is held. The first click stores the id of the picked record
    // and the starting position, and deliberately leaves ObjectFound set for the second.
    if (cursorModes.PickedSymbol == 0) {
        cursorModes.PickedSymbol = DbObj.PickedObjectRecord.id;
        CallHook(cursorRows.CursorServiceHooks.drawEventSymbol, chartCursor.CursorPoint.x,
                 chartCursor.CursorPoint.y, 60, 6);
        cursorModes.StartGeo = CursorGeo;
        form->ShowRoutePanel();
        return;
    }
    CallHook(cursorRows.CursorServiceHooks.moveHeldSymbol, cursorModes.PickedSymbol, CursorGeo.lon,
             CursorGeo.lat, cursorModes.SymbolChoice.symbol, cursorModes.SymbolChoice.colour);
    // Both values are cleared so that the following click picks up anew instead of moving the same
    // symbol again.
    cursorModes.ObjectFound = false;
    cursorModes.PickedSymbol = 0;
    ChartRedrawPending = true;
    if (form->RoutePanel)
        form->RoutePanel->hide();
    cursorModes.ChartTools.routePanelVisible = false;
    // The panels are arranged after the route panel has been hidden, so that its space can be
    // counted as free.
    form->ArrangeInfoPanels(0);
    if (QWidget* entry = FindToolWindow("PositionDlg"); entry && entry->isVisible())
        entry->setFocus();
}

// A click selects the mariner's object of the edited kind under the cursor.
void ObjectSelection(TForm1* form, const CursorClick& click)
{
    // The kind is added to a base of 200, so a click for kind 3 sends code 203.
    DrawObjects(200 + cursorModes.EditedObjectKind);
    if (cursorModes.EditedObjectKind == 2)
        RunCursorRowHandler(CursorRow::ObjectSelection, click); // route picking of the route tools
    // When lines are being edited, the colour of the picked line becomes the current line colour,
    // and its button is checked to match.
    if (cursorModes.EditedObjectKind == 3 && cursorModes.ObjectFound && cursorModes.LineEditMode != 0) {
        static const char* const kColourButtons[6] = {"btnLiRed",   "btnLiBlue",    "btnLiGreen",
                                                      "btnLiNinfo", "btnLiMagenta", "btnLiBlack"};
        // The last digit of the type is the colour: a type of 23 gives 3, which is btnLiGreen. The
        // digits 0 and 7 to 9 have no button and leave the present colour as it is.
        const int colour = DbObj.PickedObjectRecord.type % 10;
        if (colour >= 1 && colour <= 6) {
            if (auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(kColourButtons[colour - 1])))
                b->setChecked(true);
            cursorModes.LineChoice.colour = colour;
        }
        // The position list shows the picked line.
        if (ListDlg && ListDlg->isVisible())
            ListDlg->FormShow();
    }
    // A hit ends the selection by setting the kind to 0. After a miss the kind stays set, so the
    // operator can simply click again.
    if (cursorModes.ObjectFound) {
        SetToolWindowVisible("DbObj", false);
        cursorModes.ObjectFound = false;
        cursorModes.EditedObjectKind = 0;
        cursorModes.ChartTools.userObjectListRefresh = false;
        ChartRedrawPending = true;
    }
}

// Query click without the query tools of the user objects: the chart pick report at the cursor.
void ChartQueryPick(TForm1* form)
{
    // The alert key has first claim on the click. If it is taken there, no pick report is made.
    if (HandleAlertKey(true, false, 0))
        return;
    PickChartObjects(g_map, CursorGeo, &ChartPick.LastChartPick);
    form->RefreshChartScreen(false);
    cursorModes.ObjectFound = false;
}

// Records which row handled the click and passes the outcome on, so a branch can do both in its
// return statement.
NextForm1CursorAction Row(CursorRow row, NextForm1CursorAction next = NextForm1CursorAction::Stop)
{
    cursorRows.LastCursorRow = row;
    return next;
}

// The order of the tests is the priority of the tools, since several modes can be on together and
// the first that applies normally ends the click. Moving a test changes which tool gets the click.
NextForm1CursorAction LeftButton(TForm1* form, const CursorClick& c)
{
    // This step does not claim the click. The fields are filled and the search goes on, and a row
    // that applies later replaces the one recorded here.
    if (cursorModes.ChartTools.cRoutesVisible) {
        SetPositionFieldsOfAutomaticRoute();
        cursorRows.LastCursorRow = CursorRow::CRoutesPositionFields;
    }
    if (cursorModes.ChartTools.dockingMoveDown && AnchorMove() == NextForm1CursorAction::Stop)
        return Row(CursorRow::AnchorMove);
    if (cursorModes.AreaSelectActive) {
        AreaSelection(form);
        return Row(CursorRow::AreaSelection);
    }
    if (cursorModes.ChartTools.queryMode) {
        // A handler that takes the query click comes first, and the plain chart pick is made only
        // when there is none or it declines.
        if (!RunCursorRowHandler(CursorRow::QueryPick, c))
            ChartQueryPick(form);
        return Row(CursorRow::QueryPick);
    }
    if (cursorModes.CursorActionMode == 1) {
        DrawObjects(301);
        return Row(CursorRow::DeleteTrack);
    }
    if (cursorModes.CursorActionMode == 3) {
        // One click runs through several object codes, as a line or area under the cursor can be
        // of different sorts.
        for (int code : {303, 306, 307, 308, 309, 310})
            DrawObjects(code);
        return Row(CursorRow::DeleteLineOrArea);
    }
    if (cursorModes.CursorActionMode == 5) {
        DrawObjects(305);
        return Row(CursorRow::DeleteSymbol);
    }
    if (cursorModes.CursorActionMode == 7) {
        // This mode is valid only while its window is visible. If the window has gone, the
        // leftover mode is cleared and the same click carries on to the tools below, as does a
        // click that hits no restriction.
        if (!cursorModes.ChartTools.cRoutesVisible) {
            cursorModes.CursorActionMode = 0;
        } else {
            const auto& hit = cursorRows.CursorServiceHooks.cRoutesHitTestPreview;
            if (hit && hit(CursorGeo.lon, CursorGeo.lat))
                return Row(CursorRow::CRoutesRestriction);
        }
    }
    if (cursorModes.TrackColourMode) {
        DrawObjects(401);
        // The colour is applied only after a hit. A miss still ends the click and keeps the mode
        // on.
        if (cursorModes.ObjectFound) {
            cursorModes.ObjectFound = false;
            CallHook(cursorRows.CursorServiceHooks.updateUserObjectType);
            ChartRedrawPending = true;
        }
        return Row(CursorRow::TrackColour);
    }
    if (cursorModes.SymbolDrawMode) {
        SymbolPlace();
        return Row(CursorRow::SymbolPlace);
    }
    if (cursorModes.SymbolEditMode) {
        SymbolMove(form);
        return Row(CursorRow::SymbolMove);
    }
    // Kind 2 is held back while the pick or add button for routes is down, so that such a click
    // reaches the route rows further on. Selecting among all routes overrides this. The other
    // kinds are always selected here.
    if (cursorModes.EditedObjectKind != 0 &&
        (cursorModes.EditedObjectKind != 2 || cursorModes.show_all_routes_select ||
         (!cursorModes.ChartTools.pickRouteDown && !cursorModes.ChartTools.addRouteDown))) {
        ObjectSelection(form, c);
        return Row(CursorRow::ObjectSelection);
    }
    // The step alternates between 1 and 2: the first click stores the start and moves to 2, the
    // next stores the second point and returns to 1, ready for another pair. The right button sets
    // it to -1.
    if (cursorModes.CRoutesPointStep == 1) {
        cursorModes.StartPoint = chartCursor.CursorPoint;
        cursorModes.StartGeo = CursorGeo;
        cursorModes.CRoutesPointStep = 2;
        return Row(CursorRow::CRoutesFirstPoint);
    }
    if (cursorModes.CRoutesPointStep == 2) {
        cursorModes.SecondPoint = chartCursor.CursorPoint;
        cursorModes.SecondGeo = CursorGeo;
        if (cursorModes.ChartTools.cRoutesVisible && cursorModes.ChartTools.cRoutesAddDown)
            CallHook(cursorRows.CursorServiceHooks.cRoutesMoveRoutePoint);
        cursorModes.CRoutesPointStep = 1;
        return Row(CursorRow::CRoutesSecondPoint);
    }
    // Rows carried out by the bearing, position-line and route and line tools.
    const struct {
        bool applies;
        CursorRow row;
    } toolRows[] = {
        {cursorModes.ChartTools.positionLineStep != 0, CursorRow::PositionLineEntry},
        {cursorModes.ChartTools.bearingListReAnchor, CursorRow::BearingListMove},
        {cursorModes.ChartTools.marCalcMoveActive, CursorRow::MarCalcMoveLop},
        {cursorModes.ChartTools.bearingToolOn && !cursorModes.ChartTools.bearingFixedOrigin,
         CursorRow::BearingClick},
        {cursorModes.ChartTools.lineBarVisible && cursorModes.EditModeActive &&
             cursorModes.LineChoice.type >= 2,
         CursorRow::ShapeEntry},
        {RouteMode() == kRouteDrawn || cursorModes.LineEditMode == 2, CursorRow::RouteOrLineDrawing},
        {RouteMode() == kRouteEdited || cursorModes.LineEditMode == 3, CursorRow::RouteOrLineEditing},
        {cursorModes.ChartTools.routeIndexTool, CursorRow::RouteIndexEntry},
    };
    // The first row whose condition holds takes the click, even if its handler reports that it did
    // nothing. A bearing click therefore cannot also start a line, and the order in the table
    // matters.
    for (const auto& r : toolRows)
        if (r.applies) {
            RunCursorRowHandler(r.row, c);
            return Row(r.row);
        }
    // Object picks of the fallback; what none of them takes zooms in one step around the click.
    cursorRows.LastCursorRow = CursorRow::LeftFallback;
    // Here the handler's answer does count, because an unused click is meant to zoom.
    if (RunCursorRowHandler(CursorRow::LeftFallback, c))
        return NextForm1CursorAction::Stop;
    // Zooming in needs a sender. RightButton passes none when it forwards a click as a pick, so
    // that a right click which hits nothing does not zoom in. The hold from BeginUpdate to
    // EndUpdate joins the new scale and the new centre into one change.
    if (c.sender && StartupSteps.ScaleStepIndex >= 1 && g_map) {
        g_map->BeginUpdate();
        --StartupSteps.ScaleStepIndex;
        ApplyCurrentScaleStep();
        RecentreAt(c.x, c.y);
        g_map->EndUpdate(false);
    }
    return NextForm1CursorAction::Tail;
}

// The right button mostly finishes or cancels what the left one started. As there, the first row
// that applies wins, and only a click that no tool wants zooms out.
NextForm1CursorAction RightButton(TForm1* form, const CursorClick& c)
{
    if (cursorModes.ChartTools.cRoutesVisible) {
        SetPositionFieldsOfAutomaticRoute();
        cursorRows.LastCursorRow = CursorRow::CRoutesPositionFields;
    }
    // The window's "Add" or "Del" button comes up with the step it started, whoever cancels it.
    if (cursorModes.CRoutesPointStep >= 1) {
        // The value -1 matches neither of the two steps LeftButton tests, so left clicks no longer
        // add points. The button flag is lowered before the window is told to follow the modes,
        // otherwise it would show the old state.
        cursorModes.CRoutesPointStep = -1;
        if (cursorModes.ChartTools.cRoutesVisible) {
            cursorModes.ChartTools.cRoutesAddDown = false;
            if (CRoutesDlg)
                CRoutesDlg->FollowChartModes();
        }
        return Row(CursorRow::CRoutesPointCancel);
    }
    if (cursorModes.CursorActionMode == 7) {
        // Cleared even when the window is hidden; only the button flag depends on the window being
        // visible.
        cursorModes.CursorActionMode = 0;
        if (cursorModes.ChartTools.cRoutesVisible) {
            cursorModes.ChartTools.cRoutesDelDown = false;
            if (CRoutesDlg)
                CRoutesDlg->FollowChartModes();
        }
        return Row(CursorRow::CRoutesRestrictionCancel);
    }
    if (cursorModes.EditedObjectKind == 2) {
        if (cursorModes.CursorActionMode == 2) {
            RunCursorRowHandler(CursorRow::RouteFinish, c);
            return Row(CursorRow::RouteFinish);
        }
        // Selected as a left click, but as a pick without a mouse press.
        form->CursorAction(nullptr, 0, c.shift, c.x, c.y);
        // The forwarded call has already recorded its own row and run its own closing steps where
        // they were due. Returning Tail would run them a second time.
        return NextForm1CursorAction::Stop;
    }
    if (cursorModes.SymbolDrawMode || cursorModes.SymbolEditMode || cursorModes.CursorActionMode == 5) {
        RunCursorRowHandler(CursorRow::SymbolFinish, c);
        return Row(CursorRow::SymbolFinish);
    }
    if (cursorModes.EditModeActive && (RouteMode() == kRouteDrawn || cursorModes.CursorActionMode == 2)) {
        RunCursorRowHandler(CursorRow::RouteFinish, c);
        return Row(CursorRow::RouteFinish);
    }
    // The line tools finish here while lines are drawn or deleted or a shape is chosen. Kind 3
    // comes here without those conditions, so the general selection reset further down does not
    // see it.
    if ((cursorModes.EditModeActive && cursorModes.ChartTools.lineBarVisible &&
         (cursorModes.LineEditMode == 2 || cursorModes.CursorActionMode == 3 ||
          cursorModes.LineChoice.type >= 2)) ||
        cursorModes.EditedObjectKind == 3) {
        RunCursorRowHandler(CursorRow::LineFinish, c);
        return Row(CursorRow::LineFinish);
    }
    if (cursorModes.ChartTools.bearingListReAnchor) {
        // The flag is cleared before the handler runs, so the handler already finds the tool off.
        // The next row does it the other way round: its handler still sees the move as active.
        cursorModes.ChartTools.bearingListReAnchor = false;
        RunCursorRowHandler(CursorRow::BearingListReAnchorOff, c); // the list's button comes up
        return Row(CursorRow::BearingListReAnchorOff);
    }
    if (cursorModes.ChartTools.marCalcMoveActive) {
        RunCursorRowHandler(CursorRow::MarCalcCancelMove, c);
        cursorModes.ChartTools.marCalcMoveActive = false;
        return Row(CursorRow::MarCalcCancelMove);
    }
    if (cursorModes.ChartTools.queryMode) {
        cursorModes.ChartTools.queryMode = false;
        RunCursorRowHandler(CursorRow::QueryEnd, c); // the inspectors and the query dialog go
        // During an area selection the redraw is not requested.
        if (!cursorModes.AreaSelectActive)
            ChartRedrawPending = true;
        return Row(CursorRow::QueryEnd);
    }
    // All the track tools end together, including a cut that was begun and a prompt still waiting.
    if (cursorModes.CursorActionMode == 1 || cursorModes.TrackCutPending || cursorModes.TrackColourMode) {
        cursorModes.CursorActionMode = 0;
        cursorModes.TrackCutPending = cursorModes.TrackColourMode = cursorModes.InfoPromptPending = false;
        return Row(CursorRow::TrackToolsOff);
    }
    // A waypoint is deleted only while none is being dragged, that is with DraggedWaypoint below
    // 1. During a drag the click passes on to the rows below.
    if (RouteMode() == kRouteEdited && cursorModes.DraggedWaypoint < 1) {
        RunCursorRowHandler(CursorRow::DeleteRouteWaypoint, c);
        return Row(CursorRow::DeleteRouteWaypoint);
    }
    if (cursorModes.LineEditMode == 3) {
        RunCursorRowHandler(CursorRow::DeleteLinePoint, c);
        return Row(CursorRow::DeleteLinePoint);
    }
    // Kinds 2 and 3 have returned by now, so this switches off the remaining kinds.
    if (cursorModes.EditedObjectKind >= 1) {
        cursorModes.EditedObjectKind = 0;
        cursorModes.ChartTools.userObjectListRefresh = false;
        return Row(CursorRow::ObjectSelectionOff);
    }
    // Stricter than the test for the left button: with the calculation button down the right click
    // is not given to the bearing tool.
    if (cursorModes.ChartTools.bearingToolOn && !cursorModes.ChartTools.calcBtnDown &&
        !cursorModes.ChartTools.bearingFixedOrigin) {
        RunCursorRowHandler(CursorRow::BearingRightClick, c);
        return Row(CursorRow::BearingRightClick);
    }
    if (cursorModes.ChartTools.dataFunctionState == 3) {
        form->MoveDataDeleteToCopyIn();
        if (QWidget* hint = form->findChild<QWidget*>(QStringLiteral("pnBrgHint")))
            hint->hide();
        // A first corner that was already entered is forgotten, so a later selection does not pair
        // it with a new click.
        cursorModes.EnteredPointCount = 0;
        return Row(CursorRow::DataFunctionReset);
    }
    if (cursorModes.ChartTools.routeIndexTool) {
        DrawObjects(310);
        return Row(CursorRow::DeleteRouteIndexLine);
    }
    // Waypoint range, danger highlights and manual updates of the fallback; otherwise zoom out one step.
    cursorRows.LastCursorRow = CursorRow::RightFallback;
    if (RunCursorRowHandler(CursorRow::RightFallback, c))
        return NextForm1CursorAction::Stop;
    if (StartupSteps.ScaleStepIndex < 20 && g_map) {
        // In this state of the auto mode the zoom is left to the hook, and the chart is not
        // recentred on the click.
        if (cursorModes.ChartTools.autoMode && cursorModes.ChartTools.autoButtonImage == 34) {
            CallHook(cursorRows.CursorServiceHooks.zoomOutButton, c);
        } else {
            // Centre and scale are changed under one hold, so they take effect together.
            g_map->BeginUpdate();
            RecentreAt(c.x, c.y);
            // A view between steps first returns to its own step.
            if (g_map->GetScale() == ScaleSteps[StartupSteps.ScaleStepIndex])
                ++StartupSteps.ScaleStepIndex;
            // With index 8 and a scale that differs from step 8, the index stays and this call
            // restores step 8. The next right click finds the scales equal and goes to 9.
            ApplyCurrentScaleStep();
            g_map->EndUpdate(false);
        }
    }
    return NextForm1CursorAction::Tail;
}

NextForm1CursorAction MiddleButton(const CursorClick& c)
{
    // If a handler takes the click for a bearing, the chart is not moved and the auto mode stays
    // on, as the closing steps are skipped.
    if (RunCursorRowHandler(CursorRow::MiddleBearing, c))
        return Row(CursorRow::MiddleBearing);
    if (cursorModes.ChartTools.cRoutesVisible)
        SetPositionFieldsOfAutomaticRoute();
    RecentreAt(c.x, c.y);
    // The user-object list sorted by distance follows the chart centre.
    if (UserObjectListFollowsCentre())
        cursorModes.ChartTools.userObjectListRefresh = true;
    // Tail is asked for so that recentring also releases the auto mode, which it does for button
    // 2.
    return Row(CursorRow::MiddleRecentre, NextForm1CursorAction::Tail);
}

// Reached when no tool kept the click: after the left and right fallbacks, after a recentring by
// the middle button and for unknown buttons.
void Tail(TForm1* form, const CursorClick& c)
{
    CallHook(cursorRows.CursorServiceHooks.weatherGraphAtClick, CursorGeo.lon, CursorGeo.lat);
    // The left and right buttons release the auto mode only while its button shows image 16.
    if (c.button == 2 || cursorModes.ChartTools.autoButtonImage == 16)
        ReleaseAutoMode();
    cursorModes.CentrePointerPending = true;
    // The keys go on working the chart from the scale panel of the visible tool bar.
    if (form->ToolBar1->isVisible())
        form->ZoomPanel->setFocus();
    else if (form->ToolBar2->isVisible())
        form->ZoomPanel2->setFocus();
    cursorRows.LastCursorTailRun = true;
}

} // namespace

// Most rows take the position from CursorGeo and chartCursor.CursorPoint, while recentring and the
// own ship test use x and y. A caller must therefore have set the shared cursor to the same point
// beforehand. A null sender marks a pick without a mouse press.
void TForm1::CursorAction(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y)
{
    const CursorClick click{sender, button, shift, x, y};
    // Both records are reset first, so that they describe this call even when it ends early.
    cursorRows.LastCursorRow = CursorRow::None;
    cursorRows.LastCursorTailRun = false;
    // Noted before the checks below, so a click that is then ignored still counts as activity.
    NoteOperatorActivity(0);
    // Until the initials are loaded the tools have no valid state to work on. A point beyond the
    // screen width is ignored in the same way.
    if (!mainWindowState.InitialsLoaded || x > SystemValues.ScreenWidth) {
        cursorRows.LastCursorRow = CursorRow::NotReady;
        return;
    }
    // The middle button is first the alert acknowledge key.
    if (button == 2 && HandleAlertKey(true, false, 0)) {
        cursorRows.LastCursorRow = CursorRow::AlertAcknowledged;
        return;
    }
    // With one of these cursor slots any button recentres the chart, ahead of every tool. The
    // pointer is marked for centring as in Tail, but the weather graph and the keyboard focus are
    // left alone.
    if (cursorModes.ChartCursorSlot >= 18 && cursorModes.ChartCursorSlot <= 25) {
        RecentreAt(x, y);
        ReleaseAutoMode();
        cursorModes.CentrePointerPending = true;
        cursorRows.LastCursorRow = CursorRow::EdgeRecentre;
        return;
    }
    // The hook may be unset, so it is tested before the call. A notice that takes the click hides
    // it from the chart tools.
    const auto& notice = cursorRows.CursorServiceHooks.noticeClick;
    if (notice && notice(x, y, button)) {
        cursorRows.LastCursorRow = CursorRow::NoticeClick;
        return;
    }
    // Worked out before the button functions run, so that their row handlers find the result for
    // this click.
    cursorModes.NearOwnShip = ComputeNearOwnShip(x, y);
    NextForm1CursorAction next = NextForm1CursorAction::Tail;
    switch (button) {
    case 0:
        next = LeftButton(this, click);
        break;
    case 1:
        next = RightButton(this, click);
        break;
    case 2:
        next = MiddleButton(click);
        break;
    default:
        cursorRows.LastCursorRow = CursorRow::OtherButton;
        break;
    }
    // Continue does not come out of the button functions, so this test separates Tail from Stop.
    if (next != NextForm1CursorAction::Stop)
        Tail(this, click);
}
