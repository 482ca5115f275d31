// The weather download through the started program's weather window, against the stand-in data centre on
// loopback: "Start" sends the request, the request page follows its progress until the forecast is stored
// and offered for loading; a failure is shown and leaves no file; a download can be cancelled; a pending
// request outlives the program and is continued by the next start; e-mail transport writes the request
// file and takes the reply file handed in.
#include "devtools/datacentre/StandInDataCentre.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"
#include "weatherdl/WeatherDataFileName.h"
#include "weatherdl/WeatherFileInfo.h"
#include "weatherdl/WeatherFileList.h"

#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {

constexpr const char* kSmallGrib = "grib/pygrib/regular_latlon_surface.grib2";

class WeatherDownloadTest : public WeatherWindowFixture {
protected:
    void SetUp() override
    {
        WeatherWindowFixture::SetUp();
        // The request documents of the older chart kits, whose forecasts go straight into the weather folder.
        sdkVersions.ChartKitVersion = kUnknownChartKitVersion;
        ASSERT_TRUE(centre.listen());
        ASSERT_TRUE(QDir().mkpath(WeatherSubscriptionFolder()));
        Put(WeatherSubscriptionFolder() + QStringLiteral("/Subscription.xml"), StandInDataCentre::DefaultSubscription());
    }
    // The started program with its data tab open, talking to the stand-in.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ASSERT_NE(Form1->WeatherWindow->WeatherDL, nullptr);
        ASSERT_TRUE(Form1->WeatherWindow->WeatherDL->Initialized)
            << Form1->WeatherWindow->WeatherDL->LastError;
        Form1->WeatherWindow->WeatherDL->Config.HttpHost =
            QStringLiteral("http://127.0.0.1:%1").arg(centre.port()).toStdString();
        ASSERT_EQ(Form1->WeatherWindow->WeatherDL->SetConfig(), 0)
            << Form1->WeatherWindow->WeatherDL->LastError;
        window->chartArea = [](double& n, double& s, double& w, double& e, double& scale) {
            n = 60, s = 50, w = -30, e = -10, scale = 3000000;
            return true;
        };
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
    }
    // "Download New", the first model with its first parameter, "Start".
    void StartDownload()
    {
        QTest::mouseClick(window->WDLbtnDownload, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
        if (window->WDScmbModel->currentIndex() != 0) {
            window->WDScmbModel->setCurrentIndex(0);
            emit window->WDScmbModel->activated(0);
        }
        window->WDSclbParams->item(0)->setCheckState(Qt::Checked);
        ASSERT_TRUE(window->WDSbtnStart->isEnabled());
        QTest::mouseClick(window->WDSbtnStart, Qt::LeftButton);
    }
    QWidget* Page() const { return window->PageControlClient->currentWidget(); }
    bool Message() const { return window->PageControlLeft->currentWidget() == window->TabSheetMessage; }
    static QStringList Forecasts()
    {
        return QDir(WeatherFolder()).entryList({QStringLiteral("*.grb")}, QDir::Files);
    }

    StandInDataCentre centre;
};

TEST_F(WeatherDownloadTest, StartDownloadsTheForecastAndOffersItForLoading)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.step = 25;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_EQ(Page(), window->TabDataReqActive);
    EXPECT_EQ(window->WDAlblCaption->text(), QStringLiteral("Weather forecast request sent to server, waiting for response..."));
    EXPECT_FALSE(window->WDAbtnLoadContinue->isEnabled());
    EXPECT_TRUE(window->DLTimer->isActive());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return centre.received.size() == 1; }));
    EXPECT_TRUE(centre.received[0].contains(QLatin1String("<SentProduct Period=\"5\" TimeStep=\"3\" id=\"7\">")))
        << qPrintable(centre.received[0]);
    EXPECT_EQ(centre.clients.value(0), QStringLiteral("Skarvon/4.7.0.11")) << "the client introduces itself";

    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->WDAprbProgress->value() == 50; }));
    EXPECT_EQ(window->WDAlblCaption->text(), QStringLiteral("Response received from server, downloading..."));
    EXPECT_TRUE(window->WDAldsTimerActive->isVisible());
    Shot(window, "weather-download-progress.png");

    ASSERT_TRUE(testsupport::WaitUntil([this] { return Page() == window->TabDataReqComplete; }))
        << Form1->WeatherWindow->WeatherDL->LastError;
    EXPECT_FALSE(Message()) << qPrintable(window->StaticTextMessage->text());
    EXPECT_FALSE(window->DLTimer->isActive());
    EXPECT_FALSE(Form1->WeatherWindow->WeatherDL->RequestPending);
    EXPECT_TRUE(window->WDRClblFile1->text().startsWith(QLatin1String("GFS  (Start Date "))) << qPrintable(window->WDRClblFile1->text());
    EXPECT_TRUE(window->WDRClblFile1->text().endsWith(QLatin1String(", 5 days)")));
    ASSERT_FALSE(Forecasts().empty());
    {
        WeatherFileInfo info;
        ASSERT_TRUE(info.LoadFromFile(WeatherInfoFileFor(Forecasts().front())));
        EXPECT_EQ(window->WDRClblFile1->text(),
                  QStringLiteral("GFS  (Start Date %1, 5 days)").arg(WeatherShortDate(info.StartDate)))
            << "the start date in the short date format";
    }
    EXPECT_FALSE(window->WDRClblFile2->isVisible());
    EXPECT_TRUE(window->WDRCbtnLoadReturn->isVisible());
    Shot(window, "weather-download-complete.png");

    ASSERT_EQ(Forecasts().size(), 1);
    const QString forecast = Forecasts().front();
    EXPECT_TRUE(QFileInfo::exists(WeatherInfoFileFor(QDir(WeatherFolder()).filePath(forecast))));
    QTest::mouseClick(window->WDRCbtnReturn, Qt::LeftButton);
    ASSERT_EQ(Page(), window->TabSheetData);
    ASSERT_EQ(window->WDLsgrFiles->rowCount(), 1) << "offered for loading";
    EXPECT_EQ(window->WDLsgrFiles->item(0, 2)->text(), QStringLiteral("GFS"));
    EXPECT_EQ(window->WDLsgrFiles->item(0, 1)->text(), QStringLiteral("5"));
    EXPECT_TRUE(window->btnLoad->isEnabled());
}

// A delivered file goes to its staging file as it arrives, not into memory first: half of it is on disk
// while the rest is still on its way, and the whole of it is stored once it has come.
TEST_F(WeatherDownloadTest, ADeliveredFileIsWrittenAsItArrives)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.holdHalf = true;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    const qint64 half = QFileInfo(grib).size() / 2;
    auto onDisk = [] {
        qint64 bytes = 0;
        QDirIterator it(WeatherReceivedFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            bytes += QFileInfo(it.next()).size();
        return bytes;
    };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return centre.Holding() && onDisk() >= half; }))
        << onDisk() << " bytes on disk while " << half << " have come";
    // Every delivered file is held halfway: each is let go as it comes.
    ASSERT_TRUE(testsupport::WaitUntil([this] {
        centre.ReleaseHeld();
        return Page() == window->TabDataReqComplete;
    }))
        << Form1->WeatherWindow->WeatherDL->LastError;
    ASSERT_EQ(Forecasts().size(), 1);
    QFile stored(QDir(WeatherFolder()).filePath(Forecasts().front()));
    QFile source(grib);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), source.readAll());
}

// "Load and Return" loads what the download delivered, closing the data tab.
TEST_F(WeatherDownloadTest, LoadAndReturnLoadsTheDeliveredForecast)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Page() == window->TabDataReqComplete; }))
        << Form1->WeatherWindow->WeatherDL->LastError;
    ASSERT_EQ(Form1->WeatherWindow->WeatherDL->DownloadedInfoFiles.size(), 1u);
    const QString delivered =
        QString::fromStdString(Form1->WeatherWindow->WeatherDL->DownloadedInfoFiles[0].FileName);
    QTest::mouseClick(window->WDRCbtnLoadReturn, Qt::LeftButton);
    EXPECT_FALSE(window->sbtData->isChecked()) << "the data tab closes";
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->IsLoadingFile() && !WeatherManager->IsLoading(); }));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->pbLoad->isHidden(); }));
    EXPECT_EQ(WeatherManager->GetForecastFile(), delivered);
}

TEST_F(WeatherDownloadTest, FailureIsShownAndLeavesNoFile)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.truncate = true;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Message(); }));
    EXPECT_TRUE(window->StaticTextMessage->text().contains(QLatin1String("was cut short")))
        << qPrintable(window->StaticTextMessage->text());
    EXPECT_TRUE(Form1->WeatherWindow->WeatherDL->LastError.empty()) << "emptied once shown";
    EXPECT_FALSE(window->DLTimer->isActive());
    EXPECT_FALSE(Form1->WeatherWindow->WeatherDL->RequestPending);
    EXPECT_TRUE(Forecasts().isEmpty());
    EXPECT_TRUE(QDir(WeatherReceivedFolder()).isEmpty());
    Shot(window, "weather-download-failed.png");
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);
    // Back to the file list; the page offers a new download.
    QTest::mouseClick(window->WDAbtnCancel, Qt::LeftButton);
    EXPECT_EQ(Page(), window->TabSheetData);
}

TEST_F(WeatherDownloadTest, CancelledDownloadStoresNothing)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.step = 1;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->WDAprbProgress->value() > 0; }));
    QTest::mouseClick(window->WDAbtnCancel, Qt::LeftButton);
    EXPECT_EQ(Page(), window->TabSheetData);
    EXPECT_FALSE(window->DLTimer->isActive());
    EXPECT_FALSE(Form1->WeatherWindow->WeatherDL->RequestPending);
    EXPECT_TRUE(testsupport::WaitUntil([this] { return centre.cancelled == 1; }));
    EXPECT_TRUE(Forecasts().isEmpty());
}

TEST_F(WeatherDownloadTest, PendingRequestIsContinuedAfterRestart)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.step = 10;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->WDAprbProgress->value() > 0; }));
    delete Form1;
    ResetStartupState();
    EXPECT_EQ(Form1, nullptr) << "the download manager goes with the main window";
    ASSERT_TRUE(QFileInfo::exists(WeatherDCAMFolder() + QStringLiteral("/Stored_Req.xml")));

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Form1->WeatherWindow->WeatherDL->RequestPending);
    EXPECT_FALSE(QFileInfo::exists(WeatherDCAMFolder() + QStringLiteral("/Stored_Req.xml")));
    ASSERT_EQ(Page(), window->TabDataReqActive) << "the data tab opens on the pending request";
    EXPECT_EQ(window->WDAlblCaption->text(), QStringLiteral("Weather forecast request is pending, continue or cancel download..."));
    ASSERT_TRUE(window->WDAbtnLoadContinue->isEnabled());
    Shot(window, "weather-download-pending.png");
    QTest::mouseClick(window->WDAbtnLoadContinue, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Page() == window->TabDataReqComplete; }))
        << Form1->WeatherWindow->WeatherDL->LastError;
    EXPECT_EQ(Forecasts().size(), 1);
}

// The client is bound with the system identifier the chart kit's installation recorded; without one it stays
// unbound and says why.
TEST_F(WeatherDownloadTest, TheChartKitsSystemIdBindsTheClient)
{
    ASSERT_TRUE(demohome::WriteSystemId("ABC123"));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    WeatherDLManager* manager = Form1->WeatherWindow->WeatherDL;
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Initialized) << manager->LastError;
    EXPECT_EQ(manager->SystemId, "ABC123");
    delete Form1;
    ResetStartupState();

    ASSERT_TRUE(demohome::WriteSystemId(""));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    manager = Form1->WeatherWindow->WeatherDL;
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->Initialized);
    EXPECT_EQ(manager->LastError, "C-Map System ID could not be located!");
}

// A request still pending at exit is stored before the links close and the computer is switched off.
TEST_F(WeatherDownloadTest, PendingRequestIsStoredBeforeTheComputerGoesOff)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.step = 10;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->WDAprbProgress->value() > 0; }));
    const QString stored = WeatherDCAMFolder() + QStringLiteral("/Stored_Req.xml");
    ASSERT_FALSE(QFileInfo::exists(stored));
    // The shutdown command notes whether the request was already stored when it started.
    const QString script = home.file(QStringLiteral("off.sh"));
    const QString noted = home.file(QStringLiteral("noted.txt"));
    Put(script, QStringLiteral("#!/bin/sh\nif [ -f \"%1\" ]; then w=stored; else w=missing; fi\n"
                               "echo $w > \"%2.tmp\" && mv \"%2.tmp\" \"%2\"\n")
                    .arg(stored, noted)
                    .toUtf8());
    ASSERT_TRUE(QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteString("Setup", "shutdown_command", script.toStdString());
    Form1->ExitExecute(nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return QFileInfo::exists(noted); }));
    QFile file(noted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), QByteArray("stored"));
}

TEST_F(WeatherDownloadTest, EMailRequestFileAndReplyFile)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    ASSERT_NO_FATAL_FAILURE(Start());
    Form1->WeatherWindow->WeatherDL->Config.ProtocolType = 5;
    ASSERT_EQ(Form1->WeatherWindow->WeatherDL->SetConfig(), 0);
    QTemporaryDir requests, replies;
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_EQ(Page(), window->TabDataSaveReq) << "the operator chooses where the request file goes";
    // The folder trees take the chart manager's display fonts: entries small, column header large.
    EXPECT_EQ(window->WDSVaxdDirectory->font().family(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(window->WDSVaxdDirectory->font().pointSize(), 12);
    EXPECT_EQ(window->WDSVaxdDirectory->header()->font().pointSize(), 18);
    window->SelectFolder(window->WDSVaxdDirectory, requests.path());
    Shot(window, "weather-download-save-request.png");
    QTest::mouseClick(window->WDSVbtnSelect, Qt::LeftButton);
    ASSERT_EQ(Page(), window->TabDataReqActive);
    EXPECT_EQ(window->WDAlblCaption->text(),
              QStringLiteral("Weather forecast request genererated, waiting for response file(s)..."));
    EXPECT_FALSE(window->DLTimer->isActive()) << "the operator brings the replies";
    const QString requestFile = QDir(requests.path()).filePath(QStringLiteral("Request.xml"));
    ASSERT_TRUE(QFileInfo::exists(requestFile));
    EXPECT_EQ(window->WDAlblReqFileInfo->text(),
              QStringLiteral("Request file 'Request.xml' was saved to '%1/'.").arg(requests.path()));
    EXPECT_TRUE(window->WDAlblReqFileInfo->isVisible());
    EXPECT_TRUE(centre.received.isEmpty()) << "nothing goes over the network";
    // The control's saved event without a path keeps the file and folder and shows them again.
    window->WDAlblReqFileInfo->hide();
    window->WDAlblReqFileInfo->clear();
    EXPECT_EQ(Form1->WeatherWindow->WeatherDL->OnRequestFileSaved("", ""), 0);
    EXPECT_TRUE(window->WDAlblReqFileInfo->isVisible());
    EXPECT_EQ(window->WDAlblReqFileInfo->text(),
              QStringLiteral("Request file 'Request.xml' was saved to '%1/'.").arg(requests.path()));

    // The data centre's reply comes back by e-mail; a note beside it is not offered.
    QFile request(requestFile);
    ASSERT_TRUE(request.open(QIODevice::ReadOnly));
    Put(QDir(replies.path()).filePath(QStringLiteral("reply.jwp")), centre.ReplyFor(request.readAll()));
    Put(QDir(replies.path()).filePath(QStringLiteral("note.txt")), "read me");
    ASSERT_EQ(window->WDAbtnLoadContinue->text(), QStringLiteral("Load Reply Files"));
    QTest::mouseClick(window->WDAbtnLoadContinue, Qt::LeftButton);
    ASSERT_EQ(Page(), window->TabDataLoadResponse);
    EXPECT_EQ(window->WDLRaxdDirectory->font().pointSize(), 12);
    EXPECT_EQ(window->WDLRaxdDirectory->header()->font().pointSize(), 18);
    window->SelectFolder(window->WDLRaxdDirectory, replies.path());
    ASSERT_EQ(window->WDLRlsbFiles->count(), 1);
    EXPECT_EQ(window->WDLRlsbFiles->item(0)->text(), QStringLiteral("reply.jwp"));
    Shot(window, "weather-download-reply-files.png");
    QTest::mouseClick(window->WDLRbtnSelect, Qt::LeftButton);
    ASSERT_EQ(Page(), window->TabDataReqComplete) << qPrintable(window->StaticTextMessage->text());
    EXPECT_FALSE(Form1->WeatherWindow->WeatherDL->RequestPending);
    EXPECT_EQ(Forecasts().size(), 1) << qPrintable(window->WDRClblFilesCaption->text());
}

// Each chart kit generation describes what the download delivered in its own information file, which the
// weather window's file list reads back: older kits one per stamped forecast file of the model, the newest
// one per request folder.
class WeatherDownloadFormsTest : public WeatherDownloadTest, public testing::WithParamInterface<int> {};

TEST_P(WeatherDownloadFormsTest, TheDownloadIsDescribedInTheFormOfTheChartKitAndListed)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    sdkVersions.ChartKitVersion = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    // The data centre sends the subscription along with the data to the older kits (fetched apart) and to
    // the database ones; the saved one is replaced by it, never left among the forecasts.
    const QString savedSubscription = WeatherSubscriptionFolder() + QStringLiteral("/Subscription.xml");
    ASSERT_TRUE(QFile::remove(savedSubscription));
    ASSERT_NO_FATAL_FAILURE(StartDownload());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Page() == window->TabDataReqComplete || Message(); }))
        << Form1->WeatherWindow->WeatherDL->LastError;
    ASSERT_FALSE(Message()) << qPrintable(window->StaticTextMessage->text());
    const bool comesWithData = GetParam() < kNewerDocumentVersion || GetParam() >= kDatabaseChartKitVersion;
    EXPECT_EQ(QFileInfo::exists(savedSubscription), comesWithData)
        << Form1->WeatherWindow->WeatherDL->LastError;
    EXPECT_FALSE(QFileInfo::exists(QDir(WeatherFolder()).filePath(QStringLiteral("Subscription.xml"))));
    ASSERT_EQ(Form1->WeatherWindow->WeatherDL->DownloadedInfoFiles.size(), 1u);
    const WeatherFileInfo info =
        Form1->WeatherWindow->WeatherDL->DownloadedInfoFiles[0]; // a copy: the manager goes at the restart
    const QString data = QDir::fromNativeSeparators(QString::fromStdString(info.FileName));
    QString written;
    if (GetParam() < kDatabaseChartKitVersion) {
        // The data centre's name: the time it made the forecast, then the model.
        EXPECT_EQ(QFileInfo(data).absolutePath(), QFileInfo(WeatherFolder()).absoluteFilePath());
        const auto name = ParseWeatherDataName(QFileInfo(data).fileName());
        ASSERT_TRUE(name && name->stamp) << data.toStdString();
        EXPECT_EQ(name->model, "GFS");
        EXPECT_GE(*name->stamp, info.SendTime - 1.0 / 86400.0) << "made after the request was sent";
        written = QDir(WeatherInfoFolder()).filePath(name->baseName + QStringLiteral(".winfo"));
    } else {
        const QString id = QString::fromStdString(Form1->WeatherWindow->WeatherDL->SentRequest.id);
        EXPECT_EQ(data, QDir(WeatherGeoDBsFolder()).filePath(id));
        written = QDir(WeatherInfoFolder()).filePath(id + QStringLiteral(".winfo"));
    }
    ASSERT_TRUE(QFileInfo::exists(written)) << written.toStdString();
    WeatherFileInfo read;
    ASSERT_TRUE(read.LoadFromFile(written));
    EXPECT_EQ(read.Name, "GFS");
    EXPECT_EQ(read.Period, 5);
    ASSERT_EQ(read.Objects.size(), 1u);

    // Back on the file list: the download is offered from its information file.
    QTest::mouseClick(window->WDRCbtnReturn, Qt::LeftButton);
    ASSERT_EQ(Page(), window->TabSheetData);
    ASSERT_EQ(window->WDLsgrFiles->rowCount(), 1);
    EXPECT_EQ(window->WDLsgrFiles->item(0, 2)->text(), QStringLiteral("GFS"));
    EXPECT_EQ(window->WDLsgrFiles->item(0, 1)->text(), QStringLiteral("5"));
    Shot(window, QStringLiteral("weather-download-listed-%1.png").arg(GetParam()).toLatin1().constData());

    // A later start reads the list from the information files.
    delete Form1;
    ResetStartupState();
    sdkVersions.ChartKitVersion = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(Form1->WeatherWindow->WeatherDL->InfoFiles.size(), 1u);
    EXPECT_EQ(Form1->WeatherWindow->WeatherDL->InfoFiles[0].FileName, info.FileName);
}

INSTANTIATE_TEST_SUITE_P(ChartKits, WeatherDownloadFormsTest,
                         testing::Values(kUnknownChartKitVersion, 450, kDatabaseChartKitVersion));

} // namespace
