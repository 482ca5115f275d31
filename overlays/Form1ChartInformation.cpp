// Chart information on the chart: the lights of the view (sector legs, flash rings, labels), the lat/lon
// grid with the scale bar, and the INT-1 dictionary button.
#include "app/ChartRedrawSteps.h"
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "app/StartupSteps.h"
#include "app/StartupState.h"
#include "chartengine/MapView.h"
#include "chartengine/ViewLights.h"
#include "mainwindow/ScaleControls.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartInformation.h"
#include "overlays/ChartLights.h"
#include "overlays/DisplayPresetApply.h"
#include "overlays/Int1Dic.h"
#include "overlays/LatLonGrid.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/StaticOverlays.h"
#include "overlays/ViewOverlayContext.h"
#include "presentation/MapConfig.h"

#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kLightsActive = 13, kGridLines = 10;
constexpr int kFlashTickMs = 200;

bool LightStepsOn()
{
    return LightFeaturesOn && ScaleStepIndex < 14;
}

bool ConfigOn(int id)
{
    return CurrentMapConfig && CurrentMapConfig->GetBool(id);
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

} // namespace

void TForm1::CreateChartInformation()
{
    StaticOverlaySteps.lights = [](QPainter& canvas) {
        FlashRingsPainted = false;
        if (!LightStepsOn() || !g_map) {
            Lights.clear();
            return;
        }
        const OverlayContext view = MakeOverlayContext(g_map, ChartRect);
        const TPoint observer = LightObserverPoint();
        UpdateLightVisibility(observer, view.chartRotation, ConfigOn(14), view.InChartRect(observer.x, observer.y));
        DrawStaticLights(canvas, view, observer);
    };
    StaticOverlaySteps.latLonGrid = [](QPainter& canvas) {
        if (!g_map)
            return;
        const OverlayContext view = MakeOverlayContext(g_map, ChartRect);
        DrawLatLonGrid(canvas, view, ViewExtent, ConfigOn(kGridLines), g_map);
    };
    // The rings the flashing lit survive every refresh of the live layer.
    LiveOverlaySteps.lights = [](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        if (!LightStepsOn() || !FlashRingsPainted)
            return;
        for (const LightEntry& l : Lights)
            if (l.drawnOn)
                DrawLightFlash(canvas, l, true, offset, view.chartRect, nullptr);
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
        const int right = btnLegend ? btnLegend->x() : TabChart->width() - 4;
        dictionary->move(right - dictionary->width() - 4, 2);
        dictionary->raise();
    };
    TabChart->installEventFilter(new ResizeWatcher(dictionary, place));
    place();

    auto* flash = new QTimer(this);
    flash->setInterval(kFlashTickMs);
    connect(flash, &QTimer::timeout, this, [] { RefreshFlashingLights(); });
    flash->start();
}

void TForm1::LoadChartInformationInitials() {}

void TForm1::ChartInformationSecondTick() {}

void FetchChartLights()
{
    Lights.clear();
    LightDescriptionTexts.clear();
    LightDescriptionPositions.clear();
    if (!LightStepsOn() || !g_map)
        return;
    std::vector<TMapLightDisplay> display;
    if (!GetViewLights(g_map, &display, &LightDescriptionTexts, &LightDescriptionPositions, 2.0f))
        return;
    Lights.reserve(display.size());
    for (const TMapLightDisplay& d : display)
        Lights.push_back(LightEntryOf(d));
}

void RefreshFlashingLights()
{
    if (!FormsCreated || !InitialsLoaded || !LightStepsOn() || Lights.empty())
        return;
    if (StepFlashingLights(ConfigOn(kLightsActive)) && Form1)
        Form1->RefreshChartScreen(false);
}
