// The weather layer's own marks on the started program with the shared GFS forecast: the pressure's highs
// and lows follow the isobars chosen in the custom view, and the alarm zone, switched on with the custom
// view's "Alarms", covers the places where the stored alarm condition holds; neither shows on the overview
// map or below 1:500,000.
#include "overlays/AutoMode.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "weather/GribReader.h"
#include "weather/PressureExtremes.h"

#include <QComboBox>

#include <cmath>

namespace {

constexpr double kFar = 20000000.0;

class WeatherLayerMarksTest : public WeatherWindowFixture {
protected:
    void TearDown() override
    {
        SetAutoMode(true);
        WeatherWindowFixture::TearDown();
    }
    // The program started with the stored alarm condition (if any), the forecast imported and the custom view
    // shown.
    void StartWithForecast(const QString& gfs, const char* storedSet)
    {
        if (storedSet) {
            IniFile ini(ProgramPath("Weather.ini"));
            ini.WriteString("Alarm Conditions", "NumSets", "1");
            ini.WriteString("Alarm Conditions", "Set0", storedSet);
        }
        ASSERT_NO_FATAL_FAILURE(StartUp());
        SetAutoMode(false);
        ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.prognosis.grb"))));
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.prognosis.grb")));
        ASSERT_TRUE(WeatherManager->IsOverlayVisible());
        QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
        ASSERT_EQ(window->PageControlVisibility->currentWidget(), window->TabSheetVisCustom);
        ASSERT_NO_FATAL_FAILURE(ReadGrids(gfs));
    }
    void ReadGrids(const QString& gfs)
    {
        ASSERT_EQ(ReadGribFile(QFile::encodeName(gfs).toStdString(), grids, {}), S_OK);
    }
    // The main chart centred on a place at a scale, redrawn and taken up by the main cycle.
    static void ShowAt(double lat, double lon, double scale)
    {
        const GeoPoint centre{deg2nrm(lon), deg2nrm(lat)};
        g_map->SetCentre(&centre); // false when it is there already
        ASSERT_TRUE(g_map->SetScale(scale, 0));
        ASSERT_NO_FATAL_FAILURE(Redrawn());
    }
    static void Redrawn()
    {
        mainWindowState.ChartRedrawRequest = true;
        ASSERT_TRUE(WaitForSettledChart());
    }
    static QPoint ScreenOf(double lat, double lon)
    {
        GeoPoint g{deg2nrm(lon), deg2nrm(lat)};
        TPoint p;
        g_map->GeoToPoint(&g, &p);
        return {p.x, p.y};
    }
    static bool Inside(const QImage& picture, QPoint p, int margin)
    {
        return picture.rect().adjusted(margin, margin, -margin, -margin).contains(p);
    }
    static int Pixels(const QImage& picture, QPoint at, int d, QColor colour)
    {
        int n = 0;
        for (int y = at.y() - d; y <= at.y() + d; ++y)
            for (int x = at.x() - d; x <= at.x() + d; ++x)
                n += picture.rect().contains(x, y) && picture.pixelColor(x, y).rgb() == colour.rgb();
        return n;
    }
    // The Alarms box of the custom view clicked into the wanted state.
    void Alarms(bool on)
    {
        ASSERT_TRUE(window->chbCustomAlarms->isEnabled()) << "the alarm zone is a layer of the forecast";
        if (window->chbCustomAlarms->isChecked() != on)
            QTest::mouseClick(window->chbCustomAlarms, Qt::LeftButton);
        ASSERT_EQ(WeatherManager->IsParamActive(15) != 0, on);
    }

    std::vector<WeatherGrid> grids;
};

TEST_F(WeatherLayerMarksTest, HighsAndLowsFollowTheIsobarsOfTheCustomView)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartWithForecast(gfs, nullptr));
    const WeatherGrid* pressure = FieldAt(grids, 1, 5, grids.front().time);
    ASSERT_NE(pressure, nullptr);
    const std::vector<PressureExtreme> marks = FindPressureExtremes(*pressure);
    // The chart over the first high outside the polar seas.
    const auto first = std::find_if(marks.begin(), marks.end(),
                                    [](const PressureExtreme& e) { return e.high && std::abs(e.lat) < 60; });
    ASSERT_NE(first, marks.end());
    ASSERT_NO_FATAL_FAILURE(ShowAt(first->lat, first->lon, kFar));
    const QColor high(0, 60, 200), low(200, 0, 0);
    const auto shown = [&](const QImage& picture) {
        int seen = 0, missing = 0;
        for (const PressureExtreme& e : marks) {
            const QPoint at = ScreenOf(e.lat, e.lon);
            if (!Inside(picture, at, 30))
                continue;
            if (Pixels(picture, at, 12, e.high ? high : low) > 4)
                ++seen;
            else
                ++missing;
        }
        return std::pair{seen, missing};
    };
    const auto [seenBefore, missingBefore] = shown(MapPanelPicture());
    EXPECT_EQ(seenBefore, 0) << "no markers before the isobars are chosen";
    ASSERT_GT(missingBefore, 0) << "some high or low lies on the chart";

    // "Pressure" as "Lines 2": isobars with the highs and lows.
    window->cmbCustomLines2->setCurrentIndex(window->cmbCustomLines2->findText(QStringLiteral("Pressure")));
    EXPECT_NE(WeatherManager->IsParamActive(2), 0);
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    const QImage picture = MapPanelPicture();
    const auto [seen, missing] = shown(picture);
    EXPECT_EQ(seen, missingBefore);
    EXPECT_EQ(missing, 0);
    picture.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("weather_pressure_highs_lows.png")));

    // Isobars off again: the markers go with them.
    window->cmbCustomLines2->setCurrentIndex(0);
    EXPECT_EQ(WeatherManager->IsParamActive(2), 0);
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    EXPECT_EQ(shown(MapPanelPicture()).first, 0);
}

// Wind speed above 10 m/s: grid points whose neighbours within three degrees are all well above it are
// inside the zone, those whose neighbours are all well below it outside.
TEST_F(WeatherLayerMarksTest, AlarmZoneCoversWhereTheConditionHoldsOnTheMainChartOnly)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartWithForecast(gfs, "1;4,15,1,10.000000,128;"));
    ASSERT_EQ(WeatherManager->GetAlarmZoneText(), "4,15,>,10.000000");
    const WeatherGrid* speed = FieldAt(grids, 4, 15, grids.front().time);
    ASSERT_NE(speed, nullptr);
    struct Place {
        double lat, lon;
        bool inside;
    };
    std::vector<Place> places;
    for (std::size_t i = 0; i < speed->value.size(); ++i) {
        if (std::abs(speed->lat[i]) > 60)
            continue;
        bool above = true, below = true;
        for (std::size_t j = 0; j < speed->value.size(); ++j) {
            const double dLat = speed->lat[j] - speed->lat[i];
            const double dLon = std::remainder(double(speed->lon[j]) - speed->lon[i], 360.0);
            if (std::abs(dLat) <= 3 && std::abs(dLon) <= 3) {
                above = above && speed->value[j] > 11.0;
                below = below && speed->value[j] < 9.0;
            }
        }
        if (above || below)
            places.push_back({speed->lat[i], speed->lon[i], above});
    }
    const auto gale = std::find_if(places.begin(), places.end(), [](const Place& p) { return p.inside; });
    ASSERT_NE(gale, places.end());
    ASSERT_NO_FATAL_FAILURE(ShowAt(gale->lat, gale->lon, kFar));

    ASSERT_NO_FATAL_FAILURE(Alarms(true));
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    const QImage zone = MapPanelPicture();
    zone.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("weather_alarm_zone.png")));
    ASSERT_NO_FATAL_FAILURE(Alarms(false));
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    const QImage plain = MapPanelPicture();
    // The window's own marks (the weather legend, the ship, the scale) may lie over a place inside.
    const QRect legend(0, zone.height() - 40, 250, 40);
    int inside = 0, tinted = 0, outside = 0;
    for (const Place& p : places) {
        const QPoint at = ScreenOf(p.lat, p.lon);
        if (!Inside(zone, at, 10) || legend.contains(at))
            continue;
        const QColor z = zone.pixelColor(at), c = plain.pixelColor(at);
        if (p.inside) {
            ++inside;
            tinted += z.green() < c.green() - 20 && z.red() >= c.red() - 10;
        } else {
            ++outside;
            EXPECT_EQ(z.rgb(), c.rgb()) << p.lat << " " << p.lon;
        }
    }
    EXPECT_GT(inside, 3);
    EXPECT_GE(tinted, inside * 9 / 10) << "of " << inside << " places inside";
    EXPECT_GT(outside, 3);

    // The overview map, far out as well, shows no weather with the zone on.
    const int miniBefore = g_mini->PublishedCount();
    ASSERT_TRUE(g_mini->SetScale(kFar, 0));
    ASSERT_TRUE(testsupport::WaitUntil([miniBefore] {
        Form1->iTimers1Timer1(nullptr);
        return g_mini->PublishedCount() > miniBefore && g_mini->PictureIsCurrent();
    }));
    const auto overview = [] {
        return Form1->MiniPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage miniPlain = overview();
    ASSERT_NO_FATAL_FAILURE(Alarms(true));
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    EXPECT_NE(MapPanelPicture(), plain) << "the zone is on";
    EXPECT_EQ(overview(), miniPlain);

    // Closer in than 1:500,000 the main chart shows no weather either.
    ASSERT_NO_FATAL_FAILURE(ShowAt(gale->lat, gale->lon, 400000.0));
    const QImage nearZone = MapPanelPicture();
    ASSERT_NO_FATAL_FAILURE(Alarms(false));
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    EXPECT_EQ(MapPanelPicture(), nearZone);
    Shot(Form1, "weather_alarm_zone_window.png");
}

// The weather layer is drawn from the drawing parameter list the main chart builds for it: the display time,
// each shown layer's forms, the alarm zone's text last.
TEST_F(WeatherLayerMarksTest, MainChartDrawsTheLayerFromItsDrawingParameterList)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartWithForecast(gfs, "1;4,15,1,10.000000,128;"));
    ASSERT_NO_FATAL_FAILURE(ShowAt(50, -30, kFar));
    window->cmbCustomLines2->setCurrentIndex(window->cmbCustomLines2->findText(QStringLiteral("Pressure")));
    ASSERT_NO_FATAL_FAILURE(Alarms(true));
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    Shot(Form1, "weather_drawing_parameters_window.png");

    const WeatherDrawParameters list = WeatherManager->GetDrawParameters();
    ASSERT_GE(list.count, 4);
    ASSERT_LE(static_cast<std::size_t>(list.count), std::min(list.values.size(), list.ids.size()));
    EXPECT_EQ(list.ids[0], kDrawTimeId);
    EXPECT_EQ(list.values[0].vt, VT_DATE);
    EXPECT_EQ(list.values[0].date, WeatherManager->GetDisplayTime());
    const std::size_t last = static_cast<std::size_t>(list.count - 1);
    EXPECT_EQ(list.ids[last], kDrawAlarmZoneId);
    EXPECT_EQ(QString::fromStdU16String(list.values[last].bstrVal).toStdString(),
              WeatherManager->GetAlarmZoneText());
    const auto has = [&](std::int32_t id, int c) {
        for (std::size_t i = 0; i < last; ++i)
            if (list.ids[i] == id && list.values[i].vt == VT_UI2 && list.values[i].uiVal == c)
                return true;
        return false;
    };
    EXPECT_TRUE(has(kDrawLinesId, 1)) << "the isobars";
    EXPECT_TRUE(has(kDrawPointsId, 2)) << "the highs and lows";
    EXPECT_TRUE(has(kDrawAreaId, 15)) << "the alarm zone";
    for (std::size_t i = 1; i < last; ++i)
        EXPECT_NE(WeatherManager->IsParamActive(list.values[i].uiVal), 0) << "class " << list.values[i].uiVal;
}

// The highs and lows of every pressure time step are found once, when the forecast is loaded; drawing the
// chart, at another place or another forecast moment, finds none anew.
TEST_F(WeatherLayerMarksTest, HighsAndLowsAreFoundOncePerLoadedTimeStep)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetAutoMode(false);
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.prognosis.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ReadGrids(gfs));
    const std::uint64_t before = PressureExtremeSearchCount();
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.prognosis.grb")));
    const auto steps = std::count_if(grids.begin(), grids.end(),
                                     [](const WeatherGrid& g) { return g.paramClass == 1 && g.metric == 5; });
    ASSERT_GT(steps, 0);
    const std::uint64_t loaded = PressureExtremeSearchCount();
    EXPECT_EQ(loaded - before, static_cast<std::uint64_t>(steps));

    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    window->cmbCustomLines2->setCurrentIndex(window->cmbCustomLines2->findText(QStringLiteral("Pressure")));
    ASSERT_NE(WeatherManager->IsParamActive(2), 0);
    ASSERT_NO_FATAL_FAILURE(ShowAt(50, -30, kFar));
    const QImage first = MapPanelPicture();
    ASSERT_NO_FATAL_FAILURE(ShowAt(-20, 80, kFar));
    double end = 0;
    ASSERT_EQ(WeatherManager->GetTimeRangeEnd(&end), S_OK);
    ASSERT_EQ(WeatherManager->SetDisplayTime(end, true), S_OK);
    ASSERT_NO_FATAL_FAILURE(Redrawn());
    EXPECT_NE(MapPanelPicture(), first) << "the layer was drawn again";
    EXPECT_EQ(PressureExtremeSearchCount(), loaded);
    Shot(Form1, "weather_highs_lows_found_at_load.png");
}

} // namespace
