// The staged start-up on the main window's one-second tick: initialisation, managers, initials, maximise.
#include "aio/inspector/OstrelAIOInspector.h"
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SystemInitialisation.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/TideData.h"
#include "common/CustomCursors.h"
#include "mainwindow/CameraControl.h"
#include "mainwindow/KeyHook.h"
#include "mainwindow/NavigationMarks.h"
#include "net450/OwnIpAddress.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/LiveTargets.h"
#include "overlays/MiniMapCourseUp.h"
#include "overlays/ScaleSteps.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/win/ProgramFolder.h"
#include "presentation/DisplayPresets.h"
#include "routes/ReceivedRoute.h"
#include "routes/RouteMonitoring.h"
#include "routing/WeatherRoutingMain.h"
#include "safety/AlarmDlg.h"
#include "senc/DravnSyncManager.h"
#include "senc/Splash.h"
#include "sensors/MonitorCommands.h"
#include "sensors/SensorDataAge.h"
#include "sensors/StatusSentences.h"
#include "settings/LanguageFiles.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/ManualEblVrm.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "state/TickClock.h"
#include "voyage/RecordingTimers.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include <algorithm>


namespace {
// The bridge monitor's command that asks for its type.
constexpr int kMonitorTypeQuery = 36;
} // namespace

void TForm1::iTimers1Timer3(QObject*)
{
    if (!startupState.FormsCreated)
        return;
    if (!startupState.InitialisationStarted) {
        RunStage1();
        if (startupState.FatalStop)
            return;
    }
    if (!startupState.SystemInitialised)
        return;
    if (!mainWindowState.InitialsLoaded) {
        RunStage2();
        if (startupState.FatalStop || !startupState.FormsCreated)
            return;
    } else if (!IsMaximised()) {
        RunStage3();
    }
    // The steady part of the tick; its other steps join here as they are built.
    StepTickClock();
    if (mainWindowState.OverlaySettleSeconds > 0)
        --mainWindowState.OverlaySettleSeconds;
    BlinkClockColon();
    ControlStatesSecondTick();
    RouteBarSecondTick();
    TideSecondTick();
    // The right-button zoom passes band scales only while the step stays near the band's chart scale.
    const int step = std::clamp(StartupSteps.ScaleStepIndex, 0, kLastScaleStep);
    const int band = std::clamp(scaleState.SelectedBand, 0, kBandCount - 1);
    scaleState.ChartScaleHint =
        ChartScaleHintOf(ScaleSteps[step], scaleState.BandScale[band], band == scaleState.LastAvailableBand,
                         ChartRedraw.CurrentScale);
    ReleaseViewsWhenDue();
    RouteCheckSecondTick();
    DisplaySettingsTick();
    const unsigned expired = CountDownSensorDataAges();
    OwnShipSecondTick(expired);
    AutopilotSecondTick(expired);
    CountDownNavigationStatus();
    RouteMonitoringSecondTick();
    routeBarController.RouteEntrySecondTick();
    ReceivedRoutes.SecondTick();
    RouteExchangeSecondTick();
    if (AlarmMgr)
        AlarmMgr->Tick();
    if (!replayRecording.ReplayMainWindowSource)
        replayRecording.ReplayMainWindowSource = [this] {
            // The offset panel's state is the main window's own; the rest is the shared view state.
            ReplayMainWindowState s = MainWindowReplayState();
            const PositionOffsetState& offset = ownShipUpdate.PositionOffset;
            if (offset.shown) {
                s.flags |= kReplayOffsetShown;
                s.offsetLatDegrees = offset.latitude;
                s.offsetLonDegrees = offset.longitude;
            }
            return s;
        };
    RecordingSecondTick(replayRecording);
    TargetsSecondTick(MapPanel);
    // The overview centred on the own ship follows it course-up; the one following the main chart keeps
    // the main chart's extent.
    if (MiniPanel && MiniPanel->height() > 10 && !scaleState.MiniMapLinked && CurrentOwnShip().positionValid)
        FollowMiniMapCourseUp(g_mini, MiniPanel->height(), true);
    DrawMiniMapOverlay();
    // The synchroniser link's step, then the message panel's countdown.
    if (DravnSync)
        DravnSync->Tick();
    messagePanel.SecondTick();
    SafetyPageSecondTick();
    EditRefreshSecondTick();
    CountDownEntryResync();
    ShowOdometer();
    BoatPagesSecondTick();
    DisplayModeSecondTick();
    WaypointEditorSecondTick();
    ConningPanelsSecondTick();
    EtaDisplaySecondTick();
    NavigationMarksSecondTick(*this);
    NavtexSecondTick();
    NetworkLinksSecondTick();
    StationFileTransferSecondTick();
    UserObjectToolsSecondTick();
    ChartInformationSecondTick();
    TargetsRadarSecondTick();
    NetworkInput450SecondTick();
    ChartLibrarySecondTick();
    ChartLoadingSecondTick();
    WeatherDisplaySecondTick();
    WeatherDownloadSecondTick();
    RadarOverlaySecondTick();
    ManualUpdatesSecondTick();
    WeatherAlarmsSecondTick();
    VoyageReplaySecondTick();
    ReportsSecondTick();
    WeatherRoutingSecondTick();
    RefreshOverlayNoticesWindow();
    if (AlarmDlg)
        AlarmDlg->SecondTick();
    supervision.SecondTick();
    CameraSecondTick(*this, CameraController);
    KeyHookSecondTick(keyHook, operatorPanels.keyboard.HeartbeatStopped);
}

// Maximised by the window system, or covering the whole work area where nothing maximises windows.
bool TForm1::IsMaximised() const
{
    if (isMaximized())
        return true;
    const QScreen* screen = this->screen();
    return screen && geometry() == screen->availableGeometry();
}

// The hold that the creation of the views left on the main and the mini view.
void TForm1::ReleaseViewsWhenDue()
{
    displayController.ReleaseViewsWhenDue();
}

// Stage 1: initialisation and creation of the managers; the views stay held until stage 3.
void TForm1::RunStage1()
{
    startupState.InitialisationStarted = true;
    InitialiseSystem(keyHook);
    if (startupState.FatalStop)
        return;
    OwnIpText = FindOwnIpAddress(OwnIpText);
    CreateManagers();
    if (g_map)
        g_map->BeginUpdate();
    if (g_mini)
        g_mini->BeginUpdate();
    btnTide->setEnabled(g_MapManager && TideDataAvailable(*g_MapManager));
}

// Stage 2: the initial settings into the controls and the start of everything that runs.
void TForm1::RunStage2()
{
    startupState.FormsCreated = false;
    if (startupState.FatalStop)
        return;
    SplashStatus("Load initials");
    LoadInitials();
    if (startupState.FatalStop)
        return;
    mainWindowState.InitialsLoaded = true;
    LoadCustomCursors();
    FillLanguages();
    SplashStatus("Daylight");
    // The chart, the drawing colours and the window take the colour mode of the last run.
    DaylightChange(nullptr);
    // The monitor tells its type; the answer chooses between back-light values and colour-scheme commands.
    QueueMonitorCommand(kMonitorTypeQuery);

    const bool views = ChartViewsReady();
    if (views) {
        const double diagonal = static_cast<double>(SetupParameters.ScreenSize) - 0.2;
        for (MapView* view : {g_map, g_mini})
            view->SetScreenGeometry(diagonal, SetupParameters.screen_aspect_x,
                                    SetupParameters.screen_aspect_y, SystemValues.ScreenWidth,
                                    SystemValues.ScreenHeight);
        g_mini->PutDisplay(0);
        ApplyMiniMapSettings();
    }
    // The data page lists what it copies only once the initials are loaded.
    UpdateDataPage();
    ToolDlg->setCurrentIndex(0);
    SplashStatus("System Ready");

    if (views) {
        int scale = g_map->ZoomToBestScale(true, &SharedTables.OwnShipPosition);
        if (scale == 0)
            scale = g_map->ZoomToBestScale(false, &SharedTables.OwnShipPosition);
        if (scale != 0)
            StartupSteps.ChartRedrawSeconds = 0;
        StartupSteps.ScaleStepIndex = ScaleStepIndexFor(scale);
        // The overview takes the look-ahead time's scale again, unless it follows the main view (below).
        cbFwdChange(nullptr);
        g_map->SetCentre(&SharedTables.OwnShipPosition);
        g_mini->SetCentre(&SharedTables.OwnShipPosition);
        if (scaleState.MiniMapLinked) {
            scaleState.MiniMapStepIndex = MiniMapStepOfMainStep(StartupSteps.ScaleStepIndex);
            ApplyMiniMapScaleStep();
        }
    }
    SplashStatus("Charts Ready");
    RestoreActiveRoutes();

    StartupSteps.StartupAutoPending = true;
    mainWindowState.OverlaySettleSeconds = 10;
    startupState.FormsCreated = true;
    SplashStatus("All Created");
}

// The language files in the program folder, English first; a stored choice out of range falls back to the
// first.
void TForm1::FillLanguages()
{
    cmbLanguage->clear();
    cmbLanguage->addItems(LanguageNames(QDir(ProgramFolderPath())));
    if (SetupParameters.language < 0 || SetupParameters.language >= cmbLanguage->count())
        SetupParameters.language = 0;
    cmbLanguage->setCurrentIndex(SetupParameters.language);
    cmbLanguageChange(nullptr);
}

// The recorded preset becomes the current one; the main view takes its display category, its viewing groups
// and its display settings (a preset left empty, for an older chart kit, is not handed over). The mini map
// keeps its own viewing groups.
void TForm1::RestoreDisplayPreset()
{
    SelectDisplayPreset(RecordedDisplayPreset(SetupParameters.user_chart));
    g_map->PutDisplay(PresetDisplayCategory(DisplayPresets.CurrentDisplayPreset));
    const TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    if (tree.children.empty())
        return;
    g_map->PutViewingGroups(tree);
    ApplyDisplaySettings();
}

// Stage 3: the window takes its final size; the charts are drawn at that size.
void TForm1::RunStage3()
{
    SplashStatus("Maximize");
    for (QWidget* w : {SlavePanel, MainPanel, ToolBar1})
        if (w)
            w->raise();
    ArrangeToolWindows();
    // The normal size is the screen's work area too, for a display without a window manager that
    // maximises.
    if (const QScreen* screen = this->screen(); screen && !isMaximized())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    if (ChartViewsReady()) {
        if (SetupParameters.user_res < 5 || SetupParameters.user_res > 15)
            SetupParameters.user_res = 10;
        RestoreDisplayPreset();
        // The symbols take the magnification two ticks later, once the window has its size.
        displayController.ChartRefreshCountdown = 2;
    }
    if (frmSplash)
        frmSplash->btnOKClick();
    cbFwdChange(nullptr);
    // The bridge monitor is reported absent only after five minutes.
    MarkSensorData(18, 300);
    if (g_map)
        g_map->EndUpdate(false);
    if (g_mini)
        g_mini->EndUpdate(false);
    ArrangeInfoPanels(0);
    if (pnLogo && pnLogo->isVisible())
        pnLogo->raise();
}
