// The weather window on the started program: the weather button opens it, forecast files load from its file
// list on a thread of their own (a damaged one is refused with its reason), the layer is drawn over the
// chart, the cursor read-out matches ecCodes' grib_get, and a cyclone file shows its track and details.
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "state/MainIniValues.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "senc/SdkVersions.h"
#include "windows/weather/WeatherDlg2.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace {

class WeatherWindowTest : public WeatherWindowFixture {};

TEST_F(WeatherWindowTest, ForecastFromTheFileListIsDrawnAndReadOutAtTheCursor)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    const QString folder = WeatherFolder();
    ASSERT_TRUE(QFile::copy(gfs, QDir(folder).filePath(QStringLiteral("gfs.prognosis.grb"))));
    QFile source(gfs);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    Put(QDir(folder).filePath(QStringLiteral("cut.grb")), source.read(100000));

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    // Nothing loaded yet: the main page with the cursor read-out off.
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetLeftMain);
    EXPECT_FALSE(window->cmbCursorInfo->isEnabled());

    // A damaged file is refused with its reason, in the list and on the message page.
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("cut.grb")));
    EXPECT_FALSE(WeatherManager->IsDataLoaded());
    EXPECT_EQ(window->StaticTextMessage->text(),
              QStringLiteral("No weather data has been loaded.\n\nWeather Data error: Corrupted or wrong format file.\n"));
    EXPECT_TRUE(window->btnMessageOk->isVisible());
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.prognosis.grb")));
    EXPECT_EQ(WeatherManager->GetForecastFile(), QDir(folder).filePath(QStringLiteral("gfs.prognosis.grb")));
    EXPECT_TRUE(WeatherManager->IsDataLoaded());
    EXPECT_TRUE(WeatherManager->IsOverlayVisible());
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetLeftMain);
    // One forecast time: the time control shows it at both ends and offers nothing to move.
    const QString only =
        QStringLiteral("%1 %2").arg(QLocale().toString(QDate(2011, 1, 15), QLocale::ShortFormat),
                                    QLocale().toString(QTime(12, 0), QLocale::LongFormat));
    EXPECT_EQ(window->WlblStartTime->text(), only);
    EXPECT_EQ(window->WlblEndTime->text(), only);
    EXPECT_TRUE(window->WlblStartTime->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{window->WbtnTimeStepPrevDay, window->WbtnTimeStepPrev,
                                                      window->WbtnTimeStepNext, window->WbtnTimeStepNextDay,
                                                      window->WdtpDate, window->WdtpTime, window->WbtnTimeNow,
                                                      window->WtbTime})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("cut.grb")));
    EXPECT_TRUE(WeatherManager->IsDataLoaded()) << "the forecast loaded before stays";
    EXPECT_TRUE(window->StaticTextMessage->text().contains(QStringLiteral("Weather Data Error: Corrupted")));
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);

    // Pressure as isobars, wind as colour and barbs.
    for (int c : {1, 4}) {
        ASSERT_NE(Easy(c), nullptr) << c;
        Easy(c)->click();
        EXPECT_TRUE(WeatherManager->IsParamActive(c));
    }

    // Read-out at the cursor, in the units chosen on the units page.
    window->cmbCursorInfo->setCurrentIndex(3); // "All"
    const QPoint at(Form1->MapBox->width() / 3, Form1->MapBox->height() / 2);
    CursorTo(at);
    std::int32_t lat = 0, lon = 0;
    ASSERT_EQ(g_map->ScreenToGeo(at.x(), at.y(), &lat, &lon), S_OK);
    const QString readout = window->lblReadout->text();
    EXPECT_TRUE(readout.contains(QStringLiteral("Press   : "))) << qPrintable(readout);
    EXPECT_TRUE(readout.contains(QRegularExpression(QStringLiteral("(^|\n)Wind    : [0-9.]+ m/s(\n|$)"))))
        << qPrintable(readout);
    // "Detailed": the wind's direction joins its speed.
    window->cmbCursorInfo->setCurrentIndex(4);
    EXPECT_TRUE(window->lblReadout->text().contains(
        QRegularExpression(QStringLiteral("(^|\n)Wind    : [0-9.]+ m/s [ 0-9]{3}\u00B0(\n|$)"))))
        << qPrintable(window->lblReadout->text());
    window->cmbCursorInfo->setCurrentIndex(3);
    if (!QStandardPaths::findExecutable(QStringLiteral("grib_get")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("grib_get"), {QStringLiteral("-w"), QStringLiteral("shortName=prmsl"), QStringLiteral("-F"),
                                             QStringLiteral("%.9g"), QStringLiteral("-l"),
                                             QStringLiteral("%1,%2,1").arg(nrm2deg(lat), 0, 'f', 6).arg(nrm2deg(lon), 0, 'f', 6),
                                             gfs});
        ASSERT_TRUE(p.waitForFinished(-1));
        const double pa = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
        EXPECT_TRUE(readout.contains(QStringLiteral("Press   : %1 hPa").arg(pa / 100.0, 0, 'f', 1))) << qPrintable(readout);
        QTest::mouseClick(window->sbtUnits, Qt::LeftButton);
        QComboBox* units = window->WUcmbPressure;
        units->setCurrentIndex(units->findText(QStringLiteral("mmHg")));
        EXPECT_TRUE(window->lblReadout->text().contains(
            QStringLiteral("Press   : %1 mmHg").arg(pa * 0.00750062, 0, 'f', 1)))
            << qPrintable(window->lblReadout->text());
        units->setCurrentIndex(units->findText(QStringLiteral("hPa")));
    }
    Shot(window, "weather_window_units.png");
    Shot(Form1, "weather_chart.png");
    // Far out, where the isobars and barbs of the 2.5 degree grid show.
    const int before = g_map->PublishedCount();
    ASSERT_TRUE(g_map->SetScale(20000000.0, 20000000));
    ASSERT_TRUE(testsupport::WaitUntil([before] {
        Form1->iTimers1Timer1(nullptr);
        return g_map->PublishedCount() > before && g_map->PictureIsCurrent();
    }));
    Shot(Form1, "weather_chart_overview.png");

    // Hiding the window switches the layer off and releases the weather buttons.
    window->hide();
    EXPECT_FALSE(WeatherManager->IsOverlayVisible());
    EXPECT_FALSE(Form1->WeatherBtn->isChecked());
    EXPECT_FALSE(Form1->WeatherBtn2->isChecked());
}

TEST_F(WeatherWindowTest, CycloneFileShowsItsTrackAndDetails)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    // A storm crossing the chart shown, observed then forecast.
    std::int32_t lat = 0, lon = 0;
    const QPoint centre(Form1->MapBox->width() / 2, Form1->MapBox->height() / 2);
    ASSERT_EQ(g_map->ScreenToGeo(centre.x(), centre.y(), &lat, &lon), S_OK);
    const double la = nrm2deg(lat), lo = nrm2deg(lon);
    const QString xml =
        QStringLiteral("<Cyclones><Cyclone name=\"ALBA\" wmo=\"WTPQ20 RJTD\">"
                       "<Point time=\"2026-09-10T00:00:00Z\" lat=\"%1\" lon=\"%2\" status=\"3\" category=\"4\" "
                       "course=\"45\" speed=\"6\" wind=\"45\" gust=\"60\"/>"
                       "<Point time=\"2026-09-10T12:00:00Z\" lat=\"%3\" lon=\"%4\" status=\"2\" category=\"4\" "
                       "course=\"45\" speed=\"6\" wind=\"50\" gust=\"65\"/>"
                       "<Point time=\"2026-09-11T00:00:00Z\" lat=\"%5\" lon=\"%6\" status=\"2\" category=\"3\" "
                       "course=\"45\" speed=\"7\" wind=\"40\" gust=\"52\"/>"
                       "</Cyclone></Cyclones>")
            .arg(la - 0.05).arg(lo - 0.1).arg(la).arg(lo).arg(la + 0.05).arg(lo + 0.1);
    Put(QDir(WeatherFolder()).filePath(QStringLiteral("storm.cyclones.xml")), xml.toUtf8());
    Put(QDir(WeatherFolder()).filePath(QStringLiteral("broken.cyclones.xml")),
        QByteArrayLiteral("<Cyclones><Cyclone name=\"X\"><Point time=\"yesterday\" lat=\"99\" lon=\"0\"/>"
                          "</Cyclone></Cyclones>"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());

    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("broken.cyclones.xml")));
    EXPECT_EQ(window->StaticTextMessage->text(),
              QStringLiteral("No weather data has been loaded.\n\nCyclone Data error: Wrong point values in cyclones.\n"));
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("storm.cyclones.xml")));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    ASSERT_NE(Easy(17), nullptr);
    Easy(17)->click();
    EXPECT_TRUE(WeatherManager->IsParamActive(16)) << "the track goes with the cyclone";

    // The hour track covers the storm's day; its middle position is at the chart's centre.
    ASSERT_TRUE(window->WtbTime->isEnabled());
    EXPECT_EQ(window->WtbTime->maximum(), 24);
    const int before = g_map->PublishedCount();
    window->WtbTime->setValue(12);
    ASSERT_TRUE(testsupport::WaitUntil([before] {
        Form1->iTimers1Timer1(nullptr);
        return g_map->PublishedCount() > before && g_map->PictureIsCurrent();
    })) << "a new display time draws the chart again";
    EXPECT_EQ(window->WdtpDate->date(), QDate(2026, 9, 10));
    EXPECT_EQ(window->WdtpTime->time(), QTime(12, 0));
    CursorTo(centre);
    const QString details = window->lblReadout->text();
    // Speeds in the cyclone unit, m/s until the units page says otherwise; date and time as the computer writes them.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(details, QStringLiteral("Typhoon ALBA\nForecasted Date: %1\nForecasted Time: %2\nWMO Header: WTPQ20 RJTD\n"
                                      "Course:  45\u00B0\nSpeed: 6.0 m/s\nMax Wind Speed: 50.0 m/s\nMax Gust Speed: 65.0 m/s")
                           .arg(locale.toString(QDate(2026, 9, 10), QLocale::ShortFormat),
                                locale.toString(QTime(12, 0), QLocale::LongFormat)));
    QTest::mouseClick(window->sbtUnits, Qt::LeftButton);
    window->WUcmbCyclone->setCurrentIndex(window->WUcmbCyclone->findText(QStringLiteral("Knots")));
    EXPECT_TRUE(window->lblReadout->text().endsWith(QStringLiteral("Max Wind Speed: 97.1 kn\nMax Gust Speed: 126.3 kn")))
        << qPrintable(window->lblReadout->text());
    EXPECT_TRUE(WeatherManager->IsOverlayVisible());
    EXPECT_TRUE(window->isVisible());
    Shot(Form1, "weather_chart_cyclone.png");
    Shot(window, "weather_window_cyclone.png");

    // The same storm from a file that gives no status: the date and time lines carry no status word.
    QString unstated = xml;
    unstated.remove(QRegularExpression(QStringLiteral(" status=\"\\d\"")));
    Put(QDir(WeatherFolder()).filePath(QStringLiteral("unstated.cyclones.xml")), unstated.toUtf8());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("unstated.cyclones.xml")));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    window->WtbTime->setValue(12);
    CursorTo(centre);
    EXPECT_TRUE(window->lblReadout->text().startsWith(
        QStringLiteral("Typhoon ALBA\nDate: %1\nTime: ").arg(locale.toString(QDate(2026, 9, 10), QLocale::ShortFormat))))
        << qPrintable(window->lblReadout->text());
}

} // namespace
