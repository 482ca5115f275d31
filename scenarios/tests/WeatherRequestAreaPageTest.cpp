// The request area of the weather window's set-up page on the started program: the chart's visible area
// cut to the model's coverage, a rectangle marked on the chart with "Select on Map", and the rectangle and
// the coverage drawn over the chart.
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "overlays/StaticOverlays.h"
#include "platform/geodesy/cmgbase.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "weather/WeatherRequestFiles.h"
#include "windows/weather/WeatherDlg2.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// "World" has no bounds (the whole world) and a large limit; "Far" covers only the far south.
const char* kSubscriptionXml =
    "<Saved_Weather_Download_Subscription><Weather_Subscription>"
    "<Product Description=\"Everywhere\" Name=\"World\" Scheduled=\"1\" Valid=\"99999\" id=\"7\">"
    "<Coverage Area=\"100000\" Name=\"World\"/>"
    "<Object Description=\"Wind\" HeaderWeight=\"0\" Name=\"WIND\" Weight=\"1\" id=\"1\"/>"
    "<TimeStep Value=\"6\"/><Period Value=\"3\"/></Product>"
    "<Product Description=\"Far south\" Name=\"Far\" Scheduled=\"1\" Valid=\"99999\" id=\"8\">"
    "<Coverage Area=\"100\" Name=\"Far\" East=\"10\" North=\"-85\" South=\"-89\" West=\"0\"/>"
    "<Object Description=\"Wind\" HeaderWeight=\"0\" Name=\"WIND\" Weight=\"1\" id=\"1\"/>"
    "<TimeStep Value=\"6\"/><Period Value=\"3\"/></Product>"
    "</Weather_Subscription></Saved_Weather_Download_Subscription>";

// Opens the download set-up page on the demo chart with a prepared subscription and checks which
// request area the window holds, as numbers, as label texts and as pixels drawn over the chart.
// The area comes either from the visible chart, handed in by the main cycle, or from two clicks on
// the chart while the marking is on. The marking state is shared between the window and the global
// cursorModes, so the tests look at both whenever it starts or ends. StartUp has to come first in
// a test, then ChooseModel, since the expected area depends on the model's coverage.
class WeatherRequestAreaPageTest : public StartupFixture {
protected:
    void StartUp()
    {
        // The demo home has to be in place before the program starts, and the chart has to settle
        // before a test reads its bounds or turns pixels into positions.
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        window = Form1->WeatherWindow;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SubscriptionFile()).absolutePath()));
        QFile f(SubscriptionFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSubscriptionXml);
        // Closed before the page is opened, so that the buffered XML is on disk in full when the
        // window comes to read it.
        f.close();
        QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
        QTest::mouseClick(window->WDLbtnDownload, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
    }
    void ChooseModel(const QString& name)
    {
        const int i = window->WDScmbModel->findText(name);
        // findText returns -1 when the subscription was not taken in, so a missing model is
        // reported here and not as a wrong area later.
        ASSERT_GE(i, 0);
        window->WDScmbModel->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to run what a real pick would run.
        emit window->WDScmbModel->activated(i);
    }
    static GeoPoint GeoOfPixel(const QPoint& p)
    {
        TPoint at{p.x(), p.y()};
        GeoPoint g;
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void. The result is in the chart's own units; the tests convert it with nrm2deg
        // before comparing degrees.
        EXPECT_TRUE(g_map->PointToGeo(&at, &g));
        return g;
    }
    // What the chart's weather area step draws, on a clear picture of the chart's size.
    static QImage WeatherAreasPicture()
    {
        // Only the weather area step paints here, so the chart's own colours cannot add to the
        // pixel counts. With no step installed the picture stays white.
        QImage image(Form1->MapBox->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        if (Form1->staticOverlaySteps.weatherAreas)
            Form1->staticOverlaySteps.weatherAreas(p);
        return image;
    }
    static int Pixels(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
    static void Shot(QWidget* w, const char* file)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    // Null until StartUp takes it from Form1; the fixture only borrows it and does not delete it.
    TWeatherDlg2* window = nullptr;
};

TEST_F(WeatherRequestAreaPageTest, VisibleAreaAndMarkedAreaOnTheChart)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ChooseModel(QStringLiteral("World"));
    double n = 0, s = 0, w = 0, e = 0, scale = 0;
    // The visible bounds are read before any marking and serve as the reference for the rest of
    // the test, which is valid because the chart is not moved.
    ASSERT_TRUE(window->chartArea(n, s, w, e, scale));
    // The main cycle hands the visible area in.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
    EXPECT_TRUE(window->WDSbtnMapCoverage->isVisible());
    EXPECT_EQ(window->WDSbtnMapCoverage->text(), QStringLiteral("Select on Map"));
    // "World" has no bounds, so cutting the visible area to its coverage must change nothing and
    // the edges agree to 1e-6.
    EXPECT_NEAR(window->CurrentRequestArea().north, n, 1e-6);
    EXPECT_NEAR(window->CurrentRequestArea().east, e, 1e-6);
    EXPECT_TRUE(window->WDSlblAreaNorth->isVisible());
    // The maximum in the label is the Area value of the "World" coverage in the subscription
    // above.
    EXPECT_TRUE(window->WDSlblAreaDegrees->text().endsWith(QStringLiteral("sq.deg (Max 100000)")))
        << qPrintable(window->WDSlblAreaDegrees->text());
    const QImage drawn = WeatherAreasPicture();
    EXPECT_GT(Pixels(drawn, qRgb(255, 0, 255)), 100) << "the request rectangle is drawn";
    Shot(window, "weather-request-area-screen.png");

    // Marking on the chart: the page waits, two clicks give the rectangle.
    QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
    EXPECT_EQ(window->WDSbtnMapCoverage->text(), QStringLiteral("Selecting..."));
    EXPECT_FALSE(window->TabDataSetupReq->isEnabled());
    // Both flags are needed: the first says that an area is being marked on the chart, the second
    // that it is meant for the weather window.
    EXPECT_TRUE(cursorModes.AreaSelectActive && cursorModes.WeatherAreaSelect);
    QWidget* box = Form1->MapBox;
    const QPoint first(box->width() / 3, box->height() / 3), second(box->width() / 2, box->height() / 2);
    // The corners are turned into positions before the clicks, on the chart as it stands. In a box
    // of 900 by 600 pixels they are the points (300, 200) and (450, 300).
    const GeoPoint a = GeoOfPixel(first), b = GeoOfPixel(second);
    QTest::mouseMove(box, first);
    QTest::mouseClick(box, Qt::LeftButton, {}, first);
    QTest::mouseMove(box, second);
    QTest::mouseClick(box, Qt::LeftButton, {}, second);
    EXPECT_EQ(window->WDSbtnMapCoverage->text(), QStringLiteral("Select Screen"));
    EXPECT_TRUE(window->TabDataSetupReq->isEnabled());
    EXPECT_FALSE(cursorModes.AreaSelectActive);
    // Taking the larger and the smaller value of the two corners keeps the expectation independent
    // of which corner was clicked first. The tolerance is wider than for the visible area, as
    // these positions come from whole pixels.
    EXPECT_NEAR(window->CurrentRequestArea().north, nrm2deg(std::max(a.lat, b.lat)), 1e-3);
    EXPECT_NEAR(window->CurrentRequestArea().south, nrm2deg(std::min(a.lat, b.lat)), 1e-3);
    EXPECT_NEAR(window->CurrentRequestArea().west, nrm2deg(std::min(a.lon, b.lon)), 1e-3);
    EXPECT_NEAR(window->CurrentRequestArea().east, nrm2deg(std::max(a.lon, b.lon)), 1e-3);
    // The marked area stays while the main cycle runs.
    const double marked = window->CurrentRequestAreaSize();
    // The wait keeps the event loop running, so the main cycle gets the chance to hand in the
    // visible area again; the marked size must not change.
    QTest::qWait(300);
    EXPECT_DOUBLE_EQ(window->CurrentRequestAreaSize(), marked);
    // The corners span a sixth of the box in both directions, so the marked area has to be smaller
    // than the visible one. This rules out that the visible area was simply kept.
    EXPECT_LT(marked, (n - s) * (e - w));
    Form1->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("weather-request-area-chart.png")));

    // "Select Screen" goes back to the visible area.
    QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
    EXPECT_EQ(window->WDSbtnMapCoverage->text(), QStringLiteral("Select on Map"));
    EXPECT_NEAR(window->CurrentRequestArea().north, n, 1e-6);
}

// While the second corner is dragged the window's request area follows the rectangle drawn.
TEST_F(WeatherRequestAreaPageTest, TheAreaBeingDraggedIsTheWindowsRequestArea)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ChooseModel(QStringLiteral("World"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
    QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.AreaSelectActive && cursorModes.WeatherAreaSelect);
    QWidget* box = Form1->MapBox;
    // The two points differ in both directions, so the dragged rectangle has a real width and
    // height.
    const QPoint first(box->width() / 4, box->height() / 4), dragged(box->width() / 2, box->height() / 3);
    const GeoPoint a = GeoOfPixel(first), b = GeoOfPixel(dragged);
    QTest::mouseMove(box, first);
    QTest::mouseClick(box, Qt::LeftButton, {}, first);
    QTest::mouseMove(box, dragged);
    // Only the mouse has moved, with no second click. The refresh is called directly so that the
    // dragged corner is taken over now instead of at some later turn of the main cycle.
    Form1->RefreshChartScreen(false);
    EXPECT_TRUE(cursorModes.AreaSelectActive) << "still marking";
    EXPECT_NEAR(window->CurrentRequestArea().north, nrm2deg(std::max(a.lat, b.lat)), 1e-3);
    EXPECT_NEAR(window->CurrentRequestArea().south, nrm2deg(std::min(a.lat, b.lat)), 1e-3);
    EXPECT_NEAR(window->CurrentRequestArea().west, nrm2deg(std::min(a.lon, b.lon)), 1e-3);
    EXPECT_NEAR(window->CurrentRequestArea().east, nrm2deg(std::max(a.lon, b.lon)), 1e-3);
    // The second click at the same point ends the marking, so the test does not leave the chart in
    // that mode.
    QTest::mouseClick(box, Qt::LeftButton, {}, dragged);
    EXPECT_FALSE(cursorModes.AreaSelectActive);
}

TEST_F(WeatherRequestAreaPageTest, HidingTheWindowWhileMarkingEndsTheMarkingAndTakesTheAreasOff)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ChooseModel(QStringLiteral("World"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
    QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.AreaSelectActive && cursorModes.WeatherAreaSelect);

    // The tool bar button that opened the window also hides it. Which of the two buttons is in use
    // depends on UseToolBar2, yet both must end up unchecked below.
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    EXPECT_FALSE(cursorModes.AreaSelectActive);
    EXPECT_FALSE(cursorModes.WeatherAreaSelect);
    // The page was disabled when the marking began. If hiding did not enable it again, it would
    // still be locked the next time the window is shown.
    EXPECT_TRUE(window->TabDataSetupReq->isEnabled()) << "the page no longer waits for the marking";
    EXPECT_FALSE(window->sbtData->isChecked());
    EXPECT_FALSE(Form1->WeatherBtn->isChecked());
    EXPECT_FALSE(Form1->WeatherBtn2->isChecked());
    EXPECT_FALSE(window->ShowWeatherArea);
    EXPECT_FALSE(window->ShowModelCoverage);
    // The flags alone do not prove that the chart is clear, so the drawing step is run as well and
    // must leave no pixel in the request rectangle's colour.
    EXPECT_EQ(Pixels(WeatherAreasPicture(), qRgb(255, 0, 255)), 0) << "no rectangle left on the chart";
}

TEST_F(WeatherRequestAreaPageTest, AnotherPageEndsTheMarkingAndTakesTheAreasOff)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ChooseModel(QStringLiteral("World"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
    QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.AreaSelectActive && cursorModes.WeatherAreaSelect);

    // Every round must begin with the marking on, which is why the set-up is repeated at the end
    // of the loop body.
    for (QToolButton* page : {window->sbtLegend, window->sbtAlarms}) {
        SCOPED_TRACE(qPrintable(page->objectName()));
        QTest::mouseClick(page, Qt::LeftButton);
        EXPECT_TRUE(page->isChecked());
        EXPECT_FALSE(window->sbtData->isChecked());
        EXPECT_FALSE(cursorModes.AreaSelectActive);
        EXPECT_FALSE(cursorModes.WeatherAreaSelect);
        EXPECT_TRUE(window->TabDataSetupReq->isEnabled());
        // The set-up page's timer must stop with the page, or it would go on working for a page
        // that is no longer shown.
        EXPECT_FALSE(window->DLTimer->isActive());
        EXPECT_FALSE(window->ShowWeatherArea);
        EXPECT_EQ(Pixels(WeatherAreasPicture(), qRgb(255, 0, 255)), 0) << "no rectangle left on the chart";
        // Back to marking for the next page.
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
        QTest::mouseClick(window->WDLbtnDownload, Qt::LeftButton);
        // The model is chosen again after the page has been reopened, and the wait makes sure a
        // request area exists before the marking starts.
        ChooseModel(QStringLiteral("World"));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
        QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
        ASSERT_TRUE(cursorModes.AreaSelectActive);
    }
}

TEST_F(WeatherRequestAreaPageTest, DownloadNewStartsFromTheVisibleAreaAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ChooseModel(QStringLiteral("World"));
    double n = 0, s = 0, w = 0, e = 0, scale = 0;
    ASSERT_TRUE(window->chartArea(n, s, w, e, scale));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
    QTest::mouseClick(window->WDSbtnMapCoverage, Qt::LeftButton);
    QWidget* box = Form1->MapBox;
    const QPoint first(box->width() / 3, box->height() / 3), second(box->width() / 2, box->height() / 2);
    QTest::mouseMove(box, first);
    QTest::mouseClick(box, Qt::LeftButton, {}, first);
    QTest::mouseMove(box, second);
    QTest::mouseClick(box, Qt::LeftButton, {}, second);
    ASSERT_EQ(window->WDSbtnMapCoverage->text(), QStringLiteral("Select Screen"));
    // From here the marked rectangle is in force, so the checks after reopening would fail if the
    // page kept its earlier state.
    ASSERT_TRUE(window->UseMapArea);

    // Back leads to the data page, and Download there opens the set-up page anew; that second
    // opening is what has to drop the marked area.
    QTest::mouseClick(window->WDSbtnBack, Qt::LeftButton);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetData);
    QTest::mouseClick(window->WDLbtnDownload, Qt::LeftButton);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
    EXPECT_FALSE(window->UseMapArea);
    EXPECT_EQ(window->WDSbtnMapCoverage->text(), QStringLiteral("Select on Map"));
    EXPECT_EQ(window->WDSlblArea->text(), QStringLiteral("Area (Screen)"));
    ChooseModel(QStringLiteral("World"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->CurrentRequestAreaSize() > 0; }));
    // The chart has not moved since n and e were read, so they still describe the visible area and
    // tell it apart from the marked one.
    EXPECT_NEAR(window->CurrentRequestArea().north, n, 1e-6);
    EXPECT_NEAR(window->CurrentRequestArea().east, e, 1e-6);
}

TEST_F(WeatherRequestAreaPageTest, ModelWithoutDataHereLeavesNoArea)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    double n = 0, s = 0, w = 0, e = 0, scale = 0;
    ASSERT_TRUE(window->chartArea(n, s, w, e, scale));
    // "Far" covers latitudes -89 to -85. With the chart's southern edge north of -85 the two
    // cannot overlap, whatever the longitudes; without this the checks below would mean nothing.
    ASSERT_GT(s, -85.0) << "the demo chart lies north of the far model";
    ChooseModel(QStringLiteral("Far"));
    // There is no wait here, unlike in the other tests: a size above 0 never comes, and the text
    // must be there as soon as the choice has been handled.
    EXPECT_EQ(window->WDSlblAreaDegrees->text(), QStringLiteral("The Model has no data here!!"));
    // An exact comparison, since an empty overlap has to give a plain zero and not a tiny
    // remainder.
    EXPECT_EQ(window->CurrentRequestAreaSize(), 0.0);
    EXPECT_FALSE(window->WDSlblAreaNorth->isVisible());
    // With no area there is nothing to request, so the start button must stay disabled.
    EXPECT_FALSE(window->WDSbtnStart->isEnabled());
    // The coverage is drawn, no request rectangle.
    const QImage drawn = WeatherAreasPicture();
    EXPECT_EQ(Pixels(drawn, qRgb(255, 0, 255)), 0);
    Shot(window, "weather-request-area-no-data.png");
}

} // namespace
