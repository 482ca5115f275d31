// The weather window's custom view, units reaching the chart view, and the timeline page of the started
// program: the graph along route 1 from its planned departure gives the same values as the read-out at
// the same places and times, the parameter grid follows the chart cursor and the graph's own cursor.
#include "devtools/testsupport/FileDialogAnswer.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "alerts/AlarmManager.h"
#include "state/MainIniValues.h"
#include "chartengine/MapView.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/MiniMapOverlay.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteComputation.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "state/SharedTables.h"
#include "state/ChartCursor.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "weather/GribReader.h"
#include "weather/GridCheckCells.h"
#include "weather/WeatherGraph.h"
#include "weather/WeatherTime.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QStandardPaths>
#include <QTimeEdit>
#include <QTimeZone>

#include <cmath>
#include <ctime>
#include <cstring>
#include <set>

namespace {

class WeatherTimelineTest : public WeatherWindowFixture {
protected:
    void SetUp() override
    {
        WeatherWindowFixture::SetUp();
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        savedZone_ = SetupParameters.time_zone;
    }
    void TearDown() override
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        if (WpDlg)
            WpDlg->usePlannedDeparture = false;
        SetupParameters.time_zone = savedZone_;
        WeatherWindowFixture::TearDown();
        UiColours.CurrentColourScheme = 0;
        SetupParameters.colour_scheme = 0;
    }
    // The forecast file with a second copy of every field six hours later, in the weather folder.
    bool PutTwoStepForecast(const QString& gfs, const QString& name)
    {
        const QString later = QDir(home.path()).filePath(QStringLiteral("later.grib2"));
        if (QProcess::execute(QStringLiteral("grib_set"), {QStringLiteral("-s"), QStringLiteral("forecastTime=126"),
                                                           gfs, later}) != 0)
            return false;
        QFile out(QDir(WeatherFolder()).filePath(name)), a(gfs), b(later);
        if (!out.open(QIODevice::WriteOnly) || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            return false;
        out.write(a.readAll());
        out.write(b.readAll());
        return true;
    }
    int RowOf(const char* name) const
    {
        for (int r = 0; r < window->sgParams->rowCount(); ++r)
            if (window->sgParams->item(r, 0) && window->sgParams->item(r, 0)->text() == QLatin1String(name))
                return r;
        return -1;
    }
    void ClickRow(const char* name)
    {
        const int r = RowOf(name);
        ASSERT_GE(r, 0) << name;
        const QRect cell = window->sgParams->visualItemRect(window->sgParams->item(r, 0));
        QTest::mouseClick(window->sgParams->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The read-out's value of a class at a place and moment, as the weather manager writes it.
    static QString Readout(int paramClass, double lat, double lon)
    {
        std::vector<TWValue> values;
        if (FAILED(WeatherManager->GetCycloneInfo(lat, lon, &values)))
            return {};
        for (const TWValue& v : values)
            if (v.paramClass == paramClass)
                return v.valueText;
        return {};
    }
    decltype(SetupParameters.time_zone) savedZone_ = 0;
    static QComboBox* UnitList(int paramClass)
    {
        return paramClass == 4 ? Form1->WeatherWindow->WUcmbSpeedWind : Form1->WeatherWindow->WUcmbPressure;
    }
};

TEST_F(WeatherTimelineTest, CustomViewSetsTheFormsOneByOneAndUnitsReachTheChartView)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_FALSE(window->btnViewMode->isEnabled()) << "nothing loaded yet";
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.grb")));
    EXPECT_FALSE(window->sbtData->isChecked()) << "the load brings back the compact window";
    ASSERT_TRUE(window->btnViewMode->isEnabled());
    EXPECT_EQ(window->PageControlVisibility->currentWidget(), window->TabSheetVisEasy);
    EXPECT_EQ(window->btnViewMode->text(), QStringLiteral("Custom"));
    // Pressure alone through the easy view: isobars over its area fill.
    ASSERT_NE(Easy(1), nullptr);
    Easy(1)->click();
    std::int32_t metrics = 0;
    WeatherManager->GetParamMetrics(1, &metrics);
    ASSERT_EQ(metrics, kFormArea | kFormLines);

    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    EXPECT_EQ(window->PageControlVisibility->currentWidget(), window->TabSheetVisCustom);
    EXPECT_EQ(window->btnViewMode->text(), QStringLiteral("Easy"));
    // The custom view shows what the easy view left, and switching applied nothing.
    EXPECT_EQ(window->cmbCustomLines1->currentText(), QStringLiteral("Pressure"));
    EXPECT_EQ(window->cmbCustomLines2->currentText(), QStringLiteral("Off"));
    EXPECT_EQ(window->cmbCustomArea->currentText(), QStringLiteral("Pressure"));
    WeatherManager->GetParamMetrics(1, &metrics);
    EXPECT_EQ(metrics, kFormArea | kFormLines);
    EXPECT_EQ(window->cmbCustomArea->findText(QStringLiteral("Wind")) > 0, true);
    EXPECT_LT(window->cmbCustomLines1->findText(QStringLiteral("Wind")), 0) << "wind has no lines";

    // Wind as values: its arrows go; back to "Off": the box comes back unchecked.
    window->chbCustomWind->click();
    std::int32_t symbol = 0;
    WeatherManager->GetParamMetrics(4, &metrics);
    WeatherManager->GetParamPointSymbol(4, &symbol);
    EXPECT_EQ(metrics, kFormPoints);
    EXPECT_EQ(symbol, 2) << "arrows";
    Variant shown;
    ASSERT_EQ(g_map->GetDisplayParam(1000, &shown), S_OK);
    EXPECT_EQ(shown.lVal, 1) << "the chart view shows wind as symbols";
    window->cmbCustomValues->setCurrentIndex(window->cmbCustomValues->findText(QStringLiteral("Wind")));
    EXPECT_FALSE(window->chbCustomWind->isEnabled());
    EXPECT_FALSE(window->chbCustomWind->isChecked());
    WeatherManager->GetParamPointSymbol(4, &symbol);
    EXPECT_EQ(symbol, 1) << "numbers";
    ASSERT_EQ(g_map->GetDisplayParam(1000, &shown), S_OK);
    EXPECT_EQ(shown.lVal, 0);
    window->cmbCustomValues->setCurrentIndex(0);
    EXPECT_TRUE(window->chbCustomWind->isEnabled());
    EXPECT_FALSE(window->chbCustomWind->isChecked());
    EXPECT_FALSE(WeatherManager->IsParamActive(4));

    // Pressure in "Lines 2" alone still draws the isobars; an area fill of temperature beside them.
    window->cmbCustomLines1->setCurrentIndex(0);
    window->cmbCustomLines2->setCurrentIndex(window->cmbCustomLines2->findText(QStringLiteral("Pressure")));
    window->cmbCustomArea->setCurrentIndex(window->cmbCustomArea->findText(QStringLiteral("Temperature")));
    WeatherManager->GetParamMetrics(1, &metrics);
    EXPECT_EQ(metrics, kFormLines);
    WeatherManager->GetParamMetrics(3, &metrics);
    EXPECT_EQ(metrics, kFormArea);
    EXPECT_TRUE(WeatherManager->IsParamActive(3));
    Shot(window, "weather_custom_view.png");

    // Units chosen on the units page reach the chart view's display parameters.
    QTest::mouseClick(window->sbtUnits, Qt::LeftButton);
    QComboBox* wind = UnitList(4);
    ASSERT_NE(wind, nullptr);
    const struct {
        std::int32_t code;
        int value;
    } speeds[] = {{0x20, 0}, {0x40, 1}, {0x80, 2}, {0x100, 3}};
    for (const auto& s : speeds) {
        wind->setCurrentIndex(wind->findData(s.code));
        ASSERT_EQ(g_map->GetDisplayParam(1020, &shown), S_OK);
        EXPECT_EQ(shown.lVal, s.value) << s.code;
    }
    QComboBox* pressure = UnitList(1);
    ASSERT_NE(pressure, nullptr);
    pressure->setCurrentIndex(pressure->findData(0x2));
    ASSERT_EQ(g_map->GetDisplayParam(1023, &shown), S_OK);
    EXPECT_EQ(shown.lVal, 1) << "mmHg";
}

TEST_F(WeatherTimelineTest, GraphAlongRoute1MatchesTheReadoutAtTheSamePlacesAndTimes)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    if (QStandardPaths::findExecutable(QStringLiteral("grib_set")).isEmpty())
        GTEST_SKIP() << "grib_set is not installed";
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetupParameters.time_zone = 0; // ship's clock = computer clock
    ASSERT_TRUE(PutTwoStepForecast(gfs, QStringLiteral("gfs.two.grb")));
    // Across the Skagerrak: several grid points of the 2.5 degree grid along the way.
    StoreAndLoadRoute1({{58.90, 10.60}, {57.80, 10.80}, {57.40, 7.50}, {57.90, 5.00}});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.two.grb")));
    ASSERT_TRUE(window->sbtTimeline->isEnabled());
    double start = 0, end = 0;
    WeatherManager->GetTimeRange(&start, &end);
    ASSERT_NEAR(end - start, 0.25, 1e-9);

    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(window->TimelineShown);
    EXPECT_EQ(window->PageControlClient->currentWidget(), window->TabSheetGraph);
    EXPECT_TRUE(window->pnlRouteTime->isVisible());
    EXPECT_TRUE(window->dtpRoute1Date->isVisible());
    EXPECT_FALSE(window->dtpRoute2Date->isVisible()) << "no route 2";
    EXPECT_TRUE(WpDlg->usePlannedDeparture);
    EXPECT_NE(WpDlg->departure1, 1.0) << "the next full hour became the planned departure";
    // The rows of the loaded parameters, wind shown from the start, and the options.
    ASSERT_GE(RowOf("Pressure"), 0);
    ASSERT_GE(RowOf("Wind"), 0);
    ASSERT_GE(RowOf("(Rel.Dir)"), 0);
    EXPECT_TRUE(GridCellIsChecked(window->sgParams, 0, RowOf("Wind")));
    EXPECT_FALSE(GridCellIsChecked(window->sgParams, 0, RowOf("Pressure")));
    ASSERT_NO_FATAL_FAILURE(ClickRow("Pressure"));
    EXPECT_TRUE(GridCellIsChecked(window->sgParams, 0, RowOf("Pressure")));

    // Depart at the forecast's first time (computer clock): the route is sampled every 15 minutes.
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround((start - 25569.0) * 86400000.0)), QTimeZone::utc());
    window->dtpRoute1Time->setTime(first.time());
    window->dtpRoute1Date->setDate(first.date());
    EXPECT_NEAR(WpDlg->departure1, start + SetupParameters.time_zone / 144.0, 1e-6);
    ASSERT_FALSE(window->Route1Points.empty());
    EXPECT_EQ(window->Route1Points.size(), 25u) << "six hours of the forecast every 15 minutes";
    EXPECT_NEAR(window->Route1Points.front().time, start, 1e-6);
    // The one-second step takes up the route loaded meanwhile; the graph stays on the place chosen.
    window->cmbGraphType->setCurrentIndex(0); // "Map Center"
    ASSERT_EQ(window->GraphType, 0);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(window->cmbGraphType->currentIndex(), 0);
    EXPECT_EQ(window->GraphType, 0);

    window->cmbGraphType->setCurrentIndex(3); // "Route 1"
    ASSERT_EQ(window->GraphType, 3);
    const WeatherGraph::Series* pressure = window->CMWGraph->Find(1, 5);
    const WeatherGraph::Series* direction = window->CMWGraph->Find(4, 14);
    ASSERT_NE(pressure, nullptr);
    ASSERT_NE(direction, nullptr);
    ASSERT_EQ(pressure->points.size(), window->Route1Points.size());
    EXPECT_TRUE(pressure->visible);
    std::set<QString> distinct;
    for (std::size_t i = 0; i < window->Route1Points.size(); i += 4) {
        const TWRoutePoint& p = window->Route1Points[i];
        // The read-out at the same moment: the time control at the step the point falls in.
        window->WtbTime->setValue(p.time >= end - 1e-9 ? window->WtbTime->maximum() : 0);
        const QString readout = Readout(1, nrm2deg(p.lat), nrm2deg(p.lon));
        ASSERT_FALSE(readout.isEmpty()) << i;
        EXPECT_EQ(QStringLiteral("%1 hPa").arg(pressure->points[i].value, 0, 'f', 1), readout) << i;
        EXPECT_DOUBLE_EQ(pressure->points[i].time, p.time);
        distinct.insert(readout);
    }
    EXPECT_GE(distinct.size(), 2u) << "the route crosses more than one grid point";
    Shot(window, "weather_timeline_route.png");

    // Directions relative to the ship's course with "(Rel.Dir)".
    std::vector<double> absolute;
    for (const s_TimeSeriesPoint& p : direction->points)
        absolute.push_back(p.value);
    ASSERT_NO_FATAL_FAILURE(ClickRow("(Rel.Dir)"));
    EXPECT_TRUE(window->RelativeDirections);
    direction = window->CMWGraph->Find(4, 14);
    ASSERT_NE(direction, nullptr);
    for (std::size_t i = 0; i < absolute.size(); ++i) {
        double expected = absolute[i] - window->Route1Points[i].course;
        while (expected < 0)
            expected += 360.0;
        EXPECT_NEAR(direction->points[i].value, expected, 1e-9) << i;
    }

    // The graph's own cursor writes the curves' values into the grid.
    const QPoint middle(window->CMWGraph->width() / 2, window->CMWGraph->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), window->CMWGraph->mapToGlobal(QPointF(middle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->CMWGraph, &move);
    const double t = window->CMWGraph->TimeAtX(middle.x());
    ASSERT_LT(t, kNoValueAbove);
    const QString value = window->sgParams->item(RowOf("Pressure"), 2)->text();
    EXPECT_EQ(value, QStringLiteral("%1 hPa").arg(window->CMWGraph->ValueAt(1, 5, t), 0, 'f', 1));
    EXPECT_FALSE(window->GridValuesFromChart);
    // With "(Rel.Dir)" the wind's text ends with the side the wind comes from, port or starboard.
    double side = std::fmod(window->CMWGraph->ValueAt(4, 14, t) + 180.0, 360.0);
    if (side < 0)
        side += 360.0;
    const QString wind = window->sgParams->item(RowOf("Wind"), 2)->text();
    EXPECT_TRUE(wind.endsWith(side > 180 ? QString::asprintf("  %3.0f\u00B0 P", 360.0 - side)
                                         : QString::asprintf("  %3.0f\u00B0 S", side)))
        << qPrintable(wind);

    // Space on a check cell toggles it as a click does.
    const int pressureRow = RowOf("Pressure");
    window->sgParams->setCurrentCell(pressureRow, 0);
    QTest::keyClick(window->sgParams, Qt::Key_Space);
    EXPECT_FALSE(GridCellIsChecked(window->sgParams, 0, pressureRow));
    EXPECT_FALSE(window->CMWGraph->Find(1, 5)->visible);
    QTest::keyClick(window->sgParams, Qt::Key_Space);
    EXPECT_TRUE(GridCellIsChecked(window->sgParams, 0, pressureRow));
    EXPECT_EQ(window->sgParams->columnWidth(1), 50);
    EXPECT_EQ(window->sgParams->columnWidth(2), 88);
    EXPECT_TRUE(window->sgParams->columnWidth(0) == 80 || window->sgParams->columnWidth(0) == 97);

    // The days shown, and the full graph taking the whole window.
    window->WGudDays->setValue(7);
    EXPECT_EQ(window->CMWGraph->Days(), 7);
    QTest::mouseClick(window->sbtFullGraph, Qt::LeftButton);
    EXPECT_FALSE(window->PageControlLeft->isVisible());
    QTest::mouseClick(window->sbtFullGraph, Qt::LeftButton);
    EXPECT_TRUE(window->PageControlLeft->isVisible());

    // Turning the time picker over midnight turns the date with it.
    const struct {
        int from, to, days;
    } turns[] = {{23, 0, 1}, {0, 23, -1}, {19, 0, 1}, {18, 0, 0}, {4, 23, -1}, {3, 22, -1}, {12, 13, 0}};
    for (const auto& turn : turns) {
        window->dtpRoute1Time->setTime(QTime(turn.from, 0));
        const QDate before = window->dtpRoute1Date->date();
        window->dtpRoute1Time->setTime(QTime(turn.to, 0));
        EXPECT_EQ(before.daysTo(window->dtpRoute1Date->date()), turn.days) << turn.from << " to " << turn.to;
        EXPECT_NEAR(WpDlg->departure1,
                    QDate(1899, 12, 30).daysTo(window->dtpRoute1Date->date()) + turn.to / 24.0, 1e-9);
    }

    // Closing the page leaves the planned departures and the compact window.
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    EXPECT_FALSE(window->TimelineShown);
    EXPECT_FALSE(WpDlg->usePlannedDeparture);
    EXPECT_FALSE(window->pnlRouteTime->isVisible());
    EXPECT_EQ(window->width(), 481);
}

TEST_F(WeatherTimelineTest, ParameterGridFollowsTheChartCursor)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.grb")));
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(window->TimelineShown);
    // No route: the graph stays at the chart centre; "Vessel Pos" moves it to the own ship.
    EXPECT_EQ(window->GraphType, 0);
    const auto graphPressure = [this] {
        const WeatherGraph::Series* s = window->CMWGraph->Find(1, 5);
        return s && !s->points.empty() ? QStringLiteral("%1 hPa").arg(s->points.front().value, 0, 'f', 1) : QString();
    };
    std::int32_t centreLat = 0, centreLon = 0;
    ASSERT_EQ(g_map->ScreenToGeo(Form1->MapBox->width() / 2, Form1->MapBox->height() / 2, &centreLat, &centreLon), S_OK);
    EXPECT_EQ(graphPressure(), Readout(1, nrm2deg(centreLat), nrm2deg(centreLon)));
    const OwnShipSensorState savedShip = OwnShipState;
    OwnShipState.latitude = 62.4; // off western Norway, as the position sensor gives it
    OwnShipState.longitude = 3.1;
    window->cmbGraphType->setCurrentIndex(1);
    EXPECT_EQ(graphPressure(), Readout(1, 62.4, 3.1));
    EXPECT_NE(graphPressure(), Readout(1, nrm2deg(centreLat), nrm2deg(centreLon)));
    OwnShipState = savedShip;

    window->cmbCursorInfo->setCurrentIndex(3); // "All"
    const QPoint at(Form1->MapBox->width() / 3, Form1->MapBox->height() / 2);
    CursorTo(at);
    std::int32_t lat = 0, lon = 0;
    ASSERT_EQ(g_map->ScreenToGeo(at.x(), at.y(), &lat, &lon), S_OK);
    EXPECT_TRUE(window->GridValuesFromChart);
    const int row = RowOf("Pressure");
    ASSERT_GE(row, 0);
    EXPECT_EQ(window->sgParams->item(row, 2)->text(), Readout(1, nrm2deg(lat), nrm2deg(lon)));
    EXPECT_EQ(window->sgParams->item(row, 2)->foreground().color(), QColor(0, 128, 0));
    const QString wind = window->sgParams->item(RowOf("Wind"), 2)->text();
    EXPECT_TRUE(Readout(4, nrm2deg(lat), nrm2deg(lon)).startsWith(wind.section(QLatin1Char(' '), 0, 1))) << qPrintable(wind);
    EXPECT_FALSE(window->lblReadout->text().contains(QStringLiteral("Pressure"))) << "the grid shows the values";
    // "Cursor Pos": the graph moves to the cursor.
    window->cmbGraphType->setCurrentIndex(2);
    CursorTo(at + QPoint(5, 0));
    ASSERT_EQ(g_map->ScreenToGeo(at.x() + 5, at.y(), &lat, &lon), S_OK);
    const WeatherGraph::Series* pressure = window->CMWGraph->Find(1, 5);
    ASSERT_NE(pressure, nullptr);
    ASSERT_FALSE(pressure->points.empty());
    EXPECT_EQ(QStringLiteral("%1 hPa").arg(pressure->points.front().value, 0, 'f', 1),
              Readout(1, nrm2deg(lat), nrm2deg(lon)));
    // "Route 1" without a route goes back to the place shown before.
    window->cmbGraphType->setCurrentIndex(3);
    EXPECT_EQ(window->cmbGraphType->currentIndex(), 2);
    EXPECT_EQ(window->GraphType, 2);
    // A route made meanwhile gets its departure at the next one-second step; outside the forecast's time it
    // has no points, so the graph stays where it is.
    Form1->iTimers1Timer3(nullptr);
    StoreAndLoadRoute1({{58.90, 10.60}, {57.80, 10.80}});
    EXPECT_EQ(WpDlg->departure1, 1.0);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_NE(WpDlg->departure1, 1.0);
    EXPECT_TRUE(window->dtpRoute1Date->isVisible());
    EXPECT_TRUE(window->Route1Points.empty());
    EXPECT_EQ(window->GraphType, 2);
    Shot(window, "weather_timeline_cursor.png");

    // Ctrl+S saves the graph as a picture, proposed in the Screens folder; not with the page closed.
    {
        const QString chosen = QDir(home.path()).filePath(QStringLiteral("graph.jpg"));
        testsupport::FileDialogAnswer answer(chosen);
        // Every key the window sees counts as operator activity.
        SensorData.BnwasActivityCounter = 30;
        QTest::keyClick(window->windowHandle(), Qt::Key_A);
        EXPECT_EQ(SensorData.BnwasActivityCounter, 0);
        EXPECT_EQ(answer.asked(), 0);
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(answer.asked(), 1);
        const testsupport::ShownFileDialog& shown = answer.shown();
        EXPECT_EQ(shown.title, QStringLiteral("Save Weather Graph Image"));
        EXPECT_EQ(shown.nameFilters, QStringList{QStringLiteral("JPEG Image (*.jpg)")});
        EXPECT_EQ(QDir(shown.folder), QDir(QDir(home.path()).filePath(QStringLiteral("Screens"))));
        EXPECT_TRUE(shown.fileName.startsWith(QStringLiteral("Weather Graph "))) << qPrintable(shown.fileName);
        QImage saved(chosen);
        EXPECT_EQ(saved.size(), window->CMWGraph->size());
    }
    {
        const QString other = QDir(home.path()).filePath(QStringLiteral("graph2.jpg"));
        testsupport::FileDialogAnswer answer(other);
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(answer.asked(), 1) << "other modifiers with Ctrl are allowed";
        EXPECT_TRUE(QFileInfo::exists(other));
    }
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    testsupport::FileDialogAnswer closed(QDir(home.path()).filePath(QStringLiteral("graph3.jpg")));
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(closed.asked(), 0) << "the timeline page is closed";
}

// "Vessel Pos": the graph goes with the ship at each own-ship update of the main cycle.
TEST_F(WeatherTimelineTest, VesselPositionGraphFollowsTheShip)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.grb")));
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(WeatherManager->IsOverlayVisible());
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbGraphType, 1)); // "Vessel Pos"
    const auto graphPressure = [this] {
        const WeatherGraph::Series* s = window->CMWGraph->Find(1, 5);
        return s && !s->points.empty() ? QStringLiteral("%1 hPa").arg(s->points.front().value, 0, 'f', 1)
                                       : QString();
    };
    const QString before = graphPressure();

    // No sensor delivers: the dead-reckoned ship is put off western Norway.
    PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[2];
    const PositionSensorRecord savedRecord = dr;
    dr.latitude = deg2nrm(62.4);
    dr.longitude = deg2nrm(3.1);
    dr.cog = 0.0f;
    dr.sog = 0.0f;
    ASSERT_TRUE(TickUntil([] { return std::fabs(nrm2deg(SharedTables.OwnShipPosition.lat) - 62.4) < 0.01; }));
    const GeoPoint ship = SharedTables.OwnShipPosition;
    const QString there = Readout(1, nrm2deg(ship.lat), nrm2deg(ship.lon));
    ASSERT_NE(there, before) << "the two places differ in pressure";
    EXPECT_EQ(graphPressure().toStdString(), there.toStdString());
    dr = savedRecord;
}

// A click on the chart puts the time graph at the clicked place; a graph following the cursor stops
// following it and stays there.
TEST_F(WeatherTimelineTest, AClickOnTheChartPutsTheGraphThere)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.grb")));
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(window->TimelineShown);
    ASSERT_TRUE(WeatherManager->IsOverlayVisible());
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbGraphType, 2)); // "Cursor Pos"
    ASSERT_EQ(window->GraphType, 2);

    const QPoint at(Form1->MapBox->width() / 3, Form1->MapBox->height() / 2);
    CursorTo(at);
    std::int32_t lat = 0, lon = 0;
    ASSERT_EQ(g_map->ScreenToGeo(at.x(), at.y(), &lat, &lon), S_OK);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    EXPECT_EQ(window->GraphType, 0);
    EXPECT_EQ(window->cmbGraphType->currentIndex(), 0);
    EXPECT_NEAR(chartCursor.WeatherGraphGeo.lat, lat, 100);
    EXPECT_NEAR(chartCursor.WeatherGraphGeo.lon, lon, 100);
    const WeatherGraph::Series* pressure = window->CMWGraph->Find(1, 5);
    ASSERT_NE(pressure, nullptr);
    ASSERT_FALSE(pressure->points.empty());
    EXPECT_EQ(QStringLiteral("%1 hPa").arg(pressure->points.front().value, 0, 'f', 1),
              Readout(1, nrm2deg(chartCursor.WeatherGraphGeo.lat), nrm2deg(chartCursor.WeatherGraphGeo.lon)));
    Shot(window, "weather_graph_at_click.png");
    // "Map Center" puts the graph, and its mark on the chart, at the chart's centre.
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbGraphType, 1));
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbGraphType, 0));
    std::int32_t centreLat = 0, centreLon = 0;
    ASSERT_EQ(
        g_map->ScreenToGeo(Form1->MapBox->width() / 2, Form1->MapBox->height() / 2, &centreLat, &centreLon),
        S_OK);
    EXPECT_NEAR(chartCursor.WeatherGraphGeo.lat, centreLat, 100);
    EXPECT_NEAR(chartCursor.WeatherGraphGeo.lon, centreLon, 100);
    // The mouse leaves the place: a later test's move there must reach the chart.
    CursorTo(QPoint(5, 5));
}

// With the graph on the chart centre, a drag of the overview map takes the graph to the new centre.
TEST_F(WeatherTimelineTest, AnOverviewDragTakesTheCentreGraphAlong)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.grb")));
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(WeatherManager->IsOverlayVisible());
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbGraphType, 1));
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbGraphType, 0)); // "Map Center"
    const GeoPoint before = chartCursor.WeatherGraphGeo;

    QWidget* mini = Form1->MiniPanel;
    if (mini->height() < 11)
        mini->resize(240, 180);
    mini->show();
    mini->raise();
    ASSERT_TRUE(TickUntil([mini] {
        return g_mini->PublishedCount() > 0 && g_mini->PictureIsCurrent() && MiniMapPicture() &&
               MiniMapPicture()->size() == mini->size();
    }));
    // A waiting alert would take the press as its key.
    for (int press = 0; press < 10 && HandleAlertKey(true, false, 0); ++press) {
    }
    TPoint centre = ChartRedraw.ChartCentre;
    GeoPoint mainCentre;
    ASSERT_TRUE(g_map->PointToGeo(&centre, &mainCentre));
    TPoint onMini;
    ASSERT_TRUE(g_mini->GeoToPoint(&mainCentre, &onMini));
    const QPoint from(onMini.x, onMini.y);
    QTest::mousePress(mini, Qt::LeftButton, {}, from);
    QTest::mouseMove(mini, from + QPoint(20, 10));
    QTest::mouseMove(mini, from + QPoint(40, 20));
    QTest::mouseRelease(mini, Qt::LeftButton, {}, from + QPoint(40, 20));
    double scale = 0.0, rotation = 0.0;
    GeoPoint moved;
    g_map->GetState(&scale, &moved.lon, &moved.lat, &rotation, nullptr);
    ASSERT_GT(std::abs(moved.lon - mainCentre.lon), 1000) << "the drag moved the chart";
    EXPECT_NE(chartCursor.WeatherGraphGeo, before);
    EXPECT_NEAR(chartCursor.WeatherGraphGeo.lat, moved.lat, 100);
    EXPECT_NEAR(chartCursor.WeatherGraphGeo.lon, moved.lon, 100);
    const WeatherGraph::Series* pressure = window->CMWGraph->Find(1, 5);
    ASSERT_NE(pressure, nullptr);
    ASSERT_FALSE(pressure->points.empty());
    EXPECT_EQ(QStringLiteral("%1 hPa").arg(pressure->points.front().value, 0, 'f', 1),
              Readout(1, nrm2deg(chartCursor.WeatherGraphGeo.lat), nrm2deg(chartCursor.WeatherGraphGeo.lon)));
}

TEST(WeatherGraphFileName, TwoDigitFieldsOfTheMoment)
{
    EXPECT_EQ(WeatherGraphFileName(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 59))),
              QStringLiteral("Weather Graph 260315-0930.jpg"));
    EXPECT_EQ(WeatherGraphFileName(QDateTime(QDate(2031, 12, 1), QTime(23, 5))),
              QStringLiteral("Weather Graph 311201-2305.jpg"));
}

} // namespace

namespace {

// Pixels of a colour within a few pixels of a point of the chart window's picture.
int PixelsNear(const QImage& picture, QPoint at, QColor colour)
{
    int n = 0;
    for (int y = at.y() - 4; y <= at.y() + 4; ++y)
        for (int x = at.x() - 4; x <= at.x() + 4; ++x)
            if (picture.rect().contains(x, y) && picture.pixelColor(x, y).rgb() == colour.rgb())
                ++n;
    return n;
}

// The process's local time zone for the life of the object.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray saved_;
    bool had_;
};

// With the computer's clock an hour ahead of UTC (and the clock offset setting saying so), the points along
// route 1 that the chart colours by the weather, sampled while no departure is planned, lie at the forecast
// moments (UTC) when the ship is there: the first one now, not an hour later.
TEST_F(WeatherTimelineTest, RoutePointsAreTimedInTheForecastsOwnTime)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    if (QStandardPaths::findExecutable(QStringLiteral("grib_set")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("grib_copy")).isEmpty())
        GTEST_SKIP() << "grib_set or grib_copy is not installed";
    const LocalZone zone("<+01>-1");
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetupParameters.time_zone = -6; // UTC minus local: one hour
    // The forecast's instantaneous fields from today 00:00 UTC for two days, so that it holds the present.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QString instant = QDir(home.path()).filePath(QStringLiteral("instant.grib2"));
    ASSERT_EQ(QProcess::execute(
                  QStringLiteral("grib_copy"),
                  {QStringLiteral("-w"), QStringLiteral("productDefinitionTemplateNumber=0"), gfs, instant}),
              0);
    QFile out(QDir(WeatherFolder()).filePath(QStringLiteral("today.grb")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const int hours : {0, 24, 48}) {
        const QString step = QDir(home.path()).filePath(QStringLiteral("step%1.grib2").arg(hours));
        ASSERT_EQ(QProcess::execute(QStringLiteral("grib_set"),
                                    {QStringLiteral("-s"),
                                     QStringLiteral("dataDate=%1,dataTime=0,forecastTime=%2")
                                         .arg(today.toString(QStringLiteral("yyyyMMdd")))
                                         .arg(hours),
                                     instant, step}),
                  0);
        QFile in(step);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        out.write(in.readAll());
    }
    out.close();
    StoreAndLoadRoute1({{58.90, 10.60}, {57.80, 10.80}, {57.40, 7.50}, {57.90, 5.00}});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("today.grb")));
    ASSERT_NEAR(WeatherManager->GetTimeOffset(), 1.0 / 24.0, 1e-9);
    ASSERT_FALSE(window->TimelineShown);
    ASSERT_FALSE(WpDlg->usePlannedDeparture);

    ASSERT_FALSE(window->Route1Points.empty());
    const double now = tickClock.TickTime / 86400.0 + 25569.0; // UTC
    const double first = window->Route1Points.front().time;
    EXPECT_GE(first, now - 2.0 / 86400.0);
    EXPECT_LE(first, now + 15.5 / 1440.0) << "hours after now: " << (first - now) * 24.0;
    Shot(Form1, "weather_route_points_forecast_time.png");
}

// With the timeline page open, the route dialog times route 1 from its planned departure; a new default
// speed typed into the route dialog reaches the route's weather points and graph once the dialog has
// recomputed the route, without any action in the weather window.
TEST_F(WeatherTimelineTest, RouteDialogRecomputationReachesTheRoutePointsAndGraph)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    if (QStandardPaths::findExecutable(QStringLiteral("grib_set")).isEmpty())
        GTEST_SKIP() << "grib_set is not installed";
    const std::int16_t savedSpeed = SetupParameters.wp_spd_std;
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetupParameters.time_zone = 0;
    ASSERT_TRUE(PutTwoStepForecast(gfs, QStringLiteral("gfs.two.grb")));
    StoreAndLoadRoute1({{58.90, 10.60}, {57.80, 10.80}, {57.40, 7.50}, {57.90, 5.00}});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.two.grb")));
    double start = 0, end = 0;
    WeatherManager->GetTimeRange(&start, &end);
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(window->TimelineShown);
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround((start - 25569.0) * 86400000.0)), QTimeZone::utc());
    window->dtpRoute1Time->setTime(first.time());
    window->dtpRoute1Date->setDate(first.date());
    window->cmbGraphType->setCurrentIndex(3); // "Route 1"
    ASSERT_GE(window->Route1Points.size(), 9u);
    // How far the ship has come two hours after departure.
    const auto sailed = [this] {
        const TWRoutePoint& a = window->Route1Points[0];
        const TWRoutePoint& b = window->Route1Points[8];
        return std::hypot(nrm2deg(b.lat) - nrm2deg(a.lat), nrm2deg(b.lon) - nrm2deg(a.lon));
    };
    const double before = sailed();
    ASSERT_GT(before, 0.0);

    // The route dialog opened from the route bar, the default speed halved as the operator types it.
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    if (!Form1->RouteBar->isVisible())
        Form1->RouteBar->show();
    QTest::mouseClick(Form1->btnCalcRt, Qt::LeftButton);
    ASSERT_TRUE(WpDlg->isVisible());
    ASSERT_TRUE(WpDlg->usePlannedDeparture);
    WpDlg->edSpd->setFocus();
    WpDlg->edSpd->selectAll();
    QTest::keyClicks(WpDlg->edSpd, "5");
    ASSERT_EQ(PrimaryRoute.defaultSpeed, 50);
    // The dialog's one-second step waits out its pause after the edit, then recomputes the route.
    for (int i = 0; i < 3; ++i)
        Form1->WaypointEditorSecondTick();
    EXPECT_NEAR(sailed(), before / 2.0, before * 0.05) << "at half the speed, half the way";
    EXPECT_NEAR(window->Route1Points.front().time, start, 1e-6) << "still from the planned departure";
    const WeatherGraph::Series* pressure = window->CMWGraph->Find(1, 5);
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->points.size(), window->Route1Points.size());
    Shot(Form1, "weather_route_recomputed.png");
    SetupParameters.wp_spd_std = savedSpeed;
}

} // namespace

// Pressure below a limit between the values at the two ends of route 1's first hours: the alarm row of the
// route graph, the grid's alarm row at the graph's cursor, and the route's legs marked on the chart.
TEST_F(WeatherTimelineTest, AlarmStatesAlongRoute1ShowInTheGraphAndOnTheChart)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    if (QStandardPaths::findExecutable(QStringLiteral("grib_set")).isEmpty())
        GTEST_SKIP() << "grib_set is not installed";
    const std::vector<Place> route = {{58.90, 10.60}, {57.80, 10.80}, {57.40, 7.50}, {57.90, 5.00}};
    double limitHpa = 0;
    {
        std::vector<WeatherGrid> grids;
        ASSERT_EQ(ReadGribFile(QFile::encodeName(gfs).toStdString(), grids), S_OK);
        const auto pressure = std::find_if(grids.begin(), grids.end(),
                                           [](const WeatherGrid& g) { return g.paramClass == 1 && g.metric == 5; });
        ASSERT_NE(pressure, grids.end());
        const double a = pressure->ValueAt(route[0].lat, route[0].lon) / 100.0;
        const double b = pressure->ValueAt(route[1].lat, route[1].lon) / 100.0;
        ASSERT_GT(std::abs(a - b), 0.2) << "the first leg crosses two grid points";
        limitHpa = (a + b) / 2;
        IniFile ini(ProgramPath("Weather.ini"));
        ini.WriteString("Alarm Conditions", "NumSets", "1");
        ini.WriteString("Alarm Conditions", "Set0",
                        QStringLiteral("1;1,5,2,%1,1;").arg(limitHpa, 0, 'f', 6).toStdString());
    }
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetupParameters.time_zone = 0;
    ASSERT_TRUE(PutTwoStepForecast(gfs, QStringLiteral("gfs.two.grb")));
    StoreAndLoadRoute1(route);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.two.grb")));
    ASSERT_FALSE(WeatherManager->GetAlarmZoneText().empty());
    double start = 0, end = 0;
    WeatherManager->GetTimeRange(&start, &end);

    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_TRUE(window->TimelineShown);
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround((start - 25569.0) * 86400000.0)), QTimeZone::utc());
    window->dtpRoute1Time->setTime(first.time());
    window->dtpRoute1Date->setDate(first.date());
    ASSERT_GE(window->Route1Points.size(), 2u);
    window->cmbGraphType->setCurrentIndex(3); // "Route 1"
    ASSERT_EQ(window->GraphType, 3);

    // The alarm row is shown from the start and holds the state at every route point.
    const int alarmRow = RowOf("Alarm Zone");
    ASSERT_GE(alarmRow, 0);
    EXPECT_TRUE(GridCellIsChecked(window->sgParams, 0, alarmRow));
    const WeatherGraph::Series* pressure = window->CMWGraph->Find(1, 5);
    const WeatherGraph::Series* alarm = window->CMWGraph->Find(15, 38);
    ASSERT_NE(pressure, nullptr);
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->visible);
    ASSERT_EQ(alarm->points.size(), window->Route1Points.size());
    std::set<double> states;
    for (std::size_t i = 0; i < alarm->points.size(); ++i) {
        EXPECT_DOUBLE_EQ(alarm->points[i].time, window->Route1Points[i].time) << i;
        EXPECT_EQ(alarm->points[i].value, pressure->points[i].value < limitHpa ? 2.0 : 1.0) << i;
        EXPECT_EQ(window->Route1Points[i].alarmState, static_cast<int>(alarm->points[i].value)) << i;
        states.insert(alarm->points[i].value);
    }
    EXPECT_EQ(states, (std::set<double>{1.0, 2.0})) << "part of the way meets the condition";

    // The graph's cursor over an alarm moment and over a clear one: the grid's alarm row says which.
    const auto cursorAt = [this](double state) {
        for (int x = 0; x < window->CMWGraph->width(); ++x) {
            const double t = window->CMWGraph->TimeAtX(x);
            if (t < kNoValueAbove && window->CMWGraph->ValueAt(15, 38, t) == state) {
                const QPointF at(x, window->CMWGraph->height() / 2);
                QMouseEvent move(QEvent::MouseMove, at, window->CMWGraph->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(window->CMWGraph, &move);
                return window->sgParams->item(RowOf("Alarm Zone"), 2)->text();
            }
        }
        return QStringLiteral("(no such moment)");
    };
    EXPECT_EQ(cursorAt(2.0), QStringLiteral("Alarm"));
    EXPECT_EQ(cursorAt(1.0), QString());
    Shot(window, "weather_timeline_alarm_row.png");

    // At night the alarm row's name and its "Alarm" take the night scheme's warning colour as they are drawn.
    cursorAt(2.0);
    QComboBox* daylight = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    daylight->setFocus();
    QTest::keyClick(daylight, Qt::Key_End);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
               UiColours.CurrentColourScheme == 2;
    }));
    {
        const QColor warning = ToQColor(UiColours.WarningText);
        const QImage grid = window->sgParams->viewport()->grab().toImage();
        const auto warningPixels = [&](int column) {
            const QRect cell = window->sgParams->visualItemRect(window->sgParams->item(alarmRow, column));
            int n = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    n += QColor(grid.pixel(x, y)) == warning;
            return n;
        };
        EXPECT_GT(warningPixels(0), 0) << "the name";
        EXPECT_GT(warningPixels(2), 0) << "the value";
    }
    QTest::keyClick(daylight, Qt::Key_Home);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
               UiColours.CurrentColourScheme == 0;
    }));

    // The page closed, the window still shown: the chart marks each leg in the colour of its start's state.
    QTest::mouseClick(window->sbtTimeline, Qt::LeftButton);
    ASSERT_FALSE(window->TimelineShown);
    ASSERT_TRUE(window->isVisible());
    // The two legs either side of the point where the state changes.
    std::size_t change = 1;
    while (change + 1 < window->Route1Points.size() &&
           window->Route1Points[change].alarmState == window->Route1Points[change - 1].alarmState)
        ++change;
    ASSERT_LT(change + 1, window->Route1Points.size());
    const bool alarmFirst = window->Route1Points[change - 1].alarmState == 2;
    const std::size_t alarmLeg = alarmFirst ? change - 1 : change, clearLeg = alarmFirst ? change : change - 1;
    const auto middleOf = [this](std::size_t i) {
        const TWRoutePoint& a = window->Route1Points[i];
        const TWRoutePoint& b = window->Route1Points[i + 1];
        return GeoPoint{a.lon / 2 + b.lon / 2, a.lat / 2 + b.lat / 2};
    };
    GeoPoint centre{middleOf(alarmLeg).lon / 2 + middleOf(clearLeg).lon / 2,
                    middleOf(alarmLeg).lat / 2 + middleOf(clearLeg).lat / 2};
    g_map->SetCentre(&centre);
    g_map->SetScale(400000, 0);
    mainWindowState.ChartRedrawRequest = true;
    ASSERT_TRUE(WaitForSettledChart());
    const auto screenOf = [](const GeoPoint& g) {
        TPoint p;
        GeoPoint copy = g;
        g_map->GeoToPoint(&copy, &p);
        return QPoint(p.x, p.y);
    };
    const QColor red = ToQColor(UiColours.UserColours[1]), green = ToQColor(UiColours.UserColours[3]);
    QImage shown = Form1->MapPanel->grab().toImage();
    shown.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("weather_route_marks_chart.png")));
    EXPECT_GT(PixelsNear(shown, screenOf(middleOf(alarmLeg)), red), 0);
    EXPECT_GT(PixelsNear(shown, screenOf(middleOf(clearLeg)), green), 0);

    // The weather window hidden: the marks go with it.
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    mainWindowState.ChartRedrawRequest = true;
    ASSERT_TRUE(WaitForSettledChart());
    const QImage hidden = Form1->MapPanel->grab().toImage();
    EXPECT_EQ(PixelsNear(hidden, screenOf(middleOf(alarmLeg)), red), 0);
    EXPECT_EQ(PixelsNear(hidden, screenOf(middleOf(clearLeg)), green), 0);
}
