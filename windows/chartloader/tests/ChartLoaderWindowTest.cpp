// The Chart Loader window end to end over real NOAA exchange sets: detection, the source page, the load on
// the loading thread with its progress and log, the session log file, reloading, updates in and out of
// sequence, and the chart view drawing what was loaded.
#include "windows/chartloader/TCIMainWin.h"
#include "windows/chartloader/TFormReadme.h"

#include "chartengine/DatasetFields.h"
#include "chartengine/tests/ViewHarness.h"
#include "chartloader/ChartLoadThread.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/ChartEngineIds.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/import/S57Dictionary.h"
#include "engine/import/S57FileScan.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/tests/SpoiledCellFiles.h"
#include "exchangeset/S63Manager.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/SafeArray.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Cell names of a chart database with their edition and update numbers.
std::map<std::string, std::pair<int, int>> DatabaseCells(const std::string& name)
{
    std::map<std::string, std::pair<int, int>> cells;
    S63Manager manager;
    std::map<std::string, S57_VerifyData> contents;
    if (manager.ReadDatabaseContents(name, contents, nullptr) == 0)
        for (const auto& [cell, data] : contents)
            cells[cell] = {data.edition, data.updateNumber};
    return cells;
}

class ChartLoaderWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { delete window; }

    // Selects a folder in the tree and waits for nothing: detection runs on the change.
    void Select(const QString& folder) { window->SelectFolder(QDir(folder).absolutePath()); }

    // Runs the event loop until the loader job has ended (the synchronised calls need it).
    void WaitForJob()
    {
        QElapsedTimer clock;
        clock.start();
        while (ChartLoadThread::RunningLoaderJobs > 0 && clock.elapsed() < 300000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        ASSERT_EQ(ChartLoadThread::RunningLoaderJobs, 0);
        QCoreApplication::processEvents();
    }
    void Load()
    {
        ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
        window->ButtonLoadChartsS57->click();
        WaitForJob();
        EXPECT_EQ(window->LabelProcessing->text(), "Finished");
    }
    void Return()
    {
        window->ButtonProcessingStop->click();
        ASSERT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
    }
    std::string Memo() const { return window->MemoProcessing->toPlainText().toStdString(); }
    std::string SessionLog() const { return ReadText(window->SessionLogPath); }
    // A writable folder of the test holding copies of shared files.
    std::string CopyInto(const char* folder, const std::vector<QString>& files)
    {
        const std::string target = home.file(folder).toStdString();
        fs::create_directories(target);
        for (const QString& file : files)
            fs::copy_file(file.toStdString(), target + "/" + QFileInfo(file).fileName().toStdString(),
                          fs::copy_options::overwrite_existing);
        return target;
    }
    // The simple verifier registered, so the loader makes its own S-58 checks.
    void RegisterSimpleVerifier()
    {
        const std::string stub = home.file("S573Ver.exe").toStdString();
        std::ofstream(stub) << "stub";
        std::ofstream(home.file("registry.ini").toStdString())
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3]\nVerifier=sz:" << stub << "\n";
    }

    // A folder of the test holding `file` with its bytes changed by `spoil`.
    std::string SpoiledCopy(const char* folder, const QString& file,
                            const std::function<bool(QByteArray&)>& spoil)
    {
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = source.readAll();
        if (!spoil(bytes))
            return {};
        const std::string target = home.file(folder).toStdString();
        fs::create_directories(target);
        QFile copy(QString::fromStdString(target) + "/" + QFileInfo(file).fileName());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
            return {};
        return target;
    }
    void Screenshot(const char* name) const
    {
        window->grab().save(QDir(testsupport::TestOutputDir()).filePath(name));
    }

    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
};

} // namespace

TEST_F(ChartLoaderWindow, NoaaExchangeSetIsDetectedLoadedAndDrawn)
{
    CORVI_REQUIRE_SHARED(catalogue, "enc/US5AK5SI_ENC_ROOT/CATALOG.031");
    RegisterSimpleVerifier();
    Select(QFileInfo(catalogue).absolutePath());
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
    EXPECT_EQ(window->LabelS57Line1->text(), "Valid S-57 exchange set found,");
    EXPECT_EQ(window->LabelS57Line2->text(), "containing  1  cells and  0  updates.");
    ASSERT_EQ(window->CheckListBoxS57Cells->count(), 1);
    EXPECT_EQ(window->CheckListBoxS57Cells->item(0)->text(), "US5AK5SI.000");
    // The catalogue does not list its README.TXT, but the set carries it: it is offered and shown.
    EXPECT_TRUE(window->ButtonReadme2->isEnabled());
    QString shown;
    QTimer::singleShot(0, [this, &shown] {
        shown = window->FormReadme->MemoReadme->toPlainText();
        window->FormReadme->ButtonClose->click();
    });
    window->ButtonReadme2->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("NOAA"))) << shown.left(200).toStdString();

    Load();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabProcessing);
    EXPECT_EQ(window->ButtonProcessingStop->text(), "Return");
    EXPECT_EQ(window->ProgressBarLoad->value(), window->ProgressBarLoad->maximum());
    const std::string memo = Memo();
    EXPECT_NE(memo.find("Starting import of S57 cells from " +
                        QFileInfo(catalogue).absolutePath().toStdString() + " to database (S57)"),
              std::string::npos)
        << memo;
    EXPECT_NE(memo.find("US5AK5SI.000 Preparing..."), std::string::npos) << memo;
    EXPECT_NE(memo.find("loaded successfully"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Import completed"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Cell files successfully loaded from this exchange set:     1"), std::string::npos)
        << memo;

    const std::string log = SessionLog();
    EXPECT_NE(log.find(" US5AK5SI.000 Preparation\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" US5AK5SI.000 loaded successfully\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nSUMMARY\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find("Cell: US5AK5SI  (Edition 1, Update 0, Issue date 03.10.2024) Cells files loaded: 000"),
        std::string::npos)
        << log;
    EXPECT_FALSE(
        fs::exists(ce::DatabaseRegistry::DatabasesRoot().toStdString() + "(S57)/dravn-updating.dat"));
    ASSERT_EQ(DatabaseCells("(S57)").count("US5AK5SI"), 1u);

    // A chart view draws the loaded cell.
    RefPtr<IGeoDatabase> db;
    ASSERT_EQ(CoCreateInstance(CLSID_GeoDatabase, &db), S_OK);
    ASSERT_EQ(db->Open(u"(S57)"), S_OK);
    viewtest::ViewHarness h(800, 600);
    ASSERT_TRUE(h.InitAndAttach());
    h.ShowFirstDataset(db.Get());
    const QImage image = h.Picture();
    image.save(QDir(testsupport::TestOutputDir()).filePath("chartloader-noaa.png"));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5u);

    // The same set again: its catalogue gives no edition, so the cell is checked and skipped as loaded
    // before.
    Return();
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
    // The installed named S-57 databases are offered as destinations; the default one is not named.
    EXPECT_EQ(window->ComboBoxS57SelDB->count(), 0);
    Load();
    const std::string again = Memo();
    EXPECT_NE(
        again.find("US5AK5SI.000 Preparing...verifying...The data set has been loaded previously...skipped"),
        std::string::npos)
        << again;
    EXPECT_NE(again.find("No changes to SENC."), std::string::npos) << again;
    EXPECT_NE(again.find("Cell files skipped (Equivalent or newer present in SENC):  1"), std::string::npos)
        << again;
}

TEST_F(ChartLoaderWindow, UpdatesApplyInSequenceAndAnUpdateOutOfSequenceIsRefused)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    const QString dir = QFileInfo(base).absolutePath();
    RegisterSimpleVerifier();
    const std::string baseSet = CopyInto("base", {base, dir + "/US4MD81A.TXT"});
    const std::string lateSet = CopyInto("late", {dir + "/US4MD81M.003"});
    const std::string updates =
        CopyInto("updates", {dir + "/US4MD81M.001", dir + "/US4MD81M.002", dir + "/US4MD81M.003"});

    Select(QString::fromStdString(baseSet));
    EXPECT_EQ(window->LabelS57Line1->text(), "Potential S-57 data sets found,");
    EXPECT_EQ(window->LabelS57Line2->text(), "including  1  cells and  0  updates.");
    Load();
    EXPECT_EQ(DatabaseCells("(S57)")["US4MD81M"], std::make_pair(31, 0));

    // The third update straight onto the base is out of sequence.
    Return();
    Select(QString::fromStdString(lateSet));
    Load();
    const std::string refused = Memo();
    EXPECT_NE(refused.find("[S58-1001] Update number is out of sequence...skipped"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("Cell: US4MD81M (Not present in SENC) Cell files NOT LOADED: 003"),
              std::string::npos)
        << refused;
    EXPECT_NE(
        SessionLog().find("US4MD81M.003 VERIFICATION ERROR: [S58-1001] Update number is out of sequence"),
        std::string::npos);
    EXPECT_EQ(DatabaseCells("(S57)")["US4MD81M"], std::make_pair(31, 0));

    // The three updates in order are applied one after the other.
    Return();
    Select(QString::fromStdString(updates));
    EXPECT_EQ(window->LabelS57Line2->text(), "including  0  cells and  3  updates.");
    Load();
    const std::string applied = Memo();
    EXPECT_NE(applied.find("Cell files successfully loaded from this exchange set:     3"), std::string::npos)
        << applied;
    EXPECT_NE(applied.find("Cells files loaded: 001,002,003"), std::string::npos) << applied;
    EXPECT_EQ(DatabaseCells("(S57)")["US4MD81M"], std::make_pair(31, 3));
}

// An update failing the S-58 checks against the cell it updates (another producing agency, objects changed
// under other identifiers) is skipped as a critical error, counted as not loaded, and every failing check
// is told; the database keeps the cell as it was.
TEST_F(ChartLoaderWindow, UpdateFailingS58ChecksIsNotLoadedAndEveryFailureIsTold)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    const QString dir = QFileInfo(base).absolutePath();
    RegisterSimpleVerifier();
    const std::string baseSet = CopyInto("base", {base, dir + "/US4MD81A.TXT"});
    ce::S57FileSummary summary;
    std::string error;
    ASSERT_TRUE(ce::ScanS57File(dir + "/US4MD81M.001", &summary, &error)) << error;
    const std::string spoiledSet = SpoiledCopy("spoiled", dir + "/US4MD81M.001", [&](QByteArray& bytes) {
        return spoiled::OtherAgency(bytes, summary) && spoiled::OtherIdentifier(bytes, summary);
    });
    ASSERT_FALSE(spoiledSet.empty());

    Select(QString::fromStdString(baseSet));
    Load();
    ASSERT_EQ(DatabaseCells("(S57)")["US4MD81M"], std::make_pair(31, 0));

    Return();
    Select(QString::fromStdString(spoiledSet));
    Load();
    Screenshot("chartloader-s58-refused-update.png");
    const std::string memo = Memo();
    EXPECT_NE(memo.find("NOT loaded (See Log)"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Cell files successfully loaded from this exchange set:     0"), std::string::npos)
        << memo;
    EXPECT_NE(memo.find("Cell files not loaded from this exchange set:     1"), std::string::npos) << memo;
    EXPECT_NE(memo.find("files NOT LOADED: 001"), std::string::npos) << memo;

    const std::string log = SessionLog();
    const std::size_t at = log.rfind("US4MD81M.001 Errors/Warnings:");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string told = log.substr(at);
    EXPECT_NE(told.find("Critical Errors"), std::string::npos) << told;
    EXPECT_NE(told.find("[S58-1008]"), std::string::npos) << told;
    EXPECT_NE(told.find("[S58-1010]"), std::string::npos) << told;
    EXPECT_NE(told.find("(Import of file was skipped)"), std::string::npos) << told;
    EXPECT_EQ(told.find("(Import of file continued)"), std::string::npos) << told;
    EXPECT_NE(log.find(" US4MD81M.001 NOT loaded\n"), std::string::npos) << log;
    EXPECT_EQ(DatabaseCells("(S57)")["US4MD81M"], std::make_pair(31, 0));
}

// The S-58 test cell whose update carries wrong pointer counts, a record update naming no record and an
// uncatalogued attribute label: the base loads, the update is a critical error and not loaded, and each
// check it fails is told beside the reader's own words.
TEST_F(ChartLoaderWindow, S58TestUpdateIsRefusedWithTheChecksItFails)
{
    CORVI_REQUIRE_SHARED(base, "enc/s58_negative_tests/AA500007/ENC_ROOT/AA500007.000");
    const QString dir = QFileInfo(base).absolutePath();
    const std::string set = CopyInto("aa500007", {base, dir + "/AA500007.001", dir + "/CATALOG.031"});
    Select(QString::fromStdString(set));
    Load();
    const std::string log = SessionLog();
    for (const char* told :
         {"[S58-29] Invalid number of records/pointers in the following FSPC-NSPT (RCNM=100,RCID=2)",
          "[S58-29] Invalid number of records/pointers in the following SGCC-CCNC (RCNM=130,RCID=26)",
          "[S58-32] Record update does not refer to a valid record NAME (RCNM=255,RCID=3)",
          "[S58-33] Attribute update does not refer to valid record NAME and attribute label/code",
          "An update to RCNM=130,RCID=26 failed", " AA500007.000 loaded successfully\n",
          "AA500007.001 Errors/Warnings:", "Critical Errors", " AA500007.001 NOT loaded\n"})
        EXPECT_NE(log.find(told), std::string::npos) << told << "\n" << log;
    EXPECT_NE(Memo().find("Cells files NOT LOADED: 001"), std::string::npos) << Memo();
    EXPECT_EQ(DatabaseCells("(S57)")["AA500007"].second, 0);
}

// An object giving one attribute code twice is told as S-58 check 8, an error: the cell loads with errors.
TEST_F(ChartLoaderWindow, AttributeGivenTwiceOnAnObjectIsTold)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    std::uint16_t code = 0;
    const std::string set = SpoiledCopy(
        "repeated", base, [&](QByteArray& bytes) { return spoiled::RepeatedAttribute(bytes, &code); });
    ASSERT_FALSE(set.empty());
    const ce::S57AttributeInfo* attribute = ce::S57Dictionary::Instance().AttributeByCode(code);
    ASSERT_NE(attribute, nullptr) << code;

    Select(QString::fromStdString(set));
    Load();
    Screenshot("chartloader-s58-repeated-attribute.png");
    const std::string log = SessionLog();
    EXPECT_NE(log.find("[S58-8] US4MD81M.000: attribute " + attribute->acronym + " is given more than once"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" US4MD81M.000 loaded with Errors\n"), std::string::npos) << log;
    EXPECT_NE(Memo().find("Cell files successfully loaded from this exchange set:     1"), std::string::npos)
        << Memo();
}
