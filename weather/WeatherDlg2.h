// The weather window: the forecast files of the weather folder with their loading, what the weather layer
// shows, the forecast time, the legend and units pages, and the weather under the chart cursor.
#pragma once

#include "weather/WeatherParams.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class Weather_Sub_Main;
class Weather_Sub_Product;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;
class QToolButton;

class TWeatherDlg2 : public QWidget {
    Q_OBJECT
public:
    explicit TWeatherDlg2(QWidget* owner = nullptr);
    ~TWeatherDlg2() override;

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
    // The forecast and cyclone files of the weather folder.
    void FillFileList();

    // Called when the window hides, so that the main window's weather buttons go up.
    std::function<void()> onHidden;

    // Left part: main page (time, view, options) and message page.
    QStackedWidget* PageControlLeft = nullptr;
    QWidget* TabSheetLeftMain = nullptr;
    QWidget* TabSheetMessage = nullptr;
    QLabel* StaticTextMessage = nullptr;
    QProgressBar* pbLoad = nullptr;
    QPushButton* btnMessageOk = nullptr;
    QWidget* PanelTimeControl = nullptr;
    QSlider* tbTime = nullptr;
    QLabel* lblTime = nullptr;
    QWidget* TabSheetVisEasy = nullptr;
    std::vector<QCheckBox*> easyButtons; // one per loaded parameter
    QLabel* lblCursorInfo = nullptr;
    QComboBox* cmbCursorInfo = nullptr;
    QLabel* lblReadout = nullptr;
    QToolButton* sbtLegend = nullptr;
    QToolButton* sbtData = nullptr;
    QToolButton* sbtUnits = nullptr;
    // Right part: legend, units and data pages.
    QStackedWidget* PageControlClient = nullptr;
    QWidget* TabSheetLegend = nullptr;
    QLabel* lblLegend = nullptr;
    QWidget* TabSheetUnits = nullptr;
    std::vector<QComboBox*> unitLists; // one per loaded parameter with a choice of units
    QWidget* TabSheetData = nullptr;
    QTableWidget* WDLsgrFiles = nullptr;
    QPushButton* btnLoad = nullptr;
    QLabel* lblFileDetails = nullptr;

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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildLeft();
    void BuildRight();
    void PlaceAtBottom(int width, int height);
    void OpenPage(QToolButton* button, QWidget* page, int width, int height);
    void InitTimeControl();
    void FillViewControls();
    void FillLegend();
    void FillUnits();
    void TimeChanged(int index);
    void EasyToggled(std::int32_t paramClass, bool on);
    void LoadClicked();
    void SetFileStatus(const QString& file, const QString& status);
    QString SelectedFile() const;

    std::vector<TWParam> Params;
    std::vector<double> timeSteps_;
    bool SettingTimeControl = false;
    bool UpdatingViewControls = false;
    int cursorLon_ = 0, cursorLat_ = 0;
    bool cursorKnown_ = false;
    std::thread loadThread_;
    QString loadingFile_;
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
    const Weather_Sub_Product* SelectedProduct() const;
    std::shared_ptr<Weather_Sub_Main> Subscription;
    std::vector<int> SelectedParamIds;
    double RequestArea[4] = {0, 0, 0, 0}; // north, south, west, east in degrees
    double RequestAreaSize = 0.0;         // square degrees
    double MaxRequestArea = 0.0;
};

// The weather folder: where forecast and cyclone files are kept.
QString WeatherFolder();
