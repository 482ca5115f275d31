// Route entry on the chart: each click of a drawing places the next waypoint and stores it at once; while
// editing, a click picks up the waypoint under the cursor or inserts one on the leg under it, the next click
// puts it down, and a right click deletes the waypoints under the cursor.
#include "mainwindow/RouteChartEditing.h"

#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "mainwindow/RouteBarController.h"
#include "mainwindow/RouteEntryState.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/EditingAids.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/vcl/MessageBox.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoringState.h"
#include "routes/UserDataState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"
#include "state/ToolWindowLookup.h"
#include "userdb/RoutePointStore.h"
#include "userdb/RouteReplication.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserLineGeneralization.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int kWaypointPickPixels = 10;
constexpr int kMaxEnteredPoints = 500;

R_typ& Route()
{
    return *CurrentRoute;
}

WP_typ& Wp(R_typ& route, int i)
{
    return route.wp[static_cast<std::size_t>(i)];
}

TPoint ScreenOf(const WP_typ& w)
{
    return {w.screenPos[0], w.screenPos[1]};
}

bool Within(TPoint a, TPoint b, int pixels)
{
    return std::abs(a.x - b.x) <= pixels && std::abs(a.y - b.y) <= pixels;
}

bool Stored(const R_typ& route)
{
    return route.id != 0 && route.id != kUnstoredRouteId;
}

// Stored number of the waypoint at index i: the route may be held in reverse of its stored order.
int StoredNumber(const R_typ& route, int i)
{
    return cursorModes.RouteForward ? i + 1 : route.count - i;
}

bool Shown(const QWidget* w)
{
    return w && w->isVisible();
}

} // namespace

void FocusPositionDialog()
{
    if (QWidget* dialog = FindToolWindow("PositionDlg"); dialog && dialog->isVisible())
        dialog->setFocus();
}

namespace {

void FollowInWaypointEditor(int row)
{
    CallHook(RouteCommand.WaypointEditor.setGridRow, row);
}

// The monitored route keeps its active waypoint and the waypoints next to it (with track control also the
// one after those), and no waypoint can go into the legs around the active one.
int ActiveWaypoint(const RouteBarController& bar)
{
    return bar.EditingMonitoredRoute && CurrentRoute == &PrimaryRoute && RouteMonitor.RouteMonitoringOn
               ? RouteMonitor.ToWaypoint
               : -1000;
}

bool TakeProtected(const RouteBarController& bar, int i)
{
    const int active = ActiveWaypoint(bar);
    if (active < -1)
        return false;
    return (i >= active - 1 && i <= active + 1) || (SetupParameters.tc_ap_type == 2 && i == active + 2);
}

bool InsertProtected(const RouteBarController& bar, int leg)
{
    const int active = ActiveWaypoint(bar);
    if (active < -1)
        return false;
    return leg == active - 1 || leg == active || (SetupParameters.tc_ap_type == 2 && leg == active + 1);
}

// Left click while the route is drawn: the next waypoint at the cursor.
// While a route is drawn the chart may move ahead of the new waypoint when it comes near the edge, as the
// chart follows the ship; the operator's follow mode is released then.
void RecentreWhileDrawing(MainWindowLink& main, double legCourse)
{
    const QWidget* chart = main.ChartArea();
    if (!MainIniValues.RouteDrawRecenterEnabled || cursorModes.EnteredPointCount < 2 || !g_map || !chart)
        return;
    FollowView view;
    view.ship = chartCursor.CursorPoint;
    view.width = chart->width();
    view.height = chart->height();
    view.chartRotation = ChartRedraw.ChartRotation;
    view.scaleStepIndex = StartupSteps.ScaleStepIndex;
    TPoint centre;
    if (!DecideMoveForPoint(ChartFollow, view, legCourse, &centre) || !g_map->SetCentreAtPoint(&centre))
        return;
    StartupSteps.ChartRedrawSeconds = 0;
    SetAutoMode(false);
    ChartRedrawPending = true;
    ChartFollow.routeCursorPending = true;
}

void PlaceWaypoint(MainWindowLink& main)
{
    R_typ& route = Route();
    if (cursorModes.EnteredPointCount > 0 &&
        std::abs(chartCursor.CursorPoint.x - cursorModes.StartPoint.x) < 5 &&
        std::abs(chartCursor.CursorPoint.y - cursorModes.StartPoint.y) < 5)
        return; // the previous point again
    if (cursorModes.EnteredPointCount + 1 >= kMaxEnteredPoints) {
        main.Run(MainCommand::RtOkExecute);
        return;
    }
    const int index = cursorModes.EnteredPointCount;
    if (AddRoutePoint(route, index + 1, CursorGeo, 0) == 0)
        return; // not stored: the click places nothing
    // The new route's information opens with its first point (unless the waypoint list shows); the next
    // point puts it away.
    if (index == 0 && route.id != 65535 && !ToolWindowVisible("WpDlg")) {
        if (DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(route.id), &DbObj.PickedObjectRecord))
            SetToolWindowVisible("QueryDlg", true);
    } else if (index > 0 && ToolWindowVisible("QueryDlg")) {
        SetToolWindowVisible("QueryDlg", false);
    }
    ++cursorModes.EnteredPointCount;
    WP_typ& w = Wp(route, index);
    w.lon = CursorGeo.lon;
    w.lat = CursorGeo.lat;
    w.screenPos[0] = chartCursor.CursorPoint.x;
    w.screenPos[1] = chartCursor.CursorPoint.y;
    w.number = static_cast<std::uint16_t>(index + 1);
    w.sourceId = static_cast<std::int32_t>(route.id);
    w.forward = 1;
    w.legType = 0;
    route.count = cursorModes.EnteredPointCount;
    route.drawScaleStep = static_cast<std::int16_t>(StartupSteps.ScaleStepIndex);
    // The slot after the last waypoint follows the cursor from here.
    WP_typ& next = Wp(route, index + 1);
    next.lon = CursorGeo.lon;
    next.lat = CursorGeo.lat;
    next.screenPos[0] = chartCursor.CursorPoint.x;
    next.screenPos[1] = chartCursor.CursorPoint.y;
    RecomputeEditedRoute();
    FollowInWaypointEditor(cursorModes.EnteredPointCount + 1);
    ChartRedrawPending = true;
    cursorModes.StartPoint = chartCursor.CursorPoint;
    cursorModes.StartGeo = CursorGeo;
    main.ShowRoutePanel();
    if (index > 0)
        RecentreWhileDrawing(main, Wp(route, index - 1).course);
}

// The index lines of the legs on both sides of a moved waypoint no longer fit.
void DropIndexLinesAround(const R_typ& route, int dragged)
{
    std::vector<int> legs;
    for (int i : {dragged - 2, dragged - 1})
        if (i >= 0 && i + 1 < route.count)
            legs.push_back(cursorModes.RouteForward ? i : route.count - i - 2);
    DeleteRouteIndexLines(static_cast<std::int32_t>(route.id), legs);
}

// A click while a waypoint is held: it goes down at the cursor.
void DropWaypoint(MainWindowLink& main)
{
    R_typ& route = Route();
    const QWidget* wpPanel = main.Window()->findChild<QWidget*>(QStringLiteral("WpPanel"));
    if (Shown(wpPanel) && Shown(main.Window()->findChild<QWidget*>(QStringLiteral("WpErrPanel"))))
        return; // an invalid turn is not put down
    const int index = cursorModes.DraggedWaypoint - 1;
    if (index < 0 || index >= route.count) {
        cursorModes.DraggedWaypoint = -1;
        return;
    }
    WP_typ& w = Wp(route, index);
    w.lon = CursorGeo.lon;
    w.lat = CursorGeo.lat;
    w.screenPos[0] = chartCursor.CursorPoint.x;
    w.screenPos[1] = chartCursor.CursorPoint.y;
    if (Stored(route)) {
        const auto id = static_cast<std::int32_t>(route.id);
        MoveRoutePoint(id, StoredNumber(route, index), CursorGeo, w.legType);
        if (index >= 1)
            SetRoutePointLegType(id, StoredNumber(route, index - 1), Wp(route, index - 1).legType);
        DropIndexLinesAround(route, cursorModes.DraggedWaypoint);
    }
    route.drawScaleStep = static_cast<std::int16_t>(StartupSteps.ScaleStepIndex);
    cursorModes.DraggedWaypoint = -1;
    ChartRedrawPending = true;
    RecomputeEditedRoute();
    cursorModes.StartGeo = SharedTables.OwnShipPosition;
}

// Inserts a waypoint on leg `leg` at the cursor, in memory and in the store; its index.
int InsertWaypointOnLeg(R_typ& route, int leg)
{
    const int index = leg + 1;
    if (Stored(route)) {
        const auto id = static_cast<std::int32_t>(route.id);
        // After stored waypoint `after`: the leg's first waypoint, or in a reversed route its second.
        const int after = cursorModes.RouteForward ? leg + 1 : route.count - leg - 1;
        InsertRoutePoint(id, after, CursorGeo, Wp(route, leg).legType);
    }
    OpenWaypointSlot(route, index);
    WP_typ& w = Wp(route, index);
    w = WP_typ{};
    w.lon = CursorGeo.lon;
    w.lat = CursorGeo.lat;
    w.screenPos[0] = chartCursor.CursorPoint.x;
    w.screenPos[1] = chartCursor.CursorPoint.y;
    w.legType = Wp(route, leg).legType;
    w.sourceId = static_cast<std::int32_t>(route.id);
    ++route.count;
    // The waypoints keep their stored numbers in order.
    for (int i = 0; i < route.count; ++i)
        Wp(route, i).number = static_cast<std::uint16_t>(StoredNumber(route, i));
    return index;
}

// Left click while the route is edited and nothing is held: pick up a waypoint, or insert one on a leg.
void PickOrInsert(MainWindowLink& main, RouteBarController& bar)
{
    R_typ& route = Route();
    RefreshRouteScreenPoints(route);
    for (int i = 0; i < route.count; ++i) {
        if (!Within(ScreenOf(Wp(route, i)), chartCursor.CursorPoint, kWaypointPickPixels))
            continue;
        if (TakeProtected(bar, i))
            return;
        cursorModes.DraggedWaypoint = i + 1;
        ChartRedrawPending = true;
        main.ShowRoutePanel();
        FollowInWaypointEditor(cursorModes.DraggedWaypoint);
        cursorModes.StartGeo = Wp(route, i).Position();
        return;
    }
    bar.InsertAt = RouteLegAt(route, chartCursor.CursorPoint);
    bar.ObjectInserted = false;
    if (bar.InsertAt < 0)
        return;
    main.ShowRoutePanel();
    if (InsertProtected(bar, bar.InsertAt) || route.count >= kMaxRouteWaypoints) {
        bar.InsertAt = -1;
        return;
    }
    const int index = InsertWaypointOnLeg(route, bar.InsertAt);
    bar.ObjectInserted = true;
    cursorModes.DraggedWaypoint = index + 1;
    ++cursorModes.EnteredPointCount;
    if (CurrentRoute == &PrimaryRoute && RouteMonitor.RouteMonitoringOn &&
        bar.InsertAt < RouteMonitor.ToWaypoint)
        ++RouteMonitor.ToWaypoint;
    RecomputeEditedRoute();
    FollowInWaypointEditor(cursorModes.DraggedWaypoint);
    bar.InsertAt = -1;
    ChartRedrawPending = true;
    // The new waypoint jumps to the cursor.
    main.MoveChartCursor(chartCursor.CursorPoint.x + 1, chartCursor.CursorPoint.y);
    if (cursorModes.DraggedWaypoint < route.count)
        cursorModes.StartGeo = Wp(route, cursorModes.DraggedWaypoint).Position();
}

// Right click while the route is edited and nothing is held: the waypoints under the cursor go.
void DeleteWaypointsAtCursor(MainWindowLink& main)
{
    R_typ& route = Route();
    if (route.id == kUnstoredRouteId)
        return; // the bearing's temporary route keeps its points
    RefreshRouteScreenPoints(route);
    bool removed = false;
    for (int i = 0; i < route.count;) {
        if (!Within(ScreenOf(Wp(route, i)), chartCursor.CursorPoint, kWaypointPickPixels)) {
            ++i;
            continue;
        }
        if (Stored(route))
            RemoveRoutePoint(static_cast<std::int32_t>(route.id), StoredNumber(route, i));
        CloseWaypointSlot(route, i);
        --route.count;
        if (CurrentRoute == &PrimaryRoute && RouteMonitor.RouteMonitoringOn && i < RouteMonitor.ToWaypoint)
            --RouteMonitor.ToWaypoint;
        cursorModes.EnteredPointCount = std::max(0, cursorModes.EnteredPointCount - 1);
        removed = true;
    }
    if (!removed)
        return;
    for (int i = 0; i < route.count; ++i)
        Wp(route, i).number = static_cast<std::uint16_t>(StoredNumber(route, i));
    ChartRedrawPending = true;
    RecomputeEditedRoute();
    main.RefreshChartScreen(false);
}

// The index line entry over, its ends kept for the tools.
void EndIndexLineEntry(const GeoPoint& a, const GeoPoint& b)
{
    cursorModes.StartGeo = a;
    cursorModes.SecondGeo = b;
    RouteCommand.RouteIndexStep = 0;
    RouteCommand.RouteIndexEnd = 0;
    cursorModes.ChartTools.routeIndexEntryActive = false;
    ChartRedrawPending = true;
}

// Index lines: a click on a straight leg of the route starts a line along it through the cursor; the next
// click stores the line there with its distance across from the leg. A click on an index line of the route
// takes it up by the end clicked; the next click puts that end down along the line as far from the other
// end as the cursor is, the line keeping its place across the leg and its values.
void RouteIndexClick(MainWindowLink& main, RouteBarController& bar)
{
    R_typ& route = Route();
    if (RouteCommand.RouteIndexStep == 0) {
        bar.InsertAt = -1;
        bar.ObjectInserted = false;
        if (route.mode != kRouteReady || !Stored(route))
            return;
        cursorModes.ObjectFound = false;
        CallHook(cursorRows.CursorServiceHooks.drawObjects, 400 + kObjWaypointMark);
        if (cursorModes.ObjectFound && DbObj.PickedObjectRecord.kind == kObjWaypointMark) {
            cursorModes.ObjectFound = false;
            const UserObjectRecord& picked = DbObj.PickedObjectRecord;
            RouteCommand.RouteIndexLeg = picked.type;
            RouteCommand.RouteIndexCourse = picked.length;
            RouteCommand.RouteIndexStoredA = {FileUnitsToEngine(picked.firstLon),
                                              FileUnitsToEngine(picked.firstLat)};
            RouteCommand.RouteIndexStoredB = {FileUnitsToEngine(picked.lastLon),
                                              FileUnitsToEngine(picked.lastLat)};
            // The end picked follows the cursor: end B when the cursor is as near to it as to end A.
            TPoint atA, atB;
            GeoPoint endA = RouteCommand.RouteIndexStoredA, endB = RouteCommand.RouteIndexStoredB;
            const bool nearA =
                g_map && g_map->GeoToPoint(&endA, &atA) && g_map->GeoToPoint(&endB, &atB) &&
                std::hypot(atA.x - chartCursor.CursorPoint.x, atA.y - chartCursor.CursorPoint.y) <
                    std::hypot(atB.x - chartCursor.CursorPoint.x, atB.y - chartCursor.CursorPoint.y);
            RouteCommand.RouteIndexEnd = nearA ? 1 : 2;
            RouteCommand.RouteIndexStep = 2;
            cursorModes.ChartTools.routeIndexEntryActive = true;
            ChartRedrawPending = true;
            return;
        }
        cursorModes.ObjectFound = false;
        RefreshRouteScreenPoints(route);
        const int leg = RouteLegAt(route, chartCursor.CursorPoint);
        if (leg < 0 || Wp(route, leg).legType != 0)
            return;
        bar.InsertAt = RouteCommand.RouteIndexLeg = leg;
        RouteCommand.RouteIndexCourse = Wp(route, leg).course;
        RouteCommand.RouteIndexStep = 1;
        cursorModes.ChartTools.routeIndexEntryActive = true;
        return;
    }
    if ((RouteCommand.RouteIndexStep != 1 && RouteCommand.RouteIndexStep != 2) || !g_map)
        return;
    const OverlayContext view =
        MakeOverlayContext(g_map, {0, 0, main.ChartArea()->width(), main.ChartArea()->height()});
    GeoPoint a, b;
    IndexLineEntryEnds(view, route, CursorGeo, a, b);
    if (RouteCommand.RouteIndexStep == 2) {
        // The line taken up keeps its leg, its route, its values and its distance across; only its length
        // is new.
        const UserObjectRecord& picked = DbObj.PickedObjectRecord;
        if (StoreRouteIndexLine(static_cast<std::int32_t>(picked.time), picked.type, a, b, picked.length,
                                picked.count)) {
            MarkRouteForReplication(static_cast<std::int32_t>(picked.time), 3600);
            if (picked.type < route.count)
                Wp(route, picked.type).indexMark = 1;
        }
        EndIndexLineEntry(a, b);
        return;
    }
    if (RouteCommand.RouteIndexLeg < 0 || RouteCommand.RouteIndexLeg + 1 >= route.count)
        return;
    const double across = IndexLineAcross(route, RouteCommand.RouteIndexLeg, RouteCommand.RouteIndexCourse, CursorGeo);
    if (StoreRouteIndexLine(static_cast<std::int32_t>(route.id), RouteCommand.RouteIndexLeg, a, b,
                            static_cast<int>(RouteCommand.RouteIndexCourse),
                            static_cast<int>(across * 100.0 + 0.5))) {
        MarkRouteForReplication(static_cast<std::int32_t>(route.id), 3600);
        Wp(route, RouteCommand.RouteIndexLeg).indexMark = 1;
    }
    EndIndexLineEntry(a, b);
}

// A stored route picked on the chart while a route is selected or added; `listed` is the name the route was
// chosen by (empty: the slot's name).
void RouteSelected(MainWindowLink& main, RouteBarController& bar, bool forward,
                   const std::string& listed = {})
{
    R_typ& route = Route();
    bar.RouteRefreshRequest = true;
    bar.RouteBarIdleCountdown = kRouteBarIdleSeconds;
    ChartRedrawPending = true;
    // With the track window's track-to-route box ticked, a track picked instead becomes a new route.
    if (!cursorModes.ObjectFound && route.id == 0 && SetupParameters.track_to_route) {
        CallHook(cursorRows.CursorServiceHooks.drawObjects, 401);
        if (cursorModes.ObjectFound && DbObj.PickedObjectRecord.kind == kObjTrack)
            route.id = static_cast<std::uint32_t>(
                GeneralizeUserLine(DbObj.PickedObjectRecord.id, SetupParameters.track_conv_value * 100.0));
        cursorModes.ObjectFound = cursorModes.ObjectFound && route.id != 0;
    }
    if (!cursorModes.ObjectFound || route.id == 0) {
        // Nothing picked: a pick or add command gives the slot back the route it held before.
        if (route.id == 0 && bar.PreviousRouteId != 0) {
            route.id = static_cast<std::uint32_t>(bar.PreviousRouteId);
            route.mode = kRouteReady;
            CallHook(RouteCommand.WaypointEditor.updateRoute, true);
        }
        return;
    }
    const auto id = static_cast<std::int32_t>(route.id);
    if (const int repaired = RepairRoutePointNumbers(id)) {
        char text[96];
        std::snprintf(text, sizeof text, "WP %d is repaired. Check route onward from this wp!", repaired);
        ShowMessageBox(main.Window(), QString::fromLatin1(text), QStringLiteral("Warning !"),
                       MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
    }
    // The route as stored: its changed mark stays clear, so that it can be deleted at once.
    bar.RouteChanged = true;
    cursorModes.RouteForward = forward;
    QAbstractButton* const add = main.Control(MainControl::btnAddRt).top;
    const bool adding = add && add->isChecked();
    for (QAbstractButton* b : {main.Control(MainControl::btnPickRt).top, add})
        if (b)
            b->setChecked(false);
    cursorModes.ChartTools.pickRouteDown = cursorModes.ChartTools.addRouteDown = false;
    cursorModes.EditModeActive = false;
    // The drawing pass of the route reads its stored points into the slot, after those already there when
    // the route is added.
    if (!adding) {
        route.count = 0;
        route.extraCount = 0;
    }
    RequestStoredRoute(route, id, !cursorModes.RouteForward,
                       listed.empty() ? std::string(route.name, strnlen(route.name, sizeof route.name))
                                      : listed);
    // Read at once rather than at the next chart picture: the commands that follow work on its waypoints.
    LoadStoredRoute(route, id, nullptr);
}

} // namespace

void TakeListedRoute(MainWindowLink& main, RouteBarController& bar, std::int32_t id, bool forward)
{
    R_typ& route = Route();
    UserObjectRecord r{};
    if (!DbObj.ReadObject(kObjRoute, id, &r))
        return;
    route.id = static_cast<std::uint32_t>(id);
    char listed[40];
    if (r.name[0])
        std::snprintf(listed, sizeof listed, "%.30s", r.name);
    else
        std::snprintf(listed, sizeof listed, "id: %ld", static_cast<long>(id));
    cursorModes.ObjectFound = true;
    // A route joined to the one in the slot keeps that route's name; the chosen one is its second name.
    RouteSelected(main, bar, forward, listed);
    // The pick is taken, as after a click on the chart.
    cursorModes.ObjectFound = false;
    cursorModes.EditedObjectKind = 0;
}

void RefreshRouteScreenPoints(R_typ& route)
{
    if (!g_map)
        return;
    for (int i = 0; i < route.count && i < kMaxRouteWaypoints; ++i) {
        WP_typ& w = Wp(route, i);
        GeoPoint g = w.Position();
        TPoint p;
        if (g_map->GeoToPoint(&g, &p)) {
            w.screenPos[0] = p.x;
            w.screenPos[1] = p.y;
        }
    }
}

void RecomputeEditedRoute()
{
    if (!CurrentRoute)
        return;
    ComputeRouteGeometry(*CurrentRoute);
    CallHook(RouteCommand.WaypointEditor.updateRoute, true);
}

void OpenWaypointSlot(R_typ& route, int index)
{
    const int last = std::min(route.count, kMaxRouteWaypoints - 1);
    if (index < 0 || index > last)
        return;
    std::move_backward(route.wp.begin() + index, route.wp.begin() + last, route.wp.begin() + last + 1);
}

void CloseWaypointSlot(R_typ& route, int index)
{
    const int end = std::min(route.count, kMaxRouteWaypoints);
    if (index < 0 || index >= end)
        return;
    std::move(route.wp.begin() + index + 1, route.wp.begin() + end, route.wp.begin() + index);
    route.wp[static_cast<std::size_t>(end - 1)] = WP_typ{};
}

int RouteLegAt(const R_typ& route, TPoint at)
{
    for (int i = 0; i + 1 < route.count; ++i) {
        const TPoint a = ScreenOf(route.wp[static_cast<std::size_t>(i)]);
        const TPoint b = ScreenOf(route.wp[static_cast<std::size_t>(i + 1)]);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        if (length2 < 1.0)
            continue;
        // Between the ends, and no further than 10 pixels from the line.
        const double t = ((at.x - a.x) * dx + (at.y - a.y) * dy) / length2;
        if (t <= 0.0 || t >= 1.0)
            continue;
        const double across = std::abs(dx * (at.y - a.y) - dy * (at.x - a.x)) / std::sqrt(length2);
        if (across <= kWaypointPickPixels)
            return i;
    }
    return -1;
}

void InstallRouteEditingRows(RouteBarController& bar)
{
    RouteBarController* b = &bar;
    SetCursorRowHandler(CursorRow::RouteOrLineDrawing, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main || !CurrentRoute || CurrentRoute->mode != kRouteDrawn)
            return false;
        PlaceWaypoint(*main);
        return true;
    });
    SetCursorRowHandler(CursorRow::RouteOrLineEditing, [b](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main || !CurrentRoute || CurrentRoute->mode != kRouteEdited)
            return false;
        if (cursorModes.DraggedWaypoint < 1)
            PickOrInsert(*main, *b);
        else
            DropWaypoint(*main);
        FocusPositionDialog();
        return true;
    });
    SetCursorRowHandler(CursorRow::ObjectSelection, [b](const CursorClick& click) {
        MainWindowLink* main = MainWindow();
        if (!main)
            return false;
        RouteSelected(*main, *b, click.sender != nullptr);
        return true;
    });
    SetCursorRowHandler(CursorRow::RouteIndexEntry, [b](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main)
            return false;
        RouteIndexClick(*main, *b);
        return true;
    });
    SetCursorRowHandler(CursorRow::RouteFinish, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main)
            return false;
        main->Run(MainCommand::RtOkExecute);
        return true;
    });
    SetCursorRowHandler(CursorRow::DeleteRouteWaypoint, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main || !CurrentRoute || CurrentRoute->mode != kRouteEdited || cursorModes.DraggedWaypoint >= 1)
            return false;
        DeleteWaypointsAtCursor(*main);
        return true;
    });
}
