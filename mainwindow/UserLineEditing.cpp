// Line entry on the chart: each click of a drawing stores the next point at once; while editing, a click
// picks up the point under the cursor or inserts one on the leg under it, the next click puts it down, and
// a right click deletes the point under the cursor.
#include "mainwindow/UserLineEditing.h"

#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "mainwindow/NavigationMarks.h"
#include "mainwindow/RouteChartEditing.h"
#include "overlays/UserObjectLayer.h"
#include "platform/geodesy/cmgbase.h"
#include "windows/routes/ListDlg.h"
#include "state/BearingToolState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectEntry.h"
#include "userdb/UserPointStore.h"

#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr int kMaxLineEntryPoints = 500;
constexpr int kPointPickPixels = 10;
constexpr int kPositionLineShape = 4;

std::uint32_t Now()
{
    return static_cast<std::uint32_t>(tickClock.TickTime);
}

bool NearPrevious(TPoint at)
{
    return std::abs(at.x - cursorModes.StartPoint.x) < 5 && std::abs(at.y - cursorModes.StartPoint.y) < 5;
}

void Changed()
{
    InvalidateUserObjectLayer();
    ChartRedrawPending = true;
}

// The position list, when shown, follows the line's stored points.
void RefreshPositionList()
{
    if (ListDlg && ListDlg->isVisible())
        ListDlg->FormShow();
}

// The new object is shown and its information asked for.
void NewObjectEntered(const UserObjectRecord& r, int colour)
{
    if (ShowNewObjectInFilter(colour, false))
        ChartRedrawPending = true;
    DbObj.PickedObjectRecord = r;
    SetToolWindowVisible("QueryDlg", true);
}

// A position line's bearing may be typed beside its first point.
void ShowBearingEntry(MainWindowLink& main, bool shown)
{
    QWidget* panel = main.Area(MainArea::CrossPanel);
    auto* entry = qobject_cast<QLineEdit*>(main.Area(MainArea::CrossEntry));
    if (!panel || !entry)
        return;
    if (!shown) {
        panel->hide();
        return;
    }
    const TPoint place = CrossPanelPlace(cursorModes.StartPoint, MainIniValues.UseToolBar2);
    panel->move(place.x, place.y);
    entry->clear();
    panel->show();
    panel->raise();
    entry->setFocus();
}

// The far end of a position line: with a bearing typed beside the first point, the point on its reciprocal
// from the first point, as far off as the cursor; otherwise the cursor.
GeoPoint PositionLineEnd(MainWindowLink& main)
{
    auto* entry = qobject_cast<QLineEdit*>(main.Area(MainArea::CrossEntry));
    if (!entry)
        return CursorGeo;
    const CrossBearingValue typed = ReadCrossBearing(entry->text().toStdString());
    if (typed.clearEntry)
        entry->clear();
    if (typed.bearing <= 0)
        return CursorGeo;
    double distance = 0.0, azimuth = 0.0;
    GeoPoint end = CursorGeo;
    if (RL_InvPosComputation(&cursorModes.StartGeo, &CursorGeo, &distance, &azimuth) != 0 ||
        RL_DirPosComputation(&cursorModes.StartGeo, &end, ReciprocalBearing(typed.bearing) * kDegToRad,
                             distance) != 0)
        return CursorGeo;
    return end;
}

// First click of a circle, rectangle, position line or current: its start; the second: the shape from there
// to here.
void ShapeEntry(MainWindowLink& main)
{
    if (++cursorModes.EnteredPointCount == 1) {
        cursorModes.StartGeo = CursorGeo;
        cursorModes.StartPoint = chartCursor.CursorPoint;
        main.ShowRoutePanel();
        if (cursorModes.LineChoice.type == kPositionLineShape)
            ShowBearingEntry(main, true);
        FocusPositionDialog();
        return;
    }
    if (NearPrevious(chartCursor.CursorPoint)) {
        --cursorModes.EnteredPointCount;
        return;
    }
    GeoPoint end = CursorGeo;
    if (cursorModes.LineChoice.type == kPositionLineShape) {
        end = PositionLineEnd(main);
        ShowBearingEntry(main, false);
    }
    const UserObjectRecord r = StoreUserShape(cursorModes.LineChoice.type, cursorModes.LineChoice.colour,
                                              cursorModes.StartGeo, end, Now());
    cursorModes.EnteredPointCount = 0;
    FocusPositionDialog();
    if (r.id == 0)
        return;
    NewObjectEntered(r, cursorModes.LineChoice.colour);
    Changed();
}

void DrawLinePoint(MainWindowLink& main)
{
    if (cursorModes.EnteredPointCount > 0 && NearPrevious(chartCursor.CursorPoint))
        return;
    if (cursorModes.EnteredPointCount + 1 >= kMaxLineEntryPoints) {
        main.Run(MainCommand::LiOkExecute);
        return;
    }
    const bool area = cursorModes.LineChoice.type == 1;
    const int number = cursorModes.EnteredPointCount + 1;
    if (number == 1) {
        const UserObjectRecord r = StartUserLine(CursorGeo, cursorModes.LineChoice.colour, area, Now());
        if (r.id == 0)
            return;
        cursorModes.objectEntry.EditedLineId = r.id;
        UserDrawing.UserDrawSettings.importantLineId = r.id;
        NewObjectEntered(r, cursorModes.LineChoice.colour);
    } else if (!AddUserLinePoint(cursorModes.objectEntry.EditedLineId, number, CursorGeo, area, Now())) {
        return;
    }
    cursorModes.EnteredPointCount = number;
    if (number < kMaxLinePoints)
        cursorModes.LineScreenPoints[number] = chartCursor.CursorPoint;
    RefreshPositionList();
    cursorModes.StartPoint = chartCursor.CursorPoint;
    cursorModes.StartGeo = CursorGeo;
    main.ShowRoutePanel();
    Changed();
}

TPoint ScreenOfPoint(const ObjectPointRecord& p)
{
    GeoPoint g{FileUnitsToEngine(p.lon), FileUnitsToEngine(p.lat)};
    TPoint at{-100000, -100000};
    if (g_map)
        g_map->GeoToPoint(&g, &at);
    return at;
}

// The number of the stored point within 10 pixels of the cursor, 0 when none.
int PointAtCursor(const std::vector<ObjectPointRecord>& points)
{
    for (const ObjectPointRecord& p : points) {
        const TPoint at = ScreenOfPoint(p);
        if (std::abs(at.x - chartCursor.CursorPoint.x) <= kPointPickPixels &&
            std::abs(at.y - chartCursor.CursorPoint.y) <= kPointPickPixels)
            return p.number;
    }
    return 0;
}

// The number of the point that starts the leg under the cursor, 0 when none.
int LegAtCursor(const std::vector<ObjectPointRecord>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TPoint a = ScreenOfPoint(points[i - 1]);
        const TPoint b = ScreenOfPoint(points[i]);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        if (length2 < 1.0)
            continue;
        const double t =
            ((chartCursor.CursorPoint.x - a.x) * dx + (chartCursor.CursorPoint.y - a.y) * dy) / length2;
        const double across =
            std::abs(dx * (chartCursor.CursorPoint.y - a.y) - dy * (chartCursor.CursorPoint.x - a.x)) /
            std::sqrt(length2);
        if (t > 0.0 && t < 1.0 && across <= kPointPickPixels)
            return points[i - 1].number;
    }
    return 0;
}

// The line the editing works on: the one chosen on the chart.
bool TakeEditedLine()
{
    if (cursorModes.objectEntry.EditedLineId == 0)
        cursorModes.objectEntry.EditedLineId = UserDrawing.UserDrawSettings.importantLineId;
    return cursorModes.objectEntry.EditedLineId != 0;
}

void EditLinePoint(MainWindowLink& main)
{
    if (!TakeEditedLine())
        return;
    if (cursorModes.DraggedWaypoint >= 1) {
        ObjectPointRecord p{};
        if (ReadUserPoint(cursorModes.objectEntry.EditedLineId, cursorModes.DraggedWaypoint, &p)) {
            p.lat = EngineToFileUnits(CursorGeo.lat);
            p.lon = EngineToFileUnits(CursorGeo.lon);
            SaveUserPointRecord(p);
            StampUserObject(kObjLine, cursorModes.objectEntry.EditedLineId, Now());
        }
        if (cursorModes.DraggedWaypoint < kMaxLinePoints)
            cursorModes.LineScreenPoints[cursorModes.DraggedWaypoint] = chartCursor.CursorPoint;
        cursorModes.DraggedWaypoint = -1;
        RefreshPositionList();
        Changed();
        return;
    }
    const std::vector<ObjectPointRecord> points = ReadUserPoints(cursorModes.objectEntry.EditedLineId);
    if (const int number = PointAtCursor(points)) {
        cursorModes.DraggedWaypoint = number;
        cursorModes.StartGeo = CursorGeo;
        Changed();
        return;
    }
    if (const int leg = LegAtCursor(points)) {
        // A new point after the leg's start, then held like a picked one.
        main.RenumberRouteWaypoints(leg, true);
        cursorModes.DraggedWaypoint = leg + 1;
        main.ShowRoutePanel();
        RefreshPositionList();
        Changed();
    }
}

void DeleteLinePoint(MainWindowLink& main)
{
    if (!TakeEditedLine())
        return;
    if (const int number = PointAtCursor(ReadUserPoints(cursorModes.objectEntry.EditedLineId))) {
        main.RenumberRouteWaypoints(number, false);
        RefreshPositionList();
        Changed();
    }
}

bool RouteInEntry(int mode)
{
    return CurrentRoute && CurrentRoute->mode == mode;
}

} // namespace

void InstallUserLineRows()
{
    SetCursorRowHandler(CursorRow::ShapeEntry, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main)
            return false;
        ShapeEntry(*main);
        return true;
    });
    ChainCursorRowHandler(CursorRow::RouteOrLineDrawing, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main || cursorModes.LineEditMode != 2 || RouteInEntry(kRouteDrawn))
            return false;
        DrawLinePoint(*main);
        return true;
    });
    ChainCursorRowHandler(CursorRow::RouteOrLineEditing, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main || cursorModes.LineEditMode != 3 || RouteInEntry(kRouteEdited))
            return false;
        EditLinePoint(*main);
        return true;
    });
    SetCursorRowHandler(CursorRow::DeleteLinePoint, [](const CursorClick&) {
        MainWindowLink* main = MainWindow();
        if (!main || cursorModes.LineEditMode != 3 || cursorModes.DraggedWaypoint >= 1)
            return false;
        DeleteLinePoint(*main);
        return true;
    });
}
