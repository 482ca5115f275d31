// The main window's chart window: the engine picture with the static layer, made once per chart redraw, and
// the live layer (past track, bearing tool, EBLs and VRMs, targets, look-ahead area, own ship) over a copy
// of it on every refresh.
#include "chartengine/ChartPanel.h"
#include "chartengine/MapView.h"
#include "mainwindow/Form1.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/CursorReadouts.h"
#include "overlays/EditingAids.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/LiveTargets.h"
#include "overlays/LiveToolMarks.h"
#include "overlays/LookAheadArea.h"
#include "overlays/ManagerEvents.h"
#include "overlays/NavigationTools.h"
#include "overlays/ObjectPickMarks.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/PaletteColours.h"
#include "overlays/StaticOverlays.h"
#include "overlays/UserObjectLayer.h"
#include "overlays/ViewOverlayContext.h"
#include "overlays/ZoomFrame.h"
#include "platform/geodesy/cmgbase.h"
#include "safety/DangerStep.h"
#include "sensors/OperatorKeypad.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "state/TrackDialogOptions.h"
#include "tools/BrgList.h"
#include "userdb/TDbObj.h"
#include "userdb/TrackRefresh.h"
#include "userdb/TrackWindow.h"
#include "userdb/UserObjectDrawing.h"
#include "windows/chartlibrary/Cm93Update.h"
#include "windows/routes/CRoutesDlg.h"
#include "windows/routes/SarDlg.h"

#include <QCheckBox>
#include <QCursor>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

TRect ClientOf(const QWidget* panel)
{
    return {0, 0, panel->width(), panel->height()};
}

// The live rows from the past-track legs on wait for the first own-ship position.
bool ownShipLayerReady = false;
// Minute of the ship's clock when the static layer was last drawn: the mariner's tracks grow by the minute.
std::int32_t staticLayerMinute = 0;
// The main view's published picture the chart picture was made from.
int composedPicture = -1;
// The operator's forced track mark, kept for the next recording pass of the ring.
bool forcedRingMark = false;

// The chart window shows nothing of the chart before the initial settings are loaded and the start-up has
// released its hold on the views (the window maximised, the display preset applied): a paint or a refresh
// before then would have the view draw a picture at the window's first size and without the display preset.
// After that a paint composes, and so asks the view to draw, whether or not the main cycle runs.
bool ChartComposable(const TForm1& form)
{
    return form.MapPanel != nullptr && MainViewReady() && mainWindowState.InitialsLoaded &&
           form.displayController.ViewReleaseCountdown == 0;
}

// The chart picture is made again when there is none of the window's size, when the view has published a
// picture since (also one the main cycle does not take up, as the first after start), when the mariner's
// objects wait to be drawn again, or on a new minute (their recorded tracks grew).
bool StaticLayerStale(const QWidget* panel)
{
    const ChartComposition& c = MainChartComposition();
    return !c.HasChartPicture() || c.ChartBitmap().size() != panel->size() ||
           (MainViewReady() && g_map->PublishedCount() != composedPicture) || UserObjectLayerInvalid() ||
           tickClock.TickTime / 60 != staticLayerMinute;
}

// New own-ship data counts for the track and the copy once it is live and settled: never from a replayed
// voyage, and not while the positions settle after the start or after a replay was switched.
bool SettledShipData(bool newData)
{
    return newData && !mainWindowState.ReplayActive && mainWindowState.OverlaySettleSeconds == 0;
}

// The screen picture anew, redrawing the chart picture first when it is stale; returns the rectangle of
// the window that changed.
TRect ComposeChartScreen(QWidget* panel, bool newData)
{
    ChartComposition& c = MainChartComposition();
    c.background = DrawingColours.CHGRF;
    const bool stale = StaticLayerStale(panel);
    c.Resize(panel->width(), panel->height());
    if (stale)
        c.RedrawChart();
    TRect start;
    const TRect* open = nullptr;
    if (SettledShipData(newData)) {
        // Own-ship data may have changed: the rectangle starts around the ship (the whole window when the
        // chart turns with the heading).
        const TPoint at = c.ApplyPanOffset(SharedTables.OwnShipScreenPoint);
        start = ChartFollow.dispMode == 2
                    ? TRect{0, 0, ChartRedraw.ChartRect.right, ChartRedraw.ChartRect.bottom}
                    : TRect{at.x - 20, at.y - 20, at.x + 40, at.y + 20};
        if (!(c.panDragActive && ChartFollow.dispMode != 2))
            open = &start;
    }
    return c.RefreshChartScreen(newData, open);
}

bool ShownForm1LiveLayer(const QWidget* w)
{
    return w && !w->isHidden();
}

// The bearing tool (at the entered bearing and range while the manual panel is shown), the read-outs that
// follow it, the received bearing and the camera, and over them the radar-style EBLs and VRMs while their
// panels are shown.
void PaintNavigationTools(TForm1& form, QPainter& canvas, const OverlayContext& view,
                          const OwnShipLayerInput& ship, const CameraMarks& camera)
{
    BearingToolInput tool;
    BearingToolPoints at;
    if (cursorModes.ChartTools.bearingToolOn) {
        tool = form.CurrentBearingTool();
        at = PlaceBearingTool(view, tool, form.navTools);
    }
    form.UpdateBearingReadouts(false);
    if (cursorModes.ChartTools.bearingToolOn)
        DrawBearingTool(canvas, view, tool, at);
    // What a sensor and the camera report lies under the operator's own lines.
    PaintBearingAndCameraMarks(canvas, view, ship, camera);
    const TPoint own = view.Screen(ship.position);
    const NavigationToolState& tools = form.navTools;
    if (ShownForm1LiveLayer(form.pnEBL1))
        DrawEbl(canvas, view, tools, 0, tools.EblBearing1, own);
    if (ShownForm1LiveLayer(form.pnEBL2))
        DrawEbl(canvas, view, tools, 1, tools.EblBearing2, own);
    if (ShownForm1LiveLayer(form.pnVRM1))
        DrawVrm(canvas, view, tools, 0, tools.VrmRange1, tools.EblBearing1, ship.position);
    if (ShownForm1LiveLayer(form.pnVRM2))
        DrawVrm(canvas, view, tools, 1, tools.VrmRange2, tools.EblBearing2, ship.position);
}

} // namespace

void TForm1::ConnectChartComposition()
{
    // A new main window waits for its own first own-ship position; no scale is shown before its view's first picture.
    ownShipLayerReady = false;
    ChartRedraw.CurrentScale = 0;
    forcedRingMark = false;
    ChartComposition& c = MainChartComposition();
    c.marks = &overlayMarks;
    c.steps.paintChart = [](QPainter& chart) {
        if (MainViewReady()) {
            composedPicture = g_map->PublishedCount();
            g_map->Paint(&chart);
        }
    };
    c.steps.drawStatic = [this](QPainter& chart, bool panning) {
        OverlayContext view = MakeOverlayContext(g_map, ClientOf(MapPanel));
        view.marks = &overlayMarks;
        const OwnShipLayerInput ship = CurrentOwnShip();
        PastTrackLayer track;
        track.trackShown = TrackBtn && TrackBtn->isChecked();
        track.queryDown = QueryBtn && QueryBtn->isChecked();
        const QWidget* query = FindToolWindow("QueryDlg");
        track.selected = query && !query->isHidden() && DbObj.PickedObjectRecord.kind == 0 &&
                         cursorModes.chartQuery.LastReportedId == kPastTrackReported;
        track.secondaryShown = SetupParameters.ship_pos2_show && TrackDialogOption(6) != 0;
        track.secondaryLong = TrackDialogOption(7) != 0;
        track.secondaryMarks = TrackDialogOption(8) != 0;
        track.secondaryPosition = ship.secondaryPosition;
        track.now = tickClock.TickTime;
        track.since = TrackSinceLimit(tickClock.TickTime);
        // The track runs on to the ship only from a fix that has just come in.
        const bool fresh = ship.positionValid && mainWindowState.NewFixReceived;
        DrawStaticOverlays(chart, view, staticOverlaySteps, g_map->GetScale(),
                           fresh ? &ship.position : nullptr, panning, track);
        staticLayerMinute = tickClock.TickTime / 60;
        EndZoomFrameWithChartRedraw();
    };
    c.steps.drawLive = [this](QPainter& screen, bool newData) { PaintLiveLayer(screen, newData); };
    // A paint of a window of a new size, or with a stale chart picture, composes first; the window shows the
    // screen picture only, blank until the chart can be composed (the engine never paints into it).
    static_cast<ChartPanel*>(MapPanel)->picture = [this]() -> const QImage* {
        ChartComposition& m = MainChartComposition();
        if (ChartComposable(*this) && StaticLayerStale(MapPanel))
            ComposeChartScreen(MapPanel, false);
        else
            m.Resize(MapPanel->width(), MapPanel->height());
        return &m.ScreenBitmap();
    };
}

void TForm1::RedrawChart()
{
    if (!ChartComposable(*this))
        return;
    ChartComposition& c = MainChartComposition();
    // While the operator drags, the old picture stays until the drag ends.
    if (c.panDragActive)
        return;
    // The drawing has come: the redraw timer's count goes.
    if (pnChartTimer && !pnChartTimer->isHidden())
        pnChartTimer->setText(QStringLiteral("--"));
    c.Resize(MapPanel->width(), MapPanel->height());
    c.RedrawChart();
    if (pnChartTimer)
        pnChartTimer->hide();
    // A linked overview shows the main view's place and orientation.
    if (g_mini && scaleState.MiniMapLinked) {
        TPoint at = ChartRedraw.ChartCentre;
        GeoPoint centre;
        if (g_map->PointToGeo(&at, &centre)) {
            g_mini->BeginUpdate();
            g_mini->SetCentre(&centre);
            g_mini->SetRotation(ChartRedraw.ChartRotation);
            g_mini->EndUpdate();
        }
    }
    // The pointer's place is taken from the moved picture, so a redraw asked for before the view has drawn
    // it leaves the request to the next.
    if (ChartFollow.routeCursorPending && g_map->PictureIsCurrent()) {
        ChartFollow.routeCursorPending = false;
        PlacePointerAheadOfDrawnRoute();
    }
    // After a chart update the scale step is found again from the scale the view shows.
    if (Cm93Update && Cm93Update->goToDone) {
        Cm93Update->goToDone = false;
        StartupSteps.ScaleStepIndex = ScaleStepIndexOfScale(static_cast<int>(g_map->GetScale()), 18);
    }
}

// The route being drawn moved the chart: the pointer goes one tenth of the last leg (at least 0.01 NM)
// past the last waypoint, along that leg, where the next one will likely be placed.
void TForm1::PlacePointerAheadOfDrawnRoute()
{
    const R_typ& route = PrimaryRoute;
    const int placed = cursorModes.EnteredPointCount;
    if (route.mode != kRouteDrawn || placed <= 2 || placed > route.count || placed >= kMaxRouteWaypoints)
        return;
    const WP_typ& before = route.wp[placed - 2];
    const WP_typ& last = route.wp[placed - 1];
    const GeoPoint from{last.lon, last.lat};
    GeoPoint ahead;
    const double distance = std::max(before.legDist / 10.0, 0.01);
    if (DirPosComputation(&from, &ahead, before.course * M_PI / 180.0, distance, 0) != 0)
        return;
    TPoint at;
    if (g_map->GeoToPoint(&ahead, &at))
        QCursor::setPos(MapPanel->mapToGlobal(QPoint(at.x, at.y)));
}

void TForm1::PaintLiveLayer(QPainter& canvas, bool newData)
{
    OverlayContext view = MakeOverlayContext(g_map, ClientOf(MapPanel));
    view.marks = &overlayMarks;
    OwnShipLayerInput ship = CurrentOwnShip();
    ship.trackShown = TrackBtn && TrackBtn->isChecked();
    ship.radarMarked = ShownForm1LiveLayer(pnRadar);
    QPainter chart(&MainChartComposition().ChartBitmap());
    ownShipLayerReady = ownShipLayerReady || ship.positionValid;
    // A new track point and its time mark go into the chart picture, where they stay until the next redraw.
    if (SettledShipData(newData)) {
        if (ownShipLayerReady)
            RecordPastTrackPoint(view, ship, forcedRingMark, &chart);
        forcedRingMark = false;
    }
    const TPoint pan = MainChartComposition().panOffset;
    const auto step = [&](const std::function<void(QPainter&, const OverlayContext&, TPoint)>& hook) {
        if (hook) {
            canvas.save();
            hook(canvas, view, pan);
            canvas.restore();
        }
    };
    step(liveOverlaySteps.anchorPreview);
    CameraMarks camera;
    camera.on = ckCamera && ckCamera->isChecked();
    camera.controllerReady = OperatorKeypad.Vnn3Enabled && OperatorKeypad.Keypad.VNN3GetStat;
    camera.state = CameraController.status;
    camera.bearing = CameraController.pan;
    camera.fieldOfView = CameraController.fieldOfView;
    PaintNavigationTools(*this, canvas, view, ship, camera);
    PaintSarPreview(canvas, pan.x, pan.y);
    // The bearing line being moved in the bearing list.
    if (BrgList && BrgList->isVisible())
        BrgList->DrawMarks(canvas, view, pan);
    canvas.save();
    canvas.setFont([&] {
        QFont bold = canvas.font();
        bold.setBold(true);
        return bold;
    }());
    step(liveOverlaySteps.linesOfPosition);
    canvas.restore();
    PaintTwoPointPick(canvas);
    step(liveOverlaySteps.manualUpdateVertices);
    PaintRouteEditingAids(*this, canvas, view);
    PaintExchangedCursor(canvas, view);
    step(liveOverlaySteps.routeTimeMarks);
    if (ownShipLayerReady) {
        DrawLiveTrackLeg(canvas, &chart, view, ship, newData);
        // What other equipment reports.
        step(liveOverlaySteps.externalObjects);
        step(liveOverlaySteps.lights);
        PaintLiveTargets(canvas, view, ship, g_map, MapPanel);
        step(liveOverlaySteps.lightLabels);
        step(liveOverlaySteps.cursorReadouts);
        if (ship.positionValid)
            DrawLookAheadArea(canvas, view, ManagerEvents.LookAheadDangers.LookAheadOutline(),
                              ManagerEvents.LookAheadDangers.LookAheadDangerCount());
        DrawOwnShip(canvas, view, ship);
        const bool placed = ship.position.lon != 0 || ship.position.lat != 0;
        if (ship.positionValid && placed && liveOverlaySteps.anchorWatch)
            liveOverlaySteps.anchorWatch();
        PaintInspectorAndRadarCursor(canvas, view, ship, newData);
        // The mariner's objects of the kind being chosen, the one under the cursor named.
        ObjectPickInput pick;
        pick.kind = cursorModes.EditedObjectKind;
        pick.newData = newData;
        pick.panning = MainChartComposition().panDragActive;
        pick.allRoutes = cursorModes.show_all_routes_select;
        pick.routeToolDown = cursorModes.ChartTools.pickRouteDown || cursorModes.ChartTools.addRouteDown;
        pick.cursor = chartCursor.CursorPoint;
        pick.windowWidth = MapPanel->width();
        canvas.save();
        DrawObjectsBeingPicked(canvas, view, pick);
        canvas.restore();
    }
    if (!MainChartComposition().panDragActive)
        step(liveOverlaySteps.weatherReadout);
    DrawZoomFrame(canvas);
}

void TForm1::RefreshChartScreen(bool newData)
{
    forcedRingMark = forcedRingMark || DbObj.TrackRecorder.EventMarkFlag;
    // The track is recorded when own-ship data may have changed.
    if (SettledShipData(newData))
        RecordTrackOnChartRefresh();
    if (!ChartComposable(*this))
        return;
    const TRect copy = ComposeChartScreen(MapPanel, newData);
    MapPanel->update(copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top);
}

void TForm1::AfterOwnShipUpdate()
{
    SyncTargetOwnShip(CurrentOwnShip());
    // The chart follows the ship in auto mode; otherwise only the live layer changes.
    if (!AutoFollowShip(FollowHeadUp(ChartFollow)))
        RefreshChartScreen(true);
}
