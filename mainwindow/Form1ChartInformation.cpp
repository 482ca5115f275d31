// Chart information on the chart: the lights of the view (sector legs, flash rings, labels), the lat/lon
// grid with the scale bar, and the INT-1 dictionary button.
#include "mainwindow/Form1.h"
#include "overlays/ChartFollowing.h"
#include "chartengine/MapView.h"
#include "chartengine/ViewLights.h"
#include "chartlibrary/ChartDataState.h"
#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "common/ScreenRedraw.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartInformation.h"
#include "overlays/ChartLightPicks.h"
#include "overlays/ChartLights.h"
#include "overlays/ChartNotices.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/DisplayPresetApply.h"
#include "overlays/LatLonGrid.h"
#include "overlays/LiveMarkers.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/RoutingServiceMarks.h"
#include "overlays/ScaleSteps.h"
#include "overlays/SimulationMark.h"
#include "overlays/StaticChartMarks.h"
#include "overlays/StaticOverlays.h"
#include "overlays/TargetTrails.h"
#include "overlays/ViewOverlayContext.h"
#include "overlays/WeatherCursorReadout.h"
#include "windows/overlays/Int1Dic.h"
#include "platform/vcl/Timers.h"
#include "presentation/MapConfig.h"
#include "settings/HighlightNotices.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorRows.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <QToolButton>

namespace {

constexpr int kLightsActive = 13, kGridLines = 10, kLightsCursor = 12, kLightsLead = 14;
constexpr int kFlashTickMs = 200;

bool LightStepsOn(const TForm1& form)
{
    return form.displayController.presetApply.LightFeaturesOn && StartupSteps.ScaleStepIndex < 14;
}

bool ConfigOn(int id)
{
    return MapConfigs.CurrentMapConfig && MapConfigs.CurrentMapConfig->GetBool(id);
}

// The observer of the light sectors: the own ship's screen point while it has a position, else the centre.
TPoint LightObserverPoint()
{
    const OwnShipLayerInput ship = CurrentOwnShip();
    if (g_map) {
        TPoint at;
        GeoPoint where = ship.positionValid ? ship.position : g_map->centre;
        if (g_map->GeoToPoint(&where, &at))
            return at;
    }
    return {0, 0};
}

// The camera's captions from the light at its aim point while camera control is on.
void FindCameraLight(TForm1& form)
{
    const bool control = form.ckCamera && form.ckCamera->isChecked() && form.ckCamera->isEnabled();
    const ChartLightState& lights = form.chartLights;
    if (!control || form.scaleState.BandStep > 13 || lights.Lights.empty()) {
        form.lightPicks.CameraLight = {};
        return;
    }
    // The aim keeps its chart position as the chart moves under it.
    if ((chartCursor.CameraAimGeo.lon != 0 || chartCursor.CameraAimGeo.lat != 0) && g_map)
        chartCursor.CameraAimPoint = MakeOverlayContext(g_map, ChartRedraw.ChartRect).Screen(chartCursor.CameraAimGeo);
    form.lightPicks.CameraLight = CameraLightAt(lights.Lights, chartCursor.CameraAimPoint, [&lights](int i) {
        return LightDescriptionAt(lights.Lights[static_cast<std::size_t>(i)], lights.LightDescriptionTexts,
                                  lights.LightDescriptionPositions);
    });
}

// The two caption lines beside the camera's aim.
void DrawCameraCaption(TForm1& form, QPainter& canvas, const OverlayContext& view)
{
    const CameraLightCaption& caption = form.lightPicks.CameraLight;
    if (!form.ckCamera || !form.ckCamera->isChecked() || StartupSteps.ScaleStepIndex >= 14 ||
        caption.index < 0)
        return;
    const TPoint at = chartCursor.CameraAimPoint;
    int width = 0;
    if (!caption.line1.empty())
        width = DrawTextLabel(canvas, view, at.x + 15, at.y + 8, UiColours.UserColours[6], caption.line1,
                              clWindow);
    if (!caption.line2.empty())
        width = std::max(width, DrawTextLabel(canvas, view, at.x + 15, at.y + 28, UiColours.UserColours[6],
                                              caption.line2, clWindow));
    if (width > 0)
        AddToInvalidRect({at.x + 10, at.y + 4, at.x + width + 25, at.y + 52});
}

// A left click on a light picks it (Shift: every colour to the shortest range) while the lights cursor
// information is on.
bool PickLightUnderClick(const CursorClick& c)
{
    if (!Form1 || !ConfigOn(kLightsCursor) || Form1->scaleState.BandStep > 13 ||
        Form1->chartLights.Lights.empty() || (Form1->BearingBtn && Form1->BearingBtn->isChecked()))
        return false;
    const std::uint8_t mode = c.shift.testFlag(Qt::ShiftModifier) ? 1 : 0;
    if (!PickLightAt(Form1->lightPicks.PickedLightSlots, Form1->chartLights.Lights, mode, c.x, c.y))
        return false;
    mainWindowState.ChartRedrawRequest = true;
    mainWindowState.RedrawReason = 31;
    return true;
}

// The lights of the view in the chart picture: picked lights' legs and range circles, steady rings, labels.
void DrawLightsOfTheView(TForm1& form, QPainter& canvas)
{
    ChartLightState& lights = form.chartLights;
    lights.FlashRingsPainted = false;
    if (!LightStepsOn(form) || !g_map) {
        lights.Lights.clear();
        return;
    }
    const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    const TPoint observer = LightObserverPoint();
    UpdateLightVisibility(lights, observer, view.chartRotation, ConfigOn(14),
                          view.InChartRect(observer.x, observer.y));
    // Another usage band shows other charts: the picks belong to the old ones.
    static int pickedBandStep = form.scaleState.BandStep;
    if (pickedBandStep != form.scaleState.BandStep) {
        pickedBandStep = form.scaleState.BandStep;
        ClearPickedLights(form.lightPicks.PickedLightSlots);
    }
    DrawPickedLightSectors(canvas, view, form.lightPicks.PickedLightSlots, SetupParameters.conn_height);
    DrawStaticLights(canvas, view, lights, observer);
    FindCameraLight(form);
}

} // namespace

void TForm1::CreateChartInformation()
{
    staticOverlaySteps.lights = [this](QPainter& canvas) {
        DrawLightsOfTheView(*this, canvas);
        // The keyboard's dead reckoning moves a simulated ship: the picture says so.
        if (mainWindowState.DeadReckoningActive)
            DrawSimulationMark(canvas, SimulationMarkLeft(this, pnDR, MainPanel, ToolBar2));
    };
    staticOverlaySteps.latLonGrid = [this](QPainter& canvas) {
        if (!g_map)
            return;
        const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
        // North up only, and never over the "Base" preset.
        const bool on = ConfigOn(kGridLines) && !(rbBase && rbBase->isChecked()) && ChartFollow.dispMode == 0;
        DrawLatLonGrid(canvas, view, ChartRedraw.ViewExtent, on, g_map);
    };
    staticOverlaySteps.targetTrails = [this](QPainter& canvas) {
        if (!g_map)
            return;
        TargetTrailSwitches s;
        s.s52 = SetupParameters.pres_mode == 0;
        s.trackLine = SetupParameters.ais_track_line;
        s.arpa1 = Arpa1Btn && Arpa1Btn->isChecked();
        s.arpa2 = Arpa2Btn && Arpa2Btn->isChecked();
        s.ais = AisBtn && AisBtn->isChecked();
        s.replay = mainWindowState.ReplayActive;
        s.length = TargetTable.TargetSettings.TrackLength;
        DrawTargetTrails(canvas, MakeOverlayContext(g_map, ChartRedraw.ChartRect), s);
    };
    // The target table's screen points are the main view's; a newly recorded past position shows its dot
    // on the chart picture at once.
    TargetHooks.geoToPoint = [](const GeoPoint& pos, TPoint& screen) {
        return g_map != nullptr && g_map->GeoToPoint(&pos, &screen);
    };
    TargetHooks.drawTrackDot = [](const TPoint& at, int colour) {
        ChartComposition& chart = MainChartComposition();
        if (!chart.HasChartPicture())
            return;
        QPainter canvas(&chart.ChartBitmap());
        DrawTargetTrackDot(canvas, at, colour, SetupParameters.pres_mode == 0);
        mainWindowState.ChartScreenRefreshPending = true;
    };
    staticOverlaySteps.northArrow = [](QPainter& canvas) {
        if (SetupParameters.pres_mode == 1 && g_map)
            DrawNorthArrow(canvas, MakeOverlayContext(g_map, ChartRedraw.ChartRect).chartRotation);
    };
    staticOverlaySteps.depthUnitLabel = [](QPainter& canvas) {
        if (!g_map)
            return;
        const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
        DrawDepthUnitLabel(canvas, view, ChartRedraw.ChartRect.right - ChartRedraw.ChartRect.left,
                           ChartRedraw.ChartRect.bottom - ChartRedraw.ChartRect.top);
    };
    staticOverlaySteps.notices = [this](QPainter& canvas, bool panning) {
        chartNotices.HideAll();
        if (panning || !g_map)
            return;
        const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
        ShowChartNotices(chartNotices, view, scaleState.SelectedBand, shownCharts);
        chartNotices.Draw(canvas, 0, 0, ChartRedraw.ChartRect.right - ChartRedraw.ChartRect.left,
                          ChartRedraw.ChartRect.bottom - ChartRedraw.ChartRect.top);
    };
    chartNotices.action = [this](int key) { return NoticeAction(*this, key); };
    // A left click on a notice is its action before any cursor mode sees the click.
    cursorRows.CursorServiceHooks.noticeClick = [this](int x, int y, int button) {
        return button == 0 && chartNotices.Click(x, y);
    };
    // The notice under the mouse gives the chart its tooltip.
    cursorRows.CursorServiceHooks.noticeHint = [this](int x, int y) {
        if (MapBox && chartNotices.Bounds().contains(x, y))
            MapBox->setToolTip(chartNotices.HintAt(x, y));
        else if (MapBox && !chartNotices.Bounds().contains(x, y))
            MapBox->setToolTip(QString());
    };
    // The rings the flashing lit survive every refresh of the live layer.
    liveOverlaySteps.lights = [this](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        DrawCameraCaption(*this, canvas, view);
        // Only at the scales and with the settings that show lights at all.
        const bool lightSettings =
            ConfigOn(kLightsCursor) || ConfigOn(kLightsActive) || ConfigOn(kLightsLead);
        if (StartupSteps.ScaleStepIndex >= 13 || !lightSettings || !chartLights.FlashRingsPainted)
            return;
        for (const LightEntry& l : chartLights.Lights)
            if (l.drawnOn)
                DrawLightFlash(canvas, l, true, offset, view.chartRect, nullptr);
    };
    liveOverlaySteps.lightLabels = [this](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        if (!LightStepsOn(*this) || chartLights.Lights.empty())
            return;
        const std::vector<int> under = LightsUnderCursor(chartLights, chartCursor.CursorPoint);
        if (!under.empty())
            DrawHoveredLightLabels(canvas, view, chartLights, under, ConfigOn(kLightsCursor), offset);
    };
    liveOverlaySteps.routeTimeMarks = [](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        DrawRoutePositionMarks(canvas, view, offset);
    };
    liveOverlaySteps.cursorReadouts = [this](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        if (CurrentRoute)
            DrawWaypointNote(canvas, view, *CurrentRoute, CurrentRoute == &PrimaryRoute,
                             chartCursor.HoverActiveWaypoint, offset);
        DrawHoveredInfoLabel(canvas, view, overlayMarks.InfoLabels, chartCursor.HoverInfoLabel, offset);
    };
    liveOverlaySteps.weatherReadout = [](QPainter& canvas, const OverlayContext&, TPoint) {
        DrawWeatherAtCursor(canvas);
    };

    // The INT-1 dictionary opens from the chart page, left of the legend button.
    auto* dictionary = new QToolButton(TabChart);
    dictionary->setObjectName(QStringLiteral("btnInt1Dic"));
    dictionary->setText(QStringLiteral("INT-1"));
    dictionary->setFixedSize(40, 24);
    dictionary->setFocusPolicy(Qt::NoFocus);
    connect(dictionary, &QAbstractButton::clicked, this, [] {
        if (!Int1Dic)
            return;
        if (Int1Dic->isVisible())
            Int1Dic->FormShow();
        Int1Dic->show();
        Int1Dic->raise();
    });
    const auto place = [this, dictionary] {
        // From the page's width, not the legend button's place: that button may not have followed the
        // page's new width yet.
        const int right = TabChart->width() - 4 - (btnLegend ? btnLegend->width() + 4 : 0);
        dictionary->move(right - dictionary->width() - 4, 2);
        dictionary->raise();
    };
    TabChart->installEventFilter(new ResizeWatcher(dictionary, place));
    place();

    auto* flash = new QTimer(this);
    flash->setInterval(kFlashTickMs);
    // The rings follow the phases of the blink tick: they stand still while it does.
    connect(flash, &QTimer::timeout, this, [this] {
        if (iThreadTimers1 && iThreadTimers1->Enabled(2))
            RefreshFlashingLights();
    });
    flash->start();
}

void TForm1::LoadChartInformationInitials() {}

void TForm1::ChartInformationSecondTick()
{
    if (RefreshChartNoticeStates(scaleState.SelectedBand, shownCharts))
        mainWindowState.ChartRedrawRequest = true;
}

void FetchChartLights()
{
    if (!Form1)
        return;
    ChartLightState& lights = Form1->chartLights;
    lights.Lights.clear();
    lights.LightDescriptionTexts.clear();
    lights.LightDescriptionPositions.clear();
    if (!LightStepsOn(*Form1) || !g_map)
        return;
    std::vector<TMapLightDisplay> display;
    if (!GetViewLights(g_map, &display, &lights.LightDescriptionTexts, &lights.LightDescriptionPositions,
                       2.0f))
        return;
    lights.Lights.reserve(display.size());
    for (const TMapLightDisplay& d : display)
        lights.Lights.push_back(LightEntryOf(d));
}

void RefreshFlashingLights()
{
    if (!Form1 || !startupState.FormsCreated || !mainWindowState.InitialsLoaded || !LightStepsOn(*Form1) ||
        Form1->chartLights.Lights.empty())
        return;
    if (StepFlashingLights(Form1->chartLights, Form1->blinkTick, ConfigOn(kLightsActive)))
        Form1->RefreshChartScreen(false);
}

bool LightPick(const CursorClick& c)
{
    return PickLightUnderClick(c);
}
