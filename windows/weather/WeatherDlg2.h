// The weather window: the forecast files of the weather folder with their loading, what the weather layer
// shows, the forecast time, the legend and units pages, and the weather under the chart cursor.
#pragma once

#include "weather/WeatherParams.h"
#include "weather/WeatherRequestArea.h"
#include "weather/WeatherSeries.h"
#include "routes/WpDlg.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QCheckBox;
class WeatherDLManager;
struct WeatherSub_Product;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QComboBox;
class QDateTime;
class QDateEdit;
class QSpinBox;
class QTimeEdit;
class WeatherGraph;
struct GeoPoint;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QTimer;
class QTreeView;
class QFileSystemModel;
struct WeatherRequest;

class TWeatherDlg2 : public QWidget {
    Q_OBJECT
public:
    explicit TWeatherDlg2(QWidget* owner = nullptr);
    ~TWeatherDlg2() override;

    // The download manager the window drives; the main window makes it after the window and deletes it
    // before it.
    WeatherDLManager* WeatherDL = nullptr;

    // Refreshes the whole window from the weather manager.
    void ResetView();
    void ShowMessagePage(const QString& text);
    void ShowWaitMessage(const QString& text);
    void ShowMainPage();
    // The forecast load is over (GUI thread).
    void ForecastLoaded();
    // Waits for a forecast load still running; the weather manager may go after this.
    void WaitForLoad();
    bool IsLoadingFile() const { return loadThread_.joinable(); }
    // The chart cursor moved to a position (engine units).
    void CursorAt(int lon, int lat);
    // The data page's list: the download manager's downloaded files, newest first.
    void UpdateFileList();

    // Called when the window hides, so that the main window's weather buttons go up.
    std::function<void()> onHidden;
    // Where the chart lies on the screen: its left edge (0, or the side tool bar's width when that bar
    // is shown and not hidden) and the left edge of the main window's right-hand panel, -1 while hidden.
    struct ChartEdges {
        int left = 0;
        int panelLeft = -1;
    };
    std::function<ChartEdges()> chartEdges;

    // Left part: main page (time, view, options) and message page.
    QStackedWidget* PageControlLeft = nullptr;
    QWidget* TabSheetLeftMain = nullptr;
    QWidget* TabSheetMessage = nullptr;
    QLabel* StaticTextMessage = nullptr;
    QProgressBar* pbLoad = nullptr;
    QPushButton* btnMessageOk = nullptr;
    // Forecast time: steps of a day and three hours, pickers, "Now" and one track bar position per hour.
    QWidget* PanelTimeControl = nullptr;
    QToolButton *WbtnTimeStepPrevDay = nullptr, *WbtnTimeStepPrev = nullptr, *WbtnTimeStepNext = nullptr,
                *WbtnTimeStepNextDay = nullptr;
    QDateEdit* WdtpDate = nullptr;
    QTimeEdit* WdtpTime = nullptr;
    QPushButton* WbtnTimeNow = nullptr;
    QSlider* WtbTime = nullptr;
    QLabel *WlblStartTime = nullptr, *WlblEndTime = nullptr;
    // Moves the display time, kept inside the loaded range, and everything that shows it.
    void GoToForecastTime(bool fromTrackBar, double time);
    QStackedWidget* PageControlVisibility = nullptr;
    QWidget* TabSheetVisEasy = nullptr;
    // Custom view: the class shown as area fill, two kinds of lines and values, and the arrows.
    QWidget* TabSheetVisCustom = nullptr;
    QComboBox *cmbCustomArea = nullptr, *cmbCustomLines1 = nullptr, *cmbCustomLines2 = nullptr,
              *cmbCustomValues = nullptr;
    QCheckBox *chbCustomWind = nullptr, *chbCustomTotalWaves = nullptr, *chbCustomSwell = nullptr,
              *chbCustomAlarms = nullptr, *chbCustomCyclones = nullptr;
    QPushButton* btnViewMode = nullptr;
    // Departures of route 1 and 2 while the timeline page is open (computer clock).
    QWidget* pnlRouteTime = nullptr;
    QLabel *lblRoute1Time = nullptr, *lblRoute2Time = nullptr;
    QDateEdit *dtpRoute1Date = nullptr, *dtpRoute2Date = nullptr;
    QTimeEdit *dtpRoute1Time = nullptr, *dtpRoute2Time = nullptr;
    // Easy view: eight toggle buttons of fixed meaning, enabled when their class is loaded.
    QToolButton *sbtEasyPres = nullptr, *sbtEasyWind = nullptr, *sbtEasyWaves = nullptr,
                *sbtEasyTemp = nullptr, *sbtEasyClouds = nullptr, *sbtEasyRain = nullptr,
                *sbtEasyAlarms = nullptr, *sbtEasyCyclones = nullptr;
    QLabel* lblCursorInfo = nullptr;
    QComboBox* cmbCursorInfo = nullptr;
    QLabel* lblReadout = nullptr;
    QToolButton* sbtLegend = nullptr;
    QToolButton* sbtData = nullptr;
    QToolButton* sbtUnits = nullptr;
    QToolButton* sbtTimeline = nullptr;
    // Right part: legend, units and data pages.
    QStackedWidget* PageControlClient = nullptr;
    // Legend page: the colour scale picture of the parameter class chosen in the list.
    QWidget* TabSheetLegend = nullptr;
    QLabel* lblShowLegend = nullptr;
    QComboBox* cmbLegend = nullptr;
    QLabel* ImageLegend = nullptr;
    // Units page: the display unit of each group of classes, and wind arrows in knots.
    QWidget* TabSheetUnits = nullptr;
    QComboBox *WUcmbTemp = nullptr, *WUcmbSpeedCurrent = nullptr, *WUcmbSpeedWind = nullptr,
              *WUcmbCyclone = nullptr, *WUcmbPressure = nullptr, *WUcmbHeights = nullptr, *WUcmbRain = nullptr;
    QCheckBox* WUchbWindKnots = nullptr;
    // Shows the legend picture of a class in a unit (0: the usual one); a class without one keeps the last.
    void LoadLegendPicture(std::int32_t paramClass, std::int32_t units);
    QWidget* TabSheetData = nullptr;
    QTableWidget* WDLsgrFiles = nullptr;
    QPushButton* btnLoad = nullptr;
    // Timeline page: the weather graph at a place or along a route, with the parameter grid.
    QWidget* TabSheetGraph = nullptr;
    QWidget* PanelGraphLeft = nullptr;
    QComboBox* cmbGraphType = nullptr;
    QSpinBox* WGudDays = nullptr;
    QToolButton* sbtFullGraph = nullptr;
    QTableWidget* sgParams = nullptr;
    WeatherGraph* CMWGraph = nullptr;

    // The timeline page.
    void OpenTimeline();
    void CloseTimeline();
    void SetRouteDepartureTimes(bool recomputeRoutes);
    void PrepareRoutePoints();
    // The route points again, and a chart redraw for their weather marks when a route has any.
    void RefreshRouteWeather();
    void cmbGraphTypeChange();
    void ShowGraphAtPosition(const GeoPoint* position);
    void UpdateParamsAtPosition(const GeoPoint* position);
    void CMWGraphMouseAction(double time);
    void SetGraphDays(int days);
    void UpdateGraphTime();
    // The one-second look at the two routes: a changed route renews the route points and graph.
    void FollowRoutes();
    // Saves the graph as a JPEG picture (asks where); nothing unless the timeline page is open.
    void SaveGraphImage();

    std::vector<TWRoutePoint> Route1Points, Route2Points;
    bool TimelineShown = false;
    bool GridValuesFromChart = false, RelativeDirections = false;
    int GraphType = 0; // 0 "Map Center", 1 "Vessel Pos", 2 "Cursor Pos", 3 "Route 1", 4 "Route 2"
    std::vector<TWGraphParam> GraphRows;
    double Route1PickerTime = 0.0, Route2PickerTime = 0.0;
    // The main window's chart centre and own-ship position (engine units); false when not known.
    std::function<bool(GeoPoint*)> mapCentre, ownShipPosition;
    // Asks the main window to redraw the chart (the graph's place mark).
    std::function<void()> chartRedraw;
    // The main window shows the routes (its route button is down).
    std::function<bool()> routesShown;

    // --- Alarm conditions page: sets of terms kept in the weather manager's alarm conditions ---
    QToolButton* sbtAlarms = nullptr;
    QWidget* TabSheetAlarms = nullptr;
    QLabel* LabelAlarmsTitle = nullptr;
    QToolButton* WAsbtAddSet = nullptr;
    QToolButton* WAsbtEditSet = nullptr;
    QPushButton* WAbtnDeleteSet = nullptr;
    QListWidget* WAclbSets = nullptr;
    QWidget* WApnlRight = nullptr;
    QToolButton* WAsbtAddTerm = nullptr;
    QToolButton* WAsbtEditTerm = nullptr;
    QPushButton* WAbtnDeleteTerm = nullptr;
    QListWidget* WAlstTerms = nullptr;
    QWidget* WApnlBottom = nullptr;
    QCheckBox* WAchbCondAllParams = nullptr;
    QComboBox* WAcmbCondParam = nullptr;
    QRadioButton* WArbtCondAbove = nullptr;
    QRadioButton* WArbtCondBelow = nullptr;
    QLineEdit* WAedtCondValue = nullptr;
    QComboBox* WAcmbCondUnit = nullptr;
    QLabel* WAlblCondUnit = nullptr;
    QPushButton* WAbtnCondOk = nullptr;
    void ShowAlarmsPage();
    void HideAlarmsPage();
    void FillAlarmSetList();
    void FillAlarmTermList();
    void ShowAlarmTermEditor(const struct TWAlarmTerm* term);
    void UpdateAlarmSetButton();
    // The units of a parameter, the given one chosen, shown after the value editors (a lone unit as a
    // label); how many there are.
    std::size_t ShowAlarmUnits(const struct TWAttribute& p, std::optional<std::int32_t> unit);

    // --- Download request set-up page: a request for the download client from the subscription ---
    QPushButton* WDLbtnDownload = nullptr;
    QWidget* TabDataSetupReq = nullptr;
    QComboBox* WDScmbModel = nullptr;
    QLabel* WDSlblModelDesc = nullptr;
    QLabel* WDSlblPeriod = nullptr;
    QComboBox* WDScmbPeriod = nullptr;
    QLabel* WDSlblTimeStep = nullptr;
    QComboBox* WDScmbTimeStep = nullptr;
    QLabel* WDSlblParams = nullptr;
    QListWidget* WDSclbParams = nullptr;
    QCheckBox* WDSchbCyclones = nullptr;
    QLabel* WDSlblArea = nullptr;
    QLabel* WDSlblEstimatedSize = nullptr;
    QPushButton* WDSbtnStart = nullptr;
    QPushButton* WDSbtnBack = nullptr;
    // The main chart's visible area in degrees and its scale denominator; false when there is no chart.
    std::function<bool(double& north, double& south, double& west, double& east, double& scale)> chartArea;
    void SetupRequestPage();
    void UpdateStartButton();
    void UpdateEstimatedSize();

    // --- Subscription and connection pages, reached from the request set-up page ---
    QPushButton* WDSbtnShowSub = nullptr;
    QPushButton* WDSbtnConfig = nullptr;
    QWidget* TabDataSubscription = nullptr;
    QPlainTextEdit* WDSSmemSub = nullptr;
    QPushButton* WDSSbtnBack = nullptr;
    QWidget* TabDataConfig = nullptr;
    QWidget* WDCpnlCommon = nullptr;
    QGroupBox* WDCrgpHost = nullptr;
    QButtonGroup* WDCrgpHostItems = nullptr;
    QLineEdit* WDCledTimeout = nullptr;
    QLineEdit* WDCledAttSize = nullptr;
    QGroupBox* WDCrgpProtocol = nullptr;
    QButtonGroup* WDCrgpProtocolItems = nullptr;
    QWidget* WDCpnlHTTP = nullptr;
    QGroupBox* WDCrgpProxyType = nullptr;
    QButtonGroup* WDCrgpProxyTypeItems = nullptr;
    QWidget* WDCpnlHTTPManual = nullptr;
    QLineEdit* WDCledProxyServer = nullptr;
    QLineEdit* WDCledProxyPort = nullptr;
    QCheckBox* WDCchbProxyManual = nullptr;
    QWidget* WDCpnlHTTPManualBasic = nullptr;
    QLineEdit* WDCledProxyUser = nullptr;
    QLineEdit* WDCledProxyPassword = nullptr;
    QLabel* WDClblNotSupported = nullptr;
    QPushButton* WDCbtnSave = nullptr;
    QPushButton* WDCbtnBack = nullptr;
    void ShowSubscription();
    void ShowConnectionConfig();

    // --- Request area: the chart's visible area or one marked on it, cut to the model's coverage ---
    QPushButton* WDSbtnMapCoverage = nullptr; // "Select on Map", "Selecting...", "Select Screen"
    QLabel* WDSlblAreaNorth = nullptr;
    QLabel* WDSlblAreaSouth = nullptr;
    QLabel* WDSlblAreaWest = nullptr;
    QLabel* WDSlblAreaEast = nullptr;
    QLabel* WDSlblAreaDegrees = nullptr;
    WeatherArea ModelCoverage;
    WeatherArea ScreenArea;
    bool UseMapArea = false;
    // What the chart draws: the request rectangle and the chosen model's coverage.
    bool ShowWeatherArea = false;
    WeatherArea WeatherAreaShown;
    bool ShowModelCoverage = false;
    // The main window's marking of a rectangle on the chart, limited to an area in square degrees.
    std::function<void(double maxArea)> startAreaMarking;
    std::function<void()> stopAreaMarking;
    // The main cycle hands in the visible chart area while the set-up page is shown.
    void UseScreenAreaForRequest(const WeatherArea& visible);
    void SetRequestArea(const WeatherArea& area);
    void EndAreaSelection(bool selected);
    void WDSbtnMapCoverageClick();
    // The set-up page is the page shown on the data tab.
    bool RequestSetupShown() const;
    // The request rectangle (all zero when there is none) and its size in square degrees.
    WeatherArea CurrentRequestArea() const { return {RequestArea[2], RequestArea[1], RequestArea[3], RequestArea[0]}; }
    double CurrentRequestAreaSize() const { return RequestAreaSize; }
    // --- Download progress: the request-active, save-request, reply-file and download-complete pages ---
    QTimer* DLTimer = nullptr; // 500 ms while a request is polled
    QWidget* TabDataReqActive = nullptr;
    QLabel* WDAlblCaption = nullptr;
    QLabel* WDAlblInstructions = nullptr;
    QLabel* WDAlblReqFileInfo = nullptr;
    QLabel* WDAldsTimerActive = nullptr; // activity indicator, positions 0 to 9
    QProgressBar* WDAprbProgress = nullptr;
    QPushButton* WDAbtnLoadContinue = nullptr;
    QPushButton* WDAbtnCancel = nullptr;
    QWidget* TabDataSaveReq = nullptr;
    QTreeView* WDSVaxdDirectory = nullptr;
    QPushButton* WDSVbtnSelect = nullptr;
    QPushButton* WDSVbtnCancel = nullptr;
    QWidget* TabDataLoadResponse = nullptr;
    QTreeView* WDLRaxdDirectory = nullptr;
    QListWidget* WDLRlsbFiles = nullptr;
    QPushButton* WDLRbtnSelect = nullptr;
    QPushButton* WDLRbtnCancel = nullptr;
    QWidget* TabDataReqComplete = nullptr;
    QLabel* WDRClblFilesCaption = nullptr;
    QLabel* WDRClblFile1 = nullptr;
    QLabel* WDRClblFile2 = nullptr;
    QPushButton* WDRCbtnLoadReturn = nullptr;
    QPushButton* WDRCbtnReturn = nullptr;
    // The name the e-mail request file was saved under (the download manager keeps its folder).
    QString RequestFileName;
    bool SavingSubscriptionRequest = false;
    int ActivityPosition = 0;
    void ShowRequestState(bool newRequest);
    void ShowDownloadComplete();
    void DLTimerTimer();
    void StopDownloadTimer();
    // The data-centre client saved a request file there.
    void RequestFileSaved(const QString& path);
    // Selects a folder in a page's folder tree, as the operator does.
    void SelectFolder(QTreeView* tree, const QString& folder);
    QString SelectedFolder(const QTreeView* tree) const;

    // --- File list and details pages: downloaded files, loading, importing and deleting them ---
    QLabel* WDLlblNoFiles = nullptr;
    QGroupBox* WDLgrpSelected = nullptr;
    QPushButton* WDLbtnDelete = nullptr;
    QPushButton* WDLbtnSelInfo = nullptr;
    QPushButton* WDLbtnCurInfo = nullptr;
    QPushButton* WDLbtnDelOld = nullptr;
    QPushButton* WDLbtnImport = nullptr;
    QWidget* TabDataDetails = nullptr;
    QGroupBox* WDDgrpDetails = nullptr;
    QLabel *WDDlblModel = nullptr, *WDDlblDescription = nullptr, *WDDlblPeriod = nullptr,
           *WDDlblCyclone = nullptr, *WDDlblParams = nullptr, *WDDlblNorth = nullptr, *WDDlblSouth = nullptr,
           *WDDlblWest = nullptr, *WDDlblEast = nullptr;
    // The captions beside the values above, and "Area:".
    std::vector<QLabel*> DetailCaptions;
    QLabel* WDDcapCyclone = nullptr;
    QPushButton* WDDbtnBack = nullptr;
    void ShowFileDetails(bool current);
    // Shows the coverage of the file in grid row `row` (0 is the header row) on the chart.
    void WDLsgrFilesSelectCell(int row);
    // Closes the data tab and shrinks the window.
    void HideDataView();
    // The age state of a listed row (0 current, 1 ageing, 2 expired), -1 for no row.
    int FileRowAge(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The options bar's controls in the left part's width, whatever the language's words.
    void FitOptionsBar();

private:
    // The window's messages in the operator's language.
    static QString Tr(const char* key, const char* english);
    void BuildLeft();
    void BuildRight();
    void PlaceAtBottom(int width, int height);
    void OpenPage(QToolButton* button, QWidget* page, int width, int height);
    // Ends a request-area marking on the chart and takes the coverage and request outlines off it.
    void HideChartMarks();
    // HideChartMarks, and the route dialog leaves its weather departure mode.
    void ReleaseChartMarks();
    // The page buttons other than kept go up, each page closing as its own button would close it.
    void ReleasePageButtons(QToolButton* kept);
    // The left edge in line with the chart's (ResetView).
    void PlaceLeftEdge();
    // The width of the chart area on the screen.
    int ChartAreaWidth() const;
    void BuildTimeControl();
    void InitTimeControl();
    // Steps the display time by days; "Now"; the pickers; the track bar.
    void StepForecastTime(double days);
    void WbtnTimeNowClick();
    void WdtpDateTimeChange();
    void WtbTimeChange(int position);
    // Places both routes' ships at the time when the routes are shown.
    void PositionRoutesAt(double time);
    void FormHide();
    // The easy buttons and/or the custom controls from the weather manager's settings.
    void FillViewControls(bool easy, bool custom);
    void BuildEasyView();
    void FillEasyView();
    void ApplyEasyView();
    // An easy button was clicked: the area buttons it excludes go up, then the view is applied.
    void EasyButtonClicked(QToolButton* button);
    void BuildCustomView();
    // The custom view's controls from the display settings, and back.
    void FillCustomView();
    void ApplyCustomView();
    void CustomValuesChanged();
    void btnViewModeClick();
    void ShowEasyView();
    void BuildTimeline();
    void BuildGraphPicture();
    void BuildRouteTimePanel();
    void LeaveTimeline();
    void BuildGraphRows();
    void FillParamGrid();
    void ApplySeriesVisibility();
    void ShowRowValues();
    void ParamCellClicked(int row);
    // Space on a check cell toggles it as a click does; with the external video shown a key only brings
    // the monitor back.
    void sgParamsKeyPress(int key);
    // "(Periods)", the last row, is checked.
    bool PeriodsShown() const;
    // A row's magnitude with its unit, in the graph's number format ("%.1f" for waves).
    QString ValueText(const TWGraphParam& row, double value, const QString& unit) const;
    // "Unknown", nothing, "Alarm" or "Cyclone!"; from 4 on the cell keeps its text.
    void ShowAlarmZoneValue(QTableWidgetItem* cell, double value);
    void dtpRouteChange(QObject* sender);
    void SetGraphSeries(const std::vector<TWAttribute>& attributes,
                        const std::vector<std::vector<s_TimeSeriesPoint>>& series);
    void BuildLegendPage();
    void BuildUnitsPage();
    void ShowLegendPage();
    void ShowUnitsPage();
    void cmbLegendChange();
    // A units list changed: its code goes to the classes of its group.
    void UnitListChanged(QComboBox* list);
    void WUchbWindKnotsClick();
    bool SettingUnits = false;
    void BuildFilePages();
    void WDLbtnLoadClick();
    void WDLbtnImportClick();
    void WDLbtnDeleteClick();
    void WDLbtnDelOldClick();
    void WDDbtnBackClick();
    // The selected row's entry of the download manager's list; -1 when none.
    int SelectedFileIndex() const;
    void StartForecastLoad(const QString& file);
    void LoadCycloneData(const QString& file);
    // Shows an area on the chart, or hides it.
    void ShowAreaOnChart(const WeatherArea& area, bool shown);

    std::vector<TWParam> Params;
    bool SettingTimeControl = false;
    bool UpdatingViewControls = false;
    bool SettingRouteTimes = false;
    std::array<std::array<std::int64_t, 3>, 2> routesSeen_{};
    int cursorLon_ = 0, cursorLat_ = 0;
    bool cursorKnown_ = false;
    std::thread loadThread_;
    std::atomic<int> loadPercent_ = 0;

    // Alarm conditions page.
    void BuildAlarmsPage();
    void WAsbtAddSetClick();
    void WAsbtEditSetClick();
    void WAbtnDeleteSetClick();
    void WAclbSetsClickCheck();
    void WAsbtAddTermClick();
    void WAsbtEditTermClick();
    void WAbtnDeleteTermClick();
    void WAchbCondAllParamsClick();
    void WAcmbCondParamChange();
    void WAbtnCondOkClick();
    void ApplyAlarmChange();
    void SetAlarmSetLine(int row, const QString& text);
    std::vector<std::int32_t> AlarmUnitCodes;
    bool FillingAlarmLists = false;

    // Download request set-up page.
    void BuildRequestPage();
    void WDScmbModelClick();
    void WDSbtnStartClick();
    // Sends the data request, or the subscription request when null, and follows it.
    void SendRequest(const WeatherRequest* request);
    const WeatherSub_Product* SelectedProduct() const;
    std::vector<int> SelectedParamIds;
    double RequestArea[4] = {0, 0, 0, 0}; // north, south, west, east in degrees
    double RequestAreaSize = 0.0;         // square degrees
    double MaxRequestArea = 0.0;

    // Subscription and connection pages.
    void BuildConfigPages();
    void AddRadioItems(QGroupBox* box, QButtonGroup* group, const QStringList& items);
    void WDSbtnShowSubClick();
    void WDSSbtnBackClick();
    void WDSbtnConfigClick();
    void WDCbtnBackClick();
    void WDCrgpProtocolClick();
    void WDCrgpProxyTypeClick();
    void WDCchbProxyManualClick();
    void WDCbtnSaveClick();

    // Request area.
    void BuildAreaPanel();
    bool VisibleArea(WeatherArea& area) const;
    void UseModelArea(const WeatherSub_Product* product);
    void InvalidateArea(const QString& text);
    void ShowAreaEdges();
    void SetWeatherAreaShown(bool shown);
    // Download progress pages.
    void BuildDownloadPages();
    void ShowManagerError();
    void ShowDataPage(QWidget* page);
    void PrepareSaveRequestPage();
    void PrepareLoadResponsePage();
    void WDSVbtnSelectClick();
    void WDAbtnLoadContinueClick();
    void WDAbtnCancelClick();
    void WDLRaxdDirectoryChange();
    void WDLRbtnSelectClick();
    void WDRCbtnLoadReturnClick();
    void SetActivityVisible(bool visible);
    std::shared_ptr<WeatherRequest> PendingDataRequest;
    QFileSystemModel* FolderModel = nullptr;
};

// The proposed name of a weather graph picture taken at a moment.
QString WeatherGraphFileName(const QDateTime& at);
