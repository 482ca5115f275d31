// The Chart Loader window: controls, start-up of the loader's objects, showing and closing, and the
// processing page fed by the progress record.
#include "windows/chartloader/TCIMainWin.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/FormCC.h"
#include "chartloader/ChartLoadThread.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "chartloader/SetupManager.h"
#include "windows/chartloader/TFormReadme.h"
#include "common/SystemUtils.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S57Importer.h"
#include "exchangeset/S63Manager.h"
#include "platform/win/ProgramFolder.h"
#include "senc/DravnSyncManager.h"
#include "senc/OstrelInstallManager.h"
#include "senc/OstrelS63Manager.h"
#include "senc/SdkVersions.h"
#include "senc/Splash.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

// Builds a window of stacked pages in code and runs chart loads from it. Init creates the loader's
// objects and leaves start-up problems as text in LabelMessage; showEvent reads that text and
// InterruptedFound to choose the page that opens. A load button checks the medium, asks the
// operator, has LockDatabase release the target database and then starts a worker thread. While
// the job runs, TimerProgressTimer copies position and log lines from the shared LoadProgress
// record to the processing page, and an abort travels back through a flag in the same record.
// UnlockDatabase undoes LockDatabase, and the destructor waits for running jobs before it frees
// anything they use.
TCIMainWin* CIMainWin = nullptr;

// Does not create the window: while CIMainWin is null the call has no effect.
void ShowChartLoader()
{
    if (CIMainWin)
        CIMainWin->show();
}

namespace {

// fromStdString reads the bytes as UTF-8, so names and messages built in another code page would
// show replacement characters for their accented letters.
QString QTCIMainWin(const std::string& text)
{
    return QString::fromStdString(text);
}

// Creates a child control with an object name and a fixed rectangle. A null caption leaves the
// text untouched, which is how controls such as line edits and panels are made.
template <class T> T* Make(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    // The requires test compiles the caption step only for control types that have setText. A
    // QTreeView or a plain QWidget simply skips it, so one template serves them all.
    if constexpr (requires { control->setText(QString()); })
        if (caption)
            control->setText(QString::fromLatin1(caption));
    control->setGeometry(geometry);
    return control;
}

// The stack takes ownership of the page and makes the first one added its current page. The order
// of the Page calls therefore decides what shows before any code switches: TabMain outside,
// TabChartNoSource inside.
QWidget* Page(QStackedWidget* control, const char* name)
{
    auto* page = new QWidget(control);
    page->setObjectName(QString::fromLatin1(name));
    control->addWidget(page);
    return page;
}

// Whether the chart manager has a database of that name installed, open or not.
bool DatabaseInstalled(const std::string& name)
{
    // Without a map manager the answer is no. An empty name also gives no, which UnlockDatabase
    // relies on when NewDatabase has been left empty.
    if (!g_MapManager || name.empty())
        return false;
    for (int i = 0; i < g_MapManager->GetInstalledDatabaseCount(); ++i) {
        // A new string for each index: if a lookup fills in nothing it stays empty and cannot
        // equal name, which is known to be non-empty here.
        std::string installed;
        g_MapManager->GetInstalledDatabaseName(i, installed, nullptr);
        if (installed == name)
            return true;
    }
    return false;
}

} // namespace

// Stays on top, with a title bar that carries only the system menu and the close button.
TCIMainWin::TCIMainWin(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CIMainWin"));
    setWindowTitle(QStringLiteral("Chart Loader"));
    // Only the controls are made here. The loader's objects do not exist until Init has run, so
    // TabLoadChartsShow and the load buttons test g_s63Manager before they use it.
    BuildControls();
    SessionLogPath = SessionLogFileName();
    ApplyPalette(1, {});
    resize(1015, 399);
}

// Makes every control once, with pixel rectangles laid out for a window of 1015 by 399. The change
// signals of PageControlMain and PageControlMainSub are connected near the end, so adding the
// first pages, which already makes them current, does not run the show handlers on a half-built
// window.
void TCIMainWin::BuildControls()
{
    PageControlMain = new QStackedWidget(this);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControlMain);

    TabMain = Page(PageControlMain, "TabMain");
    PageControlMainSub = Make<QTabWidget>(TabMain, "PageControlMainSub", nullptr, {0, 0, 1015, 399});
    // The layout overrides the rectangle given to PageControlMainSub, so the tab control follows
    // the window's size. The controls on the pages themselves keep their fixed rectangles.
    auto* mainLayout = new QVBoxLayout(TabMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(PageControlMainSub);
    // The three tab pages are created without a parent; addTab below hands them to the tab
    // control, which then owns them.
    TabLoadCharts = new QWidget;
    TabLoadCharts->setObjectName(QStringLiteral("TabLoadCharts"));
    TabLogs = new QWidget;
    TabLogs->setObjectName(QStringLiteral("TabLogs"));
    TabCertificates = new QWidget;
    TabCertificates->setObjectName(QStringLiteral("TabCertificates"));
    PageControlMainSub->addTab(TabLoadCharts, QStringLiteral("Load Charts"));
    PageControlMainSub->addTab(TabLogs, QStringLiteral("View Logs"));
    PageControlMainSub->addTab(TabCertificates, QStringLiteral("Certificates"));

    PanelChartsLeft = Make<QWidget>(TabLoadCharts, "PanelChartsLeft", nullptr, {0, 0, 300, 360});
    Label1 = Make<QLabel>(PanelChartsLeft, "Label1", "Select Chart CD or Update Location", {4, 4, 292, 24});
    DirListCD = Make<QTreeView>(PanelChartsLeft, "DirListCD", nullptr, {4, 30, 292, 326});
    folderModel_ = new QFileSystemModel(this);
    // Only folders and drives pass the filter, so files do not appear in the tree. The null root
    // path puts the drives at the top level rather than the content of one folder.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setRootPath(QString());
    DirListCD->setModel(folderModel_);
    // Column 0 holds the folder name; size, type and date from column 1 on are hidden.
    for (int column = 1; column < folderModel_->columnCount(); ++column)
        DirListCD->hideColumn(column);
    // Has to follow setModel, which gives the view a new selection model. A connection made
    // earlier would not hear of changes in this tree. currentChanged also fires for keyboard
    // moves, so DirListCDChange runs without a click.
    connect(DirListCD->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DirListCDChange(); });

    PageControlChartRight =
        Make<QStackedWidget>(TabLoadCharts, "PageControlChartRight", nullptr, {304, 0, 705, 360});
    TabChartNoSource = Page(PageControlChartRight, "TabChartNoSource");
    LabelNoSource = Make<QLabel>(TabChartNoSource, "LabelNoSource", "Select Chart CD or Update Location",
                                 {8, 8, 689, 300});
    LabelNoSource->setWordWrap(true);

    TabChartS63 = Page(PageControlChartRight, "TabChartS63");
    LabelS63Name = Make<QLabel>(TabChartS63, "LabelS63Name", "", {8, 8, 689, 28});
    LabelPubDate = Make<QLabel>(TabChartS63, "LabelPubDate", "", {8, 40, 689, 24});
    LabelNumCells = Make<QLabel>(TabChartS63, "LabelNumCells", "", {8, 68, 689, 24});
    LabelConfidence = Make<QLabel>(TabChartS63, "LabelConfidence", "", {8, 96, 689, 24});
    MemoConfDetails = Make<QPlainTextEdit>(TabChartS63, "MemoConfDetails", nullptr, {8, 124, 689, 120});
    // Disabled rather than read-only: the details can be read but not selected or focused, and
    // without a frame they look like part of the page.
    MemoConfDetails->setEnabled(false);
    MemoConfDetails->setFrameShape(QFrame::NoFrame);
    ButtonLoadChartsS63 =
        Make<QPushButton>(TabChartS63, "ButtonLoadChartsS63", "LOAD CHARTS", {8, 300, 180, 40});
    ButtonReadme = Make<QPushButton>(TabChartS63, "ButtonReadme", "Show README.TXT", {198, 300, 180, 40});
    CheckBoxIgnoreErrors = Make<QCheckBox>(TabChartS63, "CheckBoxIgnoreErrors",
                                           "Ignore S-57 Import Errors / Warnings", {390, 250, 300, 22});
    CheckBoxIgnoreErrors->setChecked(true);
    CheckBoxFullVerify = Make<QCheckBox>(TabChartS63, "CheckBoxFullVerify", "Perform full S-57 Verification",
                                         {390, 274, 300, 22});
    CheckBoxFullVerify->hide();
    cbUpdateMonitorDisable = Make<QCheckBox>(TabChartS63, "cbUpdateMonitorDisable",
                                             "Disable 1-click chart update monitoring", {390, 298, 300, 22});
    ButtonResetDb = Make<QPushButton>(TabChartS63, "ButtonResetDb", "Remove Installed", {560, 320, 130, 30});
    ButtonResetDb->hide();
    ButtonReturn =
        Make<QPushButton>(TabChartS63, "ButtonReturn", "RETURN TO MEDIA LIST", {390, 320, 160, 30});
    ButtonReturn->hide();
    connect(ButtonLoadChartsS63, &QPushButton::clicked, this, [this] { ButtonLoadChartsS63Click(); });

    TabChartS57 = Page(PageControlChartRight, "TabChartS57");
    LabelS57Line1 = Make<QLabel>(TabChartS57, "LabelS57Line1", "", {8, 8, 400, 28});
    LabelS57Line2 = Make<QLabel>(TabChartS57, "LabelS57Line2", "", {8, 40, 400, 28});
    ButtonLoadChartsS57 =
        Make<QPushButton>(TabChartS57, "ButtonLoadChartsS57", "LOAD CHARTS", {8, 300, 180, 40});
    ButtonReadme2 = Make<QPushButton>(TabChartS57, "ButtonReadme2", "Show README.TXT", {198, 300, 180, 40});
    CheckBoxIgnoreErrors2 = Make<QCheckBox>(TabChartS57, "CheckBoxIgnoreErrors2",
                                            "Ignore S-57 Import Errors / Warnings", {8, 250, 300, 22});
    CheckBoxIgnoreErrors2->setChecked(true);
    CheckBoxFullVerify2 = Make<QCheckBox>(TabChartS57, "CheckBoxFullVerify2",
                                          "Perform full S-57 Verification", {8, 274, 300, 22});
    CheckBoxFullVerify2->hide();
    CheckListBoxS57Cells =
        Make<QListWidget>(TabChartS57, "CheckListBoxS57Cells", nullptr, {420, 8, 277, 200});
    CheckListBoxS57Cells->hide();
    ButtonS57SelAll = Make<QPushButton>(TabChartS57, "ButtonS57SelAll", "Select All", {420, 212, 100, 26});
    ButtonS57SelNone = Make<QPushButton>(TabChartS57, "ButtonS57SelNone", "Select None", {524, 212, 100, 26});
    CheckBoxS57LoadAll =
        Make<QCheckBox>(TabChartS57, "CheckBoxS57LoadAll", "Load all cells and updates", {8, 80, 300, 22});
    CheckBoxS57LoadAll->setChecked(true);
    CheckBoxS57SelDB =
        Make<QCheckBox>(TabChartS57, "CheckBoxS57SelDB", "Specify chart database", {8, 108, 300, 22});
    LabelS57SelDB =
        Make<QLabel>(TabChartS57, "LabelS57SelDB", "Destination chart database", {8, 136, 300, 22});
    EditS57SelDB = Make<QLineEdit>(TabChartS57, "EditS57SelDB", nullptr, {8, 160, 300, 24});
    EditS57SelDB->setReadOnly(true);
    ComboBoxS57SelDB = Make<QComboBox>(TabChartS57, "ComboBoxS57SelDB", nullptr, {8, 188, 300, 24});
    ButtonS57ResetDb =
        Make<QPushButton>(TabChartS57, "ButtonS57ResetDb", "Remove Installed", {560, 320, 130, 30});
    ButtonS57ResetDb->hide();
    connect(ButtonLoadChartsS57, &QPushButton::clicked, this, [this] { ButtonLoadChartsS57Click(); });

    TabChartCM93v3 = Page(PageControlChartRight, "TabChartCM93v3");
    FoundHeader = Make<QLabel>(TabChartCM93v3, "FoundHeader", "No Chart Database Found", {8, 8, 689, 28});
    FoundText = Make<QLabel>(TabChartCM93v3, "FoundText", "", {8, 40, 689, 60});
    QFont bold = FoundHeader->font();
    bold.setBold(true);
    FoundHeader->setFont(bold);
    lblAlternativer = Make<QLabel>(TabChartCM93v3, "lblAlternativer", "Alternatives:", {8, 110, 300, 22});
    lblAlternativer->setFont(bold);
    radInstall = Make<QRadioButton>(TabChartCM93v3, "radInstall", "Install", {24, 140, 100, 22});
    lblInstall = Make<QLabel>(TabChartCM93v3, "lblInstall", "Copy this Database to the harddrive.", {130, 140, 500, 22});
    radUpdate = Make<QRadioButton>(TabChartCM93v3, "radUpdate", "Update", {24, 170, 100, 22});
    lblUpdate = Make<QLabel>(TabChartCM93v3, "lblUpdate", "Update existing Database with new CD.", {130, 170, 500, 22});
    radRemove = Make<QRadioButton>(TabChartCM93v3, "radRemove", "Remove", {24, 200, 100, 22});
    lblRemove =
        Make<QLabel>(TabChartCM93v3, "lblRemove", "Delete this Database from the harddrive.", {130, 200, 500, 22});
    btnDBExecute = Make<QPushButton>(TabChartCM93v3, "btnDBExecute", "Start", {8, 300, 180, 40});
    // The element type is spelled out because the list mixes labels, radio buttons and a push
    // button, from which no common type can be deduced. The whole page starts out blank, the
    // header included.
    for (QWidget* w : std::initializer_list<QWidget*>{FoundHeader, FoundText, lblAlternativer, radInstall, lblInstall,
                                                      radUpdate, lblUpdate, radRemove, lblRemove, btnDBExecute})
        w->hide();
    connect(btnDBExecute, &QPushButton::clicked, this, [this] { btnDBExecuteClick(); });

    TabChartTrummel = Page(PageControlChartRight, "TabChartTrummel");
    PanelOstrelLeft = Make<QWidget>(TabChartTrummel, "PanelOstrelLeft", nullptr, {0, 0, 400, 360});
    LabelOstrelTitle = Make<QLabel>(PanelOstrelLeft, "LabelOstrelTitle", "", {8, 8, 384, 28});
    LabelOstrelPubDate = Make<QLabel>(PanelOstrelLeft, "LabelOstrelPubDate", "", {8, 40, 384, 24});
    ButtonOstrelLoadCharts =
        Make<QPushButton>(PanelOstrelLeft, "ButtonOstrelLoadCharts", "LOAD CHARTS", {8, 300, 180, 40});
    ButtonOstrelReadme =
        Make<QPushButton>(PanelOstrelLeft, "ButtonOstrelReadme", "Show README.TXT", {198, 300, 180, 40});
    CheckBoxKelvaskLoadAIO =
        Make<QCheckBox>(PanelOstrelLeft, "CheckBoxKelvaskLoadAIO", "Include AIO", {8, 250, 300, 22});
    CheckBoxKelvaskLoadAIO->setChecked(true);
    cbUpdateMonitorDisable2 = Make<QCheckBox>(PanelOstrelLeft, "cbUpdateMonitorDisable2",
                                              "Disable 1-click chart update monitoring", {8, 274, 300, 22});
    PanelOstrelOpArea = Make<QWidget>(TabChartTrummel, "PanelOstrelOpArea", nullptr, {400, 0, 305, 360});
    PanelOstrelOpArea->hide();
    ImageOstrelOpArea = Make<QLabel>(PanelOstrelOpArea, "ImageOstrelOpArea", "", {0, 0, 305, 360});
    // The same handler as on the S-63 page. It decides by the medium the manager holds, not by the
    // button pressed, so both pages share one set of checks.
    connect(ButtonOstrelLoadCharts, &QPushButton::clicked, this, [this] { ButtonLoadChartsS63Click(); });

    TabChartS63Media = Page(PageControlChartRight, "TabChartS63Media");
    LabelS63MediaName = Make<QLabel>(TabChartS63Media, "LabelS63MediaName", "", {8, 8, 689, 28});
    LabelS63MediaDate = Make<QLabel>(TabChartS63Media, "LabelS63MediaDate", "", {8, 40, 689, 24});
    LabelS63MediaRegional = Make<QLabel>(TabChartS63Media, "LabelS63MediaRegional", "", {8, 68, 689, 24});
    CheckListBoxMedia = Make<QListWidget>(TabChartS63Media, "CheckListBoxMedia", nullptr, {8, 96, 689, 150});
    ButtonLoadChartsS63Media =
        Make<QPushButton>(TabChartS63Media, "ButtonLoadChartsS63Media", "LOAD CHARTS", {8, 300, 180, 40});
    ButtonMediaDetails =
        Make<QPushButton>(TabChartS63Media, "ButtonMediaDetails", "SHOW DETAILS...", {198, 300, 180, 40});
    ButtonMediaSelect =
        Make<QPushButton>(TabChartS63Media, "ButtonMediaSelect", "SELECT ALL", {388, 300, 140, 40});
    CheckBoxIgnoreErrors3 = Make<QCheckBox>(TabChartS63Media, "CheckBoxIgnoreErrors3",
                                            "Ignore S-57 Import Errors / Warnings", {8, 250, 300, 22});
    CheckBoxIgnoreErrors3->setChecked(true);
    CheckBoxFullVerify3 = Make<QCheckBox>(TabChartS63Media, "CheckBoxFullVerify3",
                                          "Perform full S-57 Verification", {8, 274, 300, 22});
    CheckBoxFullVerify3->hide();
    ButtonMediaResetDb =
        Make<QPushButton>(TabChartS63Media, "ButtonMediaResetDb", "Remove Installed", {560, 300, 130, 30});
    ButtonMediaResetDb->hide();
    ConnectMediaPage();

    ListBoxLogDates = Make<QListWidget>(TabLogs, "ListBoxLogDates", nullptr, {0, 0, 161, 360});
    MemoLog = Make<QPlainTextEdit>(TabLogs, "MemoLog", nullptr, {165, 0, 840, 360});
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->hide();
    // itemClicked reports mouse clicks only. Selecting an entry from code does not open a log, and
    // the same holds for the certificate list below.
    connect(ListBoxLogDates, &QListWidget::itemClicked, this, [this] { ListBoxLogDatesClick(); });
    // The three buttons share one handler, which is not told which of them was pressed.
    for (QPushButton* readme : {ButtonReadme, ButtonReadme2, ButtonOstrelReadme})
        connect(readme, &QPushButton::clicked, this, [this] { ButtonReadmeClick(); });
    FormReadme = new TFormReadme(this);
    LabelCertList = Make<QLabel>(TabCertificates, "LabelCertList", "Installed Certificates", {0, 0, 300, 22});
    ListBoxCerts = Make<QListWidget>(TabCertificates, "ListBoxCerts", nullptr, {0, 24, 300, 250});
    ButtonCertTrust = Make<QPushButton>(TabCertificates, "ButtonCertTrust", "Trust Selected", {0, 280, 148, 32});
    ButtonCertDel = Make<QPushButton>(TabCertificates, "ButtonCertDel", "Delete Selected", {152, 280, 148, 32});
    ButtonCertAdd = Make<QPushButton>(TabCertificates, "ButtonCertAdd", "Load Certificate", {0, 316, 300, 32});
    // Nothing is selected in the list yet, so there is nothing to trust or delete.
    ButtonCertTrust->setEnabled(false);
    ButtonCertDel->setEnabled(false);
    LabelCertNone = Make<QLabel>(TabCertificates, "LabelCertNone", "Select an installed certificate to inspect",
                                 {305, 0, 700, 360});
    LabelCertNone->setAlignment(Qt::AlignCenter);
    // Lies on the same rectangle as LabelCertNone and, being created later, above it. The filled
    // background keeps the hint underneath from showing through once the panel is made visible.
    PanelCertR = Make<QWidget>(TabCertificates, "PanelCertR", nullptr, {305, 0, 700, 360});
    PanelCertR->setAutoFillBackground(true);
    LabelCertContents = Make<QLabel>(PanelCertR, "LabelCertContents", "Certificate Contents", {0, 0, 500, 22});
    LabelCertMatch = Make<QLabel>(PanelCertR, "LabelCertMatch", "MATCHES", {560, 0, 140, 22});
    MemoCertCRT = Make<QPlainTextEdit>(PanelCertR, "MemoCertCRT", nullptr, {0, 24, 348, 300});
    MemoCertTXT = Make<QPlainTextEdit>(PanelCertR, "MemoCertTXT", nullptr, {352, 24, 348, 300});
    for (QPlainTextEdit* memo : {MemoCertCRT, MemoCertTXT}) {
        memo->setReadOnly(true);
        memo->setFont(QFont(QStringLiteral("Courier New")));
    }
    LabelCertHelp = Make<QLabel>(PanelCertR, "LabelCertHelp", nullptr, {0, 330, 700, 22});
    for (QLabel* caption : {LabelCertList, LabelCertContents})
        caption->setIndent(8);
    PanelCertR->hide();
    connect(ListBoxCerts, &QListWidget::itemClicked, this, [this] { ListBoxCertsClick(); });
    connect(ButtonCertTrust, &QPushButton::clicked, this, [this] { ButtonCertTrustClick(); });
    connect(ButtonCertDel, &QPushButton::clicked, this, [this] { ButtonCertDelClick(); });
    connect(ButtonCertAdd, &QPushButton::clicked, this, [this] { ButtonCertAddClick(); });

    TabProcessing = Page(PageControlMain, "TabProcessing");
    LabelProcessing = Make<QLabel>(TabProcessing, "LabelProcessing", "", {8, 8, 800, 28});
    LabelETA = Make<QLabel>(TabProcessing, "LabelETA", "", {8, 40, 800, 24});
    // The caption of this button doubles as state. closeEvent refuses to close while it reads
    // "ABORT" or "Aborted", and ButtonProcessingStopClick compares it with "Aborted" before going
    // on to a queued folder. Changing or translating the text means changing those comparisons
    // too.
    ButtonProcessingStop =
        Make<QPushButton>(TabProcessing, "ButtonProcessingStop", "ABORT", {880, 8, 120, 40});
    ProgressBarLoad = Make<QProgressBar>(TabProcessing, "ProgressBarLoad", nullptr, {8, 70, 990, 20});
    // The lower end stays at 0; TimerProgressTimer sets only the maximum and the value.
    ProgressBarLoad->setMinimum(0);
    LedSpiralProcessing = Make<QLabel>(TabProcessing, "LedSpiralProcessing", "", {840, 8, 32, 32});
    MemoProcessing = Make<QPlainTextEdit>(TabProcessing, "MemoProcessing", nullptr, {8, 96, 990, 290});
    MemoProcessing->setReadOnly(true);
    connect(ButtonProcessingStop, &QPushButton::clicked, this, [this] { ButtonProcessingStopClick(); });

    TabFinalize = Page(PageControlMain, "TabFinalize");
    LabelFinalize1 = Make<QLabel>(TabFinalize, "LabelFinalize1", "", {8, 8, 990, 28});
    LabelFinalize2 = Make<QLabel>(TabFinalize, "LabelFinalize2",
                                  "Before this database can be used in any way, the previous loading session "
                                  "must be finalized.",
                                  {8, 40, 990, 28});
    LabelFinalize3 =
        Make<QLabel>(TabFinalize, "LabelFinalize3",
                     "Note that this may take an hour or more for large databases.", {8, 72, 990, 28});
    LabelFinalize4 =
        Make<QLabel>(TabFinalize, "LabelFinalize4",
                     "It is also possible to postpone the finalization, in which case it will be "
                     "performed after finishing the next chart loading session for the database.",
                     {8, 104, 990, 28});
    LabelFinalize5 =
        Make<QLabel>(TabFinalize, "LabelFinalize5",
                     "The database will remain unavailable until that time, and this message will "
                     "recur until the finalization is performed.",
                     {8, 136, 990, 28});
    ButtonFinalize = Make<QPushButton>(TabFinalize, "ButtonFinalize", "Finalize now", {8, 300, 180, 40});
    ButtonFinalizePostpone =
        Make<QPushButton>(TabFinalize, "ButtonFinalizePostpone", "Postpone", {198, 300, 180, 40});
    // Postponing just leaves the page. InterruptedFound stays set, so the next showing with no
    // message waiting offers the finalization again.
    connect(ButtonFinalizePostpone, &QPushButton::clicked, this,
            [this] { PageControlMain->setCurrentWidget(TabMain); });
    connect(ButtonFinalize, &QPushButton::clicked, this, [this] { ButtonFinalizeClick(); });
    ConnectS57Options();

    TabMessage = Page(PageControlMain, "TabMessage");
    LabelMessage = Make<QLabel>(TabMessage, "LabelMessage", "", {8, 8, 999, 217});
    LabelMessage->setAlignment(Qt::AlignCenter);
    LabelMessage->setWordWrap(true);
    ButtonMessageOk = Make<QPushButton>(TabMessage, "ButtonMessageOk", "OK", {440, 240, 120, 40});
    connect(ButtonMessageOk, &QPushButton::clicked, this, [this] { ButtonMessageOkClick(); });

    // Qt emits currentChanged only when the page really changes. Setting the page that is already
    // current runs nothing, which is why showEvent also calls TabMainShow itself.
    connect(PageControlMain, &QStackedWidget::currentChanged, this, [this] {
        if (PageControlMain->currentWidget() == TabMain)
            TabMainShow();
        else if (PageControlMain->currentWidget() == TabProcessing)
            TabProcessingShow();
    });
    connect(PageControlMainSub, &QTabWidget::currentChanged, this, [this] {
        if (PageControlMainSub->currentWidget() == TabLoadCharts)
            TabLoadChartsShow();
        else if (PageControlMainSub->currentWidget() == TabLogs)
            TabLogsShow();
        else if (PageControlMainSub->currentWidget() == TabCertificates)
            TabCertificatesShow();
    });

    // Both timers are only prepared here and tick twice a second once started. TimerOstrelLoad has
    // a second role: while it is active, ButtonProcessingStopClick sends an abort to
    // ostrelInstallManager instead of to the loader threads.
    TimerProgress = new QTimer(this);
    TimerProgress->setObjectName(QStringLiteral("TimerProgress"));
    TimerProgress->setInterval(500);
    connect(TimerProgress, &QTimer::timeout, this, [this] { TimerProgressTimer(); });
    TimerOstrelLoad = new QTimer(this);
    TimerOstrelLoad->setObjectName(QStringLiteral("TimerOstrelLoad"));
    TimerOstrelLoad->setInterval(500);
    connect(TimerOstrelLoad, &QTimer::timeout, this, [this] { TimerOstrelLoadTimer(); });
    for (QPushButton* reset : {ButtonResetDb, ButtonS57ResetDb, ButtonMediaResetDb})
        connect(reset, &QPushButton::clicked, this, [this] { ButtonResetDbClick(); });
}

// Asks first, waits second, frees last. The importer is cancelled and the abort flag raised, then
// the loops below run until both counts of running threads are zero, and only then are the shared
// objects deleted.
TCIMainWin::~TCIMainWin()
{
    if (LoadProgress.g_s57Importer && LoadProgress.g_s57Importer->IsImporting())
        LoadProgress.g_s57Importer->Cancel();
    LoadProgress.LoadAbortRequested = true;
    // The progress record and the objects must outlive the job that writes to them.
    while (ChartLoadThread::RunningLoaderJobs > 0) {
        // Events are handled during the wait, because a job that waits for something queued to
        // this thread could otherwise never end. The short sleep keeps the loop from using a whole
        // processor core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Monitors still reading use the exchange-set manager's keys.
    while (ChartUpdateMonitorThread::RunningUpdateMonitors > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // The importer goes before g_s63ProgressData, since Init gave it a pointer to that record.
    // Each global is set to null after its delete, so code that tests it, such as
    // TimerProgressTimer, sees that the object is gone.
    if (LoadProgress.g_s57Importer) {
        LoadProgress.g_s57Importer->Disconnect();
        delete LoadProgress.g_s57Importer;
        LoadProgress.g_s57Importer = nullptr;
    }
    // May be null, because Init creates this manager only under a condition; deleting a null
    // pointer does nothing.
    delete ostrelS63Manager;
    ostrelS63Manager = nullptr;
    delete ostrelInstallManager;
    ostrelInstallManager = nullptr;
    delete g_s63Manager;
    g_s63Manager = nullptr;
    FreeCM93Setup();
    delete LoadProgress.g_s63ProgressData;
    LoadProgress.g_s63ProgressData = nullptr;
    // hideEvent normally gives the lock back. This covers a window destroyed while it is still
    // showing.
    if (noticeHeld_)
        NoticeLock.unlock();
    // Clears the global only if it still points to this window, so another instance registered
    // meanwhile stays reachable.
    if (CIMainWin == this)
        CIMainWin = nullptr;
}

// Creates the objects first, then opens them step by step. A step that goes through fail ends the
// start: its text waits in LabelMessage, InitFailed is set and the later steps are not run.
// Trouble with certificates is milder and leaves only a message, so the start goes on.
void TCIMainWin::Init()
{
    try {
        LabelMessage->clear();
        std::string message;
        // Appends to message rather than replacing it. If a certificate warning is already there
        // and the importer then fails to connect, the operator sees both texts.
        const auto fail = [&](const std::string& text) {
            message += text;
            LabelMessage->setText(QTCIMainWin(message));
            InitFailed = true;
        };
        LoadProgress.g_s63ProgressData = new S63_ProgressData();
        g_s63Manager = new S63Manager();
        LoadProgress.g_s57Importer = new S57Importer();
        // The importer reports into the same record that the processing page reads, so the record
        // has to exist before this line.
        LoadProgress.g_s57Importer->progressData = LoadProgress.g_s63ProgressData;
        ostrelInstallManager = new OstrelInstallManager();
        ostrelInstallManager->view = this;
        if (sdkVersions.SdkVersionCode > 0) {
            SplashStatus("Initializing Ostrel components...");
            // An exception here leaves ostrelS63Manager unassigned and the start continues.
            // Without this inner block the outer catch would end Init and skip every step below.
            try {
                ostrelS63Manager =
                    new OstrelS63Manager(QString::fromStdString(S63Manager::CertificateFolder()).toStdWString());
            } catch (...) {
            }
        }
        QDir().mkpath(ProgramPath("Log"));
        // The installed-media register lives there; a register that cannot be read stops the start.
        QDir().mkpath(ProgramPath("S63SYS"));

        SplashStatus("Initializing S-63 Manager...");
        if (const int rc = g_s63Manager->Init(); rc < 0)
            return fail("Chart Loader Error: " + S63Manager::ResultText(rc) + "\n");

        SplashStatus("Validating Scheme Administrator certificate...");
        // The result is kept and not acted on yet, because the certificates loaded next may still
        // supply an accepted key. It only decides the wording further down.
        const int saResult = g_s63Manager->LoadCertificate("IHO");
        SplashStatus("Loading additional installed certificates...");
        std::string errors;
        const int certResult = g_s63Manager->LoadCertificates(errors);
        // At least one key must be both usable and accepted; a key with just one of the two does
        // not count.
        const bool anyLoaded =
            std::any_of(g_s63Manager->keys.begin(), g_s63Manager->keys.end(),
                        [](const S63_PublicKey& key) { return key.IsUsable() && key.accepted; });
        // The most specific cause is reported: a failed first certificate, else the list collected
        // in errors, else the text for certResult. InitFailed stays unset, so the message page
        // keeps its OK button.
        if (certResult < 0 || !anyLoaded) {
            if (saResult < 0)
                message += S63Manager::ResultText(saResult) + "\n";
            else if (!errors.empty())
                message += "The following errors occurred while loading certificates:\n\n" + errors +
                           "\nThese certificates will not be used in S-63 chart loading until resolved.\n";
            else
                message += "The following error occurred while loading certificates:\n\n" +
                           S63Manager::ResultText(certResult) +
                           "\n\nThese certificates will not be used in S-63 chart loading until resolved.\n";
            LabelMessage->setText(QTCIMainWin(message));
            // Chosen in advance: when the operator confirms the message and returns to the main
            // page, the certificates are what shows.
            PageControlMainSub->setCurrentWidget(TabCertificates);
        }

        std::string temp;
        ReadRegistryString(temp, "SOFTWARE\\C-Map", "TempFilesPath");
        // The file name is appended directly, so the registry value has to end in a separator:
        // "C:\Temp\" gives "C:\Temp\V3CatMgr.log". With an empty value the name alone would point
        // into the current folder, so nothing is removed then.
        if (!temp.empty())
            QFile::remove(QTCIMainWin(temp + "V3CatMgr.log"));
        SplashStatus("Initializing S-57 Importer...");
        // Any result other than S_OK ends the start, including success codes such as S_FALSE.
        if (const HRESULT hr = LoadProgress.g_s57Importer->Connect(); hr != 0) {
            char text[96];
            std::snprintf(text, sizeof text, "S-57 importer initialization error: %#08x\n",
                          static_cast<unsigned>(hr));
            return fail(text);
        }
        // A load that was killed leaves its work folder and staging copies; no load runs yet.
        S63Manager::RemoveLeftovers();
        SplashStatus("Checking for unfinalized databases...");
        // Before the first database is installed there is nothing to finish, and loading must stay possible.
        if (const int rc = S63Manager::CheckUnfinalizedDatabases(InterruptedFound, InterruptedDatabase,
                                                                 InterruptedDatabaseFolder);
            rc < 0 && rc != -1)
            return fail("The following error occured while checking for unfinalized databases: \n\n" +
                        S63Manager::ResultText(rc) + "\n");
        SplashStatus("Initializing CM93v3 tools...");
        InitCM93Setup();
        LoadProgress.LoadInProgress = false;
        LoadProgress.LoadAbortRequested = false;
    } catch (...) {
    }
}

// Picks the page by priority: a waiting message, then an interrupted session, then a processing
// page that is left as it is, and otherwise the main page. A job that is running thus keeps its
// page when the window is hidden and shown again.
void TCIMainWin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The chart tool windows would show a database the loader is about to write.
    if (auto* main = MainWindow()) {
        // Set around moves the window makes itself, here and in SetSizeAndDock, so that code
        // reacting to a move can tell them from the operator dragging the window.
        Positioning = true;
        Dock();
        Positioning = false;
        main->HideChartWindows(false);
        // The offer of chart updates is answered by being here.
        if (main->MessagePanelShowing() == kMessageChartUpdates)
            main->HideMessagePanel();
    }
    // A show event can arrive again without a hide event handled in between. The flag pairs each
    // lock with one unlock and prevents locking twice from the same thread.
    if (!noticeHeld_) {
        NoticeLock.lock();
        noticeHeld_ = true;
    }
    // Taken anew at each showing, so a load started now gets the current log name and not the one
    // from construction.
    SessionLogPath = SessionLogFileName();
    if (!LabelMessage->text().isEmpty()) {
        PageControlMain->setCurrentWidget(TabMessage);
        // After a failed start there is no OK button, so the message page cannot be left from
        // within the window.
        ButtonMessageOk->setVisible(!InitFailed);
    } else if (InterruptedFound) {
        LabelFinalize1->setText(
            QStringLiteral("Skarvon Chart Loading has detected that the previous chart loading "
                           "session for the chart database %1 was interrupted.")
                .arg(QTCIMainWin(InterruptedDatabase)));
        PageControlMain->setCurrentWidget(TabFinalize);
    } else if (PageControlMain->currentWidget() != TabProcessing) {
        PageControlMain->setCurrentWidget(TabMain);
        // Needed when TabMain was already current, because no change signal comes then. If the
        // page did change, this runs a second time and sets the same size again.
        TabMainShow();
        // The same point for the tabs: with the load tab already current, switching to it would
        // signal nothing, so the source is detected directly. Otherwise the switch runs
        // TabLoadChartsShow.
        if (PageControlMainSub->currentWidget() == TabLoadCharts)
            DetectSource();
        else
            PageControlMainSub->setCurrentWidget(TabLoadCharts);
    }
}

void TCIMainWin::hideEvent(QHideEvent* event)
{
    if (noticeHeld_) {
        NoticeLock.unlock();
        noticeHeld_ = false;
    }
    // A warning is shown for one session of the window only. The text of a failed start is kept,
    // so each later showing opens on it again.
    if (!InitFailed)
        LabelMessage->clear();
    QWidget::hideEvent(event);
    // Comes last, when NoticeLock has already been released.
    if (DravnSync)
        DravnSync->UpdateDialogClosed();
}

void TCIMainWin::closeEvent(QCloseEvent* event)
{
    // The caption tells whether the job is still running or was aborted; in both cases the window
    // stays open. After an abort the operator leaves through the button, which takes the page back
    // to TabMain. Any other caption on the processing page lets the window close.
    const QString caption = ButtonProcessingStop->text();
    if (PageControlMain->currentWidget() == TabProcessing &&
        (caption == QLatin1String("ABORT") || caption == QLatin1String("Aborted")))
        event->ignore();
    else
        event->accept();
}

// ---- sizing ----

void TCIMainWin::ApplySizeLimits()
{
    setMinimumWidth(1015);
    setMaximumWidth(1015);
    // FixedHeight only acts as a switch; the height itself comes from MinHeight. TabMainShow sets
    // it to 399, which pins the height at 399. TabProcessingShow sets 0, which keeps 399 as the
    // minimum and lets the window grow taller.
    if (FixedHeight != 0) {
        setMinimumHeight(MinHeight);
        setMaximumHeight(MinHeight);
    } else {
        setMinimumHeight(MinHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// The bottom-left corner of the main window's chart panel.
void TCIMainWin::Dock()
{
    MainWindowLink* main = MainWindow();
    // Without a main window or a chart panel the loader stays where it is.
    if (!main || !main->ChartArea())
        return;
    QWidget* window = main->Window();
    const int left = main->ChartArea()->mapToGlobal(QPoint(0, 0)).x();
    // Lines up the lower edges. With the main window's top at 100 and its height 900, a loader 399
    // high moves to 601 and ends at 1000, as the main window does.
    move(left, window->geometry().top() + window->height() - height());
}

// FixedHeight must be set before the call, because ApplySizeLimits at the end reads it.
void TCIMainWin::SetSizeAndDock(int width, int height)
{
    Positioning = true;
    // The limits of the previous page are lifted first, otherwise they would clamp the resize.
    // Dock follows the resize because it works from the new height, and the new limits go on last.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width, height);
    MinHeight = height;
    Dock();
    Positioning = false;
    ApplySizeLimits();
}

void TCIMainWin::TabMainShow()
{
    // Concerns the load tab only; with another tab in front the size is left alone.
    if (PageControlMainSub->currentWidget() == TabLoadCharts) {
        FixedHeight = 399;
        SetSizeAndDock(1015, 399);
    }
}

void TCIMainWin::TabLoadChartsShow()
{
    FixedHeight = 399;
    SetSizeAndDock(1015, 399);
    if (g_s63Manager)
        g_s63Manager->SetFolderTreeFonts(DirListCD);
    // A source chosen earlier is read again on return to this tab, so the page does not show an
    // outdated state. With no source yet there is nothing to read.
    if (!SourceFolder.empty())
        DirListCDChange();
}

void TCIMainWin::TabProcessingShow()
{
    // Zero frees the height, so the operator can pull the window taller to see more of the log.
    FixedHeight = 0;
    SetSizeAndDock(1015, 399);
}


// ---- processing page ----

void TCIMainWin::TimerProgressTimer()
{
    // The record is gone once the destructor has freed it; the timer then stops itself instead of
    // testing again at every tick.
    if (!LoadProgress.g_s63ProgressData) {
        TimerProgress->stop();
        return;
    }
    try {
        int position = 0, total = 100;
        std::string caption, detail;
        // Bar and labels are touched only when the record reports a change. The log and the
        // running digit below are updated at every tick regardless.
        if (LoadProgress.g_s63ProgressData->Changed) {
            LoadProgress.g_s63ProgressData->Get(position, total, caption, detail);
            // Drops the bar to 0 before the range shrinks. With the bar at 80 and a new stage at 5
            // of 20, the value goes to 0, the maximum to 20 and the value to 5, so it is never
            // beyond its range. A total of 0 makes Qt draw a busy bar.
            if (ProgressBarLoad->value() > total)
                ProgressBarLoad->setValue(0);
            ProgressBarLoad->setMaximum(total);
            ProgressBarLoad->setValue(position);
            LabelProcessing->setText(QTCIMainWin(caption));
            LabelETA->setText(QTCIMainWin(detail));
        }
        FlushLog();
        // Counts from 0 to 9 and starts over, which shows that the window is alive even when a
        // long step reports no progress.
        ledPosition_ = (ledPosition_ + 1) % 10;
        LedSpiralProcessing->setText(QString::number(ledPosition_));
    } catch (...) {
    }
}

// Empties the queue in one go, so the lines of a burst appear together and in order. A message
// marked ContinuesLine completes the last line; any other starts a new one.
void TCIMainWin::FlushLog()
{
    if (!LoadProgress.g_s63ProgressData)
        return;
    try {
        S63_LogMessage message;
        while (LoadProgress.g_s63ProgressData->TakeLog(message)) {
            if (message.ContinuesLine)
                AppendToLastLogLine(message.Text);
            else
                AddLogLine(message.Text, message.TimeStamped, message.Keep);
        }
    } catch (...) {
    }
}

void TCIMainWin::AddLogLine(const std::string& text, bool timeStamped, bool keep)
{
    QTextDocument* document = MemoProcessing->document();
    // Trims from 200 down to 150 so that it runs about once in fifty lines and not at every line.
    // At 201 lines, 51 are removed and the new one makes 151. The keep flag skips the trim for
    // this call; it does not protect the line from a later one.
    if (!keep && document->blockCount() > 200) {
        QTextCursor cursor(document);
        // Groups the deletions into one edit, so the control lays the text out once and not after
        // each removed line.
        cursor.beginEditBlock();
        while (document->blockCount() > 150) {
            cursor.movePosition(QTextCursor::Start);
            // Selecting up to the start of the next block takes the line break along. Without it
            // the first line would only become empty, the block count would not fall and the loop
            // would not end.
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
    }
    QString line = QTCIMainWin(text);
    // The stamp is the time the line reaches the page, which can be later than the moment the job
    // wrote it.
    if (timeStamped)
        line = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")) + " " + line;
    MemoProcessing->appendPlainText(line);
}

void TCIMainWin::AppendToLastLogLine(const std::string& text)
{
    QTextDocument* document = MemoProcessing->document();
    // With nothing to continue, the fragment becomes a line of its own, without a time stamp.
    if (document->isEmpty()) {
        AddLogLine(text, false, false);
        return;
    }
    // A separate cursor inserts the text, so a selection the operator has made in the log stays as
    // it is.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QTCIMainWin(text));
}

// ---- message boxes ----

void TCIMainWin::Message(const std::string& text) const
{
    // An empty caption makes ShowBox use its default title.
    MessageCaption(text, "");
}

bool TCIMainWin::Ask(const std::string& text, bool okCancel) const
{
    return Question(text, "", okCancel);
}

bool TCIMainWin::AskCaption(const std::string& text, const char* caption) const
{
    return Question(text, caption, false);
}

// Everything that asks a yes-or-no question ends up here. If askYesNo is set it answers in place
// of the box and is given the text alone, without caption or button choice.
bool TCIMainWin::Question(const std::string& text, const char* caption, bool okCancel) const
{
    ++QuestionsOpen;
    // The box runs its own event loop, so other code can run while a question is open;
    // QuestionsOpen tells it so. The guard lowers the count on each way out, exceptions included.
    const auto done = qScopeGuard([this] { --QuestionsOpen; });
    if (askYesNo)
        return askYesNo(text);
    const QMessageBox::StandardButton yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    // Any result but the agreeing button counts as no, so closing the box with Escape declines.
    return ShowBox(text, caption, yes | (okCancel ? QMessageBox::Cancel : QMessageBox::No)) == yes;
}

void TCIMainWin::MessageCaption(const std::string& text, const char* caption) const
{
    if (showMessage)
        showMessage(text);
    else
        ShowBox(text, caption, QMessageBox::Ok);
}

// The caption is dereferenced at once and must not be null; pass an empty string for the default
// title. The return value is the standard button that was pressed.
int TCIMainWin::ShowBox(const std::string& text, const char* caption, int buttons)
{
    // Plain boxes without an icon, modal to the whole program.
    QMessageBox box(QMessageBox::NoIcon,
                    *caption ? QString::fromLatin1(caption) : QStringLiteral("Skarvon Chart Loading"),
                    QTCIMainWin(text), QMessageBox::StandardButtons(buttons));
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

// ---- load actions ----

bool TCIMainWin::ConfirmDatabaseUnavailable(const std::string& name) const
{
    // A database that is not loaded can be written without the operator losing anything, so no
    // question is asked.
    if (!g_MapManager || !g_MapManager->IsDatabaseLoaded(name))
        return true;
    return Ask("WARNING: The chart database " + name +
               " will be unavailable while loading.\nAre you sure you want to load charts now?");
}

// Releases the database on the calling thread before the job that writes it is started. Two names
// are kept for UnlockDatabase: LockedDatabase if a loaded database was really released,
// NewDatabase if it was not yet installed.
void TCIMainWin::LockDatabase(const std::string& name)
{
    try {
        // Must be looked up before the load, since afterwards the new database would be installed
        // as well and could not be told from an old one.
        NewDatabase = DatabaseInstalled(name) ? std::string() : name;
        bool released = false;
        // Only the first available way is used: the hook, then the main window, then the map
        // manager directly. The last counts as released only if RemoveBase succeeds and the
        // database is no longer loaded afterwards.
        if (releaseChartDatabase)
            released = releaseChartDatabase(name);
        else if (auto* main = MainWindow())
            released = main->UnloadChartDatabase(name);
        else if (g_MapManager && g_MapManager->IsDatabaseLoaded(name))
            released = g_MapManager->RemoveBase(name) >= 0 && !g_MapManager->IsDatabaseLoaded(name);
        if (released)
            LockedDatabase = name;
    } catch (...) {
    }
}

// Counterpart of LockDatabase for when the job is done: attaches the released database again, or
// for the first time one that the load has just created.
void TCIMainWin::UnlockDatabase()
{
    try {
        // For a first load nothing was released, so LockedDatabase is empty. If the job has
        // installed the database named in NewDatabase and it is not loaded yet, that name takes
        // its place and the new charts are attached at once.
        if (LockedDatabase.empty() && DatabaseInstalled(NewDatabase) && g_MapManager &&
            !g_MapManager->IsDatabaseLoaded(NewDatabase))
            LockedDatabase = NewDatabase;
        NewDatabase.clear();
        if (reattachChartDatabase)
            reattachChartDatabase(LockedDatabase);
        else if (auto* main = MainWindow())
            main->ReloadChartDatabase(LockedDatabase);
        else if (g_MapManager && !LockedDatabase.empty())
            g_MapManager->AddBase(LockedDatabase);
    } catch (...) {
    }
    // Stands outside the try block, so the name is dropped even when attaching throws and cannot
    // leak into the next load.
    LockedDatabase.clear();
}

namespace {

constexpr const char* kLowConfidenceQuestion =
    "Warning: Confidence of authenticity is low for this S-63 data source!\nThis means that the system "
    "cannot independently verify the authenticity of the charts.\nDo you still want to load?";

// Both of the main view's overlay switches are on: a load takes the overlay away from the operator.
bool AioLayerShown()
{
    return g_map && g_map->AIOAvailable() && g_map->AIOShown();
}

} // namespace

// Two routes by medium: an overlay medium goes to StartSencImport, a chart medium to
// ChartLoadThread with its database locked first. OneClickActive leaves out the questions, since
// no operator is expected to answer them.
void TCIMainWin::ButtonLoadChartsS63Click()
{
    S63Manager* manager = g_s63Manager;
    if (LoadProgress.LoadInProgress || !manager)
        return;
    const S63_CD& m = manager->medium;
    // One confirmed signature out of the three kinds is enough.
    const bool signedByCertificate = m.signedByIho || m.signedByKnownDs || m.signedByIncludedDs;
    if (m.isAIO) {
        // The SENC build takes the overlay as it comes: only signatures a certificate confirms let it in.
        if (!signedByCertificate) {
            // The refusal holds for a one-click load as well; only the message box is left out.
            if (!OneClickActive)
                Message(S63Manager::ResultText(-25));
            return;
        }
        // Confidence 4 and above passes without a question; 3 and below has to be confirmed by the
        // operator.
        if (!OneClickActive && m.confidence < 4 && !Ask(kLowConfidenceQuestion))
            return;
        if (!OneClickActive && AioLayerShown() &&
            !Ask("WARNING: AIO will be unavailable while loading.\nAre you sure you want to load AIO now?"))
            return;
        // Stored only after the checks and questions are behind, so a declined load does not
        // change the remembered folder.
        MainIniValues.LatestAioLoadPath = m.sourceFolder;
        StartSencImport();
        return;
    }
    if (!OneClickActive) {
        // The overlay is not loaded along with the charts. Its folder waits in NextSourceFolder,
        // and ButtonProcessingStopClick starts it as a second load once the first is finished.
        // isHidden looks at the box's own hidden state, not at whether its page is in front.
        if (!CheckBoxKelvaskLoadAIO->isHidden() && CheckBoxKelvaskLoadAIO->isChecked()) {
            NextSourceFolder = m.aioFolder;
            IncludeAioPending = true;
        }
        if (!signedByCertificate) {
            Message(S63Manager::ResultText(-25));
            return;
        }
        if (!m.isChartStick && !m.isNautisk && m.confidence < 4 && !Ask(kLowConfidenceQuestion))
            return;
    }
    // Each data server has a database of its own: code "XY" gives "(S63-XY)". LockDatabase looks
    // for exactly this name among the installed ones.
    const std::string name = "(S63-" + m.dataServerCode + ")";
    if (!OneClickActive && !ConfirmDatabaseUnavailable(name))
        return;
    // The update monitor watches the folder charts were last loaded from.
    MainIniValues.LatestChartLoadPath = m.sourceFolder;
    // The database has to be released before the thread starts, because the job writes to it.
    LockDatabase(name);
    ChartLoadThread::Start(SessionLogPath, this, LoadProgress);
}

void TCIMainWin::ButtonLoadChartsS57Click()
{
    S63Manager* manager = g_s63Manager;
    if (LoadProgress.LoadInProgress || !manager)
        return;
    const std::string& name = manager->TargetDatabase;
    // S-57 exchange sets carry no signature, so there is no confidence to ask about; only the
    // question about the loaded database remains.
    if (!OneClickActive && !ConfirmDatabaseUnavailable(name))
        return;
    LockDatabase(name);
    ChartLoadThread::Start(SessionLogPath, this, LoadProgress);
}

void TCIMainWin::ButtonFinalizeClick()
{
    // InterruptedDatabase is filled in by the check in Init. Without a name there is nothing to
    // lock or to finalize.
    if (LoadProgress.LoadInProgress || InterruptedDatabase.empty())
        return;
    LockDatabase(InterruptedDatabase);
    FinalizeDBThread::Start(SessionLogPath, this, LoadProgress, InterruptedDatabaseFolder,
                            InterruptedDatabase);
}

// Removes one cell as a job of its own, with the same locking as a load. Empty names or a load in
// progress make it return without doing anything.
void TCIMainWin::DeleteCell(const std::string& database, const std::string& cell)
{
    if (database.empty() || cell.empty() || LoadProgress.LoadInProgress)
        return;
    try {
        if (FormCC && FormCC->isVisible())
            FormCC->hide();
        // The window is shown before the job starts, so that showEvent has made its choice of page
        // by then.
        if (!isVisible())
            show();
        LockDatabase(database);
        DeleteDBCellThread::Start(SessionLogPath, this, LoadProgress, cell, database);
    } catch (...) {
    }
}

// One button with three meanings, tested in this order: abort a running Ostrel installation, abort
// a running load, or leave the page of a finished job.
void TCIMainWin::ButtonProcessingStopClick()
{
    if (ostrelInstallManager && TimerOstrelLoad->isActive()) {
        ostrelInstallManager->Abort();
        return;
    }
    if (LoadProgress.LoadInProgress) {
        // The flag is for the job to notice between its steps; Cancel reaches an import that is
        // under way. The page stays in front, and a further click once the job has ended leaves
        // it.
        LoadProgress.LoadAbortRequested = true;
        if (LoadProgress.g_s57Importer && LoadProgress.g_s57Importer->IsImporting())
            LoadProgress.g_s57Importer->Cancel();
        return;
    }
    PageControlMain->setCurrentWidget(TabMain);
    if (CloseWhenFinished) {
        CloseWhenFinished = false;
        hide();
    }
    // Goes on to the queued overlay folder, unless the load was aborted.
    if (!NextSourceFolder.empty() && ButtonProcessingStop->text() != QLatin1String("Aborted")) {
        // Copied and cleared before the next load begins, so the same folder is not started again
        // when that load is finished.
        const std::string next = NextSourceFolder;
        NextSourceFolder.clear();
        OneClickLoad(next, {});
    } else {
        // The folder tree's source is detected again, so the page shows what is now installed.
        DirListCDChange();
    }
    IncludeAioPending = false;
}

void TCIMainWin::ButtonMessageOkClick()
{
    // Follows the order of showEvent: with the message out of the way, an interrupted session
    // comes next and the main page last.
    if (InterruptedFound) {
        LabelFinalize1->setText(
            QStringLiteral("Skarvon Chart Loading has detected that the previous chart loading "
                           "session for the chart database %1 was interrupted.")
                .arg(QTCIMainWin(InterruptedDatabase)));
        PageControlMain->setCurrentWidget(TabFinalize);
    } else {
        PageControlMain->setCurrentWidget(TabMain);
    }
}
