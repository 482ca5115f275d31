// The one action on the chart at a point: a press in the chart window, Enter and the cursor keys, the
// operator panels and the position dialog all end here. The action of the first tool mode that applies is
// carried out, separately for the left, right and middle button.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/SystemValues.h"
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
#include "userdb/ChartPick.h"
#include "userdb/TDbObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void DrawObjects(int code)
{
    CallHook(CursorServiceHooks.drawObjects, code);
}

int RouteMode()
{
    return CurrentRoute ? CurrentRoute->mode : kRouteEmpty;
}

std::int32_t TenThousandthMinutes(std::int32_t units)
{
    return static_cast<std::int32_t>(std::trunc(nrm2deg(units) * 600000.0));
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
    ScaleStepIndex = std::clamp(ScaleStepIndex, 0, 20);
    if (Form1)
        Form1->ApplyScaleStep(false);
}

void ReleaseAutoMode()
{
    SetAutoMode(false);
}

bool ComputeNearOwnShip(int x, int y)
{
    if (!g_map || !CurrentOwnShip().positionValid)
        return false;
    TPoint ship;
    GeoPoint own = OwnShipPosition;
    if (!g_map->GeoToPoint(&own, &ship))
        return false;
    return std::abs(x - ship.x) < 12 && std::abs(y - ship.y) < 12;
}

void SetPositionFieldsOfAutomaticRoute()
{
    CallHook(CursorServiceHooks.cRoutesSetPositionFields, CursorGeo.lon, CursorGeo.lat);
}

enum class NextForm1CursorAction { Stop, Continue, Tail };

// Anchor move of the docking window: a click ends a move under way, or picks the anchor up near it.
NextForm1CursorAction AnchorMove()
{
    if (ChartTools.anchorMoveActive) {
        ChartTools.anchorMoveActive = false;
        CallHook(CursorServiceHooks.dockingClear);
        ChartTools.dockingMoveDown = false;
        ChartRedrawPending = true;
        return NextForm1CursorAction::Stop;
    }
    TPoint anchor;
    GeoPoint position = AnchorPosition;
    if (g_map && g_map->GeoToPoint(&position, &anchor) && std::abs(anchor.x - CursorPoint.x) <= 10 &&
        std::abs(anchor.y - CursorPoint.y) <= 10) {
        ChartTools.anchorMoveActive = true;
        ChartRedrawPending = true;
        return NextForm1CursorAction::Stop;
    }
    return NextForm1CursorAction::Continue;
}

// Two clicks give a rectangle: the data page's limited area or the weather request area.
void AreaSelection(TForm1* form)
{
    if (WeatherAreaSelect && EnteredPointCount == 0) {
        const GeoPoint at = CursorGeo;
        if (!cross__GeoPoint_GeoRect(&at, &WeatherPermittedArea))
            return;
    }
    if (++EnteredPointCount == 1) {
        StartGeo = CursorGeo;
        StartPoint = CursorPoint;
        return;
    }
    DataAreaBounds[0] = TenThousandthMinutes(std::max(StartGeo.lat, CursorGeo.lat));
    DataAreaBounds[1] = TenThousandthMinutes(std::min(StartGeo.lat, CursorGeo.lat));
    DataAreaBounds[2] = TenThousandthMinutes(std::max(StartGeo.lon, CursorGeo.lon));
    DataAreaBounds[3] = TenThousandthMinutes(std::min(StartGeo.lon, CursorGeo.lon));
    EnteredPointCount = 0;
    form->RefreshChartScreen(false);
    if (WeatherAreaSelect) {
        AreaSelectActive = false;
        int cornerLon = CursorGeo.lon, cornerLat = CursorGeo.lat;
        CallHook(CursorServiceHooks.weatherAreaCorner, cornerLon, cornerLat);
        const int south = std::min(StartGeo.lat, cornerLat);
        const int north = std::max(StartGeo.lat, cornerLat);
        // Ordered by their signed difference, so an area across the date line keeps its sides.
        const bool cornerWest = static_cast<std::int32_t>(static_cast<std::uint32_t>(cornerLon) -
                                                          static_cast<std::uint32_t>(StartGeo.lon)) < 0;
        const int west = cornerWest ? cornerLon : StartGeo.lon;
        const int east = cornerWest ? StartGeo.lon : cornerLon;
        CallHook(CursorServiceHooks.weatherRequestArea, west, south, east, north);
    } else {
        CallHook(CursorServiceHooks.dataExecute);
    }
    WeatherAreaSelect = false;
}

// The chosen symbol is stored at the cursor and drawn at once.
void SymbolPlace()
{
    CallHook(CursorServiceHooks.addEventMark, CursorGeo.lon, CursorGeo.lat, SymbolChoice.symbol,
             SymbolChoice.colour);
    CallHook(CursorServiceHooks.drawEventSymbol, CursorPoint.x, CursorPoint.y, SymbolChoice.symbol,
             SymbolChoice.colour);
    if (ChartTools.markEpDown) {
        SymbolDrawMode = false;
        ChartTools.markEpDown = false;
        CallHook(CursorServiceHooks.markEstimatedPosition, CursorGeo.lon, CursorGeo.lat);
    }
}

// First click picks a symbol up, the next click (anywhere) puts it down at the cursor.
void SymbolMove()
{
    if (ChartTools.symbolBtnDown)
        DrawObjects(405);
    if (!ObjectFound) {
        PickedSymbol = 0;
        return;
    }
    if (PickedSymbol == 0) {
        PickedSymbol = PickedObjectRecord.id;
        CallHook(CursorServiceHooks.drawEventSymbol, CursorPoint.x, CursorPoint.y, 60, 6);
        StartGeo = CursorGeo;
        ChartTools.routePanelVisible = true;
        return;
    }
    CallHook(CursorServiceHooks.moveHeldSymbol, PickedSymbol, CursorGeo.lon, CursorGeo.lat,
             SymbolChoice.symbol, SymbolChoice.colour);
    ObjectFound = false;
    PickedSymbol = 0;
    ChartRedrawPending = true;
    ChartTools.routePanelVisible = false;
}

// A click selects the mariner's object of the edited kind under the cursor.
void ObjectSelection(const CursorClick& click)
{
    DrawObjects(200 + EditedObjectKind);
    if (EditedObjectKind == 2)
        RunCursorRowHandler(CursorRow::ObjectSelection, click); // route picking of the route tools
    if (EditedObjectKind == 3 && ObjectFound && LineEditMode != 0) {
        const int colour = PickedObjectRecord.type % 10;
        if (colour >= 1 && colour <= 6)
            LineChoice.colour = colour;
    }
    if (ObjectFound) {
        ChartTools.userObjectWindowVisible = false;
        ObjectFound = false;
        EditedObjectKind = 0;
        ChartTools.userObjectListRefresh = false;
        ChartRedrawPending = true;
    }
}

// Query click without the query tools of the user objects: the chart pick report at the cursor.
void ChartQueryPick(TForm1* form)
{
    if (HandleAlertKey(true, false, 0))
        return;
    PickChartObjects(g_map, CursorGeo, &LastChartPick);
    form->RefreshChartScreen(false);
    ObjectFound = false;
}

NextForm1CursorAction Row(CursorRow row, NextForm1CursorAction next = NextForm1CursorAction::Stop)
{
    LastCursorRow = row;
    return next;
}

NextForm1CursorAction LeftButton(TForm1* form, const CursorClick& c)
{
    if (ChartTools.cRoutesVisible) {
        SetPositionFieldsOfAutomaticRoute();
        LastCursorRow = CursorRow::CRoutesPositionFields;
    }
    if (ChartTools.dockingMoveDown && AnchorMove() == NextForm1CursorAction::Stop)
        return Row(CursorRow::AnchorMove);
    if (AreaSelectActive) {
        AreaSelection(form);
        return Row(CursorRow::AreaSelection);
    }
    if (ChartTools.queryMode) {
        if (!RunCursorRowHandler(CursorRow::QueryPick, c))
            ChartQueryPick(form);
        return Row(CursorRow::QueryPick);
    }
    if (CursorActionMode == 1) {
        DrawObjects(301);
        return Row(CursorRow::DeleteTrack);
    }
    if (CursorActionMode == 3) {
        for (int code : {303, 306, 307, 308, 309, 310})
            DrawObjects(code);
        return Row(CursorRow::DeleteLineOrArea);
    }
    if (CursorActionMode == 5) {
        DrawObjects(305);
        return Row(CursorRow::DeleteSymbol);
    }
    if (CursorActionMode == 7) {
        if (!ChartTools.cRoutesVisible) {
            CursorActionMode = 0;
        } else {
            const auto& hit = CursorServiceHooks.cRoutesHitTestPreview;
            if (hit && hit(CursorGeo.lon, CursorGeo.lat))
                return Row(CursorRow::CRoutesRestriction);
        }
    }
    if (TrackColourMode) {
        DrawObjects(401);
        if (ObjectFound) {
            ObjectFound = false;
            CallHook(CursorServiceHooks.updateUserObjectType);
            ChartRedrawPending = true;
        }
        return Row(CursorRow::TrackColour);
    }
    if (SymbolDrawMode) {
        SymbolPlace();
        return Row(CursorRow::SymbolPlace);
    }
    if (SymbolEditMode) {
        SymbolMove();
        return Row(CursorRow::SymbolMove);
    }
    if (EditedObjectKind != 0 && (EditedObjectKind != 2 || show_all_routes_select ||
                                  (!ChartTools.pickRouteDown && !ChartTools.addRouteDown))) {
        ObjectSelection(c);
        return Row(CursorRow::ObjectSelection);
    }
    if (CRoutesPointStep == 1) {
        StartPoint = CursorPoint;
        StartGeo = CursorGeo;
        CRoutesPointStep = 2;
        return Row(CursorRow::CRoutesFirstPoint);
    }
    if (CRoutesPointStep == 2) {
        SecondPoint = CursorPoint;
        SecondGeo = CursorGeo;
        if (ChartTools.cRoutesVisible && ChartTools.cRoutesAddDown)
            CallHook(CursorServiceHooks.cRoutesMoveRoutePoint);
        CRoutesPointStep = 1;
        return Row(CursorRow::CRoutesSecondPoint);
    }
    // Rows carried out by the bearing, position-line and route and line tools.
    const struct {
        bool applies;
        CursorRow row;
    } toolRows[] = {
        {ChartTools.positionLineStep != 0, CursorRow::PositionLineEntry},
        {ChartTools.bearingListReAnchor, CursorRow::BearingListMove},
        {ChartTools.marCalcMoveActive, CursorRow::MarCalcMoveLop},
        {ChartTools.bearingToolOn && !ChartTools.bearingFixedOrigin, CursorRow::BearingClick},
        {ChartTools.lineBarVisible && EditModeActive && LineChoice.type >= 2, CursorRow::ShapeEntry},
        {RouteMode() == kRouteDrawn || LineEditMode == 2, CursorRow::RouteOrLineDrawing},
        {RouteMode() == kRouteEdited || LineEditMode == 3, CursorRow::RouteOrLineEditing},
        {ChartTools.routeIndexTool, CursorRow::RouteIndexEntry},
    };
    for (const auto& r : toolRows)
        if (r.applies) {
            RunCursorRowHandler(r.row, c);
            return Row(r.row);
        }
    // Object picks of the fallback; what none of them takes zooms in one step around the click.
    LastCursorRow = CursorRow::LeftFallback;
    if (RunCursorRowHandler(CursorRow::LeftFallback, c))
        return NextForm1CursorAction::Stop;
    if (c.sender && ScaleStepIndex >= 1 && g_map) {
        g_map->BeginUpdate();
        --ScaleStepIndex;
        ApplyCurrentScaleStep();
        RecentreAt(c.x, c.y);
        g_map->EndUpdate(false);
    }
    return NextForm1CursorAction::Tail;
}

NextForm1CursorAction RightButton(TForm1* form, const CursorClick& c)
{
    if (ChartTools.cRoutesVisible) {
        SetPositionFieldsOfAutomaticRoute();
        LastCursorRow = CursorRow::CRoutesPositionFields;
    }
    if (CRoutesPointStep >= 1) {
        CRoutesPointStep = -1;
        if (ChartTools.cRoutesVisible)
            ChartTools.cRoutesAddDown = false;
        return Row(CursorRow::CRoutesPointCancel);
    }
    if (CursorActionMode == 7) {
        CursorActionMode = 0;
        if (ChartTools.cRoutesVisible)
            ChartTools.cRoutesDelDown = false;
        return Row(CursorRow::CRoutesRestrictionCancel);
    }
    if (EditedObjectKind == 2) {
        if (CursorActionMode == 2) {
            RunCursorRowHandler(CursorRow::RouteFinish, c);
            return Row(CursorRow::RouteFinish);
        }
        // Selected as a left click, but as a pick without a mouse press.
        form->CursorAction(nullptr, 0, c.shift, c.x, c.y);
        return NextForm1CursorAction::Stop;
    }
    if (SymbolDrawMode || SymbolEditMode || CursorActionMode == 5) {
        RunCursorRowHandler(CursorRow::SymbolFinish, c);
        return Row(CursorRow::SymbolFinish);
    }
    if (EditModeActive && (RouteMode() == kRouteDrawn || CursorActionMode == 2)) {
        RunCursorRowHandler(CursorRow::RouteFinish, c);
        return Row(CursorRow::RouteFinish);
    }
    if ((EditModeActive && ChartTools.lineBarVisible &&
         (LineEditMode == 2 || CursorActionMode == 3 || LineChoice.type >= 2)) ||
        EditedObjectKind == 3) {
        RunCursorRowHandler(CursorRow::LineFinish, c);
        return Row(CursorRow::LineFinish);
    }
    if (ChartTools.bearingListReAnchor) {
        ChartTools.bearingListReAnchor = false;
        RunCursorRowHandler(CursorRow::BearingListReAnchorOff, c); // the list's button comes up
        return Row(CursorRow::BearingListReAnchorOff);
    }
    if (ChartTools.marCalcMoveActive) {
        RunCursorRowHandler(CursorRow::MarCalcCancelMove, c);
        ChartTools.marCalcMoveActive = false;
        return Row(CursorRow::MarCalcCancelMove);
    }
    if (ChartTools.queryMode) {
        ChartTools.queryMode = false;
        RunCursorRowHandler(CursorRow::QueryEnd, c); // the inspectors and the query dialog go
        if (!AreaSelectActive)
            ChartRedrawPending = true;
        return Row(CursorRow::QueryEnd);
    }
    if (CursorActionMode == 1 || TrackCutPending || TrackColourMode) {
        CursorActionMode = 0;
        TrackCutPending = TrackColourMode = InfoPromptPending = false;
        return Row(CursorRow::TrackToolsOff);
    }
    if (RouteMode() == kRouteEdited && DraggedWaypoint < 1) {
        RunCursorRowHandler(CursorRow::DeleteRouteWaypoint, c);
        return Row(CursorRow::DeleteRouteWaypoint);
    }
    if (LineEditMode == 3) {
        RunCursorRowHandler(CursorRow::DeleteLinePoint, c);
        return Row(CursorRow::DeleteLinePoint);
    }
    if (EditedObjectKind >= 1) {
        EditedObjectKind = 0;
        ChartTools.userObjectListRefresh = false;
        return Row(CursorRow::ObjectSelectionOff);
    }
    if (ChartTools.bearingToolOn && !ChartTools.calcBtnDown && !ChartTools.bearingFixedOrigin) {
        RunCursorRowHandler(CursorRow::BearingRightClick, c);
        return Row(CursorRow::BearingRightClick);
    }
    if (ChartTools.dataFunctionState == 3) {
        ChartTools.dataFunctionIndex = 1;
        EnteredPointCount = 0;
        return Row(CursorRow::DataFunctionReset);
    }
    if (ChartTools.routeIndexTool) {
        DrawObjects(310);
        return Row(CursorRow::DeleteRouteIndexLine);
    }
    // Waypoint range, danger highlights and manual updates of the fallback; otherwise zoom out one step.
    LastCursorRow = CursorRow::RightFallback;
    if (RunCursorRowHandler(CursorRow::RightFallback, c))
        return NextForm1CursorAction::Stop;
    if (ScaleStepIndex < 20 && g_map) {
        if (ChartTools.autoMode && ChartTools.autoButtonImage == 34) {
            CallHook(CursorServiceHooks.zoomOutButton, c);
        } else {
            g_map->BeginUpdate();
            RecentreAt(c.x, c.y);
            // A view between steps first returns to its own step.
            if (g_map->GetScale() == ScaleSteps[ScaleStepIndex])
                ++ScaleStepIndex;
            ApplyCurrentScaleStep();
            g_map->EndUpdate(false);
        }
    }
    return NextForm1CursorAction::Tail;
}

NextForm1CursorAction MiddleButton(const CursorClick& c)
{
    if (RunCursorRowHandler(CursorRow::MiddleBearing, c))
        return Row(CursorRow::MiddleBearing);
    if (ChartTools.cRoutesVisible)
        SetPositionFieldsOfAutomaticRoute();
    RecentreAt(c.x, c.y);
    // The user-object list sorted by distance follows the chart centre.
    if (ChartTools.userObjectWindowVisible && ChartTools.userObjectSortByCentre)
        ChartTools.userObjectListRefresh = true;
    return Row(CursorRow::MiddleRecentre, NextForm1CursorAction::Tail);
}

void Tail(const CursorClick& c)
{
    CallHook(CursorServiceHooks.weatherGraphAtClick, CursorGeo.lon, CursorGeo.lat);
    if (c.button == 2 || ChartTools.autoButtonImage == 16)
        ReleaseAutoMode();
    CentrePointerPending = true;
    LastCursorTailRun = true;
}

} // namespace

void TForm1::CursorAction(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y)
{
    const CursorClick click{sender, button, shift, x, y};
    LastCursorRow = CursorRow::None;
    LastCursorTailRun = false;
    NoteOperatorActivity(0);
    if (!mainWindowState.InitialsLoaded || x > ScreenWidth) {
        LastCursorRow = CursorRow::NotReady;
        return;
    }
    // The middle button is first the alert acknowledge key.
    if (button == 2 && HandleAlertKey(true, false, 0)) {
        LastCursorRow = CursorRow::AlertAcknowledged;
        return;
    }
    if (ChartCursorSlot >= 18 && ChartCursorSlot <= 25) {
        RecentreAt(x, y);
        ReleaseAutoMode();
        CentrePointerPending = true;
        LastCursorRow = CursorRow::EdgeRecentre;
        return;
    }
    const auto& notice = CursorServiceHooks.noticeClick;
    if (notice && notice(x, y, button)) {
        LastCursorRow = CursorRow::NoticeClick;
        return;
    }
    NearOwnShip = ComputeNearOwnShip(x, y);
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
        LastCursorRow = CursorRow::OtherButton;
        break;
    }
    if (next != NextForm1CursorAction::Stop)
        Tail(click);
}
