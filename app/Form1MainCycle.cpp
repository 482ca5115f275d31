// The main window's 100 ms timer: the main cycle with this window's views and panels.
#include "alerts/AlarmManager.h"
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/MainCycle.h"
#include "app/MainIniValues.h"
#include "app/MainWindowState.h"
#include "app/ManagerEvents.h"
#include "app/SetupParameters.h"
#include "app/SharedTables.h"
#include "app/StartupState.h"
#include "app/UiColours.h"
#include "chartengine/MapView.h"
#include "chartloader/LoaderColours.h"
#include "mainwindow/KeyHook.h"
#include "mainwindow/RouteChartEditing.h"
#include "overlays/ChartInformation.h"
#include "overlays/CursorExchange.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartDataState.h"
#include "overlays/ChartFollowing.h"
#include "overlays/LegendWindow.h"
#include "overlays/PaletteColours.h"
#include "overlays/ViewOverlayContext.h"
#include "safety/AlarmDlg.h"
#include "mainwindow/NavigationMarks.h"
#include "safety/DangerStep.h"
#include "targets/RadarOverlayCycle.h"
#include "voyage/ReplayState.h"
#include "voyage/VdrChartInfo.h"

#include <QCheckBox>
#include <QCursor>
#include <QListWidget>

namespace {

void TakeLookAheadResults()
{
    MapView* overview = DangerObjectsView ? DangerObjectsView : g_mini;
    DangerStep::Hooks hooks;
    hooks.alertsWindow = [](std::vector<TDangerObject>* contour, std::vector<TDangerObject>* dangers) {
        if (AlarmDlg)
            AlarmDlg->SetAntiGroundingResults(contour, dangers);
    };
    hooks.requestRedraw = [](int reason) {
        ChartRedrawRequest = true;
        RedrawReason = reason;
    };
    const bool checkNonEnc = Form1 && Form1->ckWorldCheck && Form1->ckWorldCheck->isChecked();
    LookAheadDangers.UpdateDangerObjects(overview, AlarmMgr, checkNonEnc,
                                         g_map && g_map->AntiGroundingHighlighted(), hooks);
    DangerObjectsCount = 0;
    DangerObjectsView = nullptr;
}

// The datasets of the main view's new picture, at own ship while the chart follows it.
void RefreshLegendRows()
{
    const bool atShip = ChartFollow.autoOn && CurrentOwnShip().positionValid;
    GeoPoint ship = OwnShipPosition;
    // Full rows (the legend component's texts) only while the legend shows them.
    const bool full = Legend && Legend->isVisible();
    if (!g_map || !g_map->GetLegendData(&LegendRows, atShip ? &ship : nullptr, full, false))
        LegendRows.clear();
}

// The chart-data state of the picture; a change reaches the paper-chart alert at once.
void UpdateChartDataState()
{
    const int state = ChartDataStateOf(NonEncChartShown, EncChartShown, ReplayActive);
    if (state == ChartDataState)
        return;
    ChartDataState = state;
    UpdatePaperChartAlert(AlarmMgr, state);
}

} // namespace

void TForm1::iTimers1Timer1(QObject*)
{
    MainCycleTargets targets;
    targets.mainView = g_map;
    targets.miniView = g_mini;
    targets.updateDangerObjects = TakeLookAheadResults;
    targets.updateAlarmState = [this] { UpdateAlarmState(); };
    // The chart picture is made again after each finished drawing; refreshes put the live layer over it.
    targets.chart.chartClient = [this] {
        return MapPanel ? TRect{0, 0, MapPanel->width(), MapPanel->height()} : TRect{};
    };
    targets.chart.applyPaletteColours = [] {
        ApplyPaletteColoursOfView(CurrentColourScheme, g_map);
        ApplyLoaderPalette(CurrentColourScheme, g_map);
    };
    targets.refreshUiPalette = [this] {
        // The bar in use is redrawn once, with all its glyphs in the new colours.
        QWidget* bar = UseToolBar2 ? ToolBar2 : ToolBar1;
        bar->setUpdatesEnabled(false);
        SetUiPalette(1);
        SetUiPalette(4);
        bar->setUpdatesEnabled(true);
        // The pick report lists what the chart shows in its new colours or presentation.
        if (CM93Inspector)
            CM93Inspector->RefreshPickReport();
    };
    targets.chart.redrawChart = [this](bool) { RedrawChart(); };
    targets.refreshRoutes = [this] { RouteRefreshStep(); };
    targets.chart.refreshChartScreen = [this](bool newData) { RefreshChartScreen(newData); };
    targets.chart.moveCursorToCentre = [this] {
        if (MapPanel)
            QCursor::setPos(MapPanel->mapToGlobal(MapPanel->rect().center()));
    };
    targets.chart.updateChartInformation = [this] {
        RefreshLegendRows();
        SendVdrChartInfoAfterRedraw();
        UpdateChartBandButtons();
        UpdateChartDataState();
        UpdateScaleStatus(false);
        DrawMiniMapOverlay();
        // A chart database change is over once the view has drawn again.
        if (cklDataSet && !cklDataSet->isEnabled()) {
            cklDataSet->setEnabled(true);
            cklDataSet->repaint();
        }
    };
    targets.chart.paintMiniChart = [this] { DrawMiniMapOverlay(); };
    targets.chart.fetchLights = [] { FetchChartLights(); };
    targets.chart.fitMiniPanel = [this] { FitMiniPanel(); };
    targets.chart.sendServerPicture = [this] { SendServerPicture(); };
    targets.startAuto = [this] { AutoExecute(); };
    targets.refreshLiveLayer = [this] { RefreshChartScreen(false); };
    targets.afterOwnShipUpdate = [this] {
        // The key hook's heartbeat advances once a second while the ship is being placed.
        KeyHookPulsePending = true;
        ShowOwnShipReadouts();
        AfterOwnShipUpdate();
        EnableEventMarkButtons();
    };
    targets.switchRadarOverlayOff = [this] { ReleaseRadarOverlay(); };
    RunMainCycle(targets);
    // The cursor shared with the other bridge equipment.
    if (FormsCreated && CursorExchangeCycle([](const GeoPoint& at) {
            TPoint p{-1, -1};
            GeoPoint copy = at;
            if (g_map)
                g_map->GeoToPoint(&copy, &p);
            return p;
        }))
        RefreshChartScreen(false);
    if (FormsCreated)
        UpdateSensorPanel();
    RadarOverlayMainCycle(*this);
    WeatherRequestAreaCycle();
}
