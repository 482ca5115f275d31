// The main window's 100 ms timer: the main cycle with this window's views and panels.
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/ChartDataState.h"
#include "common/ScaleControls.h"
#include "mainwindow/ChartDatabaseList.h"
#include "mainwindow/Form1.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/KeyHook.h"
#include "mainwindow/MainCycle.h"
#include "mainwindow/MainWindowCycle.h"
#include "mainwindow/NavigationMarks.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartInformation.h"
#include "overlays/CursorExchange.h"
#include "overlays/ManagerEvents.h"
#include "overlays/PaletteColours.h"
#include "overlays/ViewOverlayContext.h"
#include "safety/AlarmDlg.h"
#include "safety/DangerStep.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupState.h"
#include "state/UiColours.h"
#include "targets/RadarOverlayCycle.h"
#include "targets/TargetTable.h"
#include "voyage/VdrChartInfo.h"
#include "windows/chartloader/LoaderColours.h"
#include "windows/overlays/LegendWindow.h"
#include "windows/userdb/DbObjDlg.h"
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QListWidget>
#include <QScreen>

namespace {

void TakeLookAheadResults()
{
    MapView* overview = ManagerEvents.DangerObjectsView ? ManagerEvents.DangerObjectsView : g_mini;
    const DangerStep::Hooks hooks = MainWindowDangerHooks();
    const bool checkNonEnc = Form1 && Form1->ckWorldCheck && Form1->ckWorldCheck->isChecked();
    ManagerEvents.LookAheadDangers.UpdateDangerObjects(overview, AlarmMgr, checkNonEnc,
                                                       g_map && g_map->AntiGroundingHighlighted(), hooks);
    ManagerEvents.DangerObjectsCount = 0;
    ManagerEvents.DangerObjectsView = nullptr;
}

// The datasets of the main view's new picture, at own ship while the chart follows it.
void RefreshLegendRows(ShownCharts& shown)
{
    const bool atShip = ChartFollow.autoOn && CurrentOwnShip().positionValid;
    GeoPoint ship = SharedTables.OwnShipPosition;
    // Full rows (the legend component's texts) only while the legend shows them.
    const bool full = Legend && Legend->isVisible();
    if (!g_map || !g_map->GetLegendData(&shown.LegendRows, atShip ? &ship : nullptr, full, false))
        shown.LegendRows.clear();
}

// The chart-data state of the picture; a change reaches the paper-chart alerts at once.
void UpdateChartDataState(ShownCharts& shown)
{
    const int state = ChartDataStateOf(shown.NonEncChartShown, shown.EncChartShown,
                                       mainWindowState.ReplayActive, SetupParameters.pres_mode != 0);
    if (state == shown.ChartDataState)
        return;
    shown.ChartDataState = state;
    UpdatePaperChartAlert(AlarmMgr, state);
}

// The pointer stays 10 pixels off the right edge of the main window's screen (service work may use the
// whole screen). A pointer on another screen is left alone.
void GuardCursorEdge(const TForm1& form)
{
    if (ServiceMarkers.ServiceMode)
        return;
    const QScreen* screen = form.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QPoint at = QCursor::pos();
    const int limit = area.left() + area.width() - 10;
    if (at.x() > limit && area.contains(at))
        QCursor::setPos(limit, at.y());
}

} // namespace

DangerStep::Hooks MainWindowDangerHooks()
{
    DangerStep::Hooks hooks;
    hooks.alertsWindow = [](std::vector<TDangerObject>* contour, std::vector<TDangerObject>* dangers) {
        if (AlarmDlg)
            AlarmDlg->SetAntiGroundingResults(contour, dangers);
    };
    hooks.requestRedraw = [](int reason) {
        mainWindowState.ChartRedrawRequest = true;
        mainWindowState.RedrawReason = reason;
    };
    // Dangers appearing or all gone change what the display settings highlight: the next one-second tick
    // applies them again.
    hooks.reapplyDisplaySettings = [] {
        if (Form1)
            Form1->displayController.DisplayApplyCountdown = 1;
    };
    // The look-ahead area taken over is drawn by the next refresh of the chart window.
    hooks.redrawLookAheadArea = [] { mainWindowState.ChartScreenRefreshPending = true; };
    return hooks;
}

MainCycleTargets MainWindowCycleTargets(TForm1& window)
{
    TForm1* const form = &window;
    MainCycleTargets targets;
    targets.mainView = g_map;
    targets.miniView = g_mini;
    targets.guardCursorEdge = [form] { GuardCursorEdge(*form); };
    targets.autoScaleStep = [form] {
        // The radar modes fit the scale to the radar range once asked, while the chart follows the ship.
        if (form->scaleState.AutoScaleRequest && form->scaleState.AutoScaleMode && form->AutoBtn &&
            form->AutoBtn->isChecked())
            form->ApplyScaleStep(false);
    };
    targets.updateDangerObjects = TakeLookAheadResults;
    targets.updateAlarmState = [form] { form->UpdateAlarmState(); };
    targets.stepAlarmRelayBreak = [form] { form->alertPanel.alertRefresh.StepAlarmRelayBreak(); };
    targets.refillDaylightLists = [form] { form->RefillDaylightLists(); };
    targets.checkStandbyLimits = [form] { form->safetyPage.CheckStandbyLimits(); };
    // A database opened or closed: the chart-set list of the set-up page lists what is there now.
    targets.refreshChartDatabaseList = [form] {
        refreshChartDatabaseList(form->cklDataSet, form->ClosedChartDatabase, true);
    };
    // The targets' pixels in the finished picture, for the hover and pick tests before the next paint.
    targets.chart.recomputeTargetPoints = [] {
        if (!g_map)
            return;
        for (int slot = 0; slot < kTargetSlots; ++slot)
            if (Arpa_typ& t = TargetTable[slot]; t.id != -1)
                g_map->GeoToPoint(&t.pos, &t.screen);
    };
    // The chart picture is made again after each finished drawing; refreshes put the live layer over it.
    targets.chart.chartClient = [form] {
        return form->MapPanel ? TRect{0, 0, form->MapPanel->width(), form->MapPanel->height()} : TRect{};
    };
    targets.chart.applyPaletteColours = [] {
        ApplyPaletteColoursOfView(UiColours.CurrentColourScheme, g_map);
        ApplyLoaderPalette(UiColours.CurrentColourScheme, g_map);
    };
    targets.refreshUiPalette = [form] {
        // The bar in use is redrawn once, with all its glyphs in the new colours.
        QWidget* bar = MainIniValues.UseToolBar2 ? form->ToolBar2 : form->ToolBar1;
        bar->setUpdatesEnabled(false);
        form->SetUiPalette(1);
        // Hidden bars take the scheme when they are opened.
        if (form->SymbBar && form->SymbBar->isVisible())
            form->SetUiPalette(2);
        if (form->LineBar && form->LineBar->isVisible())
            form->SetUiPalette(3);
        form->SetUiPalette(4);
        if (form->pnLogo && form->pnLogo->isVisible())
            form->SetUiPalette(6);
        bar->setUpdatesEnabled(true);
        // The pick report lists what the chart shows in its new colours or presentation.
        if (CM93Inspector)
            CM93Inspector->RefreshPickReport();
    };
    targets.chart.redrawChart = [form](bool) { form->RedrawChart(); };
    targets.refreshRoutes = [form] { return form->RouteRefreshStep(); };
    targets.chart.refreshChartScreen = [form](bool newData) { form->RefreshChartScreen(newData); };
    targets.chart.moveCursorToCentre = [form] {
        if (form->MapPanel)
            QCursor::setPos(form->MapPanel->mapToGlobal(form->MapPanel->rect().center()));
    };
    targets.chart.updateChartInformation = [form] {
        RefreshLegendRows(form->shownCharts);
        form->SendVdrChartInfoAfterRedraw();
        form->UpdateChartBandButtons();
        UpdateChartDataState(form->shownCharts);
        form->UpdateScaleStatus(false);
        form->DrawMiniMapOverlay();
        TakeUserObjectListRefresh();
        // A chart database change is over once the view has drawn again.
        if (form->cklDataSet && !form->cklDataSet->isEnabled()) {
            form->cklDataSet->setEnabled(true);
            form->cklDataSet->repaint();
        }
    };
    targets.chart.paintMiniChart = [form] { form->DrawMiniMapOverlay(); };
    targets.chart.fetchLights = [] { FetchChartLights(); };
    targets.chart.fitMiniPanel = [form] { form->FitMiniPanel(); };
    targets.chart.sendServerPicture = [form] { form->SendServerPicture(); };
    targets.startAuto = [form] { form->AutoExecute(); };
    targets.resumeAuto = [form] { PressCommand(form->AutoBtn, form->AutoBtn2); };
    targets.refreshLiveLayer = [form] { form->RefreshChartScreen(false); };
    targets.afterOwnShipUpdate = [form] {
        // The key hook's heartbeat advances once a second while the ship is being placed.
        form->keyHook.KeyHookPulsePending = true;
        form->ShowOwnShipReadouts();
        form->AfterOwnShipUpdate();
        form->WeatherGraphAtOwnShip();
        EnableEventMarkButtons(*form);
    };
    targets.switchRadarOverlayOff = [form] { form->ReleaseRadarOverlay(); };
    return targets;
}

void TForm1::iTimers1Timer1(QObject*)
{
    RunMainCycle(MainWindowCycleTargets(*this), ownShipUpdate);
    toolBarController.MainCycleStep();
    // The cursor shared with the other bridge equipment.
    if (startupState.FormsCreated && CursorExchangeCycle([](const GeoPoint& at) {
            TPoint p{-1, -1};
            GeoPoint copy = at;
            if (g_map)
                g_map->GeoToPoint(&copy, &p);
            return p;
        }))
        RefreshChartScreen(false);
    if (startupState.FormsCreated)
        UpdateSensorPanel();
    RadarOverlayMainCycle(*this);
    WeatherRequestAreaCycle();
}
