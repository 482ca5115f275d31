// The information overlay through the Chart Loader window: the generated overlay set, signed by a test data
// server, is detected, built into the SENC database "AIO" with progress and log on the processing page,
// removed again with "Remove Installed"; a damaged set is refused without a half database.
#include "windows/chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadThread.h"
#include "chartloader/tests/OverlayTestSet.h"
#include "devtools/overlayset/DemoSigning.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SencDatabase.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/S63Manager.h"
#include "platform/vcl/MessageBox.h"
#include "senc/OstrelGeodatabase.h"
#include "senc/OstrelInstallManager.h"
#include "senc/OstrelS63Manager.h"
#include "senc/SdkVersions.h"
#include "state/MainIniValues.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <filesystem>

#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One message box the window asked for, kept so that a test can check its wording and its place in
// the sequence.
struct Box {
    QString text, caption;
};

// Gives each test a fresh program folder and a window with the overlay builder available. Message
// boxes never open: the handler stores them in boxes and replies with answer, which a test changes
// before the click it concerns. The helpers take a test from a signed set through detection and
// loading to the end of the job.
class AioInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The two keys are made once for the suite and shared by its tests. release() gives up the
        // smart pointer's ownership, so TearDownTestSuite has to free them.
        sa = s63test::MakeKey().release();
        server = s63test::MakeKey().release();
    }
    static void TearDownTestSuite()
    {
        DSA_free(sa);
        DSA_free(server);
    }
    void SetUp() override
    {
        RegisterChartEngineClasses();
        // The system files have to be in the program folder before the window is created, because
        // Init() starts up from them.
        s63set::PrepareSystem(home.path().toStdString(), sa);
        // The start-up finds the chart-service tools of the program folder.
        DetectSdkVersions();
        savedSdkVersion = sdkVersions.SdkVersionCode;
        // The handler captures the fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned) {
            boxes.push_back({text, caption});
            return answer;
        });
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        // An empty label shows that the start-up had nothing to report; a complaint here would
        // make the later page checks meaningless.
        ASSERT_EQ(window->LabelMessage->text(), "");
        ASSERT_TRUE(window->ostrelS63Manager && window->ostrelS63Manager->m_BuilderAvailable);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        SetMessageBoxHandler({});
        sdkVersions.SdkVersionCode = savedSdkVersion;
    }

    std::string SignedOverlaySet(const char* name)
    {
        // The name is resolved inside the test's own folder and may contain subfolders, as the
        // stick test uses it.
        return s63set::SignedOverlaySet(home.file(name).toStdString(), server, sa);
    }
    // Shows the folder's page; the overlay page is the S-63 page.
    void Detect(const std::string& folder)
    {
        window->SelectFolder(QString::fromStdString(folder));
        ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS63)
            << window->LabelNoSource->text().toStdString();
    }
    // LOAD CHARTS, then the processing page polled until the job has ended.
    void LoadAndWait()
    {
        // The click has to switch to the processing page and start the timer before it returns;
        // both are checked at once, so a refused load fails here and not as a timeout.
        window->ButtonLoadChartsS63->click();
        ASSERT_EQ(window->PageControlMain->currentWidget(), window->TabProcessing);
        ASSERT_TRUE(window->TimerOstrelLoad->isActive());
        EXPECT_EQ(window->ButtonProcessingStop->text(), "ABORT");
        // A fatal assertion only leaves the helper it stands in, so calls to such helpers are
        // wrapped to stop the caller as well.
        ASSERT_NO_FATAL_FAILURE(WaitForJobEnd());
    }
    // The processing page polled until the SENC job has ended.
    void WaitForJobEnd()
    {
        // The job's end shows as the timer stopping. Events are processed inside the condition
        // because the timer can only fire, and so only stop, while the event loop runs.
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return !window->TimerOstrelLoad->isActive();
        }));
    }
    std::string Memo() const { return window->MemoProcessing->toPlainText().toStdString(); }
    // Read from the file on each call, so it shows what has reached the disk and not what the page
    // displays.
    std::string SessionLog() const { return s63test::ReadFile(window->SessionLogPath); }
    static QStringList GeodatabaseEntries()
    {
        // Hidden entries are listed too, so a leftover work folder cannot escape the tests that
        // expect an empty root.
        return QDir(chartsdk::GeodatabaseRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static DSA* sa;
    static DSA* server;
    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
    std::vector<Box> boxes;
    int answer = IDYES;
    int savedSdkVersion = 0;
};
DSA* AioInstall::sa = nullptr;
DSA* AioInstall::server = nullptr;

} // namespace

// Follows one overlay through its whole life: detection, build, return to the page, a declined
// removal and a confirmed one. Each part starts from the state the part before it left.
TEST_F(AioInstall, TheOverlaySetIsBuiltIntoTheAioDatabaseWithProgressAndRemovedAgain)
{
    const std::string set = SignedOverlaySet("AIO_SET");
    ASSERT_NO_FATAL_FAILURE(Detect(set));
    EXPECT_EQ(window->LabelS63Name->text(), "UKHO Admiralty Information Overlay (AIO), Issue: WK49-26");
    EXPECT_EQ(window->LabelNumCells->text(), "2 base cells,   0 updates");
    EXPECT_TRUE(window->ButtonLoadChartsS63->isVisible());
    // Nothing is installed yet, so removal is not offered; the same button is expected to be
    // visible after the build.
    EXPECT_FALSE(window->ButtonResetDb->isVisible());
    EXPECT_FALSE(window->CheckBoxIgnoreErrors->isVisible());

    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    EXPECT_EQ(window->LabelETA->text(), "Completed successfully");
    EXPECT_EQ(window->ProgressBarLoad->value(), 100);
    EXPECT_EQ(window->ButtonProcessingStop->text(), "Return");
    EXPECT_FALSE(window->LedSpiralProcessing->isVisible());
    const std::string memo = Memo();
    // The stages the build went through, then the end.
    for (const char* line : {"Running S-57 to SENC converter tool", "Reloading database", "Completed successfully"})
        EXPECT_NE(memo.find(line), std::string::npos) << line << "\n" << memo;
    // Finding both lines does not prove their order, so the positions are compared: the reload has
    // to be logged before the success.
    EXPECT_LT(memo.find("Reloading database"), memo.find("Completed successfully"));
    // The heading of the error list must be absent, which shows that the build ended without
    // collected warnings as well as without errors.
    EXPECT_EQ(memo.find("The following errors and/or warnings"), std::string::npos);
    const std::string log = SessionLog();
    EXPECT_NE(log.find(" Completed successfully\n"), std::string::npos) << log;
    EXPECT_EQ(MainIniValues.LatestAioLoadPath, set);
    window->grab().save(QDir(testsupport::TestOutputDir()).filePath("aio_install_processing.png"));

    EXPECT_TRUE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
    // The exact list matters: a work folder left beside the finished database would fail this too.
    EXPECT_EQ(GeodatabaseEntries(), QStringList{"AIO"});

    // Return: the page is detected again and now offers the removal.
    window->ButtonProcessingStop->click();
    ASSERT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS63);
    ASSERT_TRUE(window->ButtonResetDb->isVisible());

    // No to the question changes nothing.
    answer = IDNO;
    // With IDNO the click produces only the question, so boxes holds one entry and the database
    // stays.
    window->ButtonResetDb->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "All previously installed AIO data will be erased from the harddisk! Proceed?");
    EXPECT_EQ(boxes[0].caption, "WARNING");
    EXPECT_TRUE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
    EXPECT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS63);

    answer = IDYES;
    window->ButtonResetDb->click();
    // The second click adds its question at index 1 and the closing message at index 2, which
    // makes three boxes with the one from the declined attempt.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, "The AIO data has been successfully removed.");
    EXPECT_EQ(boxes[2].caption, "Completed");
    EXPECT_FALSE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
    // A second deletion returns false because the folder is already gone.
    EXPECT_FALSE(window->ostrelS63Manager->DeleteDatabaseFolder("AIO"));
    EXPECT_TRUE(GeodatabaseEntries().isEmpty());
    EXPECT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS63);
    EXPECT_FALSE(window->ButtonResetDb->isVisible());
    // The removal must not leave the database locked, or the name would stay blocked for what
    // follows.
    EXPECT_TRUE(window->LockedDatabase.empty());
}

// Damages one cell of a properly signed set and follows the error to each place it has to show up:
// the page's result, its error list and the session log. The database root has to be empty
// afterwards.
TEST_F(AioInstall, ADamagedSetEndsWithItsErrorsAndLeavesNoHalfDatabase)
{
    const std::string set = SignedOverlaySet("AIO_DAMAGED");
    // One cell's bytes changed after the catalogue recorded its CRC.
    const std::string cell = std::string(overlayset::kOverlayCells[1]);
    {
        QFile f(QString::fromStdString(set + "/ENC_ROOT/" + cell + "/" + cell + ".000"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // ReadWrite does not truncate, so the three bytes replace those at offsets 200 to 202 and
        // the rest of the file stays as it was.
        f.seek(200);
        f.write("\x01\x02\x03");
    }
    ASSERT_NO_FATAL_FAILURE(Detect(set));
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    EXPECT_EQ(window->LabelETA->text(), "Aborted due to errors");
    const std::string problem = "SENC Builder error: SSE 16 - ENC CRC value is incorrect. Contact your data "
                                "supplier as ENC(s) may be corrupted or missing data, CellName: " +
                                cell;
    const std::string memo = Memo();
    // The position of the heading is kept so that the next search starts there; the cell's error
    // has to be in the closing list, not merely somewhere earlier on the page.
    const std::size_t listed = memo.find("The following errors and/or warnings were issued during the loading "
                                         "process:");
    ASSERT_NE(listed, std::string::npos) << memo;
    EXPECT_NE(memo.find(problem, listed), std::string::npos) << memo;
    EXPECT_NE(SessionLog().find(problem), std::string::npos);
    EXPECT_FALSE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
    EXPECT_TRUE(GeodatabaseEntries().isEmpty()) << GeodatabaseEntries().join(",").toStdString();
    EXPECT_TRUE(window->LockedDatabase.empty());
}

// Tries a ready database in two situations: beside an identical installed one, where the click
// must start nothing, and with none installed, where it is copied instead of built.
TEST_F(AioInstall, AReadySencDatabaseOnTheMediumIsInstalledOnlyWhenNewerThanTheInstalledOne)
{
    const std::string set = SignedOverlaySet("AIO_WITH_SENC");
    ASSERT_NO_FATAL_FAILURE(Detect(set));
    // The first load builds from the cells. Its result serves as the ready database, so the test
    // needs no prepared SENC files.
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    ASSERT_EQ(window->LabelETA->text(), "Completed successfully");
    window->ButtonProcessingStop->click();
    // The medium carries the database as compiled: the same as the installed one.
    const QString installed = QString::fromStdString(OstrelGeodatabase::FindDatabase("AIO"));
    ASSERT_FALSE(installed.isEmpty());
    // INFO/SENC below the set is where the ready database is put for the next detection to find.
    ASSERT_TRUE(chartsdk::CopyFolder(installed, QString::fromStdString(set + "/INFO/SENC")));

    ASSERT_NO_FATAL_FAILURE(Detect(set));
    window->ButtonLoadChartsS63->click();
    // The window staying on the main page with the timer idle shows that no job began, and the
    // empty boxes that the operator was not asked or told anything in a message box.
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
    EXPECT_FALSE(window->TimerOstrelLoad->isActive());
    EXPECT_TRUE(boxes.empty());

    // Without an installed database it is installed as it is, not built.
    ASSERT_TRUE(window->ostrelS63Manager->DeleteDatabaseFolder("AIO"));
    ASSERT_NO_FATAL_FAILURE(Detect(set));
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    EXPECT_EQ(window->LabelETA->text(), "Completed successfully");
    const std::string memo = Memo();
    // rfind with start position 0 can match only at the beginning, so this tests that the memo
    // opens with the install line.
    EXPECT_EQ(memo.rfind("Starting install of Ostrel Kelvask SENC (AIO)\n", 0), 0u) << memo;
    EXPECT_NE(memo.find("Copying SENC database"), std::string::npos);
    // The converter's line must be missing, since success alone would not tell a copy from a
    // build.
    EXPECT_EQ(memo.find("Running S-57 to SENC converter tool"), std::string::npos);
    EXPECT_TRUE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
}

// Builds a stick with a signed chart set and the overlay, then loads both in turn. The charts run
// as a loader job counted by RunningLoaderJobs, the overlay as a SENC job watched through
// TimerOstrelLoad, so each part has its own wait.
TEST_F(AioInstall, AStickCarryingTheOverlayLoadsItsChartsThenTheOverlay)
{
    constexpr std::array<std::uint8_t, 5> key{0xC1, 0xCB, 0x51, 0x8E, 0x9C}, other{0x42, 0x15, 0x71, 0xCC, 0x66};
    // The permit and the encrypted set have to use the same key, otherwise the cell could not be
    // opened.
    s63set::WritePermits(ce::DatabaseRegistry::DatabasesRoot().toStdString(), {"XX4DEMO1"}, key, other);
    const std::string stick = home.file("stick").toStdString();
    const std::string cell = std::string(CORVI_DEMO_CHARTS_DIR) + "/XX4DEMO1/XX4DEMO1.000";
    s63set::WriteSet(stick, "BASE", {{"XX4DEMO1", cell}}, key, server, sa);
    // The chart-service stick's layout, with the overlay beside it.
    fs::create_directories(stick + "/INFO/OSTREL/InternalDB");
    s63test::WriteFile(stick + "/INFO/OSTREL/OpArea.GML", "<gml/>");
    s63test::WriteFile(stick + "/INFO/OSTREL/InternalDB/ENCSync.db3", "");
    // The name leads into the stick folder, so the overlay ends up in the INFO/AIO folder compared
    // at the end.
    SignedOverlaySet("stick/INFO/AIO");

    window->SelectFolder(QString::fromStdString(stick));
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartTrummel)
        << window->LabelNoSource->text().toStdString();
    ASSERT_TRUE(window->CheckBoxKelvaskLoadAIO->isVisible());
    EXPECT_TRUE(window->CheckBoxKelvaskLoadAIO->isChecked());

    window->ButtonOstrelLoadCharts->click();
    ASSERT_TRUE(testsupport::WaitUntil([] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ChartLoadThread::RunningLoaderJobs == 0;
    }));
    // The job counter can reach zero while the job's last events are still queued; this pass
    // delivers them before the button is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(window->ButtonProcessingStop->text(), "Load AIO");

    // The finished page's button loads the overlay next.
    window->ButtonProcessingStop->click();
    ASSERT_TRUE(window->TimerOstrelLoad->isActive());
    ASSERT_NO_FATAL_FAILURE(WaitForJobEnd());
    EXPECT_EQ(window->LabelETA->text(), "Completed successfully") << Memo();
    EXPECT_TRUE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
    EXPECT_EQ(MainIniValues.LatestAioLoadPath, stick + "/INFO/AIO");
}

// Clicks the stop button right after the start and checks that the outcome is worded as the user's
// abort, on the page and in the log.
TEST_F(AioInstall, AbortDuringTheBuildEndsItAsAbortedByUserWithoutAHalfDatabase)
{
    const std::string set = SignedOverlaySet("AIO_ABORTED");
    ASSERT_NO_FATAL_FAILURE(Detect(set));
    window->ButtonLoadChartsS63->click();
    ASSERT_TRUE(window->TimerOstrelLoad->isActive());
    // The request waits in the build's listener for its next progress report.
    window->ButtonProcessingStop->click();
    ASSERT_NO_FATAL_FAILURE(WaitForJobEnd());
    EXPECT_EQ(window->LabelETA->text(), "Aborted by user") << Memo();
    EXPECT_NE(SessionLog().find(" Aborted by user\n"), std::string::npos);
    EXPECT_EQ(window->ButtonProcessingStop->text(), "Return");
    // However far the build had come, no work folder or half database is left behind.
    const QStringList entries = GeodatabaseEntries();
    EXPECT_TRUE(entries.isEmpty() || entries == QStringList{"AIO"}) << entries.join(",").toStdString();
    // The registry's view has to agree with the disk: installed exactly when the AIO folder is
    // there, whichever of the two allowed outcomes occurred.
    EXPECT_EQ(window->ostrelS63Manager->IsDatabaseInstalled("AIO"), entries == QStringList{"AIO"});
}

// Sets no certificate of the store confirms: the demo data server's set (its certificate left out of the
// store), and one without signatures. Neither is built; the same demo set is built once its certificate is
// trusted.
TEST_F(AioInstall, ASetNoTrustedCertificateConfirmsIsNotBuilt)
{
    const QString certificates = home.file("DEMO_CERTIFICATE");
    const std::string demo = home.file("DEMO_SET").toStdString(),
                      plain = home.file("PLAIN_SET").toStdString();
    std::string error;
    ASSERT_TRUE(overlayset::GenerateSignedOverlaySet(demo, certificates, &error)) << error;
    ASSERT_TRUE(overlayset::GenerateOverlaySet(plain, &error)) << error;
    std::vector<std::string> messages;
    // The hook collects the texts by reference, so the list can be cleared between the sets and
    // compared as a whole.
    window->showMessage = [&messages](const std::string& text) { messages.push_back(text); };
    for (const std::string& set : {demo, plain}) {
        SCOPED_TRACE(set);
        messages.clear();
        window->SelectFolder(QString::fromStdString(set));
        // A set that does not bring up the S-63 page cannot be loaded at all; for it only the
        // checks after this block apply.
        if (window->PageControlChartRight->currentWidget() == window->TabChartS63) {
            // The page offers the load; the click refuses it and says why.
            EXPECT_TRUE(window->ButtonLoadChartsS63->isEnabled());
            // The refusal text must not be on the page before the click, so that its later
            // appearance is known to come from the click.
            EXPECT_EQ(window->MemoConfDetails->toPlainText().toStdString().find(S63Manager::ResultText(-25)),
                      std::string::npos);
            QTest::mouseClick(window->ButtonLoadChartsS63, Qt::LeftButton);
            if (window->TimerOstrelLoad->isActive()) {
                ASSERT_NO_FATAL_FAILURE(WaitForJobEnd());
            }
            // Comparing the whole vector demands exactly one message, so a repeated refusal would
            // fail as well.
            EXPECT_EQ(messages, std::vector<std::string>{S63Manager::ResultText(-25)});
        }
        EXPECT_FALSE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
        EXPECT_TRUE(GeodatabaseEntries().isEmpty());
    }

    // Trusted in this program folder's store, as the Certificates page leaves it: the set is built.
    const std::string store = S63Manager::CertificateFolder();
    const std::string base = store + "/" + overlayset::kDemoCertificateName;
    const std::string from = certificates.toStdString() + "/" + overlayset::kDemoCertificateName;
    s63test::WriteFile(base + ".CRT", s63test::ReadFile(from + ".CRT"));
    s63test::WriteFile(base + ".TXT", s63test::ReadFile(from + ".PUB"));
    // The running CRC is passed by reference and starts with all bits set. The result for the .CRT
    // file goes into both marker files, tying them to this very certificate.
    std::uint32_t crc = 0xFFFFFFFFu;
    FileCRC32(crc, base + ".CRT");
    s63test::WriteFile(base + ".LOADED", CRC32ToText(crc));
    s63test::WriteFile(base + ".TRUSTED", CRC32ToText(crc));
    ASSERT_EQ(g_s63Manager->LoadCertificate(overlayset::kDemoCertificateName), 0);
    messages.clear();
    // The set is detected again because the earlier detection judged it without the new
    // certificate.
    ASSERT_NO_FATAL_FAILURE(Detect(demo));
    EXPECT_TRUE(g_s63Manager->medium.signedByKnownDs) << g_s63Manager->medium.ConfidenceText();
    // If the load does not start, the first captured message is printed as the likely reason.
    ASSERT_NO_FATAL_FAILURE(LoadAndWait()) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->LabelETA->text(), "Completed successfully");
    EXPECT_TRUE(window->ostrelS63Manager->IsDatabaseInstalled("AIO"));
}
