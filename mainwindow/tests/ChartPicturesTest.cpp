// Pictures of chart objects in the started program: a cell whose landmarks name photographs (PICREP) is
// imported with its pictures; query mode plus a click on a landmark lists it in the chart object inspector,
// and a double click on its picture row opens the photograph in the picture viewer. A name that leaves the
// cell's folder, or a file the exchange set lacks, gives no picture.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/StartupFlagsReset.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/controls/XObjectInspector.h"
#include "engine/store/CellFiles.h"
#include "engine/store/DatabaseRegistry.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ObjPic.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "senc/Splash.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"
#include "state/StartupState.h"

#include "TestCellWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Latitude shared by the three landmarks, halfway between the coverage edges at 54.2 and 54.3.
constexpr double kLat = 54.25;
// The landmarks: a photograph beside the cell, a name reaching out of the folder, a photograph that is
// missing.
struct Landmark {
    // Feature number written to the cell. The coverage feature uses 1010, so landmark numbers must
    // stay clear of it.
    int fidn;
    double lon;
    const char* picrep;
    // Whether a double click on the row should open the viewer. The attribute itself is expected
    // in the inspector either way.
    bool shown;
};
constexpr Landmark kLandmarks[] = {
    {1001, 10.500, "XX5PIC01.TIF", true},
    {1002, 10.510, "../XX5PIC01.TIF", false},
    {1003, 10.520, "XX5PIC02.TIF", false},
};

// The cell and the photograph in `folder`.
bool WriteCellWithPictures(const QString& folder)
{
    const QString cell = QDir(folder).filePath(QStringLiteral("XX5PIC01.000"));
    {
        // The inner block ends the writer's life before the photograph is made.
        cetest::TestCellWriter w(cell, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1",
                                        "S57_UPDN=0", "S57_ISDT=20240102", "S57_UADT=20240101"});
        if (!w.ok())
            return false;
        int node = 1;
        for (const Landmark& l : kLandmarks) {
            // Well-known text puts longitude first; the first landmark becomes "POINT (10.500000
            // 54.250000)".
            const std::string wkt = "POINT (" + std::to_string(l.lon) + " " + std::to_string(kLat) + ")";
            w.IsolatedNode(node, wkt.c_str());
            // The pair {110, node} ties the feature to the isolated node just written, so the node
            // number must be the same in both calls.
            cetest::TestFeature tower = cetest::MakeFeature("LNDMRK", 74, l.fidn, 1, {{110, node}});
            tower.attributes = {{"CATLMK", "17"}, {"CONVIS", "1"}, {"PICREP", l.picrep}};
            w.Feature(tower);
            ++node;
        }
        w.ConnectedNode(10, 10.45, 54.2);
        w.ConnectedNode(11, 10.57, 54.3);
        // Both edges run from node 10 in the south-west to node 11 in the north-east, one through
        // the south-east corner and the other through the north-west. The coverage takes edge 20
        // forwards and edge 21 in reverse, which closes the rectangle.
        w.Edge(20, 10, 11, {{10.57, 54.2}});
        w.Edge(21, 10, 11, {{10.45, 54.3}});
        cetest::TestFeature coverage =
            cetest::MakeFeature("M_COVR", 302, 1010, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
        coverage.attributes = {{"CATCOV", "1"}};
        w.Feature(coverage);
        if (!w.ok())
            return false;
    }
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(120, 160, 200));
    QPainter painter(&photo);
    // The dark bar covers x 280 to 359 and y 120 to 479. The test later reads pixel (320, 300),
    // which must stay inside it.
    painter.fillRect(280, 120, 80, 360, QColor(90, 60, 40));
    painter.end();
    // Qt writes TIFF through an image format plugin; without one, save returns false and the test
    // stops at its first assertion.
    return photo.save(QDir(folder).filePath(QStringLiteral("XX5PIC01.TIF")), "tif");
}

class ChartPicturesTest : public testing::Test {
protected:
    // Runs after a failed Start as well, when some windows may never have been created; deleting a
    // null pointer does nothing. The inspector and the viewer go before the main window, the
    // reverse of their creation.
    void TearDown() override
    {
        delete CM93Inspector;
        delete ObjPic;
        ResetCursorModes();
        SetMessageBoxHandler({});
        delete Form1;
        DestroySplash();
        testsupport::ResetStartupFlags();
    }
    // Returns void because the ASSERT macros need it. A failure only leaves this function, so the
    // caller wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Start(const QString& charts)
    {
        testsupport::ResetStartupFlags();
        // Answers message boxes with OK at once, so that none waits for an operator.
        SetMessageBoxHandler([](const QString&, const QString&, unsigned) { return IDOK; });
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home_.path(), charts, &error)) << error;
        // The prepared settings are read, given a one-point secondary track at 10.53, 54.27 and
        // written back before the main window is constructed, so the changed file is on disk when
        // the program starts.
        const QString file = home_.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.secondary_track_count = 1;
        record.secondary_track[0].lon = deg2nrm(10.53);
        record.secondary_track[0].lat = deg2nrm(kLat + 0.02);
        ASSERT_TRUE(WriteSettingsFile(file, record));

        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        // Startup is stepped by calling the timer handler directly. Once the timers are stopped,
        // the test itself has to supply the ticks, as WaitForSettledChart does.
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(startupState.FatalStop);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        // The inspector and the viewer, created after the main window as the program creates them.
        new TCM93Inspector();
        // The results of new are not kept here; the test and TearDown reach both windows through
        // the globals CM93Inspector and ObjPic.
        new TObjPic();
        ASSERT_NE(g_map, nullptr);
    }
    static bool WaitForSettledChart()
    {
        return testsupport::WaitUntil([] {
            // Each poll runs one timer pass by hand, since the timers are stopped. The chart
            // counts as settled when a picture has been published, it is current and no finished
            // image is still flagged as ready.
            Form1->iTimers1Timer1(nullptr);
            return g_map->PublishedCount() > 0 && g_map->PictureIsCurrent() &&
                   !ChartRedraw.MainChartImageReady;
        });
    }
    static void ShowChartAt(double lon, double lat)
    {
        const GeoPoint centre{deg2nrm(lon), deg2nrm(lat)};
        // Taken before the view changes. With 3 pictures published so far, the wait needs a
        // fourth, so the picture of the previous position cannot satisfy it.
        const int before = g_map->PublishedCount();
        g_map->BeginUpdate();
        g_map->SetCentre(&centre);
        g_map->SetScale(12000, 0);
        g_map->PutDisplay(2);
        g_map->EndUpdate(false);
        ASSERT_TRUE(testsupport::WaitUntil(
            [before] { return g_map->PublishedCount() > before && g_map->PictureIsCurrent(); }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    static QPoint PixelOf(double lon, double lat)
    {
        GeoPoint g{deg2nrm(lon), deg2nrm(lat)};
        TPoint at;
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(g_map->GeoToPoint(&g, &at));
        return {at.x, at.y};
    }
    // The PICREP row of the listed landmark, null when it is not listed.
    static QTreeWidgetItem* PicrepRow()
    {
        TXObjectInspector* control = CM93Inspector->XObjectInspector1;
        for (int i = 0; i < control->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = control->topLevelItem(i);
            // Column 1 holds the acronym for objects and attributes alike, and column 2 the
            // attribute's value. Other objects under the click are skipped.
            if (top->text(1) != QStringLiteral("LNDMRK"))
                continue;
            for (int r = 0; r < top->childCount(); ++r)
                if (top->child(r)->text(1) == QStringLiteral("PICREP"))
                    return top->child(r);
        }
        return nullptr;
    }

    // Destroyed with the fixture, after TearDown, so the folder still exists while the windows are
    // being deleted.
    testsupport::TempProgramFolder home_;
};

TEST_F(ChartPicturesTest, ALandmarksPhotographOpensFromTheInspectorInThePictureViewer)
{
    QTemporaryDir charts;
    ASSERT_TRUE(WriteCellWithPictures(charts.path()));
    ASSERT_NO_FATAL_FAILURE(Start(charts.path()));
    ASSERT_TRUE(WaitForSettledChart());
    TForm1& f = *Form1;

    // The database keeps the photograph with the cell; the exchange set may go.
    const std::optional<ce::InstalledDatabase> database =
        ce::DatabaseRegistry::Find(ce::DatabaseRegistry::Current());
    ASSERT_TRUE(database);
    const QString kept =
        QDir(ce::StoredCellFolder(database->folder, "XX5PIC01")).filePath(QStringLiteral("XX5PIC01.TIF"));
    ASSERT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
    ASSERT_TRUE(charts.remove());

    // Only a visible, checked button is clicked; clicking one that is off would switch it on.
    for (QAbstractButton* autoButton :
         {static_cast<QAbstractButton*>(f.AutoBtn), static_cast<QAbstractButton*>(f.AutoBtn2)})
        if (autoButton->isVisible() && autoButton->isChecked())
            QTest::mouseClick(autoButton, Qt::LeftButton);
    // Whichever of the two query buttons is visible gets the click. The casts give both branches
    // of the conditional one type.
    QTest::mouseClick(f.QueryBtn->isVisible() ? static_cast<QAbstractButton*>(f.QueryBtn)
                                              : static_cast<QAbstractButton*>(f.QueryBtn2),
                      Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.queryMode);

    for (const Landmark& l : kLandmarks) {
        SCOPED_TRACE(l.picrep);
        // The viewer may still be open from the previous landmark, which would spoil the check
        // that it stays closed.
        ObjPic->hide();
        ASSERT_NO_FATAL_FAILURE(ShowChartAt(l.lon, kLat));
        const QPoint at = PixelOf(l.lon, kLat);
        ASSERT_TRUE(f.MapBox->rect().contains(at));
        // The chart is centred on each landmark in turn, so the pixel hardly changes between
        // rounds. Moving away first makes the second call a real movement onto the landmark.
        QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
        QTest::mouseMove(f.MapBox, at);
        QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
        ASSERT_TRUE(CM93Inspector->isVisible());
        QTreeWidgetItem* row = PicrepRow();
        ASSERT_NE(row, nullptr) << "the landmark's picture attribute is listed";
        EXPECT_EQ(row->text(2), QString::fromLatin1(l.picrep));

        TXObjectInspector* control = CM93Inspector->XObjectInspector1;
        // The row must be scrolled into view before its rectangle is used. That rectangle is in
        // viewport coordinates, which is why the clicks go to the viewport and not to the control.
        control->scrollToItem(row);
        const QRect place = control->visualItemRect(row);
        ASSERT_FALSE(place.isEmpty());
        // The operator's double click: a click, then the second press as the double click.
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, place.center());
        if (!l.shown) {
            // A refused or missing picture leaves the row listed with its text but without a file
            // path.
            EXPECT_TRUE(row->data(0, TXObjectInspector::kFilePathRole).toString().isEmpty());
            EXPECT_FALSE(ObjPic->isVisible());
            continue;
        }
        EXPECT_EQ(row->data(0, TXObjectInspector::kFilePathRole).toString(), kept);
        ASSERT_TRUE(ObjPic->isVisible());
        EXPECT_EQ(ObjPic->windowTitle(), QStringLiteral("XX5PIC01.TIF"));
        EXPECT_EQ(ObjPic->picture.size(), QSize(640, 480));
        // Setting the alpha bits on the left matches the opaque value from qRgb, so only the
        // colours are compared.
        EXPECT_EQ(ObjPic->picture.pixel(320, 300) | 0xFF000000u, qRgb(90, 60, 40));
        // A chart object's picture belongs to the chart: nothing to remove.
        EXPECT_FALSE(ObjPic->ButtonRemovePic->isVisible());
        ObjPic->grab().save(
            QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_object_picture.png")));
    }
}

} // namespace
