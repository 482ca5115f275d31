// The main window's construction, destruction and show event.
#include "mainwindow/Form1.h"
#include "mainwindow/CreateMainWindow.h"

#include "alerts/AlarmManager.h"
#include "alerts/VolumeManager.h"
#include "chartengine/ChartPanel.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/CustomCursors.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/SystemInitialisation.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/ManagerEvents.h"
#include "platform/vcl/Timers.h"
#include "routes/exchange/VeskelManager.h"
#include "senc/DravnSyncManager.h"
#include "senc/Splash.h"
#include "state/ChartViews.h"
#include "state/SetupParametersFile.h"
#include "state/TickGuard.h"
#include "state/TickHeldState.h"
#include "voyage/VdrChartInfo.h"
#include "weather/WeatherManager2.h"
#include "weatherdl/WeatherDLManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>
#include <QToolTip>

TForm1* Form1 = nullptr;

QWidget* CreateMainWindow()
{
    Form1 = new TForm1();
    return Form1;
}

TForm1::TForm1()
{
    SplashStatus("Main form");
    setWindowTitle(QStringLiteral("Skarvon"));
    resize(1024, 768);
    // Hints in the narrow display face, readable at a glance from the console.
    QToolTip::setFont(QFont(QStringLiteral("Haettenschweiler"), 14));

    MapPanel = new ChartPanel(&g_map, this);
    MapPanel->setObjectName(QStringLiteral("MapPanel"));
    setCentralWidget(MapPanel);
    ConnectChartComposition();
    ConnectMapBoxMouse();
    CreateCursorReadouts();
    // The overview and the tool panels are placed by the window layout; until then they stay hidden.
    MiniPanel = new ChartPanel(&g_mini, MapPanel);
    MiniPanel->setObjectName(QStringLiteral("MiniPanel"));
    MiniPanel->setGeometry(0, 0, 240, 180);
    MiniPanel->hide();
    SetupTab = new QWidget(this);
    SetupTab->setObjectName(QStringLiteral("SetupTab"));
    cklDataSet = new QListWidget(SetupTab);
    cklDataSet->setObjectName(QStringLiteral("cklDataSet"));
    ckWorldCheck = new QCheckBox(QStringLiteral("Check non-ENC bases"), SetupTab);
    ckWorldCheck->setObjectName(QStringLiteral("ckWorldCheck"));
    cmbLanguage = new QComboBox(SetupTab);
    cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    txAlarmVolume = new QLabel(QStringLiteral("Alarm volume"), SetupTab);
    txAlarmVolume->setObjectName(QStringLiteral("txAlarmVolume"));
    tbAlarmVolume = new QSlider(Qt::Horizontal, SetupTab);
    tbAlarmVolume->setObjectName(QStringLiteral("tbAlarmVolume"));
    tbAlarmVolume->setRange(0, 4);
    tbAlarmVolume->setPageStep(1);
    tbAlarmVolume->setTickPosition(QSlider::TicksBelow);
    tbAlarmVolume->setValue(2);
    OnSignal(this, tbAlarmVolume, &QSlider::valueChanged, &TForm1::tbAlarmVolumeChange);
    // The "Chart" tab's settings panel; placed with the side panel by the window layout.
    pnCSMain = new TChartSettingsPanel(this);
    TagChartSettingControls();
    // The server view draws pictures for the peer station and is never on screen.
    ServPanel = new ChartPanel(&g_serv, nullptr);
    ServPanel->setObjectName(QStringLiteral("ServPanel"));
    ServPanel->resize(1024, 768);

    iTimers1 = new TiTimers(5, this);
    iTimers1->SetInterval(1, 100);
    iTimers1->SetInterval(2, 200);
    iTimers1->SetInterval(3, 1000);
    iTimers1->SetInterval(4, 10000);
    iTimers1->SetInterval(5, 5000);
    iTimers1->SetHandler(1, [this] { RunTimerHandler([this] { iTimers1Timer1(nullptr); }); });
    iTimers1->SetHandler(2, [this] { RunTimerHandler([this] { iTimers1Timer2(nullptr); }); });
    iTimers1->SetHandler(3, [this] { RunTimerHandler([this] { iTimers1Timer3(nullptr); }); });
    iTimers1->SetHandler(4, [this] { RunTimerHandler([this] { iTimers1Timer4(nullptr); }); });
    iTimers1->SetHandler(5, [this] { RunTimerHandler([this] { iTimers1Timer5(nullptr); }); });
    iThreadTimers1 = new TiTimers(2, this);
    iThreadTimers1->SetInterval(1, 20);
    iThreadTimers1->SetInterval(2, 200);
    iThreadTimers1->SetHandler(1, [this] { RunTimerHandler([this] { iThreadTimers1Timer1(nullptr); }); });
    iThreadTimers1->SetHandler(2, [this] { RunTimerHandler([this] { iThreadTimers1Timer2(nullptr); }); });
    CreateAlarmPanel();
    alertPanel.volume = new VolumeManager();
    SplashStatus("Aux. forms");
    CreateMessagePanel();
    CreateTimeZoneControl();
    CreateMainWindowLayout();
    CreateOwnShipPanels();
    CreateReadoutPanels();
    CreateScaleControls();
    CreateMiniSpeedControl();
    InstallApplicationEvents();
    CreateGlyphLists();
    CreateDaylightControls();
    CreateToolBarButtons();
    CreateDisplayModeCommands();
    CreateToolWindowCommands();
    CreateKeyboardHandling();
    CreateSafetyPages();
    CreateSetupPageCommands();
    CreateBoatPages();
    CreateRouteBar();
    CreateLogoPanel();
    CreateRouteCommands();
    CreateRouteDrawing();
    CreateWaypointEditor();
    CreateLanguageSwitching();
    CreateUserSettingsFiles();
    CreateRouteFiles();
    CreateRouteListAndSar();
    CreateDataPage();
    CreateAgndAlarmWindow();
    CreateReceivedAlerts();
    CreateBridgeMonitor();
    CreateColourCalibration();
    CreateEtaDisplay();
    CreateAutopilotCommands();
    CreateConningPanels();
    CreateRouteGeneration();
    CreateRouteExchange();
    CreateChartQuery();
    CreateChartInfoWindows();
    CreateLinesOfPosition();
    CreateNavigationMarks();
    CreatePositionEntry();
    CreateTideWindows();
    CreateNavtex();
    CreateSupplementaryData();
    CreateNetworkLinks();
    CreateStationFileTransfer();
    CreateUserObjectTools();
    CreateChartInformation();
    CreateTargetsRadar();
    CreateNetworkInput450();
    CreateChartLibrary();
    CreateChartLoading();
    CreateWeatherDisplay();
    CreateWeatherDownload();
    CreateRadarOverlay();
    CreateManualUpdates();
    CreateWeatherAlarms();
    CreateVoyageReplay();
    CreateReports();
    CreateWeatherRequestArea();
    // Every save of the settings record takes the routes held and the tool buttons' states first.
    RefreshSetupParametersFromControls = RecordHeldState;
    ListenForProgramMessages();
    WatchVolumes();
    CheckServiceMarkers();
    SetMainWindow(this);
}

TForm1::~TForm1()
{
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    delete ApplicationEventsHook;
    StopTimers();
    // The look-ahead on the overview rests before the views go.
    if (g_mini)
        g_mini->SuspendAntiGrounding();
    DestroySplash();
    ClearCustomCursors();
    EndRadarOverlay();
    {
        // No chart composition is under way while the views go; every view's drawing thread has ended
        // (UnInit waits for it) before any view's pictures are freed.
        ScopedLock teardown(ViewTeardownLock);
        if (g_MapManager) {
            g_MapManager->RemoveView(kMainViewId);
            g_MapManager->RemoveView(kMiniViewId);
        }
        for (MapView* view : {g_map, g_mini, g_serv}) {
            if (view)
                view->UnInit();
        }
        if (g_MapManager)
            g_MapManager->UnInit();
    }
    for (MapView** view : {&g_serv, &g_mini, &g_map}) {
        delete *view;
        *view = nullptr;
    }
    // A look-ahead result the views reported but the main cycle did not take names a view that is gone.
    ManagerEvents.DangerObjectsView = nullptr;
    ManagerEvents.DangerObjectsCount = 0;
    ManagerEvents.DangerResultsPending = false;
    delete g_MapManager;
    g_MapManager = nullptr;
    EndWeatherDownload();
    EndWeatherDisplay();
    delete WeatherManager;
    WeatherManager = nullptr;
    // The synchroniser hears that the display goes before the alerts do.
    delete DravnSync;
    DravnSync = nullptr;
    // Nothing reaches the alert manager once its global is cleared.
    AlarmManager* alarms = AlarmMgr;
    AlarmMgr = nullptr;
    delete alarms;
    delete alertPanel.volume;
    alertPanel.volume = nullptr;
    CloseDevicesAndDatabase();
    delete ServPanel;
    delete routeExchange;
    routeExchange = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TForm1::FormShow(QObject*)
{
    iTimers1->SetEnabled(3, true);
}

void TForm1::StopTimers()
{
    for (int i = 1; i <= 5; ++i)
        iTimers1->SetEnabled(i, false);
    iThreadTimers1->SetEnabled(2, false);
}
