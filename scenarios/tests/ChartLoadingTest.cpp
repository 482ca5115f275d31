// The Chart Loader opened from the running main window loads the ticked cells of a plain S-57 set into the
// database named on its page; a database the chart shows is released for the load and taken back after it,
// and the chart then shows the new cell.
#include "chartloader/ChartLoadThread.h"
#include "mainwindow/MessagePanel.h"
#include "chartengine/MapManager.h"
#include "app/FormCreation.h"
#include "chartlibrary/FormCC.h"
#include "chartlibrary/FormCCErrorReport.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "chartloader/tests/S63TestSet.h"
#include "windows/chartloader/ChartUpdateOffer.h"
#include "windows/chartloader/TCIMainWin.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IManualUpdate.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/ManualUpdateStore.h"
#include "engine/store/ObjectId.h"
#include "exchangeset/S63Manager.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/IniDocument.h"
#include "scenarios/fixture/StartupFixture.h"
#include "settings/SetupMenus.h"
#include "state/MainIniValues.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Inside both demo cells.
constexpr double kLon = 10.66, kLat = 58.90;
constexpr char kHarbour[] = "(S57 Harbour)";

class ChartLoadingTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        loose = home.file("loose").toStdString();
        fs::create_directories(loose);
        for (const char* cell : {"XX4DEMO1", "XX5DEMO1"})
            fs::copy_file(std::string(CORVI_DEMO_CHARTS_DIR) + "/" + cell + "/" + cell + ".000",
                          loose + "/" + cell + ".000");
    }
    void TearDown() override
    {
        delete FormCC;
        delete FormCCErrorReport;
        delete CIMainWin;
        StartupFixture::TearDown();
    }

    // Opens the Chart Loader from the "Setup" page's chart menu, as the operator does.
    static void OpenLoader()
    {
        QComboBox* menu = Form1->cmbSetup;
        menu->showPopup();
        QAbstractItemView* list = menu->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(menu->model()->index(2, 0)).center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(CIMainWin->isVisible());
        if (CIMainWin->PageControlMain->currentWidget() == CIMainWin->TabMessage)
            QTest::mouseClick(CIMainWin->ButtonMessageOk, Qt::LeftButton);
        ASSERT_EQ(CIMainWin->PageControlMain->currentWidget(), CIMainWin->TabMain);
    }
    // Picks one cell of the loose set and the destination "Harbour" on the S-57 page.
    void PickCellAndHarbour(const char* cell)
    {
        TCIMainWin& w = *CIMainWin;
        w.SelectFolder(QDir(QString::fromStdString(loose)).absolutePath());
        ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS57);
        ClickBox(w.CheckBoxS57LoadAll);
        QTest::mouseClick(w.ButtonS57SelNone, Qt::LeftButton);
        const auto items = w.CheckListBoxS57Cells->findItems(QString::fromLatin1(cell), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items.first()->setCheckState(Qt::Checked);
        ClickBox(w.CheckBoxS57SelDB);
        QTest::keyClicks(w.ComboBoxS57SelDB->lineEdit(), QStringLiteral("Harbour"));
        ASSERT_EQ(g_s63Manager->TargetDatabase, kHarbour);
    }
    static void WaitForLoad()
    {
        ASSERT_TRUE(testsupport::WaitUntil(
            [] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return ChartLoadThread::RunningLoaderJobs == 0;
            },
            300000));
        QCoreApplication::processEvents();
        EXPECT_EQ(CIMainWin->LabelProcessing->text(), QStringLiteral("Finished"));
    }
    // Waits for the running update monitors to end, then has the ten-second look take their notice.
    static void TakeMonitorNotice(TForm1& f)
    {
        EXPECT_TRUE(testsupport::WaitUntil([] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return ChartUpdateMonitorThread::RunningUpdateMonitors == 0;
        }));
        QCoreApplication::processEvents();
        f.chartUpdateCountdowns.NoticeSeconds = 1;
        f.ChartLoadingSecondTick();
    }
    // The cells of a database that the main view has at the place.
    static std::vector<std::string> CellsOf(const std::string& database)
    {
        const GeoPoint at{deg2nrm(kLon), deg2nrm(kLat)};
        std::vector<std::string> databases, cells, found;
        g_map->GetDatabasesAtPosition(&at, &databases, &cells, false, false, false);
        for (std::size_t i = 0; i < databases.size() && i < cells.size(); ++i)
            if (databases[i] == database)
                found.push_back(cells[i]);
        return found;
    }
    // The main cycle runs until the chart-set list takes input again: the view has drawn the change.
    static bool WaitForChartSetList()
    {
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return Form1->cklDataSet->isEnabled();
        });
    }

    // The program started with the ship inside both demo cells, on its "Setup" page, with the Chart Loader
    // and, when asked for, the chart library.
    void StartAtTheShip(bool library)
    {
        ASSERT_NO_FATAL_FAILURE(PlaceShip(kLon, kLat));
        CIMainWin = new TCIMainWin();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        if (library)
            formcreation::CreateFormCC();
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
        ASSERT_TRUE(WaitForSettledChart());
    }
    // Answers the next message box with Yes and keeps its text.
    static void AnswerYes(QString& text)
    {
        QTimer::singleShot(0, [&text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            box->button(QMessageBox::Yes)->click();
        });
    }
    // Ticks a database in the chart-set list, so that the chart shows it.
    static void ShowOnChart(const char* database)
    {
        ASSERT_TRUE(WaitForChartSetList());
        const auto rows = Form1->cklDataSet->findItems(QString::fromLatin1(database), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        rows.first()->setCheckState(Qt::Checked);
        ASSERT_TRUE(g_MapManager->IsDatabaseLoaded(database));
        ASSERT_TRUE(WaitForChartSetList());
        ASSERT_TRUE(WaitForSettledChart());
    }

    std::string loose;
};

} // namespace

TEST_F(ChartLoadingTest, LoadIntoADatabaseInUseReleasesItAndTheChartShowsTheNewCell)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(false));
    TForm1& f = *Form1;
    // The running program hands the loader its own release and re-attachment of databases.
    EXPECT_TRUE(CIMainWin->releaseChartDatabase);
    EXPECT_TRUE(CIMainWin->reattachChartDatabase);

    // A first load makes the database with one cell; it is not in use, so nothing is released. The new
    // database is opened and ticked when the load ends: the chart shows what was just loaded.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    ASSERT_NO_FATAL_FAILURE(PickCellAndHarbour("XX4DEMO1.000"));
    CIMainWin->ButtonLoadChartsS57->click();
    EXPECT_TRUE(f.ClosedChartDatabase.empty());
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    CIMainWin->hide();
    ASSERT_TRUE(WaitForChartSetList());
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded(kHarbour));
    const auto rows = f.cklDataSet->findItems(QString::fromLatin1(kHarbour), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->checkState(), Qt::Checked);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(CellsOf(kHarbour), std::vector<std::string>{"XX4DEMO1"});

    // The second cell into the database in use: asked first, released for the load, taken back after it.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    ASSERT_NO_FATAL_FAILURE(PickCellAndHarbour("XX5DEMO1.000"));
    QString question;
    AnswerYes(question);
    CIMainWin->ButtonLoadChartsS57->click();
    EXPECT_EQ(question.toStdString(), "WARNING: The chart database (S57 Harbour) will be unavailable while "
                                      "loading.\nAre you sure you want to load charts now?");
    EXPECT_EQ(CIMainWin->LockedDatabase, kHarbour);
    EXPECT_EQ(f.ClosedChartDatabase, kHarbour);
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded(kHarbour));
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    CIMainWin->grab().save(QDir(testsupport::TestOutputDir()).filePath("chart_loading_finished.png"));
    EXPECT_TRUE(CIMainWin->LockedDatabase.empty());
    EXPECT_TRUE(f.ClosedChartDatabase.empty());
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded(kHarbour));

    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    CIMainWin->hide();
    ASSERT_TRUE(WaitForChartSetList());
    ASSERT_TRUE(WaitForSettledChart());
    // The new cell is the larger scale one: the chart now shows it there in place of the first.
    EXPECT_EQ(CellsOf(kHarbour), std::vector<std::string>{"XX5DEMO1"});
    f.MapPanel->grab().save(QDir(testsupport::TestOutputDir()).filePath("chart_loading_new_cell.png"));
}

TEST_F(ChartLoadingTest, TheLoaderSitsInTheBottomLeftCornerOfTheChartPanel)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(false));
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    const QRect main = Form1->geometry();
    EXPECT_EQ(CIMainWin->x(), Form1->MapPanel->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(CIMainWin->y() + CIMainWin->height(), main.top() + main.height());
    EXPECT_EQ(CIMainWin->size(), QSize(1015, 399));
}

TEST_F(ChartLoadingTest, TheChartLibraryHasTheLoaderDeleteACellOnItsThreadAndTheChartNoLongerShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(true));
    TForm1& f = *Form1;

    // Both cells into one database, shown on the chart: the larger scale one is drawn at the place.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    ASSERT_NO_FATAL_FAILURE(PickCellAndHarbour("XX4DEMO1.000"));
    CIMainWin->CheckListBoxS57Cells->findItems(QStringLiteral("XX5DEMO1.000"), Qt::MatchExactly)
        .first()
        ->setCheckState(Qt::Checked);
    CIMainWin->ButtonLoadChartsS57->click();
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    CIMainWin->hide();
    ASSERT_NO_FATAL_FAILURE(ShowOnChart(kHarbour));
    EXPECT_EQ(CellsOf(kHarbour), std::vector<std::string>{"XX5DEMO1"});

    // The operator's manual update on an object of each cell.
    {
        IGeoDatabase* db = nullptr; // lent by the manager
        ASSERT_EQ(g_MapManager->GetDatabase(kHarbour, &db, nullptr), S_OK);
        RefPtr<IManualUpdate> updates = RefPtr<IGeoDatabase>(db).As<IManualUpdate>();
        ASSERT_TRUE(updates);
        for (const char* cell : {"XX4DEMO1", "XX5DEMO1"}) {
            RefPtr<IGeoDataSet> dataset;
            ASSERT_EQ(db->OpenDataSet(ce::MakeDatasetKey(cell), dataset.Put()), S_OK);
            RefPtr<IGeoObjectIterator> objects;
            ASSERT_EQ(dataset->GetObjectIterator(0, 0, objects.Put()), S_OK);
            RefPtr<IGeoObject> object;
            ASSERT_EQ(objects->Next(1, object.Put(), nullptr), S_OK);
            GUID id;
            object->GetGuid(&id);
            std::int32_t code[] = {116};
            Variant value[] = {Variant::Bstr(u"Renamed")};
            const GeoAttributeArrays attributes{value, code, 1, 0};
            ASSERT_EQ(
                updates->UpdateObject(nullptr, &id, kUpdateAttributes, 0, &attributes, 0, nullptr, nullptr),
                S_OK);
        }
        ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);
    }
    const QString folder = ce::DatabaseRegistry::Find(kHarbour)->folder;
    ASSERT_EQ(ce::ManualUpdateStore(folder).Cells(), (std::vector<std::string>{"XX4DEMO1", "XX5DEMO1"}));

    // The chart library of that database, the larger scale cell chosen and removed.
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, kSetupChartLibrary));
    ASSERT_TRUE(FormCC->isVisible());
    const auto waitForListing = [] {
        return testsupport::WaitUntil([] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return !FormCC->Loading() && FormCC->VirtualTreeDatasets->isEnabled();
        });
    };
    ASSERT_TRUE(waitForListing());
    const int entry = FormCC->ComboCCDatabase->findText(QString::fromLatin1(kHarbour));
    ASSERT_GE(entry, 0);
    ASSERT_NO_FATAL_FAILURE(Choose(FormCC->ComboCCDatabase, entry));
    ASSERT_TRUE(waitForListing());
    QTreeWidget* tree = FormCC->VirtualTreeDatasets;
    const auto found = tree->findItems(QStringLiteral("XX5DEMO1"), Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    tree->scrollToItem(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
    ASSERT_TRUE(FormCC->BtnCCRemoveDataset->isEnabled());
    QString question;
    SetMessageBoxHandler([&question](const QString& text, const QString&, unsigned) {
        question = text;
        return IDYES;
    });
    QTest::mouseClick(FormCC->BtnCCRemoveDataset, Qt::LeftButton);
    EXPECT_EQ(
        question.toStdString(),
        "WARNING: This will remove the cell XX5DEMO1 and all associated updates! Do you want to do this?");

    // The loader takes over and releases the database while its thread deletes.
    EXPECT_FALSE(FormCC->isVisible());
    EXPECT_TRUE(CIMainWin->isVisible());
    EXPECT_EQ(CIMainWin->LockedDatabase, kHarbour);
    EXPECT_EQ(f.ClosedChartDatabase, kHarbour);
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    EXPECT_EQ(CIMainWin->LabelETA->text(), QStringLiteral("Cell deleted"));
    const std::string memo = CIMainWin->MemoProcessing->toPlainText().toStdString();
    EXPECT_NE(memo.find("Deleting chart cell XX5DEMO1 from database (S57 Harbour)"), std::string::npos)
        << memo;
    EXPECT_NE(memo.find("Cell deleted successfully"), std::string::npos) << memo;
    CIMainWin->grab().save(QDir(testsupport::TestOutputDir()).filePath("chart_loading_cell_deleted.png"));

    // Back on the chart library, the database taken back; the cell is gone from the database and the chart.
    EXPECT_FALSE(CIMainWin->isVisible());
    EXPECT_TRUE(FormCC->isVisible());
    EXPECT_TRUE(f.ClosedChartDatabase.empty());
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded(kHarbour));
    std::map<std::string, S57_VerifyData> contents;
    ASSERT_EQ(g_s63Manager->ReadDatabaseContents(kHarbour, contents, nullptr), 0);
    EXPECT_EQ(contents.count("XX5DEMO1"), 0u);
    EXPECT_EQ(contents.count("XX4DEMO1"), 1u);
    const std::string log = [] {
        std::ifstream in(CIMainWin->SessionLogPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    EXPECT_NE(log.find("Cell deleted successfully\n\n\n\n"), std::string::npos);
    // The removed cell's manual updates went with it; the other cell keeps its own.
    EXPECT_EQ(ce::ManualUpdateStore(folder).Cells(), std::vector<std::string>{"XX4DEMO1"});
    FormCC->hide();
    ASSERT_TRUE(WaitForChartSetList());
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(CellsOf(kHarbour), std::vector<std::string>{"XX4DEMO1"});
}

TEST_F(ChartLoadingTest, TheMonitorNoticesNewCellsInTheLastFolderAndOneClickLoadsThem)
{
    // A fictional S-63 service: its scheme administrator trusted here, permits for this system.
    const auto sa = s63test::MakeKey();
    const auto server = s63test::MakeKey();
    constexpr std::array<std::uint8_t, 5> key{0xC1, 0xCB, 0x51, 0x8E, 0x9C},
        other{0x42, 0x15, 0x71, 0xCC, 0x66};
    s63set::PrepareSystem(home.path().toStdString(), sa.get());
    s63set::WritePermits(ce::DatabaseRegistry::DatabasesRoot().toStdString(), {"XX4DEMO1", "XX5DEMO1"}, key,
                         other);
    const std::string demo = CORVI_DEMO_CHARTS_DIR;
    const s63set::Cell first{"XX4DEMO1", demo + "/XX4DEMO1/XX4DEMO1.000"};
    const s63set::Cell second{"XX5DEMO1", demo + "/XX5DEMO1/XX5DEMO1.000"};
    const std::string stick = home.file("stick").toStdString();
    s63set::WriteSet(stick, "BASE", {first}, key, server.get(), sa.get());

    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(false));
    TForm1& f = *Form1;

    // The operator loads the set; the folder is remembered as the one charts came from.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    CIMainWin->SelectFolder(QDir(QString::fromStdString(stick)).absolutePath());
    ASSERT_EQ(CIMainWin->PageControlChartRight->currentWidget(), CIMainWin->TabChartS63)
        << CIMainWin->LabelNoSource->text().toStdString();
    CIMainWin->ButtonLoadChartsS63->click();
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    EXPECT_EQ(MainIniValues.LatestChartLoadPath,
              QDir(QString::fromStdString(stick)).absolutePath().toStdString());
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    CIMainWin->hide();

    // Runs the hourly monitor from the main window's second tick, then the ten-second look for a notice.
    const auto monitor = [&f] {
        f.chartUpdateCountdowns.MonitorSeconds = 1;
        f.ChartLoadingSecondTick();
        TakeMonitorNotice(f);
    };
    // Nothing newer than installed: no offer.
    monitor();
    EXPECT_FALSE(f.IsMessagePanelVisible());

    // The next issue on the stick brings a new cell.
    fs::remove_all(stick);
    s63set::WriteSet(stick, "BASE", {first, second}, key, server.get(), sa.get());
    monitor();
    ASSERT_TRUE(f.IsMessagePanelVisible());
    EXPECT_EQ(f.messagePanel.MessagePanelKind, kMessageChartUpdates);
    EXPECT_EQ(f.PanelMessageLine1->text(), QStringLiteral("1 new cells found for (S63-GB)."));
    // The first load opened the new database, so the offer warns that it will be unavailable.
    EXPECT_EQ(f.PanelMessageLine2->text(),
              QStringLiteral("WARNING: (S63-GB) will be unavailable while loading!"));
    EXPECT_EQ(f.PanelMessageButton1->text(), QStringLiteral("Load Charts"));
    EXPECT_EQ(f.PanelMessageButton2->text(), QStringLiteral("Later"));
    f.grab().save(QDir(testsupport::TestOutputDir()).filePath("chart_update_offer.png"));

    // One click: the loader opens on the folder and loads it without asking, and closes when done.
    QTest::mouseClick(f.PanelMessageButton1, Qt::LeftButton);
    EXPECT_FALSE(f.IsMessagePanelVisible());
    EXPECT_TRUE(CIMainWin->isVisible());
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    EXPECT_EQ(CIMainWin->ButtonProcessingStop->text(), QStringLiteral("Close"));
    CIMainWin->grab().save(QDir(testsupport::TestOutputDir()).filePath("chart_update_one_click_loaded.png"));
    std::map<std::string, S57_VerifyData> contents;
    ASSERT_EQ(g_s63Manager->ReadDatabaseContents("(S63-GB)", contents, nullptr), 0);
    EXPECT_EQ(contents.count("XX4DEMO1"), 1u);
    EXPECT_EQ(contents.count("XX5DEMO1"), 1u);
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    EXPECT_FALSE(CIMainWin->isVisible());

    // Everything installed now: the next run finds nothing to offer.
    monitor();
    EXPECT_FALSE(f.IsMessagePanelVisible());
}

// An S-63 set for a database the chart shows: the operator is asked before it is taken away; No leaves the
// database, the settings and the loader as they were; Yes loads and remembers the set's folder.
TEST_F(ChartLoadingTest, LoadingAnS63SetIntoTheDatabaseOnTheChartAsksFirst)
{
    const auto sa = s63test::MakeKey();
    const auto server = s63test::MakeKey();
    constexpr std::array<std::uint8_t, 5> key{0xC1, 0xCB, 0x51, 0x8E, 0x9C},
        other{0x42, 0x15, 0x71, 0xCC, 0x66};
    s63set::PrepareSystem(home.path().toStdString(), sa.get());
    s63set::WritePermits(ce::DatabaseRegistry::DatabasesRoot().toStdString(), {"XX4DEMO1"}, key, other);
    const std::string set = home.file("set").toStdString();
    s63set::WriteSet(set, "BASE",
                     {{"XX4DEMO1", std::string(CORVI_DEMO_CHARTS_DIR) + "/XX4DEMO1/XX4DEMO1.000"}}, key,
                     server.get(), sa.get());
    const std::string folder = QDir(QString::fromStdString(set)).absolutePath().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(false));
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    CIMainWin->SelectFolder(QString::fromStdString(folder));
    CIMainWin->ButtonLoadChartsS63->click();
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    CIMainWin->hide();
    ASSERT_NO_FATAL_FAILURE(ShowOnChart("(S63-GB)"));

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ASSERT_NO_FATAL_FAILURE(OpenLoader());
        MainIniValues.LatestChartLoadPath.clear();
        CIMainWin->SelectFolder(QString::fromStdString(folder));
        QString question;
        QTimer::singleShot(0, [&question, yes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        CIMainWin->ButtonLoadChartsS63->click();
        EXPECT_EQ(question.toStdString(), "WARNING: The chart database (S63-GB) will be unavailable while "
                                          "loading.\nAre you sure you want to load charts now?");
        if (!yes) {
            EXPECT_EQ(ChartLoadThread::RunningLoaderJobs, 0);
            EXPECT_TRUE(CIMainWin->LockedDatabase.empty());
            EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("(S63-GB)"));
            EXPECT_TRUE(MainIniValues.LatestChartLoadPath.empty());
            CIMainWin->hide();
            continue;
        }
        EXPECT_EQ(CIMainWin->LockedDatabase, "(S63-GB)");
        EXPECT_EQ(MainIniValues.LatestChartLoadPath, folder);
        ASSERT_NO_FATAL_FAILURE(WaitForLoad());
        EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("(S63-GB)"));
    }
}

namespace {

// A fictional two-medium S-63 service: the scheme administrator trusted here and permits for this system.
class MultiMediaLoadingTest : public ChartLoadingTest {
protected:
    void SetUp() override
    {
        ChartLoadingTest::SetUp();
        sa = s63test::MakeKey();
        server = s63test::MakeKey();
        s63set::PrepareSystem(home.path().toStdString(), sa.get());
        s63set::WritePermits(ce::DatabaseRegistry::DatabasesRoot().toStdString(), {"XX4DEMO1", "XX5DEMO1"},
                             kKey, kOther);
    }
    // Medium `number` of the BASE set: MEDIA.TXT naming both exchange sets, and the set that lies on it.
    std::string WriteBaseMedium(int number)
    {
        const std::string root = home.file(QStringLiteral("disc%1").arg(number)).toStdString();
        const std::string id = "M" + std::to_string(number);
        s63set::WriteMediumRoot(
            root, "GBWK50_26   20261207BASE      M0" + std::to_string(number) + "X02",
            id + ",'Test Service Medium " + std::to_string(number) + "','Waters of the test'",
            {"M1;B1,20261207,'Set one','North',x,y", "M2;B2,20261207,'Set two','South',x,y"},
            {{"XX4DEMO1", "M1;B1"}, {"XX5DEMO1", "M2;B2"}});
        const char* cell = number == 1 ? "XX4DEMO1" : "XX5DEMO1";
        s63set::WriteSet(root + (number == 1 ? "/B1" : "/B2"), "BASE", {{cell, Demo(cell)}}, kKey,
                         server.get(), sa.get());
        return root;
    }
    static std::string Demo(const char* cell)
    {
        return std::string(CORVI_DEMO_CHARTS_DIR) + "/" + cell + "/" + cell + ".000";
    }
    static void Select(const std::string& folder)
    {
        CIMainWin->SelectFolder(QDir(QString::fromStdString(folder)).absolutePath());
    }
    static std::vector<std::pair<std::string, bool>> MediaItems()
    {
        std::vector<std::pair<std::string, bool>> items;
        for (int i = 0; i < CIMainWin->CheckListBoxMedia->count(); ++i) {
            const QListWidgetItem* item = CIMainWin->CheckListBoxMedia->item(i);
            items.emplace_back(item->text().toStdString() +
                                   ((item->flags() & Qt::ItemIsEnabled) ? "" : " [other medium]"),
                               item->checkState() == Qt::Checked);
        }
        return items;
    }
    static std::set<std::string> Installed()
    {
        std::map<std::string, S57_VerifyData> contents;
        std::set<std::string> cells;
        if (g_s63Manager->ReadDatabaseContents("(S63-GB)", contents, nullptr) == 0)
            for (const auto& [name, data] : contents)
                cells.insert(name);
        return cells;
    }
    // Answers the questions of the loader's load in turn with `answers` (No past their end) until the job
    // ends, keeping their texts.
    std::vector<std::string> LoadAnswering(const std::vector<bool>& answers)
    {
        std::vector<std::string> questions;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&questions, &answers] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const bool yes = questions.size() < answers.size() && answers[questions.size()];
            questions.push_back(box->text().toStdString());
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answer.start(20);
        QTest::mouseClick(CIMainWin->ButtonLoadChartsS63Media, Qt::LeftButton);
        WaitForLoad();
        return questions;
    }
    static std::string Memo() { return CIMainWin->MemoProcessing->toPlainText().toStdString(); }
    static std::string Bases() { return s63test::ReadFile(S63Manager::BasesFilePath()); }
    static void Shot(const char* name)
    {
        CIMainWin->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    // The question before a load into a database the chart shows.
    static constexpr char kInUse[] =
        "WARNING: The chart database (S63-GB) will be unavailable while loading.\n"
        "Are you sure you want to load charts now?";
    static constexpr std::array<std::uint8_t, 5> kKey{0xC1, 0xCB, 0x51, 0x8E, 0x9C};
    static constexpr std::array<std::uint8_t, 5> kOther{0x42, 0x15, 0x71, 0xCC, 0x66};
    s63test::DsaPtr sa, server;
};

} // namespace

TEST_F(MultiMediaLoadingTest, TwoMediaLoadOneAfterTheOtherAndTheUpdateWaitsForTheSecond)
{
    // An update of the service that needs both media of the BASE set.
    const std::string update = home.file("update").toStdString();
    s63set::WriteMediumRoot(update, "GBWK51_26   20261214UPDATE    M01X01",
                            "U1,'Test Service Update 1','Waters of the test'",
                            {"U1;U1,20261214,'Update one','All waters',x,y"}, {{"XX4DEMO1", "U1;U1"}});
    estest::WriteText(update + "/INFO/STATUS.LST",
                      "GB WK51-26  UPDATE    20261214 Update 1 of the service\r\n"
                      "M1,GB,WK50_26,'Test Service Medium 1',20261207\r\n"
                      "M2,GB,WK50_26,'Test Service Medium 2',20261207\r\n");
    s63set::WriteSet(update + "/U1", "UPDATE", {{"XX4DEMO1", Demo("XX4DEMO1")}}, kKey, server.get(),
                     sa.get());
    const std::string disc1 = WriteBaseMedium(1);
    // A medium whose listing is damaged is refused.
    const std::string wrong = home.file("wrong").toStdString();
    s63set::WriteMediumRoot(wrong, "GBWK50_26   20261207BASE      Q02X02", "M2,'Test Service Medium 2','x'",
                            {"M2;B2,20261207,'Set two','South',x,y"}, {{"XX5DEMO1", "M2;B2"}});

    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(false));
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    TCIMainWin& w = *CIMainWin;

    // Medium 1: its own exchange set offered and ticked, the one of medium 2 listed but not readable here.
    Select(disc1);
    ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS63Media)
        << w.LabelNoSource->text().toStdString();
    EXPECT_EQ(w.LabelS63MediaName->text(), QStringLiteral("Test Service Medium 1"));
    EXPECT_EQ(w.LabelS63MediaRegional->text(), QStringLiteral("Waters of the test"));
    EXPECT_FALSE(w.LabelS63MediaDate->text().isEmpty());
    EXPECT_EQ(MediaItems(), (std::vector<std::pair<std::string, bool>>{
                                {"Set one (North)", true}, {"Set two (South) [other medium]", false}}));
    EXPECT_EQ(w.ButtonMediaSelect->text(), QStringLiteral("SELECT ALL"));
    EXPECT_TRUE(w.ButtonLoadChartsS63Media->isEnabled());
    Shot("multi_media_medium1.png");

    // The list's hint: an item's full text, only while the list is too narrow to show it.
    {
        QListWidget* list = w.CheckListBoxMedia;
        const auto hover = [list](int row) {
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &move);
        };
        hover(1);
        EXPECT_TRUE(list->toolTip().isEmpty());
        EXPECT_EQ(w.LastHintItem, 1);
        const QRect wide = list->geometry();
        list->setGeometry(wide.x(), wide.y(), 90, wide.height());
        hover(1);
        EXPECT_EQ(list->toolTip(), QStringLiteral("Set two (South)"));
        hover(0);
        EXPECT_EQ(list->toolTip(), QStringLiteral("Set one (North)"));
        EXPECT_EQ(w.LastHintItem, 0);
        list->setGeometry(wide);
    }

    // Details of the exchange set, and back to the list with the ticks as they were.
    w.CheckListBoxMedia->setCurrentRow(0);
    ASSERT_TRUE(w.ButtonMediaDetails->isEnabled());
    QTest::mouseClick(w.ButtonMediaDetails, Qt::LeftButton);
    ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS63);
    EXPECT_TRUE(w.ButtonReturn->isVisible());
    EXPECT_FALSE(w.ButtonLoadChartsS63->isVisible());
    EXPECT_EQ(w.LabelNumCells->text(), QStringLiteral("1 base cells,   0 updates"));
    Shot("multi_media_details.png");
    QTest::mouseClick(w.ButtonReturn, Qt::LeftButton);
    ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS63Media);
    EXPECT_EQ(MediaItems().front().second, true);

    // Unticking the only loadable set disables LOAD CHARTS; the select button ticks it again and leaves the
    // other medium's set alone.
    w.CheckListBoxMedia->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.ButtonLoadChartsS63Media->isEnabled());
    EXPECT_FALSE(g_s63Manager->mediaListing.exchangeSets[0].selected);
    QTest::mouseClick(w.ButtonMediaSelect, Qt::LeftButton);
    EXPECT_EQ(w.ButtonMediaSelect->text(), QStringLiteral("SELECT NONE"));
    EXPECT_TRUE(w.ButtonLoadChartsS63Media->isEnabled());
    EXPECT_EQ(MediaItems(), (std::vector<std::pair<std::string, bool>>{
                                {"Set one (North)", true}, {"Set two (South) [other medium]", false}}));

    // The database is new: nothing to release, no question; it is opened when the load ends.
    EXPECT_TRUE(LoadAnswering({}).empty());
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("(S63-GB)"));
    EXPECT_NE(Memo().find("Starting import of Test Service Medium 1"), std::string::npos) << Memo();
    EXPECT_NE(Memo().find("Importing from Set one"), std::string::npos) << Memo();
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
    EXPECT_NE(Bases().find("GB,WK50-26,20261207,M,1"), std::string::npos) << Bases();
    EXPECT_EQ(MainIniValues.LatestChartLoadPath,
              QDir(QString::fromStdString(disc1)).absolutePath().toStdString());
    Shot("multi_media_medium1_loaded.png");
    QTest::mouseClick(w.ButtonProcessingStop, Qt::LeftButton);

    // The update, after the question for the database in use, asks for the medium that is still missing;
    // No leaves the database as it was.
    Select(update);
    ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS63Media)
        << w.LabelNoSource->text().toStdString();
    EXPECT_EQ(MediaItems(), (std::vector<std::pair<std::string, bool>>{{"Update one (All waters)", true}}));
    const std::vector<std::string> questions = LoadAnswering({true, false});
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions.front(), kInUse);
    EXPECT_EQ(questions.back(),
              "This update is not compatible with currently installed ENCs. Please install \n"
              "'Test Service Medium 2'\nand then continue with the update process.\n"
              "Continue anyway?");
    EXPECT_NE(Memo().find("Exchange set loading aborted. Reason: Aborted by user."), std::string::npos)
        << Memo();
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
    QTest::mouseClick(w.ButtonProcessingStop, Qt::LeftButton);

    // A medium with a damaged listing is refused.
    Select(wrong);
    EXPECT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartNoSource);
    EXPECT_EQ(w.LabelNoSource->text(), QStringLiteral("No valid chart data found in selected location"));
    Shot("multi_media_wrong_medium.png");

    // Medium 2: now its set is the one offered.
    const std::string disc2 = WriteBaseMedium(2);
    Select(disc2);
    ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS63Media)
        << w.LabelNoSource->text().toStdString();
    EXPECT_EQ(MediaItems(), (std::vector<std::pair<std::string, bool>>{
                                {"Set one (North) [other medium]", false}, {"Set two (South)", true}}));
    EXPECT_EQ(LoadAnswering({true}), std::vector<std::string>{kInUse});
    EXPECT_NE(Memo().find("Importing from Set two"), std::string::npos) << Memo();
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1", "XX5DEMO1"}));
    EXPECT_NE(Bases().find("GB,WK50-26,20261207,M,2"), std::string::npos) << Bases();
    QTest::mouseClick(w.ButtonProcessingStop, Qt::LeftButton);

    // With both media installed the update asks only for the database in use.
    Select(update);
    ASSERT_EQ(w.PageControlChartRight->currentWidget(), w.TabChartS63Media);
    EXPECT_EQ(LoadAnswering({true}), std::vector<std::string>{kInUse}) << Memo();
    EXPECT_EQ(Memo().find("Exchange set loading aborted"), std::string::npos) << Memo();
}

TEST_F(MultiMediaLoadingTest, TheNextMediumArrivingInADriveIsOfferedAndLoadedWithOneClick)
{
    // Two drive folders of the settings stand for the drives; medium 1 is in drive E.
    const QString driveE = home.file("driveE"), driveF = home.file("driveF");
    ASSERT_TRUE(EditIniFile(home.file("Corvana.ini"), [&](IniDocument& doc) {
        doc.SetValue("Drives", "E", driveE.toStdString());
        doc.SetValue("Drives", "F", driveF.toStdString());
        return true;
    }));
    const std::string disc1 = WriteBaseMedium(1);
    fs::create_directories(driveE.toStdString());
    fs::rename(disc1, driveE.toStdString() + "/SERVICE");

    ASSERT_NO_FATAL_FAILURE(StartAtTheShip(false));
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    Select(driveE.toStdString() + "/SERVICE");
    ASSERT_EQ(CIMainWin->PageControlChartRight->currentWidget(), CIMainWin->TabChartS63Media);
    EXPECT_TRUE(LoadAnswering({}).empty());
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1"}));
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    CIMainWin->hide();

    // Medium 1 taken out of drive E; medium 2 put into drive F.
    f.chartUpdateCountdowns.MonitorSeconds = 3600;
    fs::remove_all(driveE.toStdString());
    f.ChartLoadingSecondTick();
    EXPECT_EQ(ChartUpdateMonitorThread::RunningUpdateMonitors, 0);
    const std::string disc2 = WriteBaseMedium(2);
    fs::create_directories(driveF.toStdString());
    fs::rename(disc2, driveF.toStdString() + "/SERVICE");
    f.ChartLoadingSecondTick();
    TakeMonitorNotice(f);
    ASSERT_TRUE(f.IsMessagePanelVisible());
    EXPECT_EQ(f.PanelMessageLine1->text(), QStringLiteral("1 new cells found for (S63-GB)."));
    f.grab().save(QDir(testsupport::TestOutputDir()).filePath("drive_arrival_offer.png"));

    // One click: the loader opens on the medium in drive F and loads its exchange set.
    QTest::mouseClick(f.PanelMessageButton1, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    EXPECT_NE(Memo().find("Importing from Set two"), std::string::npos) << Memo();
    EXPECT_EQ(Installed(), (std::set<std::string>{"XX4DEMO1", "XX5DEMO1"}));
    EXPECT_NE(Bases().find("GB,WK50-26,20261207,M,2"), std::string::npos) << Bases();
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
}
