// The weather window's refresh after a forecast load, through the started program: an active alarm set
// whose parameters the new forecast lacks is switched off and the operator is told once; a load that ends
// while the window is hidden leaves the overlay off until the window is shown again; a download client that
// could not start is reported; a position outside a regional forecast's area reads out no value.
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "weather/WeatherAlarmCondition.h"
#include "weather/WeatherManager2.h"
#include "windows/weather/WeatherDlg2.h"
#include "weatherdl/WeatherDLManager.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

constexpr const char* kRegional =
    "grib/pygrib/regular_latlon_surface.grib2"; // 2 m temperature, 0..30 E, 0..60 N

class WeatherRefreshTest : public WeatherWindowFixture {};

TEST_F(WeatherRefreshTest, AnActiveAlarmSetTheForecastCannotServeIsSwitchedOffAndReported)
{
    CORVI_REQUIRE_SHARED(regional, kRegional);
    {
        // Wind above 30 kn, switched on; the regional file holds temperature only.
        IniFile ini(ProgramPath("Weather.ini"));
        ini.WriteString("Alarm Conditions", "NumSets", "1");
        ini.WriteString("Alarm Conditions", "Set0", "1;4,15,1,30.000000,32;");
    }
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(regional, QDir(WeatherFolder()).filePath(QStringLiteral("t2m.grb"))));
    TWAlarmCondition* alarms = WeatherManager->GetAlarmCondition();
    ASSERT_EQ(alarms->sets.size(), 1u);
    ASSERT_TRUE(alarms->sets[0].enabled);

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("t2m.grb")));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    EXPECT_FALSE(alarms->sets[0].enabled);
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetMessage);
    EXPECT_EQ(
        window->StaticTextMessage->text(),
        QStringLiteral("Current weather data lacks parameters set in active alarm conditions. Review alarm "
                       "settings.\n"));
    EXPECT_TRUE(window->btnMessageOk->isVisible());
    Shot(window, "weather_alarm_sets_switched_off.png");
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);

    // Told once: the next load finds no active set to switch off.
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("t2m.grb")));
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetLeftMain);
}

TEST_F(WeatherRefreshTest, ALoadEndingWhileTheWindowIsHiddenLeavesTheOverlayOff)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    QTest::mouseClick(window->sbtData, Qt::LeftButton);
    {
        testsupport::FileDialogAnswer answer(QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb")));
        QTest::mouseClick(window->WDLbtnImport, Qt::LeftButton);
    }
    // The operator closes the window while the file loads; the load's end reaches it afterwards.
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    ASSERT_TRUE(
        testsupport::WaitUntil([this] { return !window->IsLoadingFile() && !WeatherManager->IsLoading(); }));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->pbLoad->isHidden(); }));
    EXPECT_TRUE(WeatherManager->IsDataLoaded());
    EXPECT_FALSE(WeatherManager->IsOverlayVisible());
    EXPECT_FALSE(window->isVisible());

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_TRUE(WeatherManager->IsOverlayVisible());
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetLeftMain);
}

TEST_F(WeatherRefreshTest, ADownloadClientThatFailedToStartIsReportedOnceAndItsPagesAreClosed)
{
    // A file where the client's working folder belongs: the client cannot start.
    ASSERT_TRUE(QDir().mkpath(WeatherFolder()));
    ASSERT_NO_FATAL_FAILURE(Put(QDir(WeatherFolder()).filePath(QStringLiteral("DCAM")), "not a folder"));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NE(Form1->WeatherWindow->WeatherDL, nullptr);
    ASSERT_FALSE(Form1->WeatherWindow->WeatherDL->Initialized);

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetMessage);
    const QString text = window->StaticTextMessage->text();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Weather Download component error:Could not create the folder")))
        << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(window->btnMessageOk->isVisible());
    EXPECT_FALSE(window->sbtData->isEnabled());
    Shot(window, "weather_download_component_error.png");
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);

    // Said once; "Data" stays closed.
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetLeftMain);
    EXPECT_FALSE(window->sbtData->isEnabled());
}

TEST_F(WeatherRefreshTest, OutsideARegionalForecastTheCursorReadsOutNoValue)
{
    CORVI_REQUIRE_SHARED(regional, kRegional);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(regional, QDir(WeatherFolder()).filePath(QStringLiteral("t2m.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("t2m.grb")));
    ASSERT_TRUE(WeatherManager->IsOverlayVisible());
    window->cmbCursorInfo->setCurrentIndex(3); // "All"

    // The chart far out over the file's northern edge at 60 N: the top of the chart lies well outside.
    const int before = g_map->PublishedCount();
    ASSERT_TRUE(g_map->SetScale(20000000.0, 20000000));
    ASSERT_TRUE(testsupport::WaitUntil([before] {
        Form1->iTimers1Timer1(nullptr);
        return g_map->PublishedCount() > before && g_map->PictureIsCurrent();
    }));
    const struct {
        double lat;
        bool value;
    } cases[] = {{55.0, true}, {68.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat);
        int x = 0, y = 0;
        ASSERT_EQ(g_map->GeoToScreenDeg(c.lat, 15.0, &x, &y), S_OK);
        ASSERT_TRUE(Form1->MapBox->rect().contains(x, y));
        CursorTo(QPoint(x, y));
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            return window->lblReadout->text().contains(QStringLiteral("Temp   : ")) == c.value;
        })) << qPrintable(window->lblReadout->text());
    }
    Shot(Form1, "weather_regional_edge.png");
    CursorTo(QPoint(5, 5));
}

} // namespace
