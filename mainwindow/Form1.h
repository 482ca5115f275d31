// The main window. One class whose members are defined in the folders of the subsystems that specify them.
#pragma once

#include "chartlibrary/ChartDataState.h"
#include "mainwindow/AlertPanelController.h"
#include "mainwindow/AutoHide.h"
#include "mainwindow/AutopilotController.h"
#include "mainwindow/BoatPagesController.h"
#include "mainwindow/BridgeMonitorController.h"
#include "mainwindow/CameraControl.h"
#include "mainwindow/ColourSchemeController.h"
#include "mainwindow/DisplayController.h"
#include "mainwindow/EtaDisplayController.h"
#include "mainwindow/FileTransferController.h"
#include "mainwindow/KeyHook.h"
#include "mainwindow/MessagePanelController.h"
#include "mainwindow/NavigationMarks.h"
#include "mainwindow/OperatorPanelController.h"
#include "mainwindow/OverviewMapController.h"
#include "mainwindow/OwnShipPanelsController.h"
#include "mainwindow/OwnShipUpdate.h"
#include "mainwindow/RadarSource.h"
#include "mainwindow/RouteBarController.h"
#include "mainwindow/SafetyPageController.h"
#include "mainwindow/ScreenTestController.h"
#include "mainwindow/StationLinksController.h"
#include "mainwindow/SupervisionController.h"
#include "mainwindow/ToolBarController.h"
#include "overlays/ChartLightPicks.h"
#include "overlays/ChartNotices.h"
#include "overlays/CursorReadouts.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/NavigationTools.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/ScaleSteps.h"
#include "overlays/StaticOverlays.h"
#include "platform/sys/CriticalSection.h"
#include "presentation/DisplayModes.h"
#include "sensors/SensorStatusPanel.h"
#include "state/BearingToolState.h"
#include "state/KeyboardFlags.h"
#include "state/MainWindowLink.h"
#include "state/SettingsRepairs.h"
#include "voyage/ReplayRecorder.h"
#include "windows/chartloader/ChartUpdateOffer.h"

#include <QMainWindow>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>

class IniDocument;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDial;
class QEvent;
class QLabel;
class QFrame;
class QHostAddress;
class QLineEdit;
class QListWidget;
class QObject;
class QPainter;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class PressButton;
class RouteToRadarLink;
class TChartSettingsPanel;
class TDriftCompass;
class TiSwitchLed;
class TiTimers;
class VDRDataCollector;
class VeskelManager;
class WindowMessageServer;
struct WindowMessage;
struct BearingToolInput;
struct GeoPoint;

class TForm1 : public QMainWindow, public MainWindowLink {
public:
    TForm1();
    ~TForm1() override;

    // --- What the folders below reach (MainWindowLink; the members it shares with the window's own are
    // marked override where they are declared).
    QWidget* Window() override { return this; }
    QWidget* ChartArea() override { return MapPanel; }
    QWidget* ChartBox() override { return MapBox; }
    QWidget* InfoColumn() override { return MainPanel; }
    QWidget* Area(MainArea which) override;
    MainControlPair Control(MainControl which) override;
    void Run(MainCommand command, QObject* sender) override;
    int MessagePanelShowing() const override { return messagePanel.MessagePanelKind; }
    void RequestDisplayApply() override { displayController.DisplayApplyCountdown = 2; }
    bool ExternalVideo() const override { return bridgeMonitor.ExternalVideoSelected; }
    void UiColoursChanged() override;
    // For the chart library, inspector, route, alert and start-up windows (the rest marked where declared).
    void RequestChartRefresh() override { displayController.ChartRefreshCountdown = 2; }
    int WaypointCheckSpeed() const override;
    bool FtpUploadRunning() const override { return fileTransfer.FtpUploadCountdown != 0; }
    // For the chart, route, tool and user-object windows.
    void TakeStoredRoute(std::int32_t id, bool forward) override;
    int SelectionPurpose() const override { return routeBarController.SelectionPurpose; }
    void ShowRoutePanel() override;
    void MoveChartCursor(int x, int y) override { MapBoxMouseMove(nullptr, {}, x, y); }
    void SyncToolButtonSettings() override;

    // --- Start-up and timers (app/): the show event, the staged start-up, the timer components.
    void FormShow(QObject* sender);
    void iTimers1Timer3(QObject* sender);
    void iTimers1Timer4(QObject* sender);
    // Disables timers 1 to 5 and thread timer 2, as a stopping message does.
    void StopTimers() override;
    TiTimers* iTimers1 = nullptr;       // 1: 100 ms, 2: 200 ms, 3: 1 s, 4: 10 s, 5: 5 s
    TiTimers* iThreadTimers1 = nullptr; // 1: 20 ms, 2: 200 ms
    // Loading of initials: the target buttons of a radar without target or cursor input and the NAVTEX
    // buttons without a NAVTEX receiver are hidden, the tool bar counts the pairs left and is arranged, and
    // the radar whose cursor is used carries the selected picture.
    void ArrangeToolBarForInputs();
    // Staged start-up: the routes held at the last exit back into their slots, in the order they were held.
    void RestoreActiveRoutes();
    // One-second tick: the clock's colon shows on odd seconds and hides on even ones.
    void BlinkClockColon();
    // One-second tick: the query buttons, the symbol and line bars and the waypoint error panel follow the
    // route being drawn or edited on the chart.
    void ControlStatesSecondTick();
    // One-second tick: once the operator's typing has paused, the dead-reckoning, waypoint-check and chart
    // contour fields show the values they set and the keyboard goes back to the chart.
    void EditRefreshSecondTick();

    // --- 200 ms and 5 s timers (app/): depth samples and the six-minute depth history (the own-ship
    // panels' controller keeps them), tool windows kept in the chart area (overlays/).
    void iTimers1Timer2(QObject* sender);
    void iTimers1Timer5(QObject* sender);
    void KeepFormInChartArea(QWidget* window);

    // --- Managers and chart views (app/): their creation, the chart databases opened at start.
    void CreateManagers();
    void CreateAlarmManager();
    void SelectChartDatabases(int installedCount);
    CriticalSection ViewTeardownLock;

    // --- Loading of initials (app/): settings into the controls, then what starts running.
    void LoadInitials();
    void ApplySettingsToControls();
    // The working values the repairs of the settings derived at start.
    SettingsWorkingValues workingValues;
    void StartRunning();

    // --- Chart panels (app/): where the main, the overview and the server chart views draw.
    QWidget* MapPanel = nullptr;
    QWidget* MiniPanel = nullptr;
    QWidget* ServPanel = nullptr;

    // --- Window layout (app/): the tool bars, the right-hand information column with the tool pages, and
    // the three routines that place tool windows, stack the information panels and lay out the chart-set
    // panel. The chart panel fills what the bars and the column leave (FitChartPanel).
    void CreateMainWindowLayout();
    void FitChartPanel();
    void ArrangeToolWindows() override;
    void ArrangeInfoPanels(int expand = 0);
    void UpdateChartSetPanel();
    QWidget* ToolBar1 = nullptr;   // across the top
    QWidget* ToolBar2 = nullptr;   // down the left side (UseToolBar2)
    QWidget* MainPanel = nullptr;  // the right-hand information column
    QTabWidget* ToolDlg = nullptr; // the tool pages at the foot of MainPanel
    QWidget* TabChart = nullptr;   // "Chart": the chart settings panel
    QWidget* TabBoat = nullptr;    // "Boat": own-ship drawing and following
    QWidget* TabSafety = nullptr;  // "Safe": draught, safety depths, anti-grounding, standby
    QWidget* TabAis = nullptr;     // "TGT": target display
    QWidget* TabSetup = nullptr;   // "Setup": chart sets, language, alert volume
    QWidget* TabLog = nullptr;     // "Log": voyage logs and replay
    int MainWindowCentreX = 0;
    int MainWindowCentreY = 0;
    // The overview panel fitted between the last bevel and the tool pages (main cycle,
    // MiniPanelResizePending).
    void FitMiniPanel();
    // The "Hide" switches: top tool bar (ckHide), side tool bar (ckHide2) and side panel (ckHideX).
    void ckHideClick(QObject* sender);
    void ckHideXClick(QObject* sender);
    QCheckBox* ckHide = nullptr; // state holders, never shown
    QCheckBox* ckHide2 = nullptr;
    QCheckBox* ckHideX = nullptr; // on the "Setup" tab
    // Separators of the information column, 4 pixels high.
    QWidget* BearingBevel = nullptr;
    QWidget* CursorBevel = nullptr;
    QWidget* EblBevel = nullptr;
    QWidget* RouteBevel = nullptr;
    QWidget* DepthBevel = nullptr;
    QWidget* WindBevel = nullptr;
    QWidget* DriftBevel = nullptr;
    QWidget* PelmoraBevel = nullptr;
    // The chart page's "Layers" (supplementary data) and "More" (viewing groups) buttons.
    QPushButton* btnSupData = nullptr;
    QPushButton* btnChartMore = nullptr;

    // --- Own-ship read-outs, sensor status, depth, wind, set and drift (app/), dead-reckoning and position
    // offset panels (mainwindow/).
    void CreateOwnShipPanels();
    void CreateDeadReckoningPanels();
    void ShowOwnShipReadouts();                   // the read-outs of each own-ship update
    void UpdateSensorPanel();                     // sensor status and depth, every main-cycle tick
    void OwnShipSecondTick(unsigned expiredAges); // wind read-out, lost sensors, validity countdowns
    void ShowDeadReckoningPanel() override;
    void DeadReckoningPanelTick(); // the panel follows heading and log validity
    void DrawWindIndicator(bool relative);
    void DrawShipOutline(QPoint centre, int length, QPainter* canvas, double angle, int beam);
    void btnTRClick(QObject* sender);
    void btnWindKnotClick(QObject* sender);
    void btnWindDnClick(QObject* sender);
    void btnDepthDnClick(QObject* sender);
    void btnDriftDnClick(QObject* sender);
    void btnDepthUpClick(QObject* sender); // also btnWindUp and btnDriftUp
    void GpsPanelClick(QObject* sender);
    void udDRcrsChangingEx(QObject* sender, int position);
    void udDRspdChangingEx(QObject* sender, int position);
    void edDRcrsKeyUp(QObject* sender);
    void edDRspdKeyUp(QObject* sender);
    void mePosOffsNChange(QObject* sender); // either offset edit
    void mePosOffsNClick(QObject* sender);
    void mePosOffsEClick(QObject* sender);
    void udLatOffsChangingEx(QObject* sender, int direction);
    void udLonOffsChangingEx(QObject* sender, int direction);
    void btnPosOffsetClick(QObject* sender);
    // What the read-outs showed last, the wind unit and the depth samples; the read-out steps, the panels'
    // buttons and the timers' depth steps forward to it.
    OwnShipPanelsController ownShipPanels;
    QWidget* GpsPanel = nullptr;
    QWidget* GpsPanelX = nullptr;
    QWidget* DepthPanel = nullptr;
    QWidget* DepthPanelX = nullptr;
    QWidget* WindPanel = nullptr;
    QWidget* WindPanelX = nullptr;
    QWidget* DriftPanel = nullptr;
    QWidget* DriftPanelX = nullptr;
    QWidget* PelmoraPanel = nullptr;
    QWidget* pnWind = nullptr;
    QLabel* pbWind = nullptr;
    TDriftCompass* sDrift = nullptr;
    QLabel *txLat = nullptr, *txLon = nullptr, *txGPS = nullptr, *txSats = nullptr;
    QLabel *txCOG = nullptr, *txCOGX = nullptr, *txSOG = nullptr, *txSOGX = nullptr;
    QLabel *txCOGref = nullptr, *txCOGrefX = nullptr, *txSOGref = nullptr, *txSOGrefX = nullptr;
    QLabel *txCOGlbl = nullptr, *txCOGlblX = nullptr, *txSOGlbl = nullptr, *txSOGlblX = nullptr;
    QLabel *txHDT = nullptr, *txHDTX = nullptr, *txHDG = nullptr, *txHDGX = nullptr;
    QLabel *txHDG2 = nullptr, *txHDG2X = nullptr;
    QLabel *txSTW = nullptr, *txSTWX = nullptr, *txSTWlbl = nullptr, *txSTWlblX = nullptr;
    QLabel *txDpt = nullptr, *txDPTlbl = nullptr, *txWndSpd = nullptr, *txWndDir = nullptr;
    QLabel *txDriftSpd = nullptr, *txDriftDir = nullptr;
    QPushButton *btnTR = nullptr, *btnWindKnot = nullptr, *btnWindUp = nullptr, *btnWindDn = nullptr;
    QPushButton *btnDepthDn = nullptr, *btnDepthUp = nullptr, *btnDriftDn = nullptr, *btnDriftUp = nullptr;
    // Dead-reckoning panel and navigation position offset panel, at the right edge of the chart.
    QWidget* pnDR = nullptr;
    QLabel *txDRcrs = nullptr, *txDRspd = nullptr;
    QLineEdit *edDRcrs = nullptr, *edDRspd = nullptr;
    QSpinBox *udDRcrs = nullptr, *udDRspd = nullptr;
    QWidget* OffsetPanel = nullptr;
    QLineEdit *mePosOffsN = nullptr, *mePosOffsE = nullptr;
    QSpinBox *udLatOffs = nullptr, *udLonOffs = nullptr;
    QPushButton* btnPosOffset = nullptr; // "Nav. position offset" on the Setup tab

    // --- Cursor, bearing, route and VRM read-out panels, manual EBL/VRM (mainwindow/, overlays/).
    void CreateReadoutPanels();
    // Unit and style clicks of the read-out panels.
    void btnBrgNmXClick(QObject* sender);
    void btnEblNmXClick(QObject* sender);
    void btnRouteNmClick(QObject* sender);
    void btnBearTRClick(QObject* sender);
    void btnEblTrueXClick(QObject* sender);
    void btnVRM1Click(QObject* sender);
    void btnVRM2Click(QObject* sender);
    // VRM 1 or 2's range on its panel in the panel's unit.
    void ShowVrmRange(int line);
    void CursPanelXClick(QObject* sender);
    void BrgPanelXClick(QObject* sender);
    // Manual EBL/VRM on BrgPanelY.
    void iKnobEBLPositionChange(QObject* sender);
    void iKnobEBLMouseDown(QObject* sender);
    void udEBLMouseDown(QObject* sender);
    void edEBLMouseDown(QObject* sender);
    void udEBLChangingEx(QObject* sender, int position);
    void udVRMChangingEx(QObject* sender, int direction);
    void edEBLKeyUp(QObject* sender);
    void edVRMKeyUp(QObject* sender);
    // The bearing and range tool (BearingBtn on ToolBar1, BearingBtn2 on ToolBar2).
    void BearingExecute(QObject* sender);
    // Range and bearing text of kind 1 cursor, 2 bearing tool, 3 route panel.
    void UpdateRangeBearingReadout(const GeoPoint& from, const GeoPoint& to, int kind);
    ReadoutUnits readoutUnits;
    NavigationToolState navTools; // EBLs, VRMs and the bearing tool's far end
    QWidget* CursPanel = nullptr; // the four cursor panel styles
    QWidget* CursPanelB = nullptr;
    QWidget* CursPanelX = nullptr;
    QWidget* CursPanelY = nullptr;
    QWidget* BrgPanel = nullptr; // the three bearing panel styles; Y is the manual EBL/VRM entry
    QWidget* BrgPanelX = nullptr;
    QWidget* BrgPanelY = nullptr;
    QWidget* RoutePanel = nullptr;
    QWidget* EtaPanel = nullptr; // over the chart's right edge
    QWidget* CpaPanel = nullptr;
    QWidget* pnVRM1 = nullptr; // over the chart: bottom right (VRM), bottom left (EBL)
    QWidget* pnVRM2 = nullptr;
    QWidget* pnEBL1 = nullptr;
    QWidget* pnEBL2 = nullptr;
    // The lamps of the line the operator panel's knobs and key 21 act on.
    TiSwitchLed *iLedEBL1 = nullptr, *iLedEBL2 = nullptr, *iLedVRM1 = nullptr, *iLedVRM2 = nullptr;
    void ShowEblVrmLamps(int selection);
    QLabel* txCursLat = nullptr;
    QLabel* txCursLon = nullptr;
    QLabel* txCursLatB = nullptr;
    QLabel* txCursLonB = nullptr;
    QLabel* txCursBrg = nullptr;
    QLabel* txCursBrgB = nullptr;
    QLabel* txCursBrgX = nullptr;
    QLabel* txCursBrgY = nullptr;
    QLabel* txCursDst = nullptr;
    QLabel* txCursDstB = nullptr;
    QLabel* txCursDstX = nullptr;
    QLabel* txCursDstY = nullptr;
    QPushButton* btnBrgNm = nullptr;
    QPushButton* btnBrgNmB = nullptr;
    QPushButton* btnBrgNmX = nullptr;
    QPushButton* btnBrgNmY = nullptr;
    QPushButton* btnBrgTrue = nullptr;
    QPushButton* btnBrgTrueX = nullptr;
    QPushButton* btnBrgTrueY = nullptr;
    QLabel* txEbl = nullptr;
    QLabel* txEblX = nullptr;
    QLabel* txVrm = nullptr;
    QLabel* txVrmX = nullptr;
    QPushButton* btnEblNm = nullptr;
    QPushButton* btnEblNmX = nullptr;
    QPushButton* btnEblNmY = nullptr;
    QPushButton* btnEblTrue = nullptr;
    QPushButton* btnEblTrueX = nullptr;
    QPushButton* btnEblTrueY = nullptr;
    QDial* iKnobEBL = nullptr; // tenths of a degree
    QSpinBox* udEBL = nullptr; // tenths of a degree
    QSpinBox* udVRM = nullptr; // only the direction of a step counts
    QLineEdit* edEBL = nullptr;
    QLineEdit* edVRM = nullptr;
    QLabel* txRouteCrs = nullptr;
    QLabel* txRouteDst = nullptr;
    QPushButton* btnRouteNm = nullptr;
    QLabel* txEtaEta = nullptr;
    QLabel* txCpaCpa = nullptr;
    QLabel* txCpaTcpa = nullptr;
    QLabel* txVRM1 = nullptr;
    QLabel* txVRM2 = nullptr;
    QPushButton* btnVRM1 = nullptr;
    QPushButton* btnVRM2 = nullptr;
    QLabel* txEBL1 = nullptr;
    QLabel* txEBL2 = nullptr;
    QPushButton* BearingBtn = nullptr;
    QPushButton* BearingBtn2 = nullptr;

    // --- Scale status, scale steps and usage-band buttons, overview map (mainwindow/, overlays/).
    void CreateScaleControls();
    // Right-aligned on ToolBar1, at the foot of ToolBar2; again whenever a bar changes size.
    void PlaceScaleControls();
    // The main view (and the overview while it follows) takes ScaleStepIndex; the overview its own step.
    void ApplyScaleStep(bool withBandScale) override;
    void ApplyMiniMapScaleStep();
    // Band buttons from the engine's band levels; selects the band of the displayed scale.
    void UpdateChartBandButtons();
    ScaleStepState scaleState;
    void UpdateScaleStatus(bool withHints);
    void ZoomPanelMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void ZoomPanelClick(QObject* sender);
    // button: 0 left, 1 right, 2 middle.
    void ZoomInBtnMouseDown(QObject* sender, int button);
    void ZoomOutBtnMouseDown(QObject* sender, int button);
    void GlobalExecute(QObject* sender) { UsageBandExecute(sender, 0); }
    void WorldExecute(QObject* sender) { UsageBandExecute(sender, 1); }
    void OverviewExecute(QObject* sender) { UsageBandExecute(sender, 2); }
    void CrossingExecute(QObject* sender) { UsageBandExecute(sender, 3); }
    void CoastalExecute(QObject* sender) { UsageBandExecute(sender, 4); }
    void ApproachExecute(QObject* sender) { UsageBandExecute(sender, 5); }
    void HarbourExecute(QObject* sender) { UsageBandExecute(sender, 6); }
    void PlanExecute(QObject* sender) { UsageBandExecute(sender, 7); }
    void UsageBandExecute(QObject* sender, int band) override;
    QLabel* ZoomPanel = nullptr;
    QLabel* ZoomPanel2 = nullptr;
    QToolButton* ZoomInBtn = nullptr;
    QToolButton* ZoomInBtn2 = nullptr;
    QToolButton* ZoomOutBtn = nullptr;
    QToolButton* ZoomOutBtn2 = nullptr;
    // Wbtn, Abtn, Bbtn ... Gbtn by band 0..7, and their twins on ToolBar2.
    QToolButton* BandBtn[8] = {};
    QToolButton* BandBtn2[8] = {};

    // --- Overview map (overlays/, mainwindow/): its picture with the main view's extent and the own ship,
    // and its mouse: a drag of the extent frame moves the main view, a click zooms the overview.
    void DrawMiniMapOverlay() override;
    void MiniBoxMouseDown(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y);
    void MiniBoxMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void MiniBoxMouseUp(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y);
    void StepMiniMapZoom(QObject* sender, int button, int x, int y);
    void ConnectMiniBox();
    QWidget* MiniBox = nullptr; // the overview's paint box: MiniPanel itself
    OverviewMapController overviewMap;

    // --- Alerts bar button and the message area (mainwindow/): "Show" holds the alert list open, a click
    // on the message area is the alert key.
    void CreateAlertButton();
    void btnAlertClick(QObject* sender);
    void NoticeClick(QObject* sender);
    QPushButton* btnAlert = nullptr;

    // --- Application messages and the overview speed (mainwindow/): every event of the application passes
    // the main window first; a press while the monitor shows an external video brings the system's
    // picture back, the screenshot hot key takes a screenshot. The overview speed up-down is never shown.
    void InstallApplicationEvents();
    // True when the event is handled and goes no further.
    bool ApplicationEvents1Message(QEvent* event);
    void RestoreMonitorInput() override;
    void CreateMiniSpeedControl();
    void udMiniSpeedChangingEx(QObject* sender, int position);
    QSpinBox* udMiniSpeed = nullptr;
    QLineEdit* edMiniSpeed = nullptr;
    QObject* ApplicationEventsHook = nullptr; // removed first when the window goes

    // --- Main cycle (app/): the 100 ms tick and what it hands the own ship to.
    void iTimers1Timer1(QObject* sender);
    // Sources, countdown, set and drift and the position offset of the cycle's own-ship update.
    OwnShipUpdateState ownShipUpdate;
    // What the main view's last picture shows, refreshed after each redraw.
    ShownCharts shownCharts;
    // Past track and chart following after each own-ship update.
    void AfterOwnShipUpdate();
    // 200 ms thread timer: alert panel blink, light phases, distance run (overlays/).
    void iThreadTimers1Timer2(QObject* sender);

    // --- Chart following (overlays/): in auto mode the chart follows own ship; true when it moved.
    bool AutoFollowShip(bool headUp);
    void AutoExecute();

    // --- Chart window (overlays/): the chart picture with the static layer, redrawn with the chart, and the
    // live layer (own ship, past track, targets) over a copy of it on every refresh.
    void ConnectChartComposition();
    void RedrawChart();
    void PlacePointerAheadOfDrawnRoute();
    void PaintLiveLayer(QPainter& canvas, bool newData);
    void RefreshChartScreen(bool newData) override;

    // --- Display preset and chart settings panel (overlays/): the push of the current preset to the chart
    // views (its apply countdown is the display controller's) and the "Chart" tab's settings panel.
    void ApplyDisplaySettings();
    void ApplyMiniMapSettings();
    void DisplaySettingsTick();
    void TagChartSettingControls();
    void ShowChartSettingsPage(int page) override;
    void LoadChartSettingsTexts(const IniDocument* language);
    void ShowChartSettings() override;
    bool ApplyDateDependentPeriod();
    bool RefreshDateHighlight() override;
    TChartSettingsPanel* pnCSMain = nullptr;

    // --- Language (settings/): the language list and its change handler.
    void cmbLanguageChange(QObject* sender);
    QComboBox* cmbLanguage = nullptr;

    // --- Setup tab (app/): the chart-set list and its non-ENC switch.
    QWidget* SetupTab = nullptr;
    QListWidget* cklDataSet = nullptr;
    QCheckBox* ckWorldCheck = nullptr;
    // The alert volume (mainwindow/): positions 0..4 of the monitor's sound range.
    void tbAlarmVolumeChange(QObject* sender);
    QSlider* tbAlarmVolume = nullptr;
    QLabel* txAlarmVolume = nullptr;

    // --- Tool bar (mainwindow/): the command buttons of both bars in pairs (ToolBar1, ToolBar2), placed for
    // the screen size. A pair is kept equal by its command (MirrorTwin).
    void CreateToolBarButtons();
    void ArrangeForScreenSize() override;
    void PlaceToolBarButtons();
    PressButton *StdBtn = nullptr, *StdBtn2 = nullptr, *UserBtn = nullptr, *UserBtn2 = nullptr;
    PressButton *AutoBtn = nullptr, *AutoBtn2 = nullptr, *QueryBtn = nullptr, *QueryBtn2 = nullptr;
    PressButton *SymbolBtn = nullptr, *SymbolBtn2 = nullptr, *TrackBtn = nullptr, *TrackBtn2 = nullptr;
    PressButton *AisBtn = nullptr, *AisBtn2 = nullptr, *Arpa1Btn = nullptr, *Arpa1Btn2 = nullptr;
    PressButton *Arpa2Btn = nullptr, *Arpa2Btn2 = nullptr, *RadarBtn = nullptr, *RadarBtn2 = nullptr;
    PressButton *WeatherBtn = nullptr, *WeatherBtn2 = nullptr, *NavtexBtn = nullptr, *NavtexBtn2 = nullptr;
    PressButton *ConningBtn = nullptr, *ConningBtn2 = nullptr, *CalcBtn = nullptr, *CalcBtn2 = nullptr;
    PressButton *DefBtn = nullptr, *DefBtn2 = nullptr, *ToolBtn = nullptr, *ToolBtn2 = nullptr;
    PressButton *ExitBtn = nullptr, *ExitBtn2 = nullptr;
    PressButton *RouteBtn = nullptr, *RouteBtn2 = nullptr;
    QComboBox* DispMode = nullptr; // chart orientation and motion mode, five entries
    QComboBox* DispMode2 = nullptr;
    QPushButton* btnTide = nullptr;

    // --- Display modes and presentation commands (mainwindow/): colour mode and brilliance, orientation
    // and motion mode, the Standard and User presets, weather and radar overlays, automatic follow.
    void CreateDisplayModeCommands();
    void LoadDisplayModeInitials();
    void CreateChartPresetPage();
    void CreateBrilliancePanel();
    void DispModeChange(QObject* sender);
    void StdExecute(QObject* sender);
    void SelectStandardPreset();
    // Shows the floating presentation button over the hidden bar's Std button (side: ToolBar2), or hides it.
    void PlaceStdBtnX(bool shown, bool side);
    void UserExecute(QObject* sender);
    void WeatherExecute(QObject* sender);
    void RadarExecute(QObject* sender);
    void AutoExecute(QObject* sender); // the Auto buttons; AutoExecute() is the start-up's switch-on
    void AutoBtnMouseDown(QObject* sender, int button);
    void DaylightDropDown(QObject* sender);
    void sBrillValPositionChange(QObject* sender);
    void sBrillValPositionChangeUser(QObject* sender);
    void btnBrillCalClick(QObject* sender);
    void rbBaseClick(QObject* sender);
    void rbStdClick(QObject* sender);
    void rbFull1Click(QObject* sender); // also rbFull2, rbFull3
    void btnS52Click(QObject* sender);
    void btnInt1Click(QObject* sender);
    void udXfactChangingEx(QObject* sender, int position);
    void btnLegendClick(QObject* sender);
    // The one-second tick's part: brilliance panel, chart timer, delayed refresh and delayed save.
    void DisplayModeSecondTick();
    // The preset in use, the display's countdowns and the remembered symbol sizes; the preset and
    // presentation handlers and the display's one-second steps forward to it.
    DisplayController displayController{*this};
    DisplayModeState displayModes; // colour mode, brilliance panel countdown, radar orientation
    QWidget* pnBrill = nullptr; // brilliance panel over the chart
    QSlider* sBrillVal = nullptr;
    QPushButton* btnBrillCal = nullptr;
    QLabel* pnChartTimer = nullptr; // seconds of a drawing the chart engine has not finished
    QWidget* pnStdBtnX = nullptr;   // the presentation button kept reachable while the top bar hides
    // The logo at the foot of the side tool bar on screens from 1200 pixels high; its picture is glyph
    // group 6.
    void CreateLogoPanel();
    QFrame* pnLogo = nullptr;
    QLabel* imgLogo = nullptr;
    PressButton* StdBtnX = nullptr;
    QWidget* pnPresets = nullptr; // the chart page's preset, presentation and size row
    QAbstractButton *rbBase = nullptr, *rbStd = nullptr, *rbFull1 = nullptr, *rbFull2 = nullptr,
                    *rbFull3 = nullptr;
    QAbstractButton *btnS52 = nullptr, *btnInt1 = nullptr, *btnLegend = nullptr;
    QSpinBox* udXfact = nullptr;
    QLineEdit* edXfact = nullptr;

    // --- Tool windows and tool-bar toggles (mainwindow/): the clean-screen reset, query, target layers,
    // the track, symbol, calculation, NAVTEX and tool-page buttons; the tool windows kept in the chart area.
    void CreateToolWindowCommands();
    void LoadToolWindowInitials();
    // The clean-screen reset: tool windows hidden, target layers and editing bars closed, north up.
    void HideToolDialogs(QObject* sender);
    void QueryExecute(QObject* sender);
    void Arpa1Execute(QObject* sender);
    void Arpa2Execute(QObject* sender);
    void Arpa1BtnMouseDown(QObject* sender, int button); // button: 0 left, 1 right, 2 middle
    void Arpa2BtnMouseDown(QObject* sender, int button);
    // Radar 0 or 1 becomes the source of the radar data shown (also the radar modes of DispMode).
    void SelectRadarSource(int radar);
    RadarSourceState radarSource;
    void TrackExecute(QObject* sender);
    void SymbolExecute(QObject* sender);
    void CalcBtnClick(QObject* sender);
    void NavtexBtnClick(QObject* sender);
    void NavtexBtnMouseDown(QObject* sender, int button);
    void ToolsExecute(QObject* sender);
    void AisExecute(QObject* sender);
    void AisBtnMouseDown(QObject* sender, int button);
    void ConningBtnClick(QObject* sender);
    void ConningBtnMouseDown(QObject* sender, int button);
    void DefBtnClick(QObject* sender);
    void DefBtnMouseDown(QObject* sender, int button);
    // The scroll pad over the chart: each arrow centres the chart on that edge or corner of the window.
    void btnScrollNClick(QObject*) { ScrollChartTo(1, 0); }
    void btnScrollNEClick(QObject*) { ScrollChartTo(2, 0); }
    void btnScrollEClick(QObject*) { ScrollChartTo(2, 1); }
    void btnScrollSEClick(QObject*) { ScrollChartTo(2, 2); }
    void btnScrollSClick(QObject*) { ScrollChartTo(1, 2); }
    void btnScrollSWClick(QObject*) { ScrollChartTo(0, 2); }
    void btnScrollWClick(QObject*) { ScrollChartTo(0, 1); }
    void btnScrollNWClick(QObject*) { ScrollChartTo(0, 0); }
    void ScrollChartTo(int column, int row); // 0..2 each: left/top, centre, right/bottom
    void btnScrollOffClick(QObject* sender);
    void iOdometer1Click(QObject* sender);
    void ShowOdometer(); // the distance run, once a second
    // The pointer at the panel's right edge beside the overview opens the tool pages.
    void MainPanelMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void ToolBar2MouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void TabSetupShow(QObject* sender);
    // Keeps a hint clear of the side panel and the viewing-group window: position and maximum width.
    void PlaceHint(QPoint& position, int& maxWidth) const;
    // The bars' visible pairs, the NAVTEX and tools buttons' wishes, the symbol bar's chosen button; the
    // NAVTEX and tools handlers forward to it.
    ToolBarController toolBarController{*this};
    PressButton* ToolBtnX = nullptr;  // small tools button at the overview's right edge
    QWidget* pnScroll = nullptr;
    QLabel* iOdometer1 = nullptr; // distance run, NM

    // --- Keyboard, operator panel and keyboards, function keys (mainwindow/).
    void CreateKeyboardHandling();
    void LoadKeyboardInitials();
    // The window sees every key and wheel turn first. key: virtual-key code, set to 0 when consumed;
    // shift: bits 1 Shift, 2 Alt, 4 Ctrl. Other windows pass the keys they do not use with no sender.
    void FormKeyDown(QObject* sender, int& key, int shift) override;
    void FormKeyPress(QObject* sender, char& key);
    void FormMouseWheel(QObject* sender, int shift, int wheelDelta, QPoint mousePos, bool& handled);
    // Operator panel and keyboards: the 20 ms drain, one panel record, one panel key, one keyboard key.
    void iThreadTimers1Timer1(QObject* sender);
    bool PollOperatorPanel();
    void DispatchPanelKey(int code, int value);
    bool ExecutePanelKey(int n);
    // One of the 21 actions of the programmable keys F1 and F2 (index outside 0..20 does nothing).
    void RunFunctionKeyAction(int index);
    // The function-key panel: shown left of the main panel with F1's action selected.
    void ShowFunctionKeyPanel();
    void CreateFunctionKeyPanel();
    void ShowFunctionKeyChoice(); // the list shows the action of the key chosen
    void cbF1F2Change(QObject* sender);
    void rbF1Click(QObject* sender);
    void rbF2Click(QObject* sender);
    void btnXClick(QObject* sender);
    QWidget* pnF1F2 = nullptr;
    QComboBox* cbF1F2 = nullptr;
    QAbstractButton* rbF1 = nullptr;
    QAbstractButton* rbF2 = nullptr;
    QPushButton* btnX = nullptr;
    QWidget* F1Panel = nullptr; // keyboard help, texts from the language file
    QListWidget* F1Text = nullptr;
    QObject* KeyboardPreview = nullptr;
    OperatorPanelController operatorPanels{*this};
    // Service screen test (Ctrl+Alt+Shift+T): test patterns and test positions over the whole window.
    void ScreenTestT(int shift) override;
    ScreenTestController screenTest{*this};
    QWidget* pnScrTst = nullptr;
    QLabel* pbScrTst = nullptr;

    // --- "Safe" and "TGT" pages and the small panel commands (mainwindow/).
    void CreateSafetyPages();
    void LoadSafetyPageInitials();
    void CreateSafetyPage();
    void CreateTargetPage();
    void CreateHarbourModeBanner();
    // "Safe": draught, safety contour and depth entries, look-ahead and sector, danger options, standby.
    void udDraughtChangingEx(QObject* sender, int position);
    void udSafetyContourChangingEx(QObject* sender, int position);
    void udSafetyDepthChangingEx(QObject* sender, int position);
    void edDraughtKeyUp(QObject* sender);
    void edSafetyContourKeyUp(QObject* sender);
    void edSafetyDepthKeyUp(QObject* sender);
    void cbFwdChange(QObject* sender);
    void cbSectorChange(QObject* sender);
    void ckSafeHazardsClick(QObject* sender);
    void ckAlarmWpClick(QObject* sender);
    void ckWorldCheckClick(QObject* sender);
    void ckSpesAreWarnClick(QObject* sender);
    void ckNavHazWarnClick(QObject* sender);
    void ckShortWarnIntervalClick(QObject* sender);
    void ckNoAlarmClick(QObject* sender);
    void AlarmOffPanelClick(QObject* sender);
    // The one-second tick's part: entries rewritten after typing, the delayed route check, standby limits.
    void SafetyPageSecondTick();
    void PassLookAheadToMiniMap();
    // The main view is refreshed at the next one-second tick.
    void RefreshChartSoon();
    // The page's countdown and what standby keeps; the up-downs, lists and standby handlers forward to it.
    SafetyPageController safetyPage{*this};
    QSpinBox *udDraught = nullptr, *udSafetyContour = nullptr, *udSafetyDepth = nullptr;
    QLineEdit *edDraught = nullptr, *edSafetyContour = nullptr, *edSafetyDepth = nullptr;
    QComboBox *cbFwd = nullptr, *cbSector = nullptr;
    QCheckBox *ckSafeHazards = nullptr, *ckAlarmWp = nullptr, *ckNoAlarm = nullptr;
    QCheckBox *ckSpesAreWarn = nullptr, *ckNavHazWarn = nullptr, *ckShortWarnInterval = nullptr;
    QWidget* AlarmOffPanel = nullptr; // "HARBOUR MODE" banner left of the main panel
    QLabel *AlarmOffHdr = nullptr, *AlarmOffTxt = nullptr;
    // "TGT": target display ranges, past tracks, CPA marks and special target kinds.
    void cmbAisRangeChange(QObject* sender);
    void cmbAisActiveChange(QObject* sender);
    void cmbAisTrackChange(QObject* sender);
    void cmbAisLostChange(QObject* sender);
    void cmbCpaPosChange(QObject* sender);
    void ckAisClassBClick(QObject* sender);
    void ckLostAlarmClick(QObject* sender);
    void ckAssRadarShowClick(QObject* sender);
    void ckTargetNamesClick(QObject* sender);
    void ckShowAtoNClick(QObject* sender);
    void ckShowSARTClick(QObject* sender);
    void ckShowAisSarAirClick(QObject* sender);
    void ckAisRelCrsClick(QObject* sender);
    QComboBox *cmbAisRange = nullptr, *cmbAisActive = nullptr, *cmbAisTrack = nullptr;
    QComboBox *cmbAisLost = nullptr, *cmbCpaPos = nullptr;
    QCheckBox *ckAisClassB = nullptr, *ckLostAlarm = nullptr, *ckAssRadarShow = nullptr;
    QCheckBox *ckTargetNames = nullptr, *ckShowAtoN = nullptr, *ckShowSART = nullptr;
    QCheckBox *ckShowAisSarAir = nullptr, *ckAisRelCrs = nullptr;
    QLabel* txAisClassBMore = nullptr;

    // --- "Setup" page, chart database reload and chart windows (mainwindow/).
    void CreateSetupPageCommands();
    void LoadSetupPageInitials();
    // The two menu combos: each choice runs once, then the combo shows its title again.
    void cmbSetupChange(QObject* sender);
    void cmbAuxChange(QObject* sender);
    void cklDataSetClickCheck(QObject* sender, int row);
    // A database the chart-update service is still replacing is refused with the operator told.
    bool RefusedWhileUpdating(const std::string& name);
    void ckScrollWheelClick(QObject* sender);
    void ckHintsClick(QObject* sender);
    void btnNmeaDataClick(QObject* sender);
    void ckCameraClick(QObject* sender);
    void ToolDlgChange(QObject* sender);
    void ToolDlgMouseMove(QObject* sender);
    // The chart loader releases a database before it writes it and has it loaded again afterwards.
    bool UnloadChartDatabase(const std::string& name) override;
    void ReloadChartDatabase(const std::string& name) override;
    void HideChartWindows(bool hideLoader) override;
    void btnSupDataClick(QObject* sender);
    void btnChartMoreClick(QObject* sender);
    // Shows the danger highlights window exactly while the button is down.
    void btnDangerHighlightClick(QObject* sender);
    QComboBox* cmbSetup = nullptr;
    QComboBox* cmbAux = nullptr;
    QCheckBox* ckScrollWheel = nullptr;
    QCheckBox* ckHints = nullptr;
    QCheckBox* ckCamera = nullptr;
    QPushButton* btnNmeaData = nullptr;
    // The database released for the chart loader; left out of the chart-set list until it is back.
    std::string ClosedChartDatabase;
    int CameraControlState = 0; // 2 while on

    // --- "Boat", chart presentation and "Log" pages (mainwindow/).
    void CreateBoatPages();
    void LoadBoatPageInitials();
    void CreateBoatPage();
    void CreateLogPage();
    // The set-up page's menus and buttons whose captions are longer than they are, set smaller.
    void FitSetupPageCaptions();
    // The 24 hours of the log page's hour list, "00:00" to "23:00", the first chosen.
    static void FillLogHours(QComboBox* list);
    void tbBoatOffChange(QObject* sender);
    void tbBoatSensChange(QObject* sender);
    void cbBoatVectorChange(QObject* sender);
    void ckShipsignClick(QObject* sender);
    void ckShipoutlineClick(QObject* sender);
    void ckCurvedVectorClick(QObject* sender);
    void ckRouteActivateClick(QObject* sender);
    // direction: -1 down, 0 none, +1 up; position in hundredths of a NM, -1 none.
    void udWheeloverChangingEx(QObject* sender, int direction, int position);
    void edWheeloverKeyUp(QObject* sender);
    void TabBoatShow(QObject* sender);
    void btnTideClick(QObject* sender);
    void dtLogDateChange(QObject* sender);
    void btnLogLogClick(QObject* sender);
    void btnLogNoonClick(QObject* sender);
    void btnLogDetailClick(QObject* sender);
    void btn12hENCClick(QObject* sender);
    void btnDRfixClick(QObject* sender);
    void btnReplayClick(QObject* sender);
    void btnAisDbClick(QObject* sender);
    void btnScreenshotsClick(QObject* sender);
    // One-second tick: the deferred chart refresh and the replay button's speed rule.
    void BoatPagesSecondTick();
    QSlider* tbBoatOff = nullptr;
    QSlider* tbBoatSens = nullptr;
    QComboBox* cbBoatVector = nullptr;
    QCheckBox* ckShipsign = nullptr;
    QCheckBox* ckShipoutline = nullptr;
    QCheckBox* ckCurvedVector = nullptr;
    QCheckBox* ckRouteActivate = nullptr;
    QSpinBox* udWheelover = nullptr;
    QLineEdit* edWheelover = nullptr;
    // The up-down's last position; the pages' one-second step forwards to it.
    BoatPagesController boatPages;
    QDateEdit* dtLogDate = nullptr;
    QComboBox* cbLogHr = nullptr;
    QPushButton* btnLogLog = nullptr;
    QPushButton* btnLogNoon = nullptr;
    QPushButton* btnLogDetail = nullptr;
    QPushButton* btn12hENC = nullptr;
    QPushButton* btnDRfix = nullptr;
    QPushButton* btnReplay = nullptr; // the three below hold their pressed state
    QPushButton* btnAisDb = nullptr;
    QPushButton* btnScreenshots = nullptr;

    // --- Route bar (mainwindow/): the bar the "Route" buttons open, with the slot, file and check commands
    // and the drawing and editing commands. Each button runs its command with itself as sender.
    void CreateRouteBar();
    QFrame* RouteBar = nullptr;
    PressButton *btnR1 = nullptr, *btnR2 = nullptr, *btnRx = nullptr, *btnPrintRt = nullptr;
    PressButton *btnRtDng = nullptr, *btnDelRt = nullptr, *btnCopyRt = nullptr, *btnRtUndo = nullptr;
    PressButton *btnRtBack = nullptr, *btnAddRt = nullptr, *btnPickRt = nullptr, *btnCalcRt = nullptr;
    PressButton *btnDrawRt = nullptr, *btnDrawPlusRt = nullptr, *btnChangeRt = nullptr, *btnRtIndex = nullptr;
    PressButton *btnRtOk = nullptr, *btnActivate = nullptr, *btnSar = nullptr, *btnCRoutes = nullptr;
    PressButton* btnSWRouting = nullptr;
    // The bar's commands, its requests to the main cycle and its countdown; the bar's handlers forward to it.
    RouteBarController routeBarController{*this};

    // --- Route commands, part one (mainwindow/): route slots, swap, print, check, delete, copy, undo,
    // reverse, add, pick and activation (all but print forward to the bar's controller).
    void CreateRouteCommands();
    void LoadRouteCommandInitials();
    void RouteExecute(QObject* sender);
    void Rt1Execute(QObject* sender);
    void Rt2Execute(QObject* sender);
    void RtSwapExecute(QObject* sender);
    void RtPrintExecute(QObject* sender);
    void btnRtDngClick(QObject* sender);
    void RtDelExecute(QObject* sender);
    void RtCopyExecute(QObject* sender);
    void btnRtUndoClick(QObject* sender);
    void btnRtBackExecute(QObject* sender);
    void RtAddExecute(QObject* sender);
    void RtSelectExecute(QObject* sender);
    void btnActivateClick(QObject* sender);
    // Right-button presses on the pick and add buttons (0 left, 1 right, 2 middle).
    void btnPickRtMouseDown(int button);
    void btnAddRtMouseDown(int button);
    // Drops route 1 from monitoring, asking while it is monitored; false when the operator refuses.
    bool ResetRouteMonitoring();
    // Monitoring of route 1 when its conditions hold; a route picked for deletion is deleted instead.
    void StartRouteMonitoring();
    // The route bar's step of the one-second tick, and the end of a route check.
    void RouteBarSecondTick();
    void RouteCheckSecondTick();
    // The main cycle's refresh of the current route once it is loaded and not being edited; true while a
    // route change still waits.
    bool RouteRefreshStep();
    // The notes and the extra points of a stored route follow a waypoint inserted or removed.
    void SetUserObjectInfoValue(std::int32_t id, std::int16_t part, int newPart);
    void StoreRoutePoints(std::int32_t id, int w, bool inserted);

    // --- Route drawing and editing commands (mainwindow/): the entry states on the chart and their finish
    // (forwarded to the bar's controller).
    void CreateRouteDrawing();
    void LoadRouteDrawingInitials();
    void RtDrawExecute(QObject* sender);
    void RtDrawPlusExecute(QObject* sender);
    void RtEditExecute(QObject* sender);
    void btnRtIndexExecute(QObject* sender);
    void RtOkExecute(QObject* sender);
    void RtSarExecute(QObject* sender);
    void btnCRoutesClick(QObject* sender);
    void btnSWRoutingClick(QObject* sender);
    // Presses on the route entry buttons: the right button while one is down keeps the other routes drawn
    // during the entry or not (show_all_routes_edit).
    void btnDrawRtMouseDown(QObject* sender, int button);
    void btnDrawPlusRtMouseDown(QObject* sender, int button);
    void btnChangeRtMouseDown(QObject* sender, int button);
    QLabel* WpErrPanel = nullptr; // "Invalid turn !" while a turn of the edited route does not fit its legs

    // --- Waypoint editor and position list (routes/, mainwindow/).
    void CreateWaypointEditor();
    void LoadWaypointEditorInitials();
    void RtCalcExecute(QObject* sender); // shows or hides the waypoint editor
    // Inserts a point after stored point `index`, or deletes stored point `index`, of the route or line
    // being worked on, moving every number that depends on the point numbers.
    void RenumberRouteWaypoints(int index, bool insert) override;
    // The one-second step of the waypoint editor: its refresh while it shows a ready route.
    void WaypointEditorSecondTick();
    // The position list window's toggle (the line bar's list button).
    void btnLiListClick(QObject* sender);

    // --- Language files and switching (settings/).
    void CreateLanguageSwitching();
    void LoadLanguageInitials();
    void ApplyLanguageSteps(const IniDocument& language);

    // --- User settings files and factory defaults (settings/).
    void CreateUserSettingsFiles();
    void LoadUserSettingsInitials();
    void RestoreFactoryDefaults() override;
    bool WriteUserSettings(const QString& path, IniDocument& ini) override;
    void ApplyUserSettings(const QString& path) override;

    // --- Route sentence files and the import of routes and received objects (routes/, mainwindow/).
    void CreateRouteFiles();
    void LoadRouteFilesInitials();

    // --- Text and route list window, search-and-rescue patterns (routes/, mainwindow/).
    void CreateRouteListAndSar();
    void LoadRouteListAndSarInitials();
    // The route list of the current route in the text window, in route mode (the route print command).
    void ShowRouteList();

    // --- Data page: copying and deleting user data, the user data archive (mainwindow/, userdb/).
    void CreateDataPage();
    void LoadDataPageInitials();
    // The "Data" tool page: what to copy out, copy in, send to a peer station or delete.
    QWidget* TabData = nullptr;
    QWidget* rgDataData = nullptr; // " Function ": one radio button per function the station offers
    QListWidget* cklDataCopy = nullptr;
    QWidget* gbDataSelection = nullptr;
    QAbstractButton *rbDataAll = nullptr, *rbDataShown = nullptr;
    QCheckBox *ckDataArea = nullptr, *ckOldFormat = nullptr;
    QDateEdit* dtCopyFrom = nullptr;
    QPushButton *btnDataExecute = nullptr, *btnDataInfo = nullptr;
    void rgDataDataClick(QObject* sender);
    // A pending delete becomes a copy-in: the function group moves to item 1 and the page follows.
    void MoveDataDeleteToCopyIn();
    void rbDataAllClick(QObject* sender);
    void cklDataCopyClick(QObject* sender);
    void btnDataInfoClick(QObject* sender);
    void btnDataExecuteClick(QObject* sender);
    void UpdateDataPage() override;
    void BuildDataFunctionItems();

    // --- Anti-grounding alerts window (safety/, mainwindow/).
    void CreateAgndAlarmWindow();
    void LoadAgndAlarmInitials();

    // --- Alerts received from other equipment, heartbeat and status sentences (alerts/).
    void CreateReceivedAlerts();
    void LoadReceivedAlertsInitials();

    // --- Bridge monitor video input selection (mainwindow/).
    void CreateBridgeMonitor();
    void LoadBridgeMonitorInitials();
    // Switches the bridge monitor to external video source 0..3 when it may.
    void SelectMonitorVideoInput(int source);
    // The right mouse button on the radar overlay button asks for the first external source.
    void RadarBtnMouseDown(QObject* sender, int button);
    BridgeMonitorController bridgeMonitor;

    // --- Colour calibration and calibrated palettes (presentation/, mainwindow/).
    void CreateColourCalibration();
    void LoadColourCalibrationInitials();

    // --- Waypoint check panel, ETA display and the ETA list (mainwindow/, routes/).
    void CreateEtaDisplay();
    void LoadEtaDisplayInitials();
    // The waypoint check panel at a speed in tenths of a knot (-1: the up-down's).
    void UpdateWaypointPanel(int speedTenths) override;
    void udChkWpChangingEx(QObject* sender, int position);
    void edChkWpKeyUp(QObject* sender);
    // With a sender steps the ETA time mode; always sets the "ETA:" caption.
    void txWpEtaClick(QObject* sender);
    void txEtaEtaClick(QObject* sender); // swap the ETA and CPA info panels
    void txCpaCpaClick(QObject* sender);
    void btnWpEtaClick(QObject* sender); // the ETA list window on or off
    void pnRouteNameClick(QObject* sender); // a shown waypoint note opens the waypoint's information
    // A critical point of the monitored route within its warning distance is alerted and shown.
    void CheckCriticalPoints(int slot, bool isWaypoint);
    void EtaDisplaySecondTick();
    void EtaDisplayTenSecondTick();
    QWidget* pnChkWp = nullptr; // the waypoint check panel at the chart's right edge
    QSpinBox* udChkWp = nullptr; // tenths of a knot
    QLineEdit* edChkWp = nullptr;
    QLabel *txChkWp3 = nullptr, *txChkWp4 = nullptr, *txChkWp5 = nullptr, *txChkWp6 = nullptr;
    QLabel *txChkWp7 = nullptr, *txChkWp8 = nullptr;
    QWidget* WpPanel = nullptr; // the route monitoring panel, shown while a route is monitored
    QLabel* txWpEta = nullptr;
    QLabel* txETA = nullptr;
    QPushButton* btnWpEta = nullptr;
    // The panel's refresh minute; the ETA handlers and ticks forward to it.
    EtaDisplayController etaDisplay{*this};

    // --- Autopilot track and heading commands, track control (mainwindow/, sensors/).
    void CreateAutopilotCommands();
    void LoadAutopilotCommandsInitials();
    QFrame* ApPanel = nullptr;
    QPushButton* btnApTrack = nullptr;
    QPushButton* btnApHdg = nullptr;
    QLabel* pnApMode = nullptr;
    void btnApTrackClick(QObject* sender);
    void btnApHdgClick(QObject* sender);
    // The track-control steps of the one-second tick, with the data ages that ran out in this count.
    void AutopilotSecondTick(unsigned expired);
    void ShowAutopilotMode(const char* caption);
    void TrackControlWarning(const QString& text, const QString& caption);
    void PlaceAutopilotPanel();
    // The sensor comparisons' counts and the once-a-minute steps; the one-second step forwards to it.
    AutopilotController autopilot;
    // The route sentences' UDP link to the radar, re-opened once a minute while it is closed.
    RouteToRadarLink* RouteToRadar = nullptr;

    // --- Docking conning and autopilot panels, skin images (tools/).
    void CreateConningPanels();
    void LoadConningPanelsInitials();
    // The main window's one-second step of the panels: the docking panel's update and the repeat of the
    // autopilot panel's heading command.
    void ConningPanelsSecondTick();

    // --- Automatic route generation (routes/).
    void CreateRouteGeneration();
    void LoadRouteGenerationInitials();

    // --- Route exchange with the voyage-planning application (routes/).
    void CreateRouteExchange();
    void LoadRouteExchangeInitials();
    // The Pelmora button: the library written, then the application shown or started.
    void sbPelmoraClick(QObject* sender);
    // The application's active routes become the primary and secondary routes (corners in engine units).
    void ReceiveExchangeRoute(const std::string& primaryName, const std::string& secondaryName,
                              const GeoPoint& legStart, const GeoPoint& legEnd);
    // The one-second step: the status message once the started application's window is up.
    void RouteExchangeSecondTick();
    QAbstractButton* sbPelmora = nullptr;
    // The link to the application; made with the window and deleted last when it goes.
    VeskelManager* routeExchange = nullptr;

    // --- Chart query and picks, chart object inspector (mainwindow/, overlays/).
    void CreateChartQuery();
    // A danger highlight within 19 pixels of (x, y) is chosen (mode 0, left) or chosen or given up (mode 1,
    // right); 0 when none takes the click.
    int PickDangerHighlight(int mode, int x, int y);
    void LoadChartQueryInitials();

    // --- Zone-of-confidence table, picture viewer, screenshot window (overlays/).
    void CreateChartInfoWindows();
    void LoadChartInfoWindowsInitials();
    // After a screenshot taken outside the screenshot window: that window lists it when it is shown.
    void ReloadScreenshotWindow();

    // --- Lines of position and the dead-reckoning log (tools/).
    void CreateLinesOfPosition();
    void LoadLinesOfPositionInitials();

    // --- Bearing tools, event marks, quick symbols and position lines on the chart (mainwindow/, overlays/).
    void CreateNavigationMarks();
    void LoadNavigationMarksInitials();
    // The bearing tool's input from the window's state: origin, far end, the manual entry and the
    // cross-bearing entry (a bearing above 360 empties that entry).
    BearingToolInput CurrentBearingTool();
    void PlaceOwnShipMark(char kind) override;
    NavigationMarkControls MarkControls;
    // The bearing tool's origin, the event mark's countdown, the quick symbol and the services of the bearing
    // list and the calculations window the tool calls.
    BearingToolState bearingTool;

    // --- Position entry and the bearing and range list (mainwindow/, tools/).
    void CreatePositionEntry();
    void LoadPositionEntryInitials();
    // The "Pos." buttons of the cursor panels: the position entry window shown or hidden.
    void btnPositionClick(QObject* sender);
    QPushButton* btnPosition = nullptr; // on CursPanel, CursPanelB and CursPanelX
    QPushButton* btnPosition2 = nullptr;
    QPushButton* btnPositionX = nullptr;

    // --- Tides and tidal streams (tools/).
    void CreateTideWindows();
    void LoadTideWindowsInitials();
    // Opens the tide window for the tide port nearest to the chart's centre (it stays hidden without one);
    // false when the program's tide window is no tide window of ours.
    bool ShowTideAtChartCentre();
    // The one-second refresh of the tide window while it is shown.
    void TideSecondTick();
    // Opens the tide window for the station a chart click picked; false when the program's tide window is no
    // tide window of ours.
    bool ShowTideStation(const struct GUID& station);

    // --- NAVTEX messages (tools/).
    void CreateNavtex();
    void LoadNavtexInitials();
    // The one-second step: a new message refreshes the list and the marks; the receiver's mask query.
    void NavtexSecondTick();
    // The store to its file when NAVTEX is enabled (exit, hourly).
    void SaveNavtexStore();
    // The static layer's marks of the NAVTEX messages.
    void DrawNavtexMarks(QPainter* canvas);

    // --- Supplementary layers, piracy incidents and the chart-database status export (tools/).
    void CreateSupplementaryData();
    void LoadSupplementaryDataInitials();
    // Opens the piracy window with the reports of incidents picked on the chart; false when it cannot open.
    bool ShowPiracyIncidents(const struct GUID* incidents, int count);
    // The presentation chosen ("S 52" or "INT 1"): the further layers of the professional databases and the
    // piracy layer follow it, and so does the supplementary data dialog's enabling of their lines.
    void SupplementaryPresentationChanged(bool int1);

    // --- Network sentence inputs, the sentence server and the remote station (sensors/, mainwindow/).
    void CreateNetworkLinks();
    void LoadNetworkLinksInitials();
    void NetworkLinksSecondTick();
    // Opens, re-opens and keeps alive the four sentence inputs, the route broadcast and the sentence server.
    void MaintainSensorSockets();
    // The exit command's close of every link.
    void CloseNetworkLinks();
    // The main cycle's answer to an owed chart picture, after the server view finished drawing.
    void SendServerPicture();
    std::string OwnAddress = "0.0.0.0"; // the station's own address: local end of every link
    // The host's own address, found at start ("" until found); the FTP server listens on it.
    std::string OwnIpText;
    QLabel* IpRqPanel = nullptr; // "IP": shown while a chart picture is owed
    StationLinksController stationLinks;

    // --- File transfer between stations and the sensor input dialog (mainwindow/, sensors/).
    void CreateStationFileTransfer();
    void LoadStationFileTransferInitials();
    void StationFileTransferSecondTick();
    // Uploads RouteFilePath to the partner (or, with the data page on the third station, to that one);
    // false when an upload runs or the station has no address.
    bool StartFtpUpload() override;
    void FtpClient1RequestDone(int request, int error);
    bool FtpServer1Authenticate(const QString& user, const QString& password) const;
    bool FtpServer1AcceptPeer(const QHostAddress& peer) const;
    void FtpServer1ClientConnect();
    QString FtpServer1BuildFilePath(const QString& fileName);
    void FtpServer1StorSessionClosed(bool stored);
    void FtpServer1ClientDisconnect(const QHostAddress& peer);
    FileTransferController fileTransfer;

    // --- The mariner's own objects: tools, entry, selection, information, import and export (mainwindow/, userdb/).
    void CreateUserObjectTools();
    void LoadUserObjectToolsInitials();
    void UserObjectToolsSecondTick();
    // The symbol bar, its symbol selection and the line bar over the chart; the display filter's "Edit"
    // buttons and the keys open them.
    QFrame* SymbBar = nullptr;
    QFrame* SymbSelection = nullptr;
    QFrame* LineBar = nullptr;
    PressButton* btnSyOk = nullptr;
    PressButton* SymbSelBtn = nullptr;
    PressButton* btnLiOk = nullptr;
    PressButton* btnLiList = nullptr;
    void CreateSymbolBar();
    void CreateLineBar();
    void sy_delExecute(QObject* sender);
    void sy_editExecute(QObject* sender);
    void sy_drawExecute(QObject* sender);
    void SyOkExecute(QObject* sender);
    // SyBtn1 to SyBtn4: the fixed symbols 50 to 53 in yellow.
    void SyFixedClick(int symbol);
    // SyBtn5 to SyBtn17: the symbol of the button's picture.
    void SyExecute(QObject* sender);
    void SyChange(QObject* sender);
    // A picture of the symbol selection: the quick button `symb_btn` stands for takes it, and keeps it.
    void SymbToolBtnClick(int picture);
    // The quick buttons show the pictures the settings keep for them.
    void ApplyQuickSymbolPictures();
    void SyColourExecute(int colour);
    void LiDdelExecute(QObject* sender);
    void LiEditExecute(QObject* sender);
    void LiDrawExecute(QObject* sender);
    void LiOkExecute(QObject* sender);
    // Position line and the two currents: their type in yellow.
    void LiFixedTypeClick(int type);
    void LiTypeExecute(int type);
    void LiColourExecute(int colour);
    // The display filter's "Edit" buttons: the other bar's entry ends, the bar opens in front.
    void OpenSymbolBar();
    void OpenLineBar();
    void HideUserObjectBars();
    // The mariner's danger objects ahead of the own ship (alert 267).
    void CheckMarinersDangerObjects();

    // --- Alerts (alerts/): the alert panel, drawn anew after every change of the alerts.
    void UpdateAlarmState();
    void CreateAlarmPanel();
    // The panel's colours for the blink phase (0 or 1) of the alert it shows.
    void SetAlarmPanelColours(int blinkPhase);
    QLabel* AlarmPanel = nullptr;
    // The counts of active alarms, warnings and cautions beside it.
    QLabel *txAlarms = nullptr, *txCautions = nullptr, *txMessages = nullptr;
    AlertPanelController alertPanel;

    // --- Main window commands (mainwindow/).
    void ExitExecute(QObject* sender);
    // The close of the window: the exit command without questions.
    void FormClose();
    // The system ends the program (a shutdown's SIGTERM): the exit's saving and closing without its
    // questions, the computer left to the system.
    void EndOnTerminate();
    void RunExit(QObject* sender, bool systemEnding);

    // --- Chart window mouse and the cursor action (mainwindow/): the chart paint box's mouse events and
    // the one action on the chart at a point (button 0 left, 1 right, 2 middle).
    void MapBoxMouseDown(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y);
    void MapBoxMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void MapBoxMouseUp(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y);
    void CursorAction(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y) override;
    void ConnectMapBoxMouse();
    QWidget* MapBox = nullptr; // the chart paint box: the main view's panel

    // --- Cursor read-outs (overlays/): cursor position, range and bearing on the small panel.
    void CreateCursorReadouts();
    void ShowCursorLongitude(std::int32_t lon, std::int32_t lat);
    void UpdateBearingReadouts(bool withRoutePanel);
    QWidget* SlavePanel = nullptr;
    QLabel* txCursLon2 = nullptr;
    QLabel* txCursLat2 = nullptr;
    QLabel* txCursEBL2 = nullptr;
    QLabel* txCursVRM2 = nullptr;
    QPushButton* btnBearNm2 = nullptr;

    // --- Message panel and messages from other programs (app/): the two-line panel with its buttons and
    // countdown, and the window messages other programs send to the main window's local socket.
    void ShowMessagePanel(const std::string& line1, const std::string& line2, const std::string& button1Text,
                          const std::string& button2Text, int level, bool centred, int seconds, int kind) override;
    void SetMessagePanelColour(int level);
    void HideMessagePanel() override;
    bool IsMessagePanelVisible() const override;
    void MessagePanelCountdown(int secondsLeft);
    void MessagePanelTimeout();
    void PanelMessageButton1Click(QObject* sender);
    void PanelMessageButton2Click(QObject* sender);
    std::int32_t Dispatch(const WindowMessage& message);
    std::int32_t OnCopyData(const WindowMessage& message);
    void RaiseVdrScreenshotAlert();
    void ClearVdrScreenshotAlert();
    MessagePanelController messagePanel{*this};
    QWidget* PanelMessage = nullptr;
    QLabel* PanelMessageLine1 = nullptr;
    QLabel* PanelMessageLine2 = nullptr;
    QPushButton* PanelMessageButton1 = nullptr;
    QPushButton* PanelMessageButton2 = nullptr;
    WindowMessageServer* ProgramMessages = nullptr;

    // --- Colour schemes and glyphs (app/, mainwindow/): the day/dusk/night boxes of both tool bars, the
    // panels in the scheme's colours, and the tool-bar glyphs recoloured from master image lists with a
    // cache per presentation, group and scheme.
    void DaylightChange(QObject* sender);
    // The colour mode boxes get their three items back (main cycle, pointer in the top-left corner).
    void RefillDaylightLists();
    void CreateDaylightControls();
    void CreateGlyphLists() { colourSchemes.CreateGlyphLists(); }
    void SetUiPalette(int group) { colourSchemes.SetUiPalette(group); }
    void SetToolBarGlyph(QAbstractButton* button, int picture) override
    {
        colourSchemes.SetToolBarGlyph(button, picture);
    }
    QComboBox* Daylight = nullptr;  // on ToolBar1
    QComboBox* Daylight2 = nullptr; // on ToolBar2
    // The glyph lists, their cache and the scheme each group shows; the daylight handler and the palette
    // calls forward to it.
    ColourSchemeController colourSchemes{*this};

    // --- Service markers and watchdog (app/): service mode, route replication, the watchdog's start.
    bool CheckServiceMarkers();
    QLabel* ServiceModePanel = nullptr;

    // --- Time zone (mainwindow/): the ship's zone in tens of minutes, set as the program's local time.
    void udTimeZoneChangingEx(QObject* sender, int position);
    void ShowTimeZonePosition();
    QSpinBox* udTimeZone = nullptr;
    QLineEdit* edTimeZone = nullptr;

    // --- Chart information on the chart (overlays/): lights, static layer, lat/lon grid, notices, legend, INT-1 dictionary.
    void CreateChartInformation();
    void LoadChartInformationInitials();
    void ChartInformationSecondTick();
    StaticOverlayHooks staticOverlaySteps; // what the subsystems draw on the chart picture
    LiveOverlayHooks liveOverlaySteps;     // and on every refresh of the chart window
    OverlayMarkState overlayMarks;         // what those drawings left: leg labels, the last time mark
    ChartLightState chartLights;           // the lights of the last chart drawing
    BlinkTickState blinkTick;              // the lights' flash phases, the alert panel's blink cycle
    ChartLightPickState lightPicks;        // the lights picked on the chart, the camera's captions
    NoticeManager chartNotices;

    // --- Targets and radar (targets/): radar targets, association, target windows, past tracks, simulated targets, radar overlay.
    void CreateTargetsRadar();
    void LoadTargetsRadarInitials();
    void TargetsRadarSecondTick();

    // --- IEC 61162-450 network input (net450/): capture, validation, queues, the network input window.
    void CreateNetworkInput450();
    void LoadNetworkInput450Initials();
    void NetworkInput450SecondTick();

    // --- Chart library (chartlibrary/): library window, catalogue outlines, removable media, manual updates.
    void CreateChartLibrary();
    void LoadChartLibraryInitials();
    void ChartLibrarySecondTick();

    // --- Chart loading (chartloader/): multi-media sets, listings, finalising, certificates, update monitor.
    void CreateChartLoading();
    void LoadChartLoadingInitials();
    void ChartLoadingSecondTick();
    // Hands the Chart Loader the main window's release and re-attachment of a chart database.
    void AttachChartLoader();
    chartupdates::OfferCountdowns chartUpdateCountdowns;

    // --- Weather display (weather/): forecast files, the weather layer, read-outs, the weather window.
    void CreateWeatherDisplay();
    void LoadWeatherDisplayInitials();
    void WeatherDisplaySecondTick();
    void WeatherGraphAtOwnShip();
    // Waits for a forecast still loading, before the weather manager goes.
    void EndWeatherDisplay();
    class TWeatherDlg2* WeatherWindow = nullptr; // the weather window, "WeatherDlg2"

    // --- Radar overlay (targets/, platform/radar/): simulated radar source, overlay manager and threads, picture, sliders, correction dialog.
    void CreateRadarOverlay();
    void LoadRadarOverlayInitials();
    void RadarOverlaySecondTick();
    class TRadarDlg* RadarDlg = nullptr; // "Radar overlay correction"
    QFrame* pnRadar = nullptr;           // radar panel: echo colour and transparency switches
    QLabel* pnRadarMsg = nullptr;        // radar overlay message
    QSlider *slRadarHiLi = nullptr, *slRadarTrans = nullptr;
    QLabel* RadarColourMark = nullptr;
    void slRadarHiLiPositionChangeUser(QObject* sender);
    // The radar panel's colour mark: fuchsia for the many-coloured echoes, else green.
    void MarkRadarColours(bool fuchsia);
    void slRadarTransPositionChangeFinished(QObject* sender);
    // The overlay button went down (true) or up with a radar manager present.
    void SwitchRadarOverlay(bool on);
    // Hands the simulated radar what its antenna sees now and the manager the radar position.
    void FeedRadarOverlay();
    // The overlay lost its radar: both overlay buttons up and the overlay off.
    void ReleaseRadarOverlay();
    // Stops the radar overlay and destroys its manager, before the chart views go.
    void EndRadarOverlay();

    // --- Manual chart updates (chartlibrary/): update manager, window, marking, undo, CM-93 update dialog.
    void CreateManualUpdates();
    void LoadManualUpdatesInitials();
    void ManualUpdatesSecondTick();

    // --- Weather alarms and download set-up (weather/): alarm conditions and term editor, download request pages.
    void CreateWeatherAlarms();
    void LoadWeatherAlarmsInitials();
    void WeatherAlarmsSecondTick();

    // --- Voyage replay and logs (voyage/): replay playback, ENC usage log, voyage logs, route list text, AIS register, VDR chart information.
    void CreateVoyageReplay();
    void LoadVoyageReplayInitials();
    void VoyageReplaySecondTick();
    // The main cycle's send after each finished redraw of the main chart view.
    void SendVdrChartInfoAfterRedraw();
    // The VDR chart information collector, made with the window; the minute of its last pass (-1 before the first).
    std::unique_ptr<VDRDataCollector> VdrCollector;
    int VdrLastMinute = -1;
    // The daily replay file's recording: the last minute written and the window's part of the records.
    ReplayRecording replayRecording;

    // --- Reports (voyage/, tools/): report generators, route and charts reports, the report window, PDF.
    void CreateReports();
    void LoadReportsInitials();
    void ReportsSecondTick();

    // --- Weather download (weatherdl/): the download manager, requests and polling, transport configuration, downloaded files.
    void CreateWeatherDownload();
    void LoadWeatherDownloadInitials();
    void WeatherDownloadSecondTick();
    // A pending weather request is kept for the next start; the client lets the data centre go.
    void StoreWeatherRequests();
    // The weather window stops polling, a pending request is stored and the download manager goes.
    void EndWeatherDownload();
    // The weather request area on the chart: its marking, drawing and the main cycle's visible area.
    void CreateWeatherRequestArea();
    void WeatherRequestAreaCycle();

    // --- Sensor supervision of the one-second tick (mainwindow/SupervisionController.cpp): the minute step's
    // display dates, ENC coverage and watchdog check, the own-ship update cadence, the bridge watch alarm
    // line; and the hourly step of the ten-second tick.
    SupervisionController supervision{*this};

    std::int32_t RememberedRoute = 0;       // route slot 1 of the settings at start, reloaded by the defaults
    AutoHideState ChartAutoHide;            // tool bars and side panel hidden as the pointer moves
    CameraControllerState CameraController; // the pan/tilt camera of "Camera control"
    KeyHookState keyHook;                   // the console's key hook and its heartbeat count

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closing the main window runs the exit command and ends the application's run.
    void closeEvent(QCloseEvent* event) override;

private:
    void RunStage1();
    void RunStage2();
    void RunStage3();
    void RestoreDisplayPreset();
    void ReleaseViewsWhenDue();
    bool IsMaximised() const;
    void FillLanguages();
    void CreateMessagePanel();
    void ListenForProgramMessages();
    void WatchVolumes();
    void CreateTimeZoneControl();
};

extern TForm1* Form1;
