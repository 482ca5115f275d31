// What the folders below the main window may ask of it. The main window implements this and registers
// itself while it exists; everything else reaches the window only through here, never through its class.
#pragma once

#include <Qt>

#include <cstdint>
#include <string>

class IniDocument;
class QAbstractButton;
class QObject;
class QString;
class QWidget;

// The main window's command controls that tool windows keep in step with what they show; named after the
// control on the top tool bar (or the window's own panel), whose twin on the side bar comes with it.
enum class MainControl {
    AisBtn,
    Arpa1Btn,
    Arpa2Btn,
    AutoBtn,
    BearingBtn,
    CalcBtn,
    ConningBtn,
    DefBtn,
    NavtexBtn,
    QueryBtn,
    RadarBtn,
    RouteBtn,
    StdBtn,
    SymbolBtn,
    ToolBtn,
    TrackBtn,
    UserBtn,
    WeatherBtn,
    btnAddRt,
    btnAisDb,
    btnAlert,
    btnCalcRt,
    btnChangeRt,
    btnChartMore,
    btnCRoutes,
    btnDangerHighlight,
    btnDelRt,
    btnDrawPlusRt,
    btnDrawRt,
    btnLegend,
    btnNmeaData,
    btnPickRt,
    btnPosition,
    btnPositionX,
    btnPrintRt,
    btnR1,
    btnR2,
    btnReplay,
    btnRtDng,
    btnRtOk,
    btnS52,
    btnSar,
    btnScreenshots,
    btnSupData,
    btnSWRouting,
    btnTide,
    btnWpEta,
    ckAisRelCrs,
    ckCamera,
    ckHide2,
    rbStd,
};
// A control and its side-bar twin (null when it has none).
struct MainControlPair {
    QAbstractButton* top = nullptr;
    QAbstractButton* side = nullptr;
};

// The main window's commands a tool window runs as if the operator pressed them; `sender` is the control
// the command takes as pressed (null: none).
enum class MainCommand {
    AutoExecute,
    BearingExecute,
    DaylightChange,
    EndScreenTest,
    EndOnTerminate, // the system ends the program (SIGTERM): what "Exit" saves, no question, computer left on
    ExitExecute,
    HideUserObjectBars,
    LiOkExecute,
    OpenLineBar,
    OpenSymbolBar,
    RtDrawExecute,
    RtEditExecute,
    RtOkExecute,
    RtSelectExecute,
    StdExecute,
    UpdateAlarmState,
    WeatherExecute,
    ZoomInBtnMouseDown,  // a left press
    ZoomOutBtnMouseDown, // a left press
    btnPositionClick,
    btnReplayClick,
    ckAisRelCrsClick,
    ckCameraClick,
    cmbLanguageChange, // the current language file again, to every window
    dtLogDateChange,
    iTimers1Timer1,
    iTimers1Timer3,
    txWpEtaClick,
};

// The main window's panels tool windows place themselves against or fill, and the controls on them they
// enable or look for (the chart set list, the waypoint check's ETA caption and speed entry, the route's turn
// warning, the colour and display mode boxes of both tool bars, the keyboard help, the bearing entry beside
// a clicked point and its edit).
enum class MainArea {
    ToolBar1,
    ToolBar2,
    ChartSettings,
    DeadReckoning,
    WaypointCheck,
    EtaPanel,
    CpaPanel,
    DataSetList,
    WaypointEta,
    WaypointCheckEntry,
    WpErrPanel,
    Daylight,
    Daylight2,
    DispMode,
    DispMode2,
    F1Panel,
    CrossPanel,
    CrossEntry
};

// What a shown message is about; any other value is a plain notice.
constexpr int kMessageSyncRequest = 1;  // chart-update request of the synchroniser link
constexpr int kMessageRoutingRoute = 2; // route received from the routing service
constexpr int kMessageChartUpdates = 3; // chart updates found

class MainWindowLink {
public:
    // Chart-area geometry, for the tool windows that place themselves against it: the window itself, the
    // main chart view's panel, the chart paint box and the right-hand information column (null until the
    // window's layout made them).
    virtual QWidget* Window() = 0;
    virtual QWidget* ChartArea() = 0;
    virtual QWidget* ChartBox() = 0;
    virtual QWidget* InfoColumn() = 0;
    virtual QWidget* Area(MainArea which) = 0;
    // The command controls and commands above.
    virtual MainControlPair Control(MainControl which) = 0;
    virtual void Run(MainCommand command, QObject* sender = nullptr) = 0;
    // Places the tool windows that are shown.
    virtual void ArrangeToolWindows() = 0;

    // The message panel; `kind` tells whose message it shows (MessagePanelShowing gives it back).
    virtual void ShowMessagePanel(const std::string& line1, const std::string& line2,
                                  const std::string& button1Text, const std::string& button2Text, int level,
                                  bool centred, int seconds, int kind) = 0;
    virtual void HideMessagePanel() = 0;
    virtual bool IsMessagePanelVisible() const = 0;
    virtual int MessagePanelShowing() const = 0;

    // Chart refresh: the live layer drawn again (over newly drawn chart data when `newData`), and the display
    // preset applied to the views by the one-second tick after next.
    virtual void RefreshChartScreen(bool newData) = 0;
    virtual void RequestDisplayApply() = 0;

    // The chart settings page of the "Chart" tab.
    virtual void ShowChartSettings() = 0;
    virtual void ShowChartSettingsPage(int page) = 0;
    // The date-dependent period moved to hold today (a route's range becomes the custom range first);
    // false when the period is not a route or custom one.
    virtual bool RefreshDateHighlight() = 0;

    // Keys pressed in a tool window that the main window's keyboard handles.
    virtual void FormKeyDown(QObject* sender, int& key, int shift) = 0;
    // The chart is shown on the external video output: tool windows stay off it.
    virtual bool ExternalVideo() const = 0;

    // The colour set changed: the window's panels take the new colours and the alert displays are
    // refreshed by the next tick.
    virtual void UiColoursChanged() = 0;

    // --- What the chart library, inspector, route, alert and start-up windows ask of the window.
    // The chart drawn again with the symbol size applied by the one-second tick after next.
    virtual void RequestChartRefresh() = 0;
    // A key or click on a tool window while the external video shows switches the monitor back.
    virtual void RestoreMonitorInput() = 0;
    // The views let go of a chart database while its file changes (false: they could not) and take it up
    // again after; the chart tool windows hidden (and the loader's window when `hideLoader`).
    virtual bool UnloadChartDatabase(const std::string& name) = 0;
    virtual void ReloadChartDatabase(const std::string& name) = 0;
    virtual void HideChartWindows(bool hideLoader) = 0;
    // The overview chart's overlay drawn again after the main view moved.
    virtual void DrawMiniMapOverlay() = 0;
    // The main view set to the current scale step.
    virtual void ApplyScaleStep(bool withBandScale) = 0;
    // The waypoint check panel: its speed (tenths of a knot, 0 without the panel) and its texts computed
    // again (at that speed, or the panel's own when negative).
    virtual int WaypointCheckSpeed() const = 0;
    virtual void UpdateWaypointPanel(int speedTenths) = 0;
    // Route waypoints' stored numbers shifted for a waypoint inserted or deleted at `index`.
    virtual void RenumberRouteWaypoints(int index, bool insert) = 0;
    // The transfer archive sent to the partner station (false: not started), and whether a send runs.
    virtual bool StartFtpUpload() = 0;
    virtual bool FtpUploadRunning() const = 0;
    // The timers stopped before a fatal message.
    virtual void StopTimers() = 0;
    // --- What the chart, route, tool and user-object windows ask of the main window.
    // The tool bars placed again for the buttons shown.
    virtual void ArrangeForScreenSize() = 0;
    // What the data page lists changed: it is read again.
    virtual void UpdateDataPage() = 0;
    // The dead-reckoning panel shown.
    virtual void ShowDeadReckoningPanel() = 0;
    // A stored route taken into the route slot as a pick on the chart takes it, forward or reversed.
    virtual void TakeStoredRoute(std::int32_t id, bool forward) = 0;
    // --- What the route and line entry on the chart ask of the window.
    // The route read-out panel shown (bearing and distance from the last point).
    virtual void ShowRoutePanel() = 0;
    // The chart's mouse-move step as if the pointer had moved to (x, y) on the chart.
    virtual void MoveChartCursor(int x, int y) = 0;
    // What the user-object selection picks for, as the route bar's pick or add command left it (2 a route,
    // 3 a line, 0 not set).
    virtual int SelectionPurpose() const = 0;
    // The target layer, track, symbol, query and calculation settings follow the tool-bar buttons again.
    virtual void SyncToolButtonSettings() = 0;
    // The one action on the chart at a point of the chart window (button 0 left, 1 right, 2 middle), as a
    // click there.
    virtual void CursorAction(QObject* sender, int button, Qt::KeyboardModifiers shift, int x, int y) = 0;
    // A tool-bar button shows tool-bar picture `picture`, redrawn with every colour scheme.
    virtual void SetToolBarGlyph(QAbstractButton* button, int picture) = 0;
    // --- What the keyboard's commands ask: a usage band's scale (band 0..7), the service screen test's key
    // with its shift bits, and an own-ship mark ('y' event mark fixing the bearing origin, 'z' position
    // mark, '{' event mark without the bearing tool, other characters the current quick symbol).
    virtual void UsageBandExecute(QObject* sender, int band) = 0;
    virtual void ScreenTestT(int shift) = 0;
    virtual void PlaceOwnShipMark(char kind) = 0;
    // --- What the defaults window asks: the operator's control settings back to their defaults, written
    // into a user settings file (false: a section could not be written) and read back from one.
    virtual void RestoreFactoryDefaults() = 0;
    virtual bool WriteUserSettings(const QString& path, IniDocument& ini) = 0;
    virtual void ApplyUserSettings(const QString& path) = 0;

protected:
    ~MainWindowLink() = default;
};

// The main window, or null before it is created and after it is destroyed.
MainWindowLink* MainWindow();
// Called by the main window as it is created (itself) and destroyed (null).
void SetMainWindow(MainWindowLink* window);
