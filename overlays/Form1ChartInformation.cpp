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
#include "overlays/ChartNotices.h"
#include "overlays/ChartDataState.h"
#include "overlays/HighlightNotices.h"
#include "overlays/PaletteColours.h"
#include "app/SetupParameters.h"
#include "voyage/ReplayState.h"
#include "overlays/DisplayPresetApply.h"
#include "overlays/Int1Dic.h"
#include "overlays/LatLonGrid.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/StaticOverlays.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/vcl/Timers.h"
#include "presentation/MapConfig.h"

#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kLightsActive = 13, kGridLines = 10;
constexpr int kFlashTickMs = 200;

// Lights show for scale steps below 14, so step 13 still has them. Fetching, static drawing, live
// rings and the flash refresh share this test, so they switch together.
bool LightStepsOn()
{
    return LightFeaturesOn && ScaleStepIndex < 14;
}

bool ConfigOn(int id)
{
    // Without a configuration the option reads as off.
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
    // Without a map, or when the position cannot be projected, the screen origin stands in.
    return {0, 0};
}

// The notices the chart shows now; in replay only the replay notice.
void ShowChartNotices(const OverlayContext& view)
{
    // Starting from none lets the early return for replay leave notice 4 alone on the chart.
    ChartNotices.HideAll();
    if (ReplayActive) {
        ChartNotices.Show(4);
        return;
    }
    const OwnShipLayerInput ship = CurrentOwnShip();
    GeoPoint at = ship.position;
    // Shown when own ship has a position but the map has no ENC there; without a position it stays
    // hidden.
    ChartNotices.SetVisible(1, ship.positionValid && g_map && !g_map->HasEncAt(&at));
    const bool int1 = SetupParameters.pres_mode == 1;
    ChartNotices.SetVisible(2, EncChartShown && int1);
    ChartNotices.SetHint(2, int1 ? QStringLiteral("Click to change to S52 presentation")
                                 : QStringLiteral("Refer to paper charts or S52 presentation"));
    ChartNotices.SetVisible(7, NonEncChartShown);
    ChartNotices.SetVisible(12, VrlNoticeStates.HighlightsOff);
    ChartNotices.SetHint(12, QString::fromStdString(VrlNoticeStates.HighlightsHint));
    ChartNotices.SetVisible(11, VrlNoticeStates.RouteHighlightsOff);
    ChartNotices.SetHint(11, QString::fromStdString(VrlNoticeStates.RouteHighlightsHint));
    // The font size is 3.1 mm in screen pixels, rounded down: at 4 pixels per mm, 12.4 becomes 12.
    ChartNotices.SetFont(QStringLiteral("Arial Narrow"), static_cast<int>(3.1 * view.screenPixelsPerMm),
                         ToQColor(DrawingColours.CHBLK), ToQColor(DrawingColours.CHWHT));
}

} // namespace

// Hooks the lights, grid and notices into the static and live drawing steps, then builds the
// dictionary button and the flash timer. The static steps read g_map and ChartRect anew at each
// call and draw nothing while there is no map.
void TForm1::CreateChartInformation()
{
    StaticOverlaySteps.lights = [](QPainter& canvas) {
        // Cleared before the lights are redrawn, so the live step below paints no rings until the
        // flag is set again.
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
    StaticOverlaySteps.notices = [](QPainter& canvas, bool panning) {
        // Hidden before the return, so no notice stays visible during a pan or without a map.
        ChartNotices.HideAll();
        if (panning || !g_map)
            return;
        const OverlayContext view = MakeOverlayContext(g_map, ChartRect);
        ShowChartNotices(view);
        ChartNotices.Draw(canvas, 0, 0, ChartRect.right - ChartRect.left, ChartRect.bottom - ChartRect.top);
    };
    // Returns true when the click was used. Only notice 2 acts, and only in presentation mode 1
    // with the button present; the change itself is left to the button's own click handler.
    ChartNotices.action = [this](int key) {
        // Back to the S-52 presentation.
        if (key == 2 && SetupParameters.pres_mode == 1 && btnS52) {
            btnS52->click();
            return true;
        }
        return false;
    };
    // The rings the flashing lit survive every refresh of the live layer.
    LiveOverlaySteps.lights = [](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        if (!LightStepsOn() || !FlashRingsPainted)
            return;
        // Lights whose ring is marked as drawn are painted again, with the pan offset applied.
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
        // show() does nothing to a window that is already visible, so FormShow is called directly
        // for it.
        if (Int1Dic->isVisible())
            Int1Dic->FormShow();
        Int1Dic->show();
        Int1Dic->raise();
    });
    const auto place = [this, dictionary] {
        // With the legend button at x 500, the 40 pixel wide button goes to 500 - 40 - 4 = 456.
        // Without a legend button the page's width less 4 takes its place.
        const int right = btnLegend ? btnLegend->x() : TabChart->width() - 4;
        dictionary->move(right - dictionary->width() - 4, 2);
        dictionary->raise();
    };
    TabChart->installEventFilter(new ResizeWatcher(dictionary, place));
    // Placed once now, since the watcher acts only on a later resize.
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

void TForm1::ChartInformationSecondTick() {}

void FetchChartLights()
{
    // Emptied first, so that with lights off, no map or a failed query no light or description of
    // the former view remains.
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
    // The chart is refreshed only when the step returns true, so a tick without a change costs no
    // repaint.
    if (StepFlashingLights(ConfigOn(kLightsActive)) && Form1)
        Form1->RefreshChartScreen(false);
}
