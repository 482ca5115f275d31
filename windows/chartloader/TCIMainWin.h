// The Chart Loader window: picks a source folder, tells what it holds, loads it on the loading thread with
// progress and log, and owns the process-wide objects of chart loading.
#pragma once

#include "chartloader/LoaderJobView.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Records.h"
#include "senc/SencJobView.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPoint;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class OstrelInstallManager;
class OstrelS63Manager;
class QTreeView;
class SetupManager;
class TFormReadme;

class TCIMainWin : public QWidget, public LoaderJobView, public SencJobView {
public:
    explicit TCIMainWin(QWidget* owner = nullptr);
    ~TCIMainWin() override;

    // Creates the loader's objects once, at start; problems go to LabelMessage.
    void Init();

    // The jobs' progress record, the S-57 importer and the job flags, shared with the jobs this window
    // starts.
    LoadProgressState LoadProgress;
    // Made by Init, deleted with the window after its jobs ended: the SENC jobs' manager, the chart-service
    // tools' manager (null without them) and the CM-93 v3 set-up.
    OstrelInstallManager* ostrelInstallManager = nullptr;
    OstrelS63Manager* ostrelS63Manager = nullptr;
    SetupManager* setupManager = nullptr;

    // Folder tree and source detection.
    void DirListCDChange();
    void DetectSource();
    // A running job, or a question of the load about to start, works on the source detected for it: the
    // folder tree's changes and re-detections wait until it is done.
    bool SourceDetectionHeld() const { return LoadProgress.LoadInProgress || QuestionsOpen > 0; }
    void ShowAIOSource();
    void ShowEncStick();
    void ShowNautiskSet();
    void ShowChartCoSet();
    void ShowS63Media();
    void ShowS63Source(bool read, S63_CD* medium);
    void ShowS57Source();
    // Selects a folder in the folder tree (the tree's change then detects it).
    void SelectFolder(const QString& folder);

    // Loading.
    void ButtonLoadChartsS63Click();
    void ButtonLoadChartsS57Click();
    // Multi-media S-63 set: the chosen exchange sets of the medium in hand.
    void ButtonLoadChartsS63MediaClick();
    void CheckListBoxMediaClickCheck(QListWidgetItem* item);
    void ButtonMediaSelectClick();
    void CheckListBoxMediaClick();
    // The media list's hint: the full text of the item under the mouse when the list cuts it off.
    void CheckListBoxMediaMouseMove(const QPoint& at);
    void ButtonMediaDetailsClick();
    void ButtonReturnClick();
    void ButtonProcessingStopClick();
    void ButtonMessageOkClick();
    void LockDatabase(const std::string& name);
    // "Finalize now": finalises the database whose last loading session was interrupted.
    void ButtonFinalizeClick();
    // Update notices of the chart update monitor and 1-click loading of what it found.
    struct UpdateNotice {
        std::string folder, secondFolder, text, database;
    };
    void StartUpdateMonitor(const std::string& folder, const std::string& secondFolder);
    // A notice waits; a visible loader drops it (the operator is there already).
    bool HasUpdateNotice();
    UpdateNotice TakeUpdateNotice();
    void OneClickLoad(const std::string& folder, const std::string& secondFolder);
    // Deletes one cell of a database on the worker thread, from the chart library, which comes back after.
    void DeleteCell(const std::string& database, const std::string& cell);

    // S-57 load options: which cells, into which database.
    // Ctrl+S: shows the full-verification boxes in place of the monitoring switch.
    void FormKeyDown();
    // The Ignore and full-verification boxes of the three source pages: each trio moves together, ignoring
    // errors means no full verification, and the verifier registered follows them.
    void CheckBoxIgnoreErrorsClick(QCheckBox* sender);
    void CheckBoxFullVerifyClick(QCheckBox* sender);
    void CheckBoxS57LoadAllClick();
    void ButtonS57SelAllClick();
    void ButtonS57SelNoneClick();
    void CheckListBoxS57CellsClickCheck(QListWidgetItem* item);
    void CheckBoxS57SelDBClick();
    void ComboBoxS57SelDBChange();
    // The destination database of a plain S-57 load from the operator's text: "(S57 <text>)" with every
    // character other than letters, digits, blanks, '-' and '_' made a blank, or "(S57)" when nothing is
    // left. `cleaned` receives the text as it should then read.
    static std::string S57DestinationName(const QString& text, QString* cleaned, bool* replaced);
    // A message box of the loader titled "Skarvon Chart Loading".
    void Message(const std::string& text) const override;
    void UnlockDatabase();

    // CM-93 v3 databases: the probe of the selected folder (false when it holds none), the page from the
    // examination, and Start (install and update on the CM-93 load thread, removal here).
    bool ProbeCM93Source();
    void ShowCM93Database();
    void btnDBExecuteClick();
    // Answers a question in a system-modal box with its own caption (the loader's caption when empty).
    bool AskCaption(const std::string& text, const char* caption) const override;
    void MessageCaption(const std::string& text, const char* caption) const;

    // Sizing: 1015 pixels wide; the load and certificate pages keep their height, the others only grow.
    void SetSizeAndDock(int width, int height);
    // The result colour pairs for the main window's palette (1 day, 2 dusk, 3 night) and its dialog colours.
    void ApplyPalette(int palette, const std::vector<std::uint32_t>& colours);
    void TabMainShow();
    void TabLoadChartsShow();
    void TabProcessingShow();
    void TabLogsShow();
    // Shows the session log of the day chosen on the "View Logs" page.
    void ListBoxLogDatesClick();
    // The README.TXT of the source shown, in the readme window.
    void ButtonReadmeClick();

    // Certificates page: the certificates of the store, their keys beside the stored key texts.
    void TabCertificatesShow();
    void ListCertificates();
    void ShowCertificate();
    void ListBoxCertsClick();
    void ButtonCertTrustClick();
    void ButtonCertDelClick();
    void ButtonCertAddClick();
    // The key of the chosen row; null without a usable row.
    const S63_PublicKey* SelectedCertificate() const;

    // Progress page.
    void TimerProgressTimer();
    void FlushLog();
    void AddLogLine(const std::string& text, bool timeStamped, bool keep);
    void AppendToLastLogLine(const std::string& text);

    // The information overlay: installed as the SENC database "AIO" from the source shown, and removed.
    void StartSencImport();
    void ButtonResetDbClick();
    void TimerOstrelLoadTimer();

    // The processing page as the loader's jobs show themselves on it, and what they leave with the window.
    QWidget* JobWidget() override;
    void ShowJobInitiating(bool abortable) override;
    void ShowJobStep(const std::string& caption, int position) override;
    void ShowJobWaiting(const std::string& caption, int position, const std::string& wait,
                        bool aborted) override;
    void ShowJobFinished(const char* finished, bool aborted) override;
    void HideJobView() override;
    bool IsInterruptedDatabase(const std::string& database) const override;
    void ForgetInterruptedDatabase() override;
    void LeaveUpdateNotice(const std::string& folder, const std::string& secondFolder,
                           const std::string& text, const std::string& database) override;

    // The processing page as the SENC jobs show themselves on it.
    void BeginSencJob() override;
    void ShowSencLine(const std::string& line) override;
    void ShowSencStage(const std::string& text) override;
    void ShowSencProgress(int percent) override;
    void StartSencPolling() override;
    void TurnSencSpiral() override;
    void StopSencPolling() override;
    void ReloadSencDatabase() override;
    void OfferSencReturn() override;

    // Main page and its sub-pages.
    QStackedWidget* PageControlMain = nullptr;
    QWidget* TabMain = nullptr;
    QTabWidget* PageControlMainSub = nullptr;
    QWidget* TabLoadCharts = nullptr;
    QWidget* TabLogs = nullptr;
    QWidget* TabCertificates = nullptr;
    QWidget* PanelChartsLeft = nullptr;
    QLabel* Label1 = nullptr;
    QTreeView* DirListCD = nullptr;
    QStackedWidget* PageControlChartRight = nullptr;
    // No source.
    QWidget* TabChartNoSource = nullptr;
    QLabel* LabelNoSource = nullptr;
    // S-63 set.
    QWidget* TabChartS63 = nullptr;
    QLabel* LabelS63Name = nullptr;
    QLabel* LabelPubDate = nullptr;
    QLabel* LabelNumCells = nullptr;
    QLabel* LabelConfidence = nullptr;
    QPlainTextEdit* MemoConfDetails = nullptr;
    QPushButton* ButtonLoadChartsS63 = nullptr;
    QPushButton* ButtonReadme = nullptr;
    QCheckBox* CheckBoxIgnoreErrors = nullptr;
    QCheckBox* CheckBoxFullVerify = nullptr;
    QCheckBox* cbUpdateMonitorDisable = nullptr;
    QPushButton* ButtonResetDb = nullptr;
    QPushButton* ButtonReturn = nullptr;
    // Plain S-57 data.
    QWidget* TabChartS57 = nullptr;
    QLabel* LabelS57Line1 = nullptr;
    QLabel* LabelS57Line2 = nullptr;
    QPushButton* ButtonLoadChartsS57 = nullptr;
    QPushButton* ButtonReadme2 = nullptr;
    QCheckBox* CheckBoxIgnoreErrors2 = nullptr;
    QCheckBox* CheckBoxFullVerify2 = nullptr;
    QListWidget* CheckListBoxS57Cells = nullptr;
    QPushButton* ButtonS57SelAll = nullptr;
    QPushButton* ButtonS57SelNone = nullptr;
    QCheckBox* CheckBoxS57LoadAll = nullptr;
    QCheckBox* CheckBoxS57SelDB = nullptr;
    QLabel* LabelS57SelDB = nullptr;
    QLineEdit* EditS57SelDB = nullptr;
    QComboBox* ComboBoxS57SelDB = nullptr;
    QPushButton* ButtonS57ResetDb = nullptr;
    // CM-93 v3 database medium.
    QWidget* TabChartCM93v3 = nullptr;
    QLabel* FoundHeader = nullptr;
    QLabel* FoundText = nullptr;
    QLabel* lblAlternativer = nullptr;
    QRadioButton* radInstall = nullptr;
    QLabel* lblInstall = nullptr;
    QRadioButton* radUpdate = nullptr;
    QLabel* lblUpdate = nullptr;
    QRadioButton* radRemove = nullptr;
    QLabel* lblRemove = nullptr;
    QPushButton* btnDBExecute = nullptr;
    // Chart-service stick, Nautisk Forlag or ChartCo set.
    QWidget* TabChartTrummel = nullptr;
    QWidget* PanelOstrelLeft = nullptr;
    QLabel* LabelOstrelTitle = nullptr;
    QLabel* LabelOstrelPubDate = nullptr;
    QPushButton* ButtonOstrelLoadCharts = nullptr;
    QPushButton* ButtonOstrelReadme = nullptr;
    QCheckBox* CheckBoxKelvaskLoadAIO = nullptr;
    QCheckBox* cbUpdateMonitorDisable2 = nullptr;
    QWidget* PanelOstrelOpArea = nullptr;
    QLabel* ImageOstrelOpArea = nullptr;
    // Multi-media S-63 set.
    QWidget* TabChartS63Media = nullptr;
    QLabel* LabelS63MediaName = nullptr;
    QLabel* LabelS63MediaDate = nullptr;
    QLabel* LabelS63MediaRegional = nullptr;
    QListWidget* CheckListBoxMedia = nullptr;
    QPushButton* ButtonLoadChartsS63Media = nullptr;
    QPushButton* ButtonMediaDetails = nullptr;
    QPushButton* ButtonMediaSelect = nullptr;
    QCheckBox* CheckBoxIgnoreErrors3 = nullptr;
    QCheckBox* CheckBoxFullVerify3 = nullptr;
    QPushButton* ButtonMediaResetDb = nullptr;
    // Logs and certificates.
    QListWidget* ListBoxLogDates = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QListWidget* ListBoxCerts = nullptr;
    QLabel* LabelCertList = nullptr;
    QPushButton* ButtonCertTrust = nullptr;
    QPushButton* ButtonCertDel = nullptr;
    QPushButton* ButtonCertAdd = nullptr;
    QLabel* LabelCertNone = nullptr;
    QWidget* PanelCertR = nullptr;
    QLabel* LabelCertContents = nullptr;
    QLabel* LabelCertMatch = nullptr;
    QPlainTextEdit* MemoCertCRT = nullptr;
    QPlainTextEdit* MemoCertTXT = nullptr;
    QLabel* LabelCertHelp = nullptr;
    TFormReadme* FormReadme = nullptr;
    // Processing.
    QWidget* TabProcessing = nullptr;
    QLabel* LabelProcessing = nullptr;
    QLabel* LabelETA = nullptr;
    QPushButton* ButtonProcessingStop = nullptr;
    QProgressBar* ProgressBarLoad = nullptr;
    QLabel* LedSpiralProcessing = nullptr;
    QPlainTextEdit* MemoProcessing = nullptr;
    // Finalize.
    QWidget* TabFinalize = nullptr;
    QLabel* LabelFinalize1 = nullptr;
    QLabel* LabelFinalize2 = nullptr;
    QLabel* LabelFinalize3 = nullptr;
    QLabel* LabelFinalize4 = nullptr;
    QLabel* LabelFinalize5 = nullptr;
    QPushButton* ButtonFinalize = nullptr;
    QPushButton* ButtonFinalizePostpone = nullptr;
    // Message.
    QWidget* TabMessage = nullptr;
    QLabel* LabelMessage = nullptr;
    QPushButton* ButtonMessageOk = nullptr;

    QTimer* TimerProgress = nullptr;
    QTimer* TimerOstrelLoad = nullptr;

    std::string SessionLogPath;
    std::string SourceFolder;
    std::string InterruptedDatabase;
    std::string InterruptedDatabaseFolder;
    std::string ReadmePath;
    int LastHintItem = -1;
    bool InterruptedFound = false;
    bool InitFailed = false;
    std::string LockedDatabase;
    // The database a load job writes that was not installed before it: opened and ticked when the job ends,
    // so that the charts just loaded show.
    std::string NewDatabase;
    std::recursive_mutex NoticeLock;
    std::string NoticeFolder, NoticeSecondFolder, NoticeText, NoticeDatabase;
    bool OneClickActive = false;
    std::string NextSourceFolder;
    bool CloseWhenFinished = false;
    bool Positioning = false;
    int MinHeight = 399;
    int FixedHeight = 0;
    bool IncludeAioPending = false;
    // The operator switched the 1-click chart update monitor off (setting "disable_chart_update_monitor").
    bool UpdateMonitorDisabled = false;
    // Result colour pairs (background, text): light red, yellow and green by day, the window colour at dusk
    // and night; the text always the window-text colour.
    QColor ErrorColour, ErrorTextColour, WarningColour, WarningTextColour, GoodColour, GoodTextColour;

    // Release and re-attachment of a chart database in place of the main window's own.
    std::function<bool(const std::string& name)> releaseChartDatabase;
    std::function<void(const std::string& name)> reattachChartDatabase;
    // Message boxes of the load actions (system-modal boxes by default).
    std::function<void(const std::string& text)> showMessage;
    std::function<bool(const std::string& text)> askYesNo;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InitCM93Setup();
    void FreeCM93Setup();
    void BuildControls();
    // Writes a reading text on the no-source page and shows it.
    void ReadingText(const char* text);
    void NoSource(const std::string& text);
    // After the reading text, the medium read from the source folder; null when there is no manager or the
    // read fails (its reason shown).
    S63_CD* ReadMedium(const char* reading, bool s57, bool aio);
    // The medium's confidence of authenticity and its details.
    void ShowConfidence(const S63_CD& m);
    // OK and Cancel instead of Yes and No with `okCancel`.
    bool Ask(const std::string& text, bool okCancel = false) const;
    bool Question(const std::string& text, const char* caption, bool okCancel) const;
    // The button pressed in a plain box without icon; `buttons` are QMessageBox buttons.
    static int ShowBox(const std::string& text, const char* caption, int buttons);
    // Questions on the screen (their message loops run the folder tree's changes).
    mutable int QuestionsOpen = 0;
    // Asks before a database the chart shows is taken away for a load; true when it is not shown.
    bool ConfirmDatabaseUnavailable(const std::string& name) const;
    void ApplyVerifierRule(QCheckBox* box) const;
    // Checks or clears every listed S-57 cell, and the cells to load with them.
    void SelectS57Cells(bool on);
    // The page of a stick, Nautisk or ChartCo set; without the layout the plain S-63 page.
    void ShowDistributorSet(const char* reading, const char* title, bool S63_CD::*layout,
                            bool showsMonitorSwitch);
    // The size limits that follow FixedHeight and MinHeight.
    void ApplySizeLimits();
    void Dock();
    void ConnectS57Options();
    // Registers the verifier the full-verification boxes ask for.
    void ApplyVerifierChoice();
    void ConnectMediaPage();
    // The media page's select button and LOAD CHARTS after the ticks changed.
    void UpdateMediaButtons();

    QFileSystemModel* folderModel_ = nullptr;
    int ledPosition_ = 0;
    bool noticeHeld_ = false;
};

// The one Chart Loader window; null until created.
extern TCIMainWin* CIMainWin;
// Shows the Chart Loader window when there is one.
void ShowChartLoader();
