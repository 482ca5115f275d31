// The "Setup" page of the running main window: its menus return to their titles, the chart-set list opens
// and closes chart databases, and the Chart Loader opened from the page loads an exchange set that the
// main view then draws, releasing and reloading a database in use without a restart.
#include "chartengine/MapManager.h"
#include "chartloader/ChartLoadThread.h"
#include "engine/store/DatabaseRegistry.h"
#include "mainwindow/ApplicationHints.h"
#include "platform/geodesy/cmgbase.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ServiceMarkers.h"
#include "state/SettingsRepairs.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"
#include "windows/chartloader/TCIMainWin.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <set>

namespace {

std::size_t ColourCount(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 6)
        for (int x = 0; x < picture.width(); x += 6)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

void SavePicture(QWidget* widget, const char* file)
{
    widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
}

// The Homer Harbor cell of the shared exchange sets and the harbour approach cell beside it.
constexpr double kHomerLon = -151.425, kHomerLat = 59.5875;
constexpr double kApproachLon = -151.275, kApproachLat = 59.5875;

class SetupPageTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ServiceMarkers.ServiceMode = false;
        PrepareDemoHome();
    }
    void TearDown() override
    {
        for (QWidget* w : standIns)
            delete w;
        delete CIMainWin;
        StartupFixture::TearDown();
        ServiceMarkers.ServiceMode = false;
    }

    // The Chart Loader and the main window through the first two seconds
    // of the start-up; the test drives the timers after that.
    void StartWithLoader()
    {
        CIMainWin = new TCIMainWin();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    }
    // A click on the check box of a chart-set line.
    static void ClickCheck(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text();
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }
    static int Row(const QListWidget* list, const QString& text)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == text)
                return row;
        return -1;
    }
    // The main cycle runs until the chart-set list takes input again: the view has drawn the change.
    static bool WaitForChartSetList()
    {
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return Form1->cklDataSet->isEnabled();
        });
    }
    // A window of a subsystem not built here, known by its instance name.
    QWidget* StandIn(const char* instance)
    {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QString::fromLatin1(instance));
        w->resize(120, 80);
        standIns.push_back(w);
        return w;
    }
    // Opens the Chart Loader from the page's chart menu, past its start-up notes.
    void OpenLoader()
    {
        ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, 2));
        ASSERT_TRUE(CIMainWin->isVisible());
        if (CIMainWin->PageControlMain->currentWidget() == CIMainWin->TabMessage)
            QTest::mouseClick(CIMainWin->ButtonMessageOk, Qt::LeftButton);
        ASSERT_EQ(CIMainWin->PageControlMain->currentWidget(), CIMainWin->TabMain);
        QTabBar* tabs = CIMainWin->PageControlMainSub->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        ASSERT_EQ(CIMainWin->PageControlMainSub->currentWidget(), CIMainWin->TabLoadCharts);
    }
    // Loads the plain S-57 set of the folder and waits until the loading job has ended.
    void LoadFolder(const QString& folder)
    {
        CIMainWin->SelectFolder(QDir(folder).absolutePath());
        ASSERT_EQ(CIMainWin->PageControlChartRight->currentWidget(), CIMainWin->TabChartS57);
        QTest::mouseClick(CIMainWin->ButtonLoadChartsS57, Qt::LeftButton);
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
        QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
        EXPECT_EQ(CIMainWin->PageControlMain->currentWidget(), CIMainWin->TabMain);
    }
    // The chart databases and cells of the main view at a place.
    static std::vector<std::string> CellsAt(double lon, double lat)
    {
        const GeoPoint at{deg2nrm(lon), deg2nrm(lat)};
        std::vector<std::string> databases, cells;
        g_map->GetDatabasesAtPosition(&at, &databases, &cells, false, false, false);
        return cells;
    }

    std::vector<QWidget*> standIns;
};

TEST_F(SetupPageTest, MenusRunOnceAndShowTheirTitleAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    TForm1& f = *Form1;
    ASSERT_EQ(f.cmbSetup->count(), 8);
    EXPECT_EQ(f.cmbSetup->itemText(2), QStringLiteral("Load Charts"));
    EXPECT_EQ(f.cmbSetup->itemText(5), QStringLiteral("ENC update status"));
    ASSERT_EQ(f.cmbAux->count(), 5);
    EXPECT_EQ(f.cmbAux->itemText(4), QStringLiteral("Export DB Status"));
    EXPECT_EQ(f.TabSetup->findChild<QPushButton*>(QStringLiteral("btnPosOffset")), f.btnPosOffset);
    EXPECT_TRUE(f.ckHideX->isVisibleTo(f.TabSetup));
    SavePicture(f.ToolDlg, "setup_page.png");

    // Outside service mode the radar window is refused with a note.
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, 7));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Option only allowed in Servicemode!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Note !"));
    EXPECT_EQ(f.cmbSetup->currentIndex(), 0);

    // In service mode it is shown, and the next choice hides it again.
    ServiceMarkers.ServiceMode = true;
    QWidget* radar = Form1->findChild<QWidget*>(QStringLiteral("RadarDlg"));
    ASSERT_NE(radar, nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, 7));
    EXPECT_TRUE(radar->isVisible());
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, 7));
    EXPECT_FALSE(radar->isVisible());
    EXPECT_EQ(boxes.size(), 1u);

    // The conning options toggle their bit and are kept for saving.
    const int conning = Form1->workingValues.ConningValue;
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbAux, 2));
    EXPECT_EQ(Form1->workingValues.ConningValue, conning ^ 1);
    const std::int32_t stored = SetupParameters.conning;
    EXPECT_EQ(stored, Form1->workingValues.ConningValue);
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbAux, 3));
    EXPECT_EQ(Form1->workingValues.ConningValue, conning ^ 3);
    EXPECT_EQ(f.cmbAux->currentIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbAux, 2));
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbAux, 3));
    EXPECT_EQ(Form1->workingValues.ConningValue, conning);

    // While the loader shows, the report waits; the INT-1 dictionary does not.
    QWidget* report = StandIn("FormReport");
    QWidget* dictionary = StandIn("Int1Dic");
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    EXPECT_EQ(f.cmbSetup->currentIndex(), 0);
    SavePicture(CIMainWin, "setup_chart_loader.png");
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, 5));
    EXPECT_FALSE(report->isVisible());
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, 6));
    EXPECT_TRUE(dictionary->isVisible());
    CIMainWin->close();
    ASSERT_NO_FATAL_FAILURE(Choose(f.cmbSetup, 5));
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(f.cmbSetup->currentIndex(), 0);
}

TEST_F(SetupPageTest, HintsWheelZoomAndSensorInputWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    TForm1& f = *Form1;
    const bool hints = SetupParameters.hints;
    EXPECT_EQ(f.ckHints->isChecked(), hints);
    EXPECT_EQ(ApplicationHintsShown(), hints);
    // Hints come in the narrow display face.
    EXPECT_EQ(QToolTip::font().family(), QStringLiteral("Haettenschweiler"));
    EXPECT_EQ(QToolTip::font().pointSize(), 14);
    ClickBox(f.ckHints);
    const bool hintsStored = SetupParameters.hints;
    EXPECT_EQ(hintsStored, !hints);
    EXPECT_EQ(ApplicationHintsShown(), !hints);

    const bool wheel = SetupParameters.wheel_zoom;
    ClickBox(f.ckScrollWheel);
    const bool wheelStored = SetupParameters.wheel_zoom;
    EXPECT_EQ(wheelStored, !wheel);
    // Without the camera's port the camera switch is not offered.
    EXPECT_FALSE(f.ckCamera->isVisibleTo(f.TabSetup));
    // Both back as they were; without the main window hints always show.
    ClickBox(f.ckHints);
    ClickBox(f.ckScrollWheel);
    EXPECT_EQ(ApplicationHintsShown(), hints);
    const bool wheelBack = SetupParameters.wheel_zoom;
    EXPECT_EQ(wheelBack, wheel);

    // Without the sensor input window the button does not stay down.
    QTest::mouseClick(f.btnNmeaData, Qt::LeftButton);
    EXPECT_FALSE(f.btnNmeaData->isChecked());
    QWidget* inputs = StandIn("SetupPort");
    QTest::mouseClick(f.btnNmeaData, Qt::LeftButton);
    EXPECT_TRUE(inputs->isVisible());
    EXPECT_TRUE(f.btnNmeaData->isChecked());
    QTest::mouseClick(f.btnNmeaData, Qt::LeftButton);
    EXPECT_FALSE(inputs->isVisible());
    EXPECT_FALSE(f.btnNmeaData->isChecked());
}

TEST_F(SetupPageTest, ChartSetTickOpensAndUntickClosesItsDatabase)
{
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    TForm1& f = *Form1;
    ASSERT_TRUE(WaitForSettledChart());
    const int row = Row(f.cklDataSet, QStringLiteral("Demo"));
    ASSERT_EQ(row, 0);
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    QWidget* layers = StandIn("SupplementaryDlg");
    layers->show();

    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, row));
    EXPECT_EQ(f.cklDataSet->item(row)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    EXPECT_FALSE(bool(SetupParameters.chartset[0]));
    EXPECT_FALSE(layers->isVisible()) << "the layers window does not outlive a change of the chart sets";
    EXPECT_FALSE(f.cklDataSet->isEnabled()) << "no second change before the view has drawn this one";
    EXPECT_FALSE(f.btnTide->isEnabled());
    ASSERT_TRUE(WaitForChartSetList());

    // While the chart-update service replaces the database it cannot be ticked.
    const auto installed = ce::DatabaseRegistry::Find(demohome::kDemoDatabase);
    ASSERT_TRUE(installed.has_value());
    const QString marker = installed->folder + QStringLiteral("dravn-updating.dat");
    {
        QFile file(marker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Demo\r\n");
    }
    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, row));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The database Demo can not be used until loading is completed in S63 "
                             "Loader.\nReturn to S63 Loader to complete loading."));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Cannot load database"));
    EXPECT_EQ(f.cklDataSet->item(row)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    ASSERT_TRUE(WaitForChartSetList());
    ASSERT_TRUE(QFile::remove(marker));

    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, row));
    EXPECT_EQ(f.cklDataSet->item(row)->checkState(), Qt::Checked);
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    EXPECT_TRUE(bool(SetupParameters.chartset[0]));
    EXPECT_TRUE(f.btnTide->isEnabled());
    ASSERT_TRUE(WaitForChartSetList());
}

TEST_F(SetupPageTest, ADatabaseBeingReplacedAtStartIsListedUntickedAndNotOpened)
{
    const auto installed = ce::DatabaseRegistry::Find(demohome::kDemoDatabase);
    ASSERT_TRUE(installed.has_value());
    {
        QFile file(installed->folder + QStringLiteral("dravn-updating.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Demo\r\n");
    }
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    TForm1& f = *Form1;
    std::vector<RecordedBox> refused;
    for (const RecordedBox& box : boxes)
        if (box.caption == QStringLiteral("Cannot load database"))
            refused.push_back(box);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text,
              QStringLiteral("The database Demo can not be used until loading is completed in S63 "
                             "Loader.\nReturn to S63 Loader to complete loading."));
    const int row = Row(f.cklDataSet, QStringLiteral("Demo"));
    ASSERT_GE(row, 0) << "listed all the same";
    EXPECT_EQ(f.cklDataSet->item(row)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
}

TEST_F(SetupPageTest, WorldBasesExcludeEachOtherAndAloneLockTheNonEncCheck)
{
    // Two more databases under the names of the world-wide bases, over the demo cells.
    const auto demo = ce::DatabaseRegistry::Find(demohome::kDemoDatabase);
    ASSERT_TRUE(demo.has_value());
    ASSERT_TRUE(ce::DatabaseRegistry::Install("World", demo->folder, 1));
    ASSERT_TRUE(ce::DatabaseRegistry::Install("Professional+", demo->folder, 1));
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    TForm1& f = *Form1;
    ASSERT_TRUE(WaitForSettledChart());
    const int demoRow = Row(f.cklDataSet, QStringLiteral("Demo"));
    const int world = Row(f.cklDataSet, QStringLiteral("World"));
    const int professional = Row(f.cklDataSet, QStringLiteral("Professional+"));
    ASSERT_GE(demoRow, 0);
    ASSERT_GE(world, 0);
    ASSERT_GE(professional, 0);
    EXPECT_TRUE(f.ckWorldCheck->isEnabled());

    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, world));
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("World"));
    EXPECT_TRUE(f.ckWorldCheck->isEnabled()) << "Demo is ticked as well";
    ASSERT_TRUE(WaitForChartSetList());

    // World alone: its non-ENC charts are always checked.
    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, demoRow));
    EXPECT_TRUE(f.ckWorldCheck->isChecked());
    EXPECT_FALSE(f.ckWorldCheck->isEnabled());
    ASSERT_TRUE(WaitForChartSetList());

    // Professional+ takes World's place.
    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, professional));
    EXPECT_EQ(f.cklDataSet->item(world)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded("World"));
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("Professional+"));
    EXPECT_TRUE(f.ckWorldCheck->isChecked());
    EXPECT_FALSE(f.ckWorldCheck->isEnabled());
    ASSERT_TRUE(WaitForChartSetList());

    // With Demo again the check is the operator's.
    ASSERT_NO_FATAL_FAILURE(ClickCheck(f.cklDataSet, demoRow));
    EXPECT_TRUE(f.ckWorldCheck->isEnabled());
    EXPECT_FALSE(f.ckWorldCheck->isChecked());
    ASSERT_TRUE(WaitForChartSetList());
}

TEST_F(SetupPageTest, LayersAndMoreWaitWhileTheLoaderShows)
{
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    TForm1& f = *Form1;
    QWidget* layers = StandIn("SupplementaryDlg");
    f.ToolDlg->setCurrentWidget(f.TabChart);
    f.btnSupData->show();
    QTest::mouseClick(f.btnSupData, Qt::LeftButton);
    EXPECT_TRUE(layers->isVisible());
    EXPECT_TRUE(f.btnSupData->isChecked());
    QTest::mouseClick(f.btnSupData, Qt::LeftButton);
    EXPECT_FALSE(layers->isVisible());
    EXPECT_FALSE(f.btnSupData->isChecked());

    // Without a chart kit that takes every viewing group the button stays up.
    QWidget* groups = StandIn("ViewGroupsDlg");
    f.btnChartMore->setEnabled(true);
    QTest::mouseClick(f.btnChartMore, Qt::LeftButton);
    EXPECT_FALSE(groups->isVisible());
    EXPECT_FALSE(f.btnChartMore->isChecked());

    // The loader hides the chart tool windows when it shows, and the layers button waits for it.
    QWidget* legend = StandIn("Legend");
    legend->show();
    layers->show();
    f.ToolDlg->setCurrentWidget(f.TabSetup);
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    EXPECT_FALSE(legend->isVisible());
    EXPECT_FALSE(layers->isVisible());
    f.ToolDlg->setCurrentWidget(f.TabChart);
    QTest::mouseClick(f.btnSupData, Qt::LeftButton);
    EXPECT_FALSE(layers->isVisible());
    EXPECT_FALSE(f.btnSupData->isChecked());
}

// The Chart Loader opened from the page: a title bar with only the system menu and the close button, which
// hides it, also on its first page of start-up notes.
TEST_F(SetupPageTest, ChartLoaderClosesFromItsTitleBar)
{
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, 2));
    ASSERT_TRUE(CIMainWin->isVisible());
    SavePicture(CIMainWin, "chart_loader.png");
    const Qt::WindowFlags flags = CIMainWin->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The close button asks the window to close.
    EXPECT_TRUE(CIMainWin->close());
    EXPECT_FALSE(CIMainWin->isVisible());
    // Shown again it opens on the load page.
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, 2));
    ASSERT_TRUE(CIMainWin->isVisible());
    EXPECT_EQ(CIMainWin->PageControlMain->currentWidget(), CIMainWin->TabMain);
    SavePicture(CIMainWin, "chart_loader_again.png");
    EXPECT_TRUE(CIMainWin->close());
}

TEST_F(SetupPageTest, ExchangeSetLoadedFromTheSetupPageIsDrawnWithoutRestart)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT/CATALOG.031");
    CORVI_REQUIRE_SHARED(approach, "enc/US5AK5SJ_ENC_ROOT/CATALOG.031");
    ASSERT_NO_FATAL_FAILURE(PlaceShip(kHomerLon, kHomerLat));
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    TForm1& f = *Form1;
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_TRUE(CellsAt(kHomerLon, kHomerLat).empty()) << "no chart of Homer yet";
    const std::size_t colours = ColourCount(f.MapPanel->grab().toImage());

    // A new database: loaded into its own chart set, nothing released for it, and in use when the load
    // ends: offered ticked in the list and drawn by the running program.
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    const int published = g_map->PublishedCount();
    ASSERT_NO_FATAL_FAILURE(LoadFolder(QFileInfo(harbour).absolutePath()));
    EXPECT_TRUE(f.ClosedChartDatabase.empty()) << "nothing was released for it";
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    CIMainWin->hide();
    ASSERT_TRUE(WaitForChartSetList());
    const int row = Row(f.cklDataSet, QStringLiteral("(S57)"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(f.cklDataSet->item(row)->checkState(), Qt::Checked);
    EXPECT_EQ(f.cklDataSet->item(Row(f.cklDataSet, QStringLiteral("Demo")))->checkState(), Qt::Checked);
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded("(S57)"));
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_GT(g_map->PublishedCount(), published);
    EXPECT_EQ(CellsAt(kHomerLon, kHomerLat), std::vector<std::string>{"US5AK5SI"});
    // Seen at the harbour band's scale.
    QTest::mouseClick(f.BandBtn[6], Qt::LeftButton);
    ASSERT_TRUE(WaitForSettledChart());
    const QImage drawn = f.MapPanel->grab().toImage();
    drawn.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("setup_loaded_chart.png")));
    EXPECT_GT(ColourCount(drawn), colours + 3) << "the cell is drawn where there was no chart";

    // A set for the database in use: the database is released while the loader writes it ...
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    // The loader asks first whether the database in use may go for the load.
    // The question may come a few events after the load starts: answered as soon as it shows.
    QPointer<QTimer> answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, answer, [answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Yes)->click();
            answer->stop();
            answer->deleteLater();
        }
    });
    answer->start(10);
    const auto unanswered = qScopeGuard([answer] { delete answer.data(); });
    ASSERT_NO_FATAL_FAILURE(LoadFolder(QFileInfo(approach).absolutePath()));
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded("(S57)"));
    EXPECT_EQ(f.ClosedChartDatabase, "(S57)");
    EXPECT_EQ(Row(f.cklDataSet, QStringLiteral("(S57)")), -1) << "not offered while it is written";
    EXPECT_EQ(f.cklDataSet->item(Row(f.cklDataSet, QStringLiteral("Demo")))->checkState(), Qt::Checked);
    // ... and in use again afterwards, with the new cell drawn.
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("(S57)"));
    EXPECT_TRUE(f.ClosedChartDatabase.empty());
    const int again = Row(f.cklDataSet, QStringLiteral("(S57)"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(f.cklDataSet->item(again)->checkState(), Qt::Checked);
    f.ToolDlg->setCurrentWidget(f.TabSetup);
    SavePicture(f.ToolDlg, "setup_page_after_load.png");
    EXPECT_EQ(f.cklDataSet->item(Row(f.cklDataSet, QStringLiteral("Demo")))->checkState(), Qt::Checked);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(CellsAt(kApproachLon, kApproachLat), std::vector<std::string>{"US5AK5SJ"});
    EXPECT_EQ(CellsAt(kHomerLon, kHomerLat), std::vector<std::string>{"US5AK5SI"});
}

// A chart set that the Chart Loader put into a new database, and so put in use, is in use again at the next
// start.
TEST_F(SetupPageTest, ChartSetTickedAfterLoadingStaysInUseAtTheNextStart)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT/CATALOG.031");
    ASSERT_NO_FATAL_FAILURE(RecordShipMmsi()); // without one nothing is saved at exit
    ASSERT_NO_FATAL_FAILURE(PlaceShip(kHomerLon, kHomerLat));
    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_NO_FATAL_FAILURE(OpenLoader());
    ASSERT_NO_FATAL_FAILURE(LoadFolder(QFileInfo(harbour).absolutePath()));
    ASSERT_NO_FATAL_FAILURE(WaitForLoad());
    CIMainWin->hide();
    ASSERT_TRUE(WaitForChartSetList());
    const int row = Row(Form1->cklDataSet, QStringLiteral("(S57)"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(Form1->cklDataSet->item(row)->checkState(), Qt::Checked);
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded("(S57)"));

    Form1->close(); // as the window's close button does: the settings are saved
    ASSERT_TRUE(mainWindowState.ExitInProgress);
    delete Form1;
    delete CIMainWin;
    ResetStartupState();

    ASSERT_NO_FATAL_FAILURE(StartWithLoader());
    ASSERT_TRUE(WaitForSettledChart());
    const int again = Row(Form1->cklDataSet, QStringLiteral("(S57)"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(Form1->cklDataSet->item(again)->checkState(), Qt::Checked);
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("(S57)"));
    EXPECT_EQ(Form1->cklDataSet->item(Row(Form1->cklDataSet, QStringLiteral("Demo")))->checkState(),
              Qt::Checked);
    EXPECT_EQ(CellsAt(kHomerLon, kHomerLat), std::vector<std::string>{"US5AK5SI"});
}

} // namespace
