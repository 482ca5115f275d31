// Chart query and picks, the chart object inspector: in query mode a left click reports what lies under the
// cursor (the mariner's objects, route points, past-track points, otherwise the chart objects in the
// inspector); a right click ends query mode. Outside any mode a click picks targets and stations first.
#include "common/ButtonPairs.h"
#include "aio/inspector/OstrelAIOInspector.h"
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "mainwindow/NavtexPick.h"
#include "mainwindow/WaypointCheckPick.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartInformation.h"
#include "platform/win/Cp1252.h"
#include "userdb/StoredWaypointWrite.h"
#include "sensors/CameraAim.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "state/ToolWindowLookup.h"
#include "targets/ArpaDlg.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"
#include "userdb/ChartPick.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <cstdlib>

namespace {

constexpr int kPastTrackPoints = 720;
constexpr int kTrackTolerance = 10;

// A user-object hit test; a hit on the object reported last does not count.
void HitTest(int code)
{
    CallHook(cursorRows.CursorServiceHooks.drawObjects, code);
    if (cursorModes.ObjectFound && DbObj.PickedObjectRecord.id == cursorModes.chartQuery.LastReportedId)
        cursorModes.ObjectFound = false;
}

bool Near(const TPoint& p, int tolerance)
{
    return std::abs(p.x - chartCursor.CursorPoint.x) <= tolerance &&
           std::abs(p.y - chartCursor.CursorPoint.y) <= tolerance;
}

void ReleaseSetDrButton()
{
    if (QWidget* calc = FindToolWindow("MarCalc"))
        if (auto* setDr = calc->findChild<QAbstractButton*>(QStringLiteral("btnSetDR")))
            setDr->setChecked(false);
}

// The stored number of the waypoint in the slot's index: counted from the end on a route loaded reversed.
int PickedStoredNumber(const R_typ& route, int index)
{
    const bool reversed = index >= 0 && index < route.count && !UserDrawing.UserPick.legPicked &&
                          route.id == static_cast<std::uint32_t>(DbObj.PickedObjectRecord.id) &&
                          route.wp[static_cast<std::size_t>(index)].forward == 0;
    return StoredPointNumber(route, index, !reversed);
}

// The mariner's symbols, the route points of both slots, lines and areas, tracks.
void UserObjectHitTests(TForm1& form)
{
    if (cursorModes.ChartTools.symbolBtnDown)
        for (int code = 405; code <= 408 && !cursorModes.ObjectFound; ++code)
            HitTest(code);
    R_typ* const current = CurrentRoute;
    for (R_typ* slot : {&PrimaryRoute, &SecondaryRoute}) {
        if (cursorModes.ObjectFound || slot->count <= 0)
            continue;
        CurrentRoute = slot;
        cursorModes.chartQuery.ExtraPointPicked = false;
        HitTest(402);
        if (cursorModes.ObjectFound)
            cursorModes.chartQuery.PickedWaypointNumber =
                PickedStoredNumber(*slot, UserDrawing.UserPick.pickedPointIndex);
    }
    CurrentRoute = current;
    if (!cursorModes.ObjectFound &&
        (cursorModes.ChartTools.symbolBtnDown || cursorModes.objectEntry.EditedLineId != 0))
        HitTest(403);
    if (!cursorModes.ObjectFound && form.TrackBtn && form.TrackBtn->isChecked())
        HitTest(401);
}

// The first point of the secondary past track near the cursor, unless it was reported last.
bool PastTrackPick()
{
    if (cursorModes.chartQuery.LastReportedId == kPastTrackReported || !g_map)
        return false;
    for (int i = 0; i < kPastTrackPoints; ++i) {
        GeoPoint at{SetupParameters.secondary_track[i].lon, SetupParameters.secondary_track[i].lat};
        if (at == GeoPoint{})
            continue;
        TPoint screen;
        if (!g_map->GeoToPoint(&at, &screen) || !Near(screen, kTrackTolerance))
            continue;
        cursorModes.chartQuery.LastReportedId = kPastTrackReported;
        cursorModes.chartQuery.PickedPastTrackIndex = i;
        DbObj.PickedObjectRecord.id = 0;
        DbObj.PickedObjectRecord.kind = 0;
        SetToolWindowVisible("QueryDlg", true);
        cursorModes.ObjectFound = false;
        ChartRedrawPending = true;
        return true;
    }
    return false;
}

// A past-track point of a shown AIS target.
bool AisTrackPick()
{
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        if (t.id == -1 || !t.showTrack || t.kind < kKindAisVessel || t.kind > kKindAisVessel + 3 ||
            !IsTargetShown(slot, false))
            continue;
        for (int p = 1; p < t.trackCount && p < kTrackPoints; ++p)
            if (Near(t.trackScreen[p], kTrackTolerance)) {
                TargetTable.ShownTarget = slot;
                SetToolWindowVisible("ArpaDlg", true);
                return true;
            }
    }
    return false;
}

// The information overlay's notices under the cursor, in their own window instead of the pick report.
bool OverlayNoticesPick()
{
    auto* notices = dynamic_cast<TOstrelAIOInspector*>(FindToolWindow("OstrelAIOInspector"));
    if (!ShowOverlayNoticesAt(notices, chartCursor.CursorPoint, CursorGeo))
        return false;
    SetToolWindowVisible("QueryDlg", false);
    SetToolWindowVisible("CM93Inspector", false);
    return true;
}

// The chart objects under the cursor in the inspector.
void ChartPickReport(TForm1& form)
{
    Variant records;
    PickChartObjects(g_map, CursorGeo, &ChartPick.LastChartPick, &records);
    ChartPick.PickPosition = CursorGeo;
    if (TCM93Inspector* inspector = CM93Inspector) {
        if (inspector->isVisible()) {
            QWidget* legend = FindToolWindow("Legend");
            if (legend && legend->isVisible())
                legend->setFocus();
            else
                inspector->setFocus();
        } else {
            SetToolWindowVisible("QueryDlg", false);
            SetToolWindowVisible("OstrelAIOInspector", false);
            inspector->move(inspector->x(),
                            form.mapToGlobal(QPoint(0, form.height() - inspector->height())).y());
            inspector->show();
        }
        inspector->setWindowTitle(FromCp1252(ChartPick.LastChartPick.caption));
        inspector->ShowObjects(&records, nullptr, false);
    }
    form.RefreshChartScreen(false);
    ReleasePickedRecords(&records);
}

bool QueryClick(const CursorClick&)
{
    if (!Form1)
        return false;
    TForm1& form = *Form1;
    if (HandleAlertKey(true, false, 0))
        return true;
    SetToolWindowVisible("QueryDlg", false);
    for (;;) {
        UserObjectHitTests(form);
        if (!cursorModes.chartQuery.ExtraPointPicked)
            cursorModes.SecondGeo = CursorGeo;
        if (cursorModes.ObjectFound)
            break;
        if (PastTrackPick())
            return true;
        if (DbObj.PickedObjectRecord.id != cursorModes.chartQuery.LastReportedId ||
            DbObj.PickedObjectRecord.id == 0) {
            cursorModes.chartQuery.LastReportedId = 0;
            if (!(form.AisBtn && form.AisBtn->isChecked() && AisTrackPick()) && !OverlayNoticesPick())
                ChartPickReport(form);
            cursorModes.ObjectFound = false;
            return true;
        }
        // The object reported last was the only one here: report it again.
        cursorModes.chartQuery.LastReportedId = 0;
    }
    const auto& taken = cursorRows.CursorServiceHooks.queryPickTaken;
    if (taken && taken()) {
        cursorModes.ObjectFound = false;
        return true;
    }
    cursorModes.chartQuery.LastReportedId = DbObj.PickedObjectRecord.id;
    SetToolWindowVisible("QueryDlg", true);
    cursorModes.ObjectFound = false;
    return true;
}

// A right click in query mode: the buttons go up with the inspectors and the query window.
bool QueryEnd(const CursorClick&)
{
    if (!Form1)
        return false;
    TForm1& form = *Form1;
    SetPair(form.QueryBtn, form.QueryBtn2, false);
    if (form.TrackBtn && form.TrackBtn->isChecked())
        ChartRedrawPending = true;
    for (const char* window : {"CM93Inspector", "OstrelAIOInspector", "QueryDlg"})
        if (ToolWindowVisible(window))
            SetToolWindowVisible(window, false);
    ReleaseSetDrButton();
    return true;
}

// The target window shows the slot.
void ShowTarget(int slot)
{
    ShowTargetWindow(slot);
}

// Whether the slot's kind may be picked with the target layers as the buttons show them.
bool Pickable(const TForm1& form, const Arpa_typ& t)
{
    constexpr int kKindAlwaysPickable = 8;
    constexpr int kRadar2FirstId = 3000;
    if (t.kind >= kKindAisVessel && t.kind <= kKindAisVessel + 3)
        return form.AisBtn->isChecked();
    if (t.kind == kKindAlwaysPickable)
        return true;
    if (t.kind >= 0 && t.kind < kKindAisVessel)
        return t.id < kRadar2FirstId ? form.Arpa1Btn->isChecked() : form.Arpa2Btn->isChecked();
    return false;
}

// The camera texts go with what the camera looked at.
void ClearCameraTexts(TForm1& form)
{
    form.CameraController.objectText1.clear();
    form.CameraController.objectText2.clear();
}

bool NearCameraAim(const TForm1& form, const CursorClick& c)
{
    constexpr int kAimTolerance = 10;
    return form.ckCamera && form.ckCamera->isChecked() &&
           std::abs(c.x - chartCursor.CameraAimPoint.x) <= kAimTolerance &&
           std::abs(c.y - chartCursor.CameraAimPoint.y) <= kAimTolerance;
}

// The aim follows the cursor from now on, or stays where it is; a followed target is given up.
void ToggleCameraAim(TForm1& form)
{
    if (chartCursor.CameraAimFollows)
        chartCursor.CameraTargetSlot = -1;
    chartCursor.CameraAimFollows = !chartCursor.CameraAimFollows;
    if (chartCursor.CameraAimFollows)
        ClearCameraTexts(form);
    chartCursor.CameraChanged = true;
    PublishCameraAimOfChart(form.CameraControlState == 2);
    ChartRedrawPending = true;
}

// The own ship's AIS data, then the targets under a click; a click on the target shown already shows it
// again. A target clicked while the camera's aim follows the cursor becomes the camera's target.
bool TargetPick(TForm1& form, const CursorClick& c)
{
    constexpr int kOwnShipSlot = kTargetSlots;
    constexpr std::int8_t kOwnShipAisKind = 6;
    constexpr int kTargetTolerance = 12;
    if (form.AisBtn->isChecked() && cursorModes.NearOwnShip) {
        if (NearCameraAim(form, c)) {
            ToggleCameraAim(form);
            ClearCameraTexts(form);
        } else {
            TargetTable[kOwnShipSlot].kind = kOwnShipAisKind;
            ShowTarget(kOwnShipSlot);
        }
        return true;
    }
    bool selectedAgain = false;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        if (t.id == -1 && static_cast<std::uint8_t>(t.alertState) != 255)
            continue;
        if (std::abs(t.screen.x - c.x) >= kTargetTolerance ||
            std::abs(t.screen.y - c.y) >= kTargetTolerance || !IsTargetShown(slot, false) ||
            !Pickable(form, t))
            continue;
        if (slot == chartCursor.CameraTargetSlot) {
            chartCursor.CameraTargetSlot = -1;
            ClearCameraTexts(form);
            chartCursor.CameraChanged = true;
            chartCursor.CameraAimFollows = true;
            return true;
        }
        if (chartCursor.CameraAimFollows) {
            chartCursor.CameraTargetSlot = slot;
            chartCursor.CameraChanged = true;
            chartCursor.CameraAimFollows = false;
            // The camera points at the target from now on.
            chartCursor.CameraAimGeo = t.pos;
            chartCursor.CameraAimPoint = t.screen;
            PublishCameraAimOfChart(form.CameraControlState == 2);
            ShowTarget(slot);
            return true;
        }
        if (slot != TargetTable.ShownTarget) {
            ShowTarget(slot);
            return true;
        }
        selectedAgain = true;
    }
    if (selectedAgain)
        ShowTarget(TargetTable.ShownTarget);
    return selectedAgain;
}

// A click on the camera's aim point lets the aim follow the cursor; the next click there fixes it.
bool CameraAimToggle(TForm1& form, const CursorClick& c)
{
    if (!NearCameraAim(form, c))
        return false;
    ToggleCameraAim(form);
    return true;
}

// A tide or tidal-stream station under the click opens the tide window, piracy incidents the
// piracy window.
bool StationPick()
{
    if (!g_map || !g_MapManager)
        return false;
    TPoint point = chartCursor.CursorPoint;
    GeoPoint at;
    if (!g_map->PointToGeo(&point, &at))
        return false;
    TMapStationPick pick{};
    std::vector<GUID> incidents;
    if (g_map->PickObjects(at, kChartPickTolerance, &pick, &incidents)) {
        if (!Form1 || !Form1->ShowTideStation(pick.station))
            SetToolWindowVisible("TideWin", true);
        return true;
    }
    if (!incidents.empty() && Form1)
        return Form1->ShowPiracyIncidents(incidents.data(), static_cast<int>(incidents.size()));
    return false;
}

// What a left click that no mode holds picks before it zooms in.
bool LeftFallback(const CursorClick& c)
{
    if (!Form1)
        return false;
    TForm1& form = *Form1;
    const int routeMode = CurrentRoute ? CurrentRoute->mode : kRouteEmpty;
    const bool routeEntry = routeMode == kRouteDrawn || routeMode == kRouteEdited;
    return TargetPick(form, c) || CameraAimToggle(form, c) || PickNextWaypoint() ||
           NavtexPick(form.toolBarController.NavtexWanted) || StationPick() ||
           (!routeEntry &&
            form.PickDangerHighlight(0, chartCursor.CursorPoint.x, chartCursor.CursorPoint.y) != 0) ||
           HandleAlertKey(true, false, 0) || LightPick(c);
}

// What a right click that no mode holds offers the active route's check range and the alerts before it
// zooms out.
bool RightFallback(const CursorClick&)
{
    return (Form1 && PickCheckRangeWaypoint()) ||
           (Form1 && Form1->PickDangerHighlight(1, chartCursor.CursorPoint.x, chartCursor.CursorPoint.y) != 0) ||
           HandleAlertKey(true, false, 0);
}

} // namespace

int TForm1::PickDangerHighlight(int mode, int x, int y)
{
    constexpr int kTolerance = 20;
    constexpr int kHighlightsUpToStep = 13;
    const std::vector<DangerHighlightMark>& marks = chartCursor.DangerHighlightMarks;
    if (marks.empty() || cursorModes.ChartTools.bearingToolOn ||
        StartupSteps.ScaleStepIndex > kHighlightsUpToStep)
        return 0;
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        const DangerHighlightMark& d = marks[static_cast<std::size_t>(i)];
        if (!d.shown || std::abs(d.screen.x - x) >= kTolerance || std::abs(d.screen.y - y) >= kTolerance)
            continue;
        // The left button chooses it, the right button chooses it or gives it up again.
        const bool giveUp = mode == 1 && chartCursor.SelectedDangerHighlight == i;
        chartCursor.SelectedDangerHighlight = giveUp ? -1 : i;
        RefreshChartScreen(false);
        return i + 1;
    }
    return 0;
}

void TForm1::CreateChartQuery()
{
    SetCursorRowHandler(CursorRow::QueryPick, QueryClick);
    SetCursorRowHandler(CursorRow::QueryEnd, QueryEnd);
    SetCursorRowHandler(CursorRow::LeftFallback, LeftFallback);
    SetCursorRowHandler(CursorRow::RightFallback, RightFallback);
}

void TForm1::LoadChartQueryInitials()
{
    cursorModes.chartQuery.LastReportedId = 0;
    cursorModes.chartQuery.ExtraPointPicked = false;
    cursorModes.chartQuery.PickedWaypointNumber = 0;
}
