// The information overlay's notices window on the started program with the demo overlay installed: the
// window made at start-up lists the overlay's notices as the supplementary-data list hands them over, in
// name order with the values GDAL reads from the overlay's source cells; a row shows its attributes; "AIO
// Status" lists the overlay's cells; "Find notice" finds notices by part of their name and moves the chart.
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/inspector/EcsAioInspectorPanel.h"
#include "aio/inspector/OstrelAIOInspector.h"
#include "aio/render/MapViewAIOCells.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoOverlay.h"
#include "devtools/overlayset/OverlaySet.h"
#include "engine/import/S57Reader.h"
#include "overlays/CM93Inspector.h"
#include "platform/geodesy/cmgbase.h"
#include "scenarios/fixture/AIOAvcsHome.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "state/ToolWindowLookup.h"
#include "userdb/ChartPick.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace {

struct CellNotice {
    std::string inform, sorind, encaff;
};

// The named notices of the overlay's source cells as GDAL reads them, by name.
std::map<std::string, CellNotice> NoticesByGdal()
{
    std::map<std::string, CellNotice> out;
    QTemporaryDir scratch;
    std::string error;
    if (!scratch.isValid() || !overlayset::GenerateOverlaySet(scratch.path().toStdString(), &error))
        return out;
    ce::S57Reader::PrepareGdal();
    for (const char* cell : overlayset::kOverlayCells) {
        const QString path = scratch.filePath(QString("ENC_ROOT/%1/%1.000").arg(cell));
        std::unique_ptr<GDALDataset> ds(GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR));
        if (!ds)
            continue;
        for (OGRLayer* layer : ds->GetLayers())
            for (auto& f : *layer) {
                const int name = f->GetFieldIndex("OBJNAM");
                if (name < 0 || !f->IsFieldSetAndNotNull(name))
                    continue;
                const auto text = [&f](const char* field) {
                    const int i = f->GetFieldIndex(field);
                    return i >= 0 && f->IsFieldSetAndNotNull(i) ? std::string(f->GetFieldAsString(i))
                                                                : std::string();
                };
                out[f->GetFieldAsString(name)] = {text("INFORM"), text("SORIND"), text("ENCAFF")};
            }
    }
    return out;
}

class AIONoticesWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        // Over the AVCS database, whose cells give the scale of a found notice.
        ASSERT_NO_FATAL_FAILURE(InstallOverlayOverAvcsDatabase(home));
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        savedSdk_ = sdkVersions.SdkVersionCode;
        sdkVersions.SdkVersionCode = 154; // the chart-service SDK present
        // Made as program start makes it; the supplementary-data list finds it by its name.
        owned_ = std::make_unique<TOstrelAIOInspector>();
        window = dynamic_cast<TOstrelAIOInspector*>(FindToolWindow("OstrelAIOInspector"));
        ASSERT_EQ(window, owned_.get());
    }
    void TearDown() override
    {
        owned_.reset();
        sdkVersions.SdkVersionCode = savedSdk_;
        StartupFixture::TearDown();
    }
    void Open()
    {
        ListOverlayNotices(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> out;
        for (int row = 0; row < window->FeatureGrid->rowCount(); ++row) {
            const QTableWidgetItem* item = window->FeatureGrid->item(row, column);
            out.push_back(item ? item->text().toStdString() : std::string());
        }
        return out;
    }
    void Save(const char* name)
    {
        window->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    void Find(const char* text)
    {
        window->EditFind->clear();
        QTest::keyClicks(window->EditFind, QString::fromLatin1(text));
        QTest::keyClick(window->EditFind, Qt::Key_Return);
    }

    TOstrelAIOInspector* window = nullptr;

private:
    std::unique_ptr<TOstrelAIOInspector> owned_;
    int savedSdk_ = 0;
};

TEST_F(AIONoticesWindowTest, ListsTheOverlayNoticesInNameOrderWithTheCellsValues)
{
    const auto expected = NoticesByGdal();
    ASSERT_EQ(expected.size(), 7u);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Admiralty Information Overlay (AIO) Notices"));
    EXPECT_TRUE(window->ButtonOptions->isChecked());
    EXPECT_TRUE(window->PanelOptions->isVisible());
    EXPECT_FALSE(window->PanelRight->isVisible()) << "the list alone until Details";

    // The map orders names as the notice order does: UTF-16 units, a prefix first.
    std::vector<std::string> names;
    for (const auto& e : expected)
        names.push_back(e.first);
    ASSERT_EQ(Column(0), names);
    const auto described = Column(1);
    const auto sources = Column(4);
    ASSERT_EQ(described.size(), names.size());
    ASSERT_EQ(sources.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(described[i], expected.at(names[i]).inform);
        EXPECT_EQ(sources[i], expected.at(names[i]).sorind);
    }
    EXPECT_EQ(window->Panel()->Features().size(), names.size());
    Save("aio_notices_list.png");

    // The list's columns: name, text and image fixed, the description as wide as its widest text, the
    // source the rest; the scroll bar counted only while rows are hidden.
    for (const int height : {700, 150}) {
        SCOPED_TRACE(height);
        window->resize(1100, height);
        QCoreApplication::processEvents();
        QTableWidget* grid = window->FeatureGrid;
        const bool hidden =
            grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() < grid->rowCount();
        EXPECT_EQ(hidden, height == 150);
        const int spare = 7 + (hidden ? grid->verticalScrollBar()->sizeHint().width() : 0);
        EXPECT_EQ(grid->horizontalHeader()->height(), 27);
        EXPECT_EQ(grid->columnWidth(0), 100);
        EXPECT_EQ(grid->columnWidth(2), 45);
        EXPECT_EQ(grid->columnWidth(3), 45);
        EXPECT_GE(grid->columnWidth(1), 325);
        EXPECT_EQ(grid->columnWidth(1) + grid->columnWidth(4), grid->width() - (190 + spare));
    }
    window->resize(851, 245);

    // Details: the chosen row's attributes, the name first and the class name as "Type".
    QTest::mouseClick(window->ButtonDetails, Qt::LeftButton);
    ASSERT_TRUE(window->PanelRight->isVisible());
    const int row =
        static_cast<int>(std::find(names.begin(), names.end(), "P 7/26 New survey") - names.begin());
    const QRect cell = window->FeatureGrid->visualItemRect(window->FeatureGrid->item(row, 0));
    QTest::mouseClick(window->FeatureGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTreeWidget* list = window->AttributeListView;
    std::map<std::string, std::string> shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown[list->topLevelItem(i)->text(0).toStdString()] = list->topLevelItem(i)->text(1).toStdString();
    ASSERT_GE(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "P 7/26 New survey");
    EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "Type");
    EXPECT_EQ(window->Panel()->CurrentFeature().code, 21386);
    const CellNotice& survey = expected.at("P 7/26 New survey");
    ASSERT_FALSE(survey.encaff.empty());
    EXPECT_EQ(shown["Affected ENC cells"], survey.encaff);
    EXPECT_EQ(shown["Information"], survey.inform);
    // A value without blanks gets a blank after each comma.
    EXPECT_EQ(
        shown["Source indication"],
        QString::fromStdString(survey.sorind).replace(QLatin1Char(','), QStringLiteral(", ")).toStdString());
    EXPECT_EQ(shown["Type"], "Information overlay, preliminary notice");
    Save("aio_notices_details.png");

    // "Query Chart": the chart objects where the notices were picked, in the chart object inspector.
    auto inspector = std::make_unique<TCM93Inspector>();
    QTest::mouseClick(window->ButtonChart, Qt::LeftButton);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_FALSE(window->isVisible()) << "the notices window gives way";
    EXPECT_EQ(ChartPick.PickPosition, (GeoPoint{window->PickPosition()[0], window->PickPosition()[1]}));
    inspector->hide();
}

TEST_F(AIONoticesWindowTest, StatusPageListsTheOverlayCells)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    QTest::mouseClick(window->ButtonDatasets, Qt::LeftButton);
    ASSERT_TRUE(window->MemoDatasets->isVisible());
    EXPECT_FALSE(window->FeatureGrid->isVisible());
    const QStringList lines = window->MemoDatasets->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The AIO chart database contains the following cells:"));
    EXPECT_EQ(lines[1], QString());
    for (const char* cell : overlayset::kOverlayCells)
        EXPECT_TRUE(lines.filter(QString::fromLatin1(cell) + QStringLiteral(" (Edition: ")).size() == 1)
            << cell;
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Issued: 1.12.2026"))) << lines[2].toStdString();
    Save("aio_notices_status.png");

    // A second press goes back to the list.
    QTest::mouseClick(window->ButtonDatasets, Qt::LeftButton);
    EXPECT_TRUE(window->FeatureGrid->isVisible());
    EXPECT_FALSE(window->MemoDatasets->isVisible());
}

TEST_F(AIONoticesWindowTest, FindNoticeByPartOfItsNameMovesTheChart)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        const char* text;
        QCheckBox* off;    // an option box unticked for the search
        const char* found; // null: nothing found
        const char* cell;  // a cell the found notice affects
    };
    const Case cases[] = {
        {"Firing", nullptr, "T 14/26 Firing exercise area", "XX4DEMO1"},
        {"Firing", window->CheckBoxT, nullptr, nullptr}, // temporary notices switched off
        {"survey", nullptr, "P 7/26 New survey", "XX5DEMO1"},
        {"survey", window->CheckBoxP, "P 7/26 New survey", "XX5DEMO1"}, // EP on: no marker to refuse it
        {"survey", window->CheckBoxEP, "P 7/26 New survey", "XX5DEMO1"}, // not an "(EP)" notice
        {"Vessa", nullptr, nullptr, nullptr},                            // lists no affected cell
        {"No information", nullptr, nullptr, nullptr},                   // not a notice class
        {"firing", nullptr, nullptr, nullptr},                           // letter case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) +
                     (c.off ? " with " + c.off->objectName().toStdString() + " off" : ""));
        if (c.off)
            QTest::mouseClick(c.off, Qt::LeftButton, {}, QPoint(6, c.off->height() / 2));
        ListOverlayNotices(window);
        Find(c.text);
        if (c.off)
            QTest::mouseClick(c.off, Qt::LeftButton, {}, QPoint(6, c.off->height() / 2));
        if (!c.found) {
            EXPECT_TRUE(window->Panel()->Features().empty()) << "the list is emptied";
            EXPECT_EQ(window->FeatureGrid->rowCount(), 1);
            continue;
        }
        EXPECT_EQ(Column(0), std::vector<std::string>{c.found});
        EXPECT_TRUE(window->ButtonDetails->isChecked());
        double scale = 0, rotation = 0;
        std::int32_t lon = 0, lat = 0;
        std::uint32_t sel = 0;
        g_map->GetState(&scale, &lon, &lat, &rotation, &sel);
        EXPECT_NEAR(lon, window->PickPosition()[0], 100);
        EXPECT_NEAR(lat, window->PickPosition()[1], 100);
        // At the scale of a cell the notice affects.
        const GeoPoint at{window->PickPosition()[0], window->PickPosition()[1]};
        const double cellScale = g_map->GetAIOCellScaleByName(at, {c.cell});
        EXPECT_GE(cellScale, 1);
        EXPECT_NEAR(scale, cellScale, cellScale * 0.01);
    }
    // The cell scale asked of the chart: names matched in any letter case, within the cell's name; none
    // without names or for a cell elsewhere.
    const GeoPoint firing{deg2nrm(10.720), deg2nrm(58.870)};
    const double approach = g_map->GetAIOCellScaleByName(firing, {"XX4DEMO1"});
    EXPECT_GE(approach, 1);
    EXPECT_EQ(g_map->GetAIOCellScaleByName(firing, {"xx4demo1"}), approach);
    EXPECT_EQ(g_map->GetAIOCellScaleByName(firing, {"4DEMO"}), approach);
    EXPECT_EQ(g_map->GetAIOCellScaleByName(firing, {}), 0);
    EXPECT_EQ(g_map->GetAIOCellScaleByName(firing, {"XX5DEMO1"}), 0)
        << "the harbour cell does not reach the firing area";

    // The firing area's centre: 10.72 E, 58.87 N.
    Find("Firing");
    EXPECT_NEAR(window->PickPosition()[0], deg2nrm(10.720), 2000);
    EXPECT_NEAR(window->PickPosition()[1], deg2nrm(58.870), 2000);
    Save("aio_notices_found.png");
}

// The panel's choice of row on a listing and its refusals.
TEST_F(AIONoticesWindowTest, ListingSelectsTheGivenNoticeOrTheFirstRow)
{
    const auto notices = ostrel::aio_info::AllAIOFeatures();
    ASSERT_FALSE(notices.empty());
    TOstrelAIOInspector& window = *this->window;
    cEcsAioInspectorPanel* panel = window.Panel();
    const std::int32_t at[2] = {1, 2};

    sdk::gdb::ObjectID last;
    ASSERT_EQ(notices.back()->GetObjectID(&last), 0);
    window.ShowFeatures(at, notices, last);
    EXPECT_EQ(panel->CurrentFeature().objectId, last);
    EXPECT_EQ(window.FeatureGrid->rowCount(), static_cast<int>(notices.size()));
    EXPECT_EQ(window.PickPosition()[1], 2);

    const sdk::gdb::ObjectID none{0x12345u, 9u};
    window.ShowFeatures(at, notices, none);
    EXPECT_EQ(panel->CurrentFeature().objectId, panel->Features().front().objectId)
        << "row 1 when none matches";
    EXPECT_EQ(window.FeatureGrid->currentRow(), 0);

    // Selecting the current notice's row again changes nothing; rows outside the grid are refused.
    window.AttributeListView->clear();
    EXPECT_TRUE(panel->SelectRow(1));
    EXPECT_EQ(window.AttributeListView->topLevelItemCount(), 0);
    EXPECT_FALSE(panel->SelectRow(0));
    EXPECT_FALSE(panel->SelectRow(static_cast<int>(notices.size()) + 1));

    window.ShowFeatures(at, {}, none);
    EXPECT_EQ(window.FeatureGrid->rowCount(), 1) << "the header and one empty row";
    EXPECT_TRUE(panel->Features().empty());
    EXPECT_TRUE(panel->CurrentFeature().objectId.IsNone());
    EXPECT_EQ(panel->CurrentFeature().nameAttributeIndex, -1);
    EXPECT_FALSE(panel->SelectRow(1));
}

// The list shown and a notice chosen by its name in the details layout.
void ChooseNotice(TOstrelAIOInspector* window, const char* name)
{
    if (!window->ButtonDetails->isChecked())
        QTest::mouseClick(window->ButtonDetails, Qt::LeftButton);
    const auto found = window->FeatureGrid->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    const QRect cell = window->FeatureGrid->visualItemRect(found.front());
    QTest::mouseClick(window->FeatureGrid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(window->FeatureGrid->currentRow(), found.front()->row());
}

// The attribute page paints its pairs itself: a long value wraps at blanks onto further lines, and the
// list gains empty rows so that it scrolls over them.
TEST_F(AIONoticesWindowTest, AttributePageWrapsLongValuesAndScrollsOverThem)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ChooseNotice(window, "P 7/26 New survey"));
    TAioAttributeListView* list = window->AttributeListView;
    const int attributes = static_cast<int>(window->Panel()->CurrentFeature().attributes.size());
    ASSERT_EQ(list->topLevelItemCount(), attributes);
    window->TabControl->setCurrentIndex(0);

    // Narrow and low: the description wraps onto more lines than the page shows.
    window->resize(420, 170);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        return list->PaintedLines() > attributes && list->topLevelItemCount() == list->PaintedLines();
    }));
    for (int i = attributes; i < list->topLevelItemCount(); ++i)
        EXPECT_TRUE(list->topLevelItem(i)->text(0).isEmpty()) << "row " << i << " only makes room";
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the list scrolls over the wrapped lines";
    Save("aio_notices_attributes_wrapped.png");

    // Wide again: one line each, the empty rows gone.
    window->resize(1200, 245);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        return list->topLevelItemCount() == attributes && list->PaintedLines() == attributes;
    }));
}

// A click on an "X" while a key is held in the grid (the row moving under the keyboard) opens no page;
// after the key is let go it does.
TEST_F(AIONoticesWindowTest, ClickWhileAKeyIsHeldInTheGridOpensNoPage)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ChooseNotice(window, "T 12/26 Dredging works"));
    QTest::mouseClick(window->ButtonDetails, Qt::LeftButton); // back to the whole list
    ASSERT_FALSE(window->ButtonDetails->isChecked());
    QTableWidget* grid = window->FeatureGrid;
    const int row = grid->currentRow();
    ASSERT_EQ(grid->item(row, 3)->text(), QStringLiteral("X"));
    const QPoint image = grid->visualItemRect(grid->item(row, 3)).center();
    grid->setFocus();

    QTest::keyPress(grid, Qt::Key_Right);
    EXPECT_TRUE(window->keyNavigation);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, image);
    EXPECT_FALSE(window->ButtonDetails->isChecked()) << "no page while the key is held";
    EXPECT_EQ(window->TabControl->tabData(window->TabControl->currentIndex()).toInt() >= kPictureTabBase,
              false);

    QTest::keyRelease(grid, Qt::Key_Right);
    EXPECT_FALSE(window->keyNavigation);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, image);
    EXPECT_TRUE(window->ButtonDetails->isChecked());
    EXPECT_GE(window->TabControl->tabData(window->TabControl->currentIndex()).toInt(), kPictureTabBase);
}

// The options side's lower panel: the options alone, the zoom alone, or both one above the other once the
// window is high enough; the zoom never covers the notice search while the options show.
TEST_F(AIONoticesWindowTest, OptionsAndZoomShareTheOptionsSideByTheWindowsHeight)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ChooseNotice(window, "T 12/26 Dredging works"));
    struct Case {
        int height;
        bool options; // "Options" pressed
        bool picture; // the picture page (and with it the zoom) shown
        int panelHeight;
    };
    const Case cases[] = {
        {245, true, false, 210}, {245, true, true, 210}, {320, true, true, 273},
        {320, true, false, 210}, {245, false, true, 68}, {320, false, true, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.height << (c.options ? " options" : "") << (c.picture ? " picture" : ""));
        window->TabControl->setCurrentIndex(c.picture ? window->TabControl->count() - 1 : 0);
        if (window->ButtonOptions->isChecked() != c.options)
            QTest::mouseClick(window->ButtonOptions, Qt::LeftButton);
        window->resize(851, c.height);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->PanelZoom->isVisible(), c.picture);
        ASSERT_TRUE(window->PanelOptions->isVisible());
        const QRect panel = window->PanelOptionsBottom->geometry();
        EXPECT_EQ(panel.height(), c.panelHeight);
        EXPECT_EQ(panel.bottom(), window->PanelOptions->height() - 1) << "at the bottom of the options side";
        EXPECT_EQ(window->BevelZoom->isVisible(), c.options && c.picture);
        if (c.picture) {
            EXPECT_EQ(window->PanelZoom->geometry().bottom(), panel.height() - 1);
            if (c.options) {
                EXPECT_GE(window->PanelZoom->y(), window->EditFind->geometry().bottom())
                    << "the zoom below the notice search";
            }
        }
        if (c.height == 245 && c.options && c.picture)
            Save("aio_notices_options_zoom.png");
    }
}

} // namespace
