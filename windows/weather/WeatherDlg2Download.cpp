// The weather window's download pages: the active request with its progress and the poll timer, the
// page that saves an e-mail request file, the page that hands in reply files received by e-mail, and the
// page that lists what a finished download delivered for loading.
#include "windows/weather/WeatherDlg2.h"

#include "chartengine/MapManager.h"
#include "common/NamedControl.h"
#include "weatherdl/WeatherFileList.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherRequestFiles.h"
#include "weather/WeatherTime.h"
#include "weatherdl/WeatherDLManager.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A text set as the download goes, in the operator's language.
QString DownloadTr(const char* key, const char* english)
{
    // The English wording goes along with the key to the lookup. The result arrives as
    // Windows-1252 bytes and has to pass through FromCp1252 before a label can show it.
    return FromCp1252(LanguageText("WeatherDownload", key, english));
}

// State, percentage and error text of the pending request as the data centre last reported them.
struct Status {
    int state, percent;
    std::string error;
};
// Picks the record by PendingIsSubscription and returns copies, so DLTimerTimer and
// WDLRbtnSelectClick can go on using the values even if a later manager call changes the record.
// The percentage is passed on unchecked; callers clamp it.
Status PendingStatus(const WeatherDLManager& m)
{
    if (m.PendingIsSubscription)
        return {m.SubRequest.State, m.SubRequest.Percentage, m.SubRequest.Error};
    return {m.CurrentRequest.State, m.CurrentRequest.Percentage, m.CurrentRequest.Error};
}

// Protocol type 5 is the exchange by e-mail, where the operator carries request and reply files by
// hand. The active page's button then opens the reply page instead of starting the poll timer. A
// null manager counts as not e-mail.
bool EMail(const WeatherDLManager* downloads)
{
    return downloads && downloads->Config.ProtocolType == 5;
}

// Begins with the quote that closes the mail address, because the texts t7 and t8 end with the
// opening one. A change to one half needs the other to match.
QString MailClosing()
{
    return DownloadTr("t9", "'.  Complete the download process by importing the reply files received using the "
                    "'Load Reply Files' button.");
}

} // namespace

// Adds the four pages to PageControlClient, which must already exist, as must sbtData. The button
// handlers read TabDataSetupReq and TabSheetData at the click, so those pages may be created
// later.
void TWeatherDlg2::BuildDownloadPages()
{
    // Created stopped. It is started by WDAbtnLoadContinueClick and WDLRbtnSelectClick, and again
    // at the end of a poll that is to go on.
    DLTimer = new QTimer(this);
    DLTimer->setInterval(500);
    connect(DLTimer, &QTimer::timeout, this, [this] { DLTimerTimer(); });

    TabDataReqActive = Named(new QWidget, "TabDataReqActive");
    auto* active = new QGridLayout(TabDataReqActive);
    WDAlblCaption = Named(new QLabel, "WDAlblCaption");
    WDAldsTimerActive = Named(new QLabel, "WDAldsTimerActive");
    WDAldsTimerActive->hide();
    WDAprbProgress = Named(new QProgressBar, "WDAprbProgress");
    WDAprbProgress->setRange(0, 100);
    WDAlblInstructions = Named(new QLabel, "WDAlblInstructions");
    WDAlblInstructions->setWordWrap(true);
    WDAlblReqFileInfo = Named(new QLabel, "WDAlblReqFileInfo");
    WDAlblReqFileInfo->setWordWrap(true);
    WDAbtnLoadContinue = Named(new QPushButton(DownloadTr("t1", "Continue Download")), "WDAbtnLoadContinue");
    WDAbtnCancel = Named(new QPushButton(QStringLiteral("Cancel Download")), "WDAbtnCancel");
    active->addWidget(WDAlblCaption, 0, 0, 1, 3);
    active->addWidget(WDAldsTimerActive, 0, 3);
    active->addWidget(WDAprbProgress, 1, 0, 1, 4);
    active->addWidget(WDAlblInstructions, 2, 0, 1, 4);
    active->addWidget(WDAlblReqFileInfo, 3, 0, 1, 4);
    active->addWidget(WDAbtnLoadContinue, 4, 2);
    active->addWidget(WDAbtnCancel, 4, 3);
    PageControlClient->addWidget(TabDataReqActive);

    FolderModel = new QFileSystemModel(this);
    FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FolderModel->setRootPath(QDir::rootPath());
    // Both trees share one folder model, but setModel gives each a selection model of its own, so
    // the save page and the reply page keep separate current folders.
    auto folderTree = [this](const char* name) {
        auto* tree = Named(new QTreeView, name);
        tree->setModel(FolderModel);
        for (int column = 1; column < FolderModel->columnCount(); ++column)
            tree->hideColumn(column);
        tree->setHeaderHidden(true);
        return tree;
    };

    TabDataSaveReq = Named(new QWidget, "TabDataSaveReq");
    auto* save = new QGridLayout(TabDataSaveReq);
    WDSVaxdDirectory = folderTree("WDSVaxdDirectory");
    WDSVbtnSelect = Named(new QPushButton(QStringLiteral("Select")), "WDSVbtnSelect");
    WDSVbtnCancel = Named(new QPushButton(QStringLiteral("Cancel")), "WDSVbtnCancel");
    save->addWidget(Named(new QLabel(QStringLiteral("Save Request File")), "WDSVlblTitle"), 0, 0, 1, 3);
    save->addWidget(Named(new QLabel(QStringLiteral("Specify the directory where the request file should be saved.")),
                          "WDSVlblInfo"),
                    1, 0, 1, 3);
    save->addWidget(WDSVaxdDirectory, 2, 0, 1, 3);
    save->addWidget(WDSVbtnSelect, 3, 1);
    save->addWidget(WDSVbtnCancel, 3, 2);
    PageControlClient->addWidget(TabDataSaveReq);

    TabDataLoadResponse = Named(new QWidget, "TabDataLoadResponse");
    auto* reply = new QGridLayout(TabDataLoadResponse);
    WDLRaxdDirectory = folderTree("WDLRaxdDirectory");
    WDLRlsbFiles = Named(new QListWidget, "WDLRlsbFiles");
    WDLRbtnSelect = Named(new QPushButton(QStringLiteral("Select")), "WDLRbtnSelect");
    WDLRbtnCancel = Named(new QPushButton(QStringLiteral("Cancel")), "WDLRbtnCancel");
    reply->addWidget(Named(new QLabel(DownloadTr("t2", "Load Reply Files")), "WDLRlblTitle"), 0, 0, 1, 4);
    reply->addWidget(WDLRaxdDirectory, 1, 0, 1, 2);
    reply->addWidget(WDLRlsbFiles, 1, 2, 1, 2);
    reply->addWidget(WDLRbtnSelect, 2, 2);
    reply->addWidget(WDLRbtnCancel, 2, 3);
    PageControlClient->addWidget(TabDataLoadResponse);

    TabDataReqComplete = Named(new QWidget, "TabDataReqComplete");
    auto* complete = new QVBoxLayout(TabDataReqComplete);
    WDRClblFilesCaption = Named(new QLabel, "WDRClblFilesCaption");
    WDRClblFilesCaption->setWordWrap(true);
    WDRClblFile1 = Named(new QLabel, "WDRClblFile1");
    WDRClblFile2 = Named(new QLabel, "WDRClblFile2");
    WDRCbtnLoadReturn = Named(new QPushButton(QStringLiteral("Load and Return")), "WDRCbtnLoadReturn");
    WDRCbtnReturn = Named(new QPushButton(QStringLiteral("Return")), "WDRCbtnReturn");
    for (QWidget* w : std::initializer_list<QWidget*>{WDRClblFilesCaption, WDRClblFile1, WDRClblFile2})
        complete->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WDRCbtnLoadReturn);
    buttons->addWidget(WDRCbtnReturn);
    complete->addStretch();
    complete->addLayout(buttons);
    PageControlClient->addWidget(TabDataReqComplete);

    connect(WDAbtnLoadContinue, &QPushButton::clicked, this, [this] { WDAbtnLoadContinueClick(); });
    connect(WDAbtnCancel, &QPushButton::clicked, this, [this] { WDAbtnCancelClick(); });
    connect(WDSVbtnSelect, &QPushButton::clicked, this, [this] { WDSVbtnSelectClick(); });
    connect(WDSVbtnCancel, &QPushButton::clicked, this, [this] {
        ShowDataPage(TabDataSetupReq);
        SetupRequestPage();
    });
    // Must come after folderTree has called setModel, since that call creates the selection model.
    // Setting another model later would replace it and drop this connection.
    connect(WDLRaxdDirectory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { WDLRaxdDirectoryChange(); });
    connect(WDLRbtnSelect, &QPushButton::clicked, this, [this] { WDLRbtnSelectClick(); });
    connect(WDLRbtnCancel, &QPushButton::clicked, this, [this] { ShowDataPage(TabDataReqActive); });
    connect(WDRCbtnReturn, &QPushButton::clicked, this, [this] {
        ShowDataPage(TabSheetData);
        UpdateFileList();
    });
    connect(WDRCbtnLoadReturn, &QPushButton::clicked, this, [this] { WDRCbtnLoadReturnClick(); });
    // Opening the data tab while a request is pending shows the request; closing it stops the polling.
    connect(sbtData, &QToolButton::clicked, this, [this] {
        // The clicked signal arrives after the button has toggled, so isChecked is already the new
        // state. Closing does not cancel the request: RequestPending stays as it was, and that
        // brings the active page back at the next opening.
        if (!sbtData->isChecked()) {
            StopDownloadTimer();
            ShowAreaOnChart(WeatherAreaShown, false);
        } else if (WeatherDL && WeatherDL->Initialized && WeatherDL->RequestPending) {
            ShowDataPage(TabDataReqActive);
            ShowRequestState(false);
        }
    });
}

void TWeatherDlg2::ShowDataPage(QWidget* page)
{
    PageControlClient->setCurrentWidget(page);
}

// For use after a manager call has returned a negative value. The text is cleared once shown, so
// an old failure cannot turn up again later.
void TWeatherDlg2::ShowManagerError()
{
    if (!WeatherDL)
        return;
    ShowMessagePage(QString::fromStdString(WeatherDL->LastError));
    WeatherDL->LastError.clear();
}

// A path the model does not know gives an invalid index and leaves the tree without a current
// folder. SelectedFolder then returns an empty string.
void TWeatherDlg2::SelectFolder(QTreeView* tree, const QString& folder)
{
    const QModelIndex index = FolderModel->index(folder);
    tree->setCurrentIndex(index);
    tree->scrollTo(index);
}

QString TWeatherDlg2::SelectedFolder(const QTreeView* tree) const
{
    return FolderModel->filePath(tree->currentIndex());
}

// Showing works only while the active page is in front, but hiding works from whatever page is
// open, so a poll that ends after the operator has moved on still clears the indicator.
void TWeatherDlg2::SetActivityVisible(bool visible)
{
    if (PageControlClient->currentWidget() == TabDataReqActive || !visible)
        WDAldsTimerActive->setVisible(visible);
}

void TWeatherDlg2::StopDownloadTimer()
{
    if (DLTimer)
        DLTimer->stop();
}

// Starts from the folder the manager holds from before, or from the home directory when there is
// none.
void TWeatherDlg2::PrepareSaveRequestPage()
{
    if (g_MapManager)
        g_MapManager->ApplyFonts(WDSVaxdDirectory);
    const QString folder = WeatherDL ? WeatherDL->RequestDirectory : QString();
    SelectFolder(WDSVaxdDirectory, folder.isEmpty() ? QDir::homePath() : folder);
}

void TWeatherDlg2::PrepareLoadResponsePage()
{
    if (!WeatherDL || !WeatherDL->Initialized)
        return;
    if (g_MapManager)
        g_MapManager->ApplyFonts(WDLRaxdDirectory);
    WDLRlsbFiles->clear();
    // The list is read again because files may have arrived since the folder was chosen. Without a
    // chosen folder the path would be empty, which QDir takes as the program's current directory,
    // so the list then stays empty.
    if (WDLRaxdDirectory->currentIndex().isValid())
        WDLRaxdDirectoryChange();
}

void TWeatherDlg2::WDSVbtnSelectClick()
{
    if (!WeatherDL)
        return;
    // A reference, so the choice is written into the manager before the request is made.
    // ShowRequestState joins folder and file name by plain concatenation, hence the closing slash:
    // "D:/Mail" becomes "D:/Mail/", while "D:/" stays as it is. An empty folder stays empty, since
    // a lone slash would mean the root.
    QString& folder = WeatherDL->RequestDirectory;
    folder = SelectedFolder(WDSVaxdDirectory);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The two tests joined by || form the condition, so the dereference is reached only when a
    // data request is present. With neither member set, the subscription request goes out.
    const int32_t r = SavingSubscriptionRequest || !PendingDataRequest ? WeatherDL->RequestSubscription()
                                                                        : WeatherDL->RequestData(*PendingDataRequest);
    if (r < 0) {
        ShowManagerError();
        ShowDataPage(TabDataSetupReq);
        SetupRequestPage();
        return;
    }
    ShowDataPage(TabDataReqActive);
    ShowRequestState(true);
}

// newRequest is true right after a request was made and false when an existing one is shown again.
// With nothing pending this falls back to the file list, so callers need not test RequestPending
// first.
void TWeatherDlg2::ShowRequestState(bool newRequest)
{
    WeatherDLManager* m = WeatherDL;
    if (!m || !m->Initialized)
        return;
    if (!m->RequestPending) {
        ShowDataPage(TabSheetData);
        UpdateFileList();
        return;
    }
    // Hidden first, because RequestFileSaved takes a hidden WDAlblReqFileInfo as the sign that the
    // saved file has not been announced yet.
    WDAlblReqFileInfo->hide();
    WDAlblInstructions->hide();
    // QProgressBar ignores a value outside its range and would keep the figure of the previous
    // request, so a negative percentage is raised to 0.
    WDAprbProgress->setValue(newRequest                 ? 0
                             : m->PendingIsSubscription ? std::max(0, m->SubRequest.Percentage)
                                                        : std::max(0, m->SentRequest.Percentage));
    const QString kind = m->PendingIsSubscription ? DownloadTr("t16", "Subscription") : DownloadTr("t17", "Weather forecast");
    const QString mail = QString::fromStdString(m->Config.SmtpMailAddress.empty() ? kDataCentreMailAddress
                                                                                 : m->Config.SmtpMailAddress);
    if (EMail(WeatherDL)) {
        WDAbtnLoadContinue->setText(DownloadTr("t2", "Load Reply Files"));
        WDAbtnLoadContinue->setEnabled(true);
        if (newRequest) {
            WDAlblCaption->setText(DownloadTr("t3", "%1 request genererated, waiting for response file(s)...").arg(kind));
            WDAlblInstructions->setText(DownloadTr("t7", "Send the request file by email to  '") + mail + MailClosing());
            // The file is announced here if its name is known and it is already on disk. If it is
            // saved later, RequestFileSaved fills the label instead.
            const QString file = m->RequestDirectory + RequestFileName;
            if (!RequestFileName.isEmpty() && QFileInfo(file).isFile()) {
                WDAlblReqFileInfo->setText(
                    DownloadTr("t10", "Request file '%1' was saved to '%2'.").arg(RequestFileName, m->RequestDirectory));
                WDAlblReqFileInfo->show();
            }
        } else {
            WDAlblCaption->setText(DownloadTr("t4", "%1 request in progress, waiting for response file(s)...").arg(kind));
            WDAlblInstructions->setText(DownloadTr("t8", "Send the previously generated request file by email to  '") +
                                        mail + MailClosing());
        }
        WDAlblInstructions->show();
        return;
    }
    WDAbtnLoadContinue->setText(DownloadTr("t1", "Continue Download"));
    WDAbtnLoadContinue->setEnabled(!newRequest);
    WDAlblCaption->setText(newRequest ? DownloadTr("t5", "%1 request sent to server, waiting for response...").arg(kind)
                                      : DownloadTr("t6", "%1 request is pending, continue or cancel download...").arg(kind));
}

// Records where the request file went: "D:/Mail/a.txt" gives the name "a.txt" and the folder
// "D:/Mail/". An empty path keeps the name and folder known so far.
void TWeatherDlg2::RequestFileSaved(const QString& path)
{
    if (!path.isEmpty()) {
        const QFileInfo file(path);
        RequestFileName = file.fileName();
        if (WeatherDL)
            WeatherDL->RequestDirectory = file.absolutePath() + QLatin1Char('/');
    }
    const QString folder = WeatherDL ? WeatherDL->RequestDirectory : QString();
    if (sbtData->isChecked() && PageControlClient->currentWidget() == TabDataReqActive &&
        WDAlblReqFileInfo->isHidden()) {
        WDAlblReqFileInfo->setText(
            DownloadTr("t10", "Request file '%1' was saved to '%2'.").arg(RequestFileName, folder));
        WDAlblReqFileInfo->show();
    }
}

void TWeatherDlg2::WDAbtnLoadContinueClick()
{
    if (!WeatherDL || !WeatherDL->Initialized)
        return;
    if (EMail(WeatherDL)) {
        ShowDataPage(TabDataLoadResponse);
        PrepareLoadResponsePage();
        return;
    }
    // A negative result is a failure, 1 means no request is left, and other results start the
    // polling with the button switched off.
    const int32_t r = WeatherDL->ContinueRequest();
    if (r < 0) {
        ShowManagerError();
        return;
    }
    // Nothing is pending any more: polling would report a download that never came.
    if (r == 1) {
        ShowRequestState(false);
        return;
    }
    WDAbtnLoadContinue->setEnabled(false);
    DLTimer->start();
}

void TWeatherDlg2::WDAbtnCancelClick()
{
    if (!WeatherDL || !WeatherDL->Initialized)
        return;
    // The timer stops before the request is cancelled, so no tick polls a request that is being
    // withdrawn. A failed cancel is reported, and the window goes to the file list all the same.
    DLTimer->stop();
    SetActivityVisible(false);
    if (WeatherDL->CancelRequest() < 0)
        ShowManagerError();
    ShowDataPage(TabSheetData);
    UpdateFileList();
}

// Runs one poll. The timer is stopped before TimerMethod and started again at the end, so a slow
// call or one that runs an event loop cannot let a second tick in.
void TWeatherDlg2::DLTimerTimer()
{
    WeatherDLManager* m = WeatherDL;
    if (!m) {
        DLTimer->stop();
        return;
    }
    SetActivityVisible(true);
    // The indicator grows from one dot to ten and starts over: position 3 becomes 4 and shows five
    // dots, position 9 becomes 0 and shows one.
    ActivityPosition = (ActivityPosition + 1) % 10;
    WDAldsTimerActive->setText(QString(ActivityPosition + 1, QChar(0x25CF)));
    bool keepPolling = true;
    DLTimer->stop();
    // keepPolling goes in as true and TimerMethod may clear it. The error branch leaves it alone,
    // so after a failure polling goes on unless the manager has ended it.
    if (m->TimerMethod(keepPolling) < 0) {
        ShowManagerError();
    } else {
        const auto [state, percent, error] = PendingStatus(*m);
        WDAprbProgress->setValue(std::clamp(percent, 0, 100));
        if (state == 2)
            WDAlblCaption->setText(EMail(WeatherDL) ? DownloadTr("t11", "Response file(s) loaded, wating for more...")
                                           : DownloadTr("t12", "Response received from server, downloading..."));
        if (!error.empty())
            ShowMessagePage(QString::fromStdString(error));
        // By e-mail, state 1 below 90 percent pauses the polling until the operator hands in more
        // files: the timer is already stopped and the request stays pending. WDLRbtnSelectClick
        // starts the timer again once a file brings the percentage to 90.
        if (state == 1 && EMail(WeatherDL) && percent < 90) {
            SetActivityVisible(false);
            return;
        }
        if (!keepPolling) {
            ShowDataPage(TabDataReqComplete);
            ShowDownloadComplete();
        }
    }
    if (keepPolling) {
        DLTimer->start();
        return;
    }
    // Reached once the manager has ended the polling, after a success or a failure. Clearing the
    // flags keeps the data tab from opening the active page again and sends ShowRequestState to
    // the file list.
    SetActivityVisible(false);
    m->RequestPending = m->PendingIsSubscription = false;
}

// The patterns run one after the other, so .jwp files come before .dat files, unsorted within each
// group, and WDLRbtnSelectClick hands them in in that order. The items hold bare names without the
// folder.
void TWeatherDlg2::WDLRaxdDirectoryChange()
{
    WDLRlsbFiles->clear();
    const QDir folder(SelectedFolder(WDLRaxdDirectory));
    for (const char* pattern : {"*.jwp", "*.dat"})
        WDLRlsbFiles->addItems(folder.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::NoSort));
}

// Hands in the whole list, not just the highlighted row, until the request ends, an error turns up
// or the list runs out.
void TWeatherDlg2::WDLRbtnSelectClick()
{
    WeatherDLManager* m = WeatherDL;
    if (!m || !m->Initialized)
        return;
    ShowDataPage(TabDataReqActive);
    const QDir folder(SelectedFolder(WDLRaxdDirectory));
    for (int i = 0; i < WDLRlsbFiles->count(); ++i) {
        const int32_t r = m->ContinueRequestWithReplyFile(folder.filePath(WDLRlsbFiles->item(i)->text()).toStdString());
        if (r < 0) {
            ShowManagerError();
            return;
        }
        // Goes straight to the next file, leaving progress and caption as they are.
        if (r == 1)
            continue;
        if (m->RequestPending) {
            const auto [state, percent, error] = PendingStatus(*m);
            if (!error.empty()) {
                ShowMessagePage(QString::fromStdString(error));
                return;
            }
            WDAprbProgress->setValue(std::clamp(percent, 0, 100));
            if (state == 2)
                WDAlblCaption->setText(DownloadTr("t11", "Response file(s) loaded, wating for more..."));
            // Below 90 percent a tick in state 1 would just pause the polling again. At 60 percent
            // the loop simply goes on to the next file; at 90 it also starts the timer.
            if (percent >= 90)
                DLTimer->start();
            continue;
        }
        // The request is over. Both records are checked, whatever kind was pending, and an error
        // in either keeps the completion page from showing.
        if (!m->SubRequest.Error.empty()) {
            ShowMessagePage(QString::fromStdString(m->SubRequest.Error));
        } else if (!m->CurrentRequest.Error.empty()) {
            ShowMessagePage(QString::fromStdString(m->CurrentRequest.Error));
        } else {
            // An earlier file in this loop may have started the timer at 90 percent, so it is
            // stopped before the result is shown.
            DLTimer->stop();
            ShowDataPage(TabDataReqComplete);
            ShowDownloadComplete();
        }
        return;
    }
}

void TWeatherDlg2::ShowDownloadComplete()
{
    WeatherDLManager* m = WeatherDL;
    if (!m || !m->Initialized)
        return;
    WDRClblFilesCaption->setText(DownloadTr("t13", "The following weather forecasts have been successfully downloaded. "
                                      "Press 'Load and Return' to load these forecasts and  return."));
    const auto& files = m->DownloadedInfoFiles;
    // An empty list is taken to mean that a subscription came in. LoadSubscription runs right here
    // and its outcome picks the text, so showing this page a second time would call it again.
    if (files.empty()) {
        WDRClblFilesCaption->setText(m->LoadSubscription()
                                         ? DownloadTr("t14", "The subscription data was successfully downloaded.")
                                         : DownloadTr("t15", "The subscription data was successfully downloaded, but "
                                                    "import of the data failed!"));
        WDRClblFilesCaption->show();
        WDRClblFile1->hide();
        WDRClblFile2->hide();
        WDRCbtnLoadReturn->hide();
        return;
    }
    auto line = [](const WeatherFileInfo& f) {
        return DownloadTr("t20", "%1  (Start Date %2, %3 %4)")
            .arg(QString::fromStdString(f.Name), WeatherShortDate(f.StartDate))
            .arg(f.Period)
            .arg(f.Period == 1 ? DownloadTr("t18", "day") : DownloadTr("t19", "days"));
    };
    WDRClblFilesCaption->show();
    WDRCbtnLoadReturn->show();
    WDRClblFile1->setText(line(files[0]));
    WDRClblFile1->show();
    // The page has labels for two files. A third would not be listed, and WDRCbtnLoadReturnClick
    // likewise looks at the first two.
    WDRClblFile2->setVisible(files.size() > 1);
    if (files.size() > 1)
        WDRClblFile2->setText(line(files[1]));
}

void TWeatherDlg2::WDRCbtnLoadReturnClick()
{
    if (!WeatherDL || !WeatherDL->Initialized)
        return;
    const std::vector<WeatherFileInfo>& files = WeatherDL->DownloadedInfoFiles;
    const auto path = [&files](std::size_t i) { return FromCp1252(files[i].FileName); };
    const auto cyclones = [&](std::size_t i) { return WeatherFileKind(path(i)) == WeatherFileKindOf::Cyclones; };
    const auto forecast = [&](std::size_t i) { return IsForecastToLoad(path(i)); };
    if (files.size() >= 2) {
        HideDataView();
        // Cyclones first: a forecast load ends by refreshing the window, which shows both.
        if (cyclones(0) || cyclones(1)) {
            // The other file is reached as 1 - storm: storm 1 gives 0, storm 0 gives 1. If both
            // hold cyclones, the first is the one loaded. Where no forecast load follows to
            // refresh the window, ResetView is called instead.
            const std::size_t storm = cyclones(0) ? 0 : 1, other = 1 - storm;
            if (WeatherManager)
                WeatherManager->LoadCycloneFile(path(storm));
            if (forecast(other))
                StartForecastLoad(path(other));
            else
                ResetView();
        } else if (forecast(0)) {
            StartForecastLoad(path(0));
        } else if (WeatherFileKind(path(1)) == WeatherFileKindOf::Forecast) {
            StartForecastLoad(path(1));
        }
        return;
    }
    // With a single file the data view closes only if a load follows; otherwise the completion
    // page stays open.
    if (files.empty() || files[0].FileName.empty())
        return;
    if (cyclones(0)) {
        HideDataView();
        LoadCycloneData(path(0));
    } else if (forecast(0)) {
        HideDataView();
        StartForecastLoad(path(0));
    }
}
