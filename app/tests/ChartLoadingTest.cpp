// The Chart Loader opened from the running main window loads the ticked cells of a plain S-57 set into the
// database named on its page; a database the chart shows is released for the load and taken back after it,
// and the chart then shows the new cell.
#include "StartupFixture.h"
#include "chartengine/MapManager.h"
#include "chartloader/ChartLoadProgress.h"
#include "chartloader/TCIMainWin.h"
#include "exchangeset/S63Manager.h"
#include "platform/geodesy/cmgbase.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>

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
                return RunningLoaderJobs == 0;
            },
            300000));
        QCoreApplication::processEvents();
        EXPECT_EQ(CIMainWin->LabelProcessing->text(), QStringLiteral("Finished"));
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

    std::string loose;
};

} // namespace

TEST_F(ChartLoadingTest, LoadIntoADatabaseInUseReleasesItAndTheChartShowsTheNewCell)
{
    ASSERT_NO_FATAL_FAILURE(PlaceShip(kLon, kLat));
    CIMainWin = new TCIMainWin();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    TForm1& f = *Form1;
    f.ToolDlg->setCurrentWidget(f.TabSetup);
    ASSERT_TRUE(WaitForSettledChart());
    // The running program hands the loader its own release and re-attachment of databases.
    EXPECT_TRUE(CIMainWin->releaseChartDatabase);
    EXPECT_TRUE(CIMainWin->reattachChartDatabase);

    // A first load makes the database with one cell; it is not in use, so nothing is released.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    ASSERT_NO_FATAL_FAILURE(PickCellAndHarbour("XX4DEMO1.000"));
    CIMainWin->ButtonLoadChartsS57->click();
    EXPECT_TRUE(f.ClosedChartDatabase.empty());
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);

    // The operator shows it on the chart.
    CIMainWin->hide();
    ASSERT_TRUE(WaitForChartSetList());
    const auto rows = f.cklDataSet->findItems(QString::fromLatin1(kHarbour), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    rows.first()->setCheckState(Qt::Checked);
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded(kHarbour));
    ASSERT_TRUE(WaitForChartSetList());
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(CellsOf(kHarbour), std::vector<std::string>{"XX4DEMO1"});

    // The second cell into the database in use: asked first, released for the load, taken back after it.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    ASSERT_NO_FATAL_FAILURE(PickCellAndHarbour("XX5DEMO1.000"));
    QString question;
    QTimer::singleShot(0, [&question] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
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
