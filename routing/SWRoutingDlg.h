// The weather-routing window: three pages of which code shows one (the weather graph along the route, the
// route tables, the request form). It also holds the client's state: it owns the routing manager, knows the
// exchange folder of the routing service, reads and writes SWRouting.ini, polls the exchange folder and
// turns received answers into routes. Created at start, hidden, lives until exit; GUI thread only.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class RoutingGraphView;
class RoutingTablesView;
class SWRoutingManager;

class TSWRoutingDlg : public QWidget {
public:
    explicit TSWRoutingDlg(QWidget* owner = nullptr);
    ~TSWRoutingDlg() override;

    // The routes, their answers and limits; made and deleted with the window.
    SWRoutingManager* routingManager = nullptr;

    // --- The window and its settings (SWRouting.ini in the program folder).
    void LoadSettings();
    void SaveSettings();
    // The main window made the primary (1) or secondary (2) route the edited route.
    void SetActiveRoute(int slot);
    // The primary and the secondary route changed roles.
    void SwapRoutes();
    bool IsRequestPageActive() const;
    bool IsEnabled() const { return enabled; }
    // A two-line result or failure on the main window's message panel with "OK".
    static void ShowInfoMessage(const std::string& line1, const std::string& line2, int seconds);
    void FormShow();
    void FormHide();

    // --- Request page.
    void ShowNewRequest();
    // Builds the request of the edited route and writes it into the exchange folder (demo mode: copies a
    // canned answer); path is set to the request file about to be written.
    bool WriteRequest(QString& path);
    void btnReqSendClick();
    void btnReqCancelClick();
    void cmbReqPriorityChange();
    void udReqMaxWavesClick();
    void udReqSpeedMinClick();
    void udReqSpeedMaxClick();

    // --- Graph and table pages (their content is built by the graph and table code).
    void ShowGraph();
    void ShowTables();
    // At least 332 pixels high (the request page's height does not carry over), the page shown, the
    // window at the bottom of its monitor.
    void FitResultPage(QWidget* page);
    // The manager's limits on both pages' limit rows.
    void ShowLimits();
    // The content of the graph and table pages, made once the pages exist.
    RoutingGraphView* graphView = nullptr;
    RoutingTablesView* tablesView = nullptr;

    // --- Exchange folder and received routes.
    void PollExchangeFolder();
    bool IsImportingResponse() const { return importingResponse; }
    void SetReceivedRoute(int number, const std::string& name);
    void SelectReceivedRoute();

    // State of the client.
    QString exchangeFolder; // ends with a separator
    bool demoMode = false;
    bool enabled = false;
    bool useContainers = false;
    int shownSlot = 1;
    int receivedRouteNumber = 0;
    std::string receivedRouteName;
    bool importingResponse = false;

    QStackedWidget* PageControlMain = nullptr;

    // Graph page: parameter list with the day spinner, the graph, the bottom bar with the limits.
    QWidget* TabSheetGraph = nullptr;
    QTableWidget* sgParams = nullptr;
    QLineEdit* WGedtDays = nullptr;
    QSpinBox* WGudDays = nullptr;
    QLabel* LabelGraphDays = nullptr;
    QFrame* CMapWeatherGraph = nullptr; // host of the weather graph
    QPushButton* btnGTables = nullptr;
    QPushButton* btnGLimits = nullptr;
    QPushButton* btnGSave = nullptr;
    QLineEdit* edGWindAlarm = nullptr;
    QLabel *lblGWindAlarm = nullptr, *lblGWaveAlarm = nullptr;
    QSpinBox* udGWindAlarm = nullptr;
    QLineEdit* edGWaveAlarm = nullptr;
    QSpinBox* udGWaveAlarm = nullptr;

    // Table page: route summary, splitter, leg table, the bottom bar with the limits.
    QWidget* TabSheetTable = nullptr;
    QTableWidget* sgRouteSum = nullptr;
    QSplitter* TableSplitter = nullptr;
    QTableWidget* sgRouteTab = nullptr;
    QPushButton* btnTGraph = nullptr;
    QPushButton* btnTLimits = nullptr;
    QPushButton* btnTSave = nullptr;
    QLineEdit* edWindAlarm = nullptr;
    QLabel *lblWindAlarm = nullptr, *lblWaveAlarm = nullptr;
    QSpinBox* udWindAlarm = nullptr;
    QLineEdit* edWaveAlarm = nullptr;
    QSpinBox* udWaveAlarm = nullptr;

    // Request page.
    QWidget* TabSheetRequest = nullptr;
    QLineEdit* edtReqRtName = nullptr;
    QDateEdit* dtpReqDepartDate = nullptr;
    QTimeEdit* dtpReqDepartTime = nullptr;
    QComboBox* cmbReqPriority = nullptr;
    QTabWidget* PageControlReqSet = nullptr;
    QWidget* TabReqLoading = nullptr;
    QWidget* TabReqOptimizer = nullptr;
    QWidget* TabReqCosts = nullptr;
    QLineEdit* edtReqDraught = nullptr;
    QLineEdit* edtReqTrim = nullptr;
    QLineEdit* edtReqDispl = nullptr;
    QLineEdit* edtReqLCG = nullptr;
    QLineEdit* edtReqTPI = nullptr;
    QLineEdit* edtReqContainers = nullptr;
    QLabel* lblReqContainers = nullptr;
    QLabel* lblReqArrival = nullptr;
    QDateEdit* dtpReqArriveDate = nullptr;
    QTimeEdit* dtpReqArriveTime = nullptr;
    QCheckBox* chbReqMaxWaves = nullptr;
    QSpinBox* udReqMaxWaves = nullptr;
    QLineEdit* edtReqMaxWaves = nullptr;
    QSpinBox* udReqSpeedMin = nullptr;
    QLineEdit* edtReqSpeedMin = nullptr;
    QSpinBox* udReqSpeedMax = nullptr;
    QLineEdit* edtReqSpeedMax = nullptr;
    QComboBox* cmbReqAccuracy = nullptr;
    QComboBox* cmbReqGeoSpread = nullptr;
    QLineEdit* edtReqFuelCosts = nullptr;
    QLineEdit* edtReqDayCosts = nullptr;
    QLineEdit* edtReqEarlyCosts = nullptr;
    QLineEdit* edtReqLateCosts = nullptr;
    QPushButton* btnReqSend = nullptr;
    QPushButton* btnReqCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildGraphPage();
    void BuildTablePage();
    void BuildRequestPage();
    void DecideExchangeFolder();
    // The shown page again while the window is visible and the slot holds a route; else the window hides.
    void RefreshOrHide(int slot);

    bool closing_ = false; // being destroyed: no hide handling any more
};

extern TSWRoutingDlg* SWRoutingDlg;

// The routing manager of the window; none while the window does not exist.
SWRoutingManager* RoutingManager();

// SWRouting.ini in the program folder.
QString SWRoutingIniPath();
// The folder of received answers ("Routing" in the program folder), with a trailing separator.
QString ReceivedAnswersFolder();
