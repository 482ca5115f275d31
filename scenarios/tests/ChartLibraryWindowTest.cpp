// The chart library window of the started program, opened from the setup page's chart menu: the loaded
// databases, the datasets of one grouped by producing agency with their status, finding and centring on a
// dataset, and the usage-band outlines it draws on the chart.
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/MapManager.h"
#include "chartlibrary/CXChartCatalogue.h"
#include "chartlibrary/FormCC.h"
#include "chartlibrary/FormCCErrorReport.h"
#include "windows/chartloader/TCIMainWin.h"
#include "engine/import/Importer.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/S57Importer.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "settings/SetupMenus.h"
#include "state/MainIniValues.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// The opening bracket sorts before the letter D, so this database is entry 0 of the list box and
// "Demo" entry 1. The tests pick it by that index, so a new name has to keep the order.
constexpr char kNoaaDatabase[] = "(S57)";

class ChartLibraryWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }
    void TearDown() override
    {
        // The outline test turns the ship to 180 and the chart with it. Both values are globals
        // that outlive a test, so they are zeroed here for the next one.
        OwnShipState.heading = 0.0f;
        ChartRedraw.ChartRotation = 0.0;
        // The tests do not all create the same windows; deleting a null pointer does nothing, so
        // one list serves them all. The windows go before the base fixture takes down the rest.
        delete FormCC;
        delete FormCCErrorReport;
        delete CIMainWin;
        StartupFixture::TearDown();
    }
    // The NOAA harbour cell imported into a database of its own, installed beside the demo database.
    void InstallNoaaDatabase(const QString& cellFile)
    {
        // Has to run before Start(), which loads the database by the name registered at the end of
        // this method.
        const QString folder = home.file(QStringLiteral("NoaaCharts"));
        std::string error;
        auto store = ce::ChartStore::Open(folder, true, &error);
        ASSERT_TRUE(store) << error;
        ce::Importer importer(*store);
        // The importer is given the folder of the cell, not the .000 file itself. One refused
        // result ends the setup with its summary as the message.
        for (const auto& r : importer.Import(QFileInfo(cellFile).absolutePath()))
            ASSERT_FALSE(r.Refused()) << r.Summary();
        ASSERT_TRUE(ce::DatabaseRegistry::Install(kNoaaDatabase, folder, 1));
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // After the main window, in the program's creation order.
        new TFormCC();
        // The database may already have been loaded during startup, so it is added only when it is
        // missing.
        if (!g_MapManager->IsDatabaseLoaded(kNoaaDatabase))
            g_MapManager->AddBase(kNoaaDatabase);
        ASSERT_TRUE(WaitForSettledChart());
    }
    // Ready means that the window exists, loading has ended and the tree is enabled again. Tests
    // call this after each change of database, before they read the tree.
    static bool WaitForListing()
    {
        return testsupport::WaitUntil([] {
            // The test runs on the GUI thread, so queued events are handled only if the wait pumps
            // them, for up to 20 ms at each poll.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return FormCC && !FormCC->Loading() && FormCC->VirtualTreeDatasets->isEnabled();
        });
    }
    // Assertions in a helper leave only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. It returns with the listing finished, so
    // the tree can be read at once.
    void OpenLibrary()
    {
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
        ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupChartLibrary));
        ASSERT_TRUE(FormCC->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FormCC));
        ASSERT_TRUE(WaitForListing());
    }
    static QTreeWidgetItem* Dataset(const QString& text)
    {
        const auto found =
            FormCC->VirtualTreeDatasets->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The rectangle of an item is in viewport coordinates, so the click goes to the viewport and
    // not to the tree. An item in a collapsed group has no rectangle: expand the group first.
    static void ClickItem(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = FormCC->VirtualTreeDatasets;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // The returned pointer carries no reference of its own, as the local RefPtr ends here. Use it
    // at once and ask again next time instead of keeping it.
    static CXChartCatalogue* Outlines()
    {
        RefPtr<IUnknown> drawer;
        EXPECT_EQ(g_map->GetInterface(15, drawer.Put()), S_OK);
        return static_cast<CXChartCatalogue*>(drawer.Get());
    }
    static std::int32_t OutlineCount()
    {
        // Starting from -1 keeps a call that writes nothing from passing as a count of 0.
        std::int32_t n = -1;
        Outlines()->GetCount(&n);
        return n;
    }
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(ChartLibraryWindowTest, ListsTheDatabasesAndTheNoaaCellWithItsHeaderStatus)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(InstallNoaaDatabase(cell));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenLibrary());
    EXPECT_EQ(FormCC->windowTitle(), QStringLiteral("Chart Library"));

    // Every loaded database, sorted byte by byte: "(S57)" before "Demo".
    QComboBox* databases = FormCC->ComboCCDatabase;
    ASSERT_EQ(databases->count(), 2);
    EXPECT_EQ(databases->itemText(0), QString::fromLatin1(kNoaaDatabase));
    EXPECT_EQ(databases->itemText(1), QStringLiteral("Demo"));
    // Which database the window shows first is not assumed; the choice and the second wait are
    // needed only if it is not entry 0.
    if (databases->currentIndex() != 0) {
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(databases, 0));
        ASSERT_TRUE(WaitForListing());
    }

    // One group, the producing agency of the cell (550), holding the cell.
    QTreeWidget* tree = FormCC->VirtualTreeDatasets;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const ce::S57AgencyInfo* noaa = ce::S57Dictionary::Instance().AgencyByCode(550);
    // The group shows the agency's name from the dictionary, or the bare code when the dictionary
    // has no entry for it.
    EXPECT_EQ(tree->topLevelItem(0)->text(0),
              noaa ? QString::fromStdString(noaa->name) : QStringLiteral("550"));
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(item->text(0), QStringLiteral("US5AK5SI.000    US5AK5SI"));

    // The cell header's edition, update, issue date and scale; installed and not updated since.
    tree->expandAll();
    // Selecting the dataset by a real click fills the info text read below; the groups were
    // expanded first so that the row can be hit.
    ClickItem(item);
    const QString info = FormCC->MemoCCDatasetInfo->toPlainText();
    // Each line is looked for anywhere in the text, so neither the order of the lines nor
    // additional ones matter.
    for (const char* line : {"Cell : US5AK5SI", "Source file : US5AK5SI.000", "Edition : 1", "Update : 0",
                             "Issue date : 2024-10-03", "Compilation scale : 1:12000", "Usage band : Harbor"})
        EXPECT_TRUE(info.contains(QString::fromLatin1(line))) << line << "\n" << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("withdrawn"))) << info.toStdString();
    Save(FormCC, "chart_library.png");
    // A group says nothing.
    ClickItem(tree->topLevelItem(0));
    // The dataset was selected just before, so this shows that its text is cleared and not merely
    // never filled.
    EXPECT_TRUE(FormCC->MemoCCDatasetInfo->toPlainText().isEmpty());
    EXPECT_FALSE(FormCC->BtnCCRemoveDataset->isEnabled());
}

TEST_F(ChartLibraryWindowTest, TheListingProgressStartsFromTheProductEstimateAndEndsAtTheCount)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(InstallNoaaDatabase(cell));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenLibrary());
    QComboBox* databases = FormCC->ComboCCDatabase;
    ASSERT_EQ(databases->count(), 2);
    // With two entries, 1 minus the current index is the other one: 0 gives 1 and 1 gives 0. The
    // choice is therefore a real change of database and starts a new listing.
    ASSERT_NO_FATAL_FAILURE(ChooseByKeys(databases, 1 - databases->currentIndex()));
    // Neither database is a known chart product: the estimate is 1000 until the count is known.
    ASSERT_TRUE(FormCC->Loading());
    // Read before the wait below, because the maximum is replaced by the real count once the
    // listing is done.
    EXPECT_EQ(FormCC->ProgressCCInit->maximum(), 1000);
    ASSERT_TRUE(WaitForListing());
    int count = 0;
    // Only the children are counted: the top-level items are agency groups, not datasets.
    for (int i = 0; i < FormCC->VirtualTreeDatasets->topLevelItemCount(); ++i)
        count += FormCC->VirtualTreeDatasets->topLevelItem(i)->childCount();
    // The lower limit of 1 covers an empty database, since a Qt progress bar with a range of 0 to
    // 0 shows a busy indicator instead of a finished bar.
    EXPECT_EQ(FormCC->ProgressCCInit->maximum(), std::max(1, count));
}

TEST_F(ChartLibraryWindowTest, DrawsTheOutlinesOfTheMarkedBandsAndCentresOnAFoundCell)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(InstallNoaaDatabase(cell));
    // The ship in Homer harbour, so that following it keeps the chart on the cell.
    ASSERT_NO_FATAL_FAILURE(PlaceShip(-151.43, 59.60));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenLibrary());
    if (FormCC->ComboCCDatabase->currentIndex() != 0) {
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(FormCC->ComboCCDatabase, 0));
        ASSERT_TRUE(WaitForListing());
    }
    ASSERT_EQ(OutlineCount(), 0) << "no band is marked when the window opens";

    // The harbour band alone outlines the cell; a band without cells outlines nothing.
    ClickBox(FormCC->CheckCCB[7]);
    EXPECT_EQ(OutlineCount(), 0);
    ClickBox(FormCC->CheckCCB[6]);
    EXPECT_EQ(OutlineCount(), 1);
    std::int32_t mask = 0;
    Outlines()->GetBandMask(&mask);
    // Box n sets bit n of the mask: box 6 gives 0x40 and box 7 gives 0x80, together 0xC0. Box 7
    // stays marked although it has no cell to outline.
    EXPECT_EQ(mask, 0xC0);
    std::int32_t west = 0, north = 0, east = 0, south = 0;
    // The corners come back in the order west, north, east, south, in the chart's own units;
    // nrm2deg turns them into degrees for the comparison.
    ASSERT_EQ(Outlines()->GetItemRect(0, &west, &north, &east, &south), S_OK);
    EXPECT_NEAR(nrm2deg(west), -151.50, 0.01);
    EXPECT_NEAR(nrm2deg(east), -151.35, 0.01);
    EXPECT_NEAR(nrm2deg(south), 59.55, 0.01);
    EXPECT_NEAR(nrm2deg(north), 59.625, 0.01);

    // Found by the start of its name and centred with Enter: the chart shows the outline around the centre.
    FormCC->EditCCFind->setFocus();
    // Typed in lower case and without the end of the name, so the search has to ignore case and
    // accept a prefix. Typing alone moves the current item; Enter then centres the chart.
    QTest::keyClicks(FormCC->EditCCFind, QStringLiteral("us5ak"));
    ASSERT_NE(FormCC->VirtualTreeDatasets->currentItem(), nullptr);
    EXPECT_EQ(FormCC->VirtualTreeDatasets->currentItem()->text(0),
              QStringLiteral("US5AK5SI.000    US5AK5SI"));
    QTest::keyClick(FormCC->EditCCFind, Qt::Key_Return);
    ASSERT_TRUE(WaitForSettledChart());
    const GeoPoint centre = g_map->centre;
    // The limits are the edges of the outline checked above, so the centre has to lie inside the
    // cell's rectangle.
    EXPECT_GT(nrm2deg(centre.lon), -151.50);
    EXPECT_LT(nrm2deg(centre.lon), -151.35);
    EXPECT_GT(nrm2deg(centre.lat), 59.55);
    EXPECT_LT(nrm2deg(centre.lat), 59.625);

    // Zoomed out to see the whole cell, the outline is on the chart; cleared, the chart is drawn without it.
    ASSERT_TRUE(g_map->SetScale(60000, 0));
    // Both pictures are taken from a settled chart; one grabbed during a redraw could differ for
    // reasons other than the outline.
    ASSERT_TRUE(WaitForSettledChart());
    const QImage outlined = Form1->MapPanel->grab().toImage();
    outlined.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_library_outlines.png")));
    QTest::mouseClick(FormCC->BtnCCBClearAll, Qt::LeftButton);
    EXPECT_EQ(OutlineCount(), 0);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_NE(Form1->MapPanel->grab().toImage(), outlined);

    // Mark All applies every band at once; Clear All and closing take the outlines away.
    QTest::mouseClick(FormCC->BtnCCBMarkAll, Qt::LeftButton);
    Outlines()->GetBandMask(&mask);
    // Eight bands, one bit each, make 0xFF. The outline count is still 1 because the database
    // holds a single cell.
    EXPECT_EQ(mask, 0xFF);
    EXPECT_EQ(OutlineCount(), 1);
    QTest::mouseClick(FormCC->BtnCCBClearAll, Qt::LeftButton);
    EXPECT_EQ(OutlineCount(), 0);
    // Marked once more so that there is an outline to see when the chart is turned.
    QTest::mouseClick(FormCC->BtnCCBMarkAll, Qt::LeftButton);

    // Head up with the ship heading south, the turned chart still shows the outline.
    OwnShipState.heading = 180.0f;
    // The orientation can be chosen in two boxes, and the setting tells which one is in use.
    QComboBox* orientation = MainIniValues.UseToolBar2 ? Form1->DispMode2 : Form1->DispMode;
    // Home goes to the first entry whatever was selected before, so one step down always lands on
    // index 1.
    QTest::keyClick(orientation, Qt::Key_Home);
    QTest::keyClick(orientation, Qt::Key_Down);
    ASSERT_EQ(orientation->currentIndex(), 1);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        // The test calls the timer handler itself on each poll, so that the new heading reaches
        // the chart. The wait ends when the rotation is 180 and the chart has settled.
        Form1->iTimers1Timer1(nullptr);
        return std::abs(ChartRedraw.ChartRotation - 180.0) < 1e-6 && ChartSettled();
    }));
    const QImage turned = Form1->MapPanel->grab().toImage();
    turned.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_library_outlines_turned.png")));
    // Taken before the click, because the chart may still count as settled from the previous
    // drawing. Only a higher count proves that a new picture was published after the outlines were
    // cleared.
    const int before = g_map->PublishedCount();
    QTest::mouseClick(FormCC->BtnCCBClearAll, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([before] {
        Form1->iTimers1Timer1(nullptr);
        return g_map->PublishedCount() > before && ChartSettled();
    }));
    EXPECT_NE(Form1->MapPanel->grab().toImage(), turned);
    QTest::keyClick(orientation, Qt::Key_Home);
    FormCC->close();
    EXPECT_FALSE(FormCC->isVisible());
    EXPECT_EQ(OutlineCount(), 0);
    for (QCheckBox* box : FormCC->CheckCCB)
        EXPECT_FALSE(box->isChecked());
}

TEST_F(ChartLibraryWindowTest, TheImportAsksThroughTheErrorReportAndEnterOrEscSkips)
{
    // This test needs neither the extra database nor the library window, so it builds its own
    // windows instead of calling Start().
    CIMainWin = new TCIMainWin();
    new TFormCCErrorReport();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NE(CIMainWin->LoadProgress.g_s57Importer, nullptr);
    struct Case {
        const char* name;
        std::function<void()> answer;
        // The expected answers are 1 to continue, 2 to skip and 3 to stop; Enter and Esc have to
        // give the same answer as the Skip button.
        int expected;
    };
    TFormCCErrorReport* report = FormCCErrorReport;
    const Case cases[] = {
        {"Enter", [report] { QTest::keyClick(report, Qt::Key_Return); }, 2},
        {"Esc", [report] { QTest::keyClick(report, Qt::Key_Escape); }, 2},
        {"Continue", [report] { QTest::mouseClick(report->BtnCCErrorContinue, Qt::LeftButton); }, 1},
        {"Skip", [report] { QTest::mouseClick(report->BtnCCErrorSkip, Qt::LeftButton); }, 2},
        {"Stop", [report] { QTest::mouseClick(report->BtnCCErrorStop, Qt::LeftButton); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        // AskImportMessage returns only once the window has been answered, so the answer is queued
        // beforehand and runs while the call waits. That also keeps the locals captured by
        // reference alive.
        QTimer::singleShot(0, report, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
            shown = report->MemoCCError->toPlainText();
            if (std::string(c.name) == "Enter")
                Save(report, "chart_import_error_report.png");
            c.answer();
        });
        EXPECT_EQ(CIMainWin->LoadProgress.g_s57Importer->AskImportMessage(
                      "Chart: US5AK5SI\nError: edge without nodes", "US5AK5SI"),
                  c.expected);
        // The text was copied while the window was open. It starts empty, so this also fails if
        // the queued answer never ran.
        EXPECT_EQ(shown, QStringLiteral("Chart: US5AK5SI\nError: edge without nodes"));
        EXPECT_FALSE(report->isVisible());
    }
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Error Report"));
    EXPECT_FALSE(report->CheckBoxIgnoreErrors->isChecked()) << "the window leaves the box to its callers";
}

} // namespace
