// The weather window's forecast time control on the started program: the day and three-hour steps, the
// pickers, "Now" and the hour track bar move the forecast time and stop at the ends of the loaded range;
// the weather button hands the clock offset setting to the weather manager; while the routes are shown the
// routes' ships are marked on the chart where they are at the forecast time, and hiding the window takes
// the marks away.
#include "chartengine/MapView.h"
#include "common/DayCountDate.h"
#include "overlays/AutoMode.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/WpDlg.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <QTimeEdit>
#include <QTimeZone>

namespace {

const QDate kDateOrigin(1899, 12, 30);

class WeatherTimeControlTest : public WeatherWindowFixture {
protected:
    void SetUp() override
    {
        WeatherWindowFixture::SetUp();
        savedZone_ = SetupParameters.time_zone;
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
    }
    void TearDown() override
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        SetupParameters.time_zone = savedZone_;
        WeatherWindowFixture::TearDown();
    }
    // The clock offset setting of this computer (UTC minus local time, tens of minutes): the forecast times
    // are then shown on the computer's clock.
    static std::int16_t ComputerClockZone()
    {
        return static_cast<std::int16_t>(-QDateTime::currentDateTime().offsetFromUtc() / 600);
    }
    // A storm file in the weather folder with a position at each of these moments.
    static void PutStorm(const QString& name, const std::vector<QDateTime>& times)
    {
        QString xml = QStringLiteral("<Cyclones><Cyclone name=\"ALBA\" wmo=\"WTPQ20 RJTD\">");
        double lat = 15.0;
        for (const QDateTime& t : times) {
            xml += QStringLiteral("<Point time=\"%1\" lat=\"%2\" lon=\"140\" status=\"2\" category=\"3\" "
                                  "course=\"0\" speed=\"6\" wind=\"40\" gust=\"50\"/>")
                       .arg(t.toUTC().toString(Qt::ISODate))
                       .arg(lat);
            lat += 1.0;
        }
        xml += QStringLiteral("</Cyclone></Cyclones>");
        Put(QDir(WeatherFolder()).filePath(name), xml.toUtf8());
    }
    static double Shown()
    {
        double t = 0;
        EXPECT_EQ(WeatherManager->GetDisplayTime(&t), S_OK);
        return t;
    }
    static double DayCount(const QDateTime& local)
    {
        return kDateOrigin.daysTo(local.date()) + local.time().msecsSinceStartOfDay() / 86400000.0;
    }
    static QString RangeText(const QDateTime& local)
    {
        return QStringLiteral("%1 %2").arg(QLocale().toString(local.date(), QLocale::ShortFormat),
                                           QLocale().toString(local.time(), QLocale::LongFormat));
    }
    void ExpectSteps(bool back, bool forward) const
    {
        EXPECT_EQ(window->WbtnTimeStepPrevDay->isEnabled(), back);
        EXPECT_EQ(window->WbtnTimeStepPrev->isEnabled(), back);
        EXPECT_EQ(window->WbtnTimeStepNext->isEnabled(), forward);
        EXPECT_EQ(window->WbtnTimeStepNextDay->isEnabled(), forward);
    }
    void ClickRouteButton()
    {
        QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->RouteBtn2 : Form1->RouteBtn, Qt::LeftButton);
    }

    decltype(SetupParameters.time_zone) savedZone_ = 0;
};

TEST_F(WeatherTimeControlTest, StepsPickersNowAndTrackBarMoveTheTimeAndStopAtTheRangeEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetupParameters.time_zone = ComputerClockZone();
    // Five days and a half hour around the present: the track bar has one position per whole hour.
    const QDateTime first(QDateTime::currentDateTimeUtc().date().addDays(-2), QTime(0, 0), QTimeZone::utc());
    const QDateTime last = first.addSecs(120 * 3600 + 1800);
    PutStorm(QStringLiteral("span.cyclones.xml"), {first, first.addDays(2), last});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    for (QWidget* w :
         std::initializer_list<QWidget*>{window->WbtnTimeStepNext, window->WbtnTimeNow, window->WtbTime,
                                         window->WdtpDate, window->WlblStartTime})
        EXPECT_FALSE(w->isEnabled()) << "nothing loaded: " << qPrintable(w->objectName());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("span.cyclones.xml")));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    double start = 0, end = 0;
    ASSERT_EQ(WeatherManager->GetTimeRangeStart(&start), S_OK);
    ASSERT_EQ(WeatherManager->GetTimeRangeEnd(&end), S_OK);
    EXPECT_NEAR(start, DayCount(first.toLocalTime()), 1e-9) << "on the computer's clock";
    EXPECT_NEAR(end - start, 120.5 / 24.0, 1e-9);

    // After the load: at the start, with the range written below the track bar.
    EXPECT_EQ(window->WlblStartTime->text(), RangeText(first.toLocalTime()));
    EXPECT_EQ(window->WlblEndTime->text(), RangeText(last.toLocalTime()));
    EXPECT_EQ(window->WtbTime->maximum(), 120);
    EXPECT_EQ(window->WtbTime->value(), 0);
    EXPECT_EQ(Shown(), start);
    EXPECT_EQ(window->WdtpDate->date(), first.toLocalTime().date());
    EXPECT_EQ(window->WdtpTime->time(), first.toLocalTime().time());
    ExpectSteps(false, true);
    EXPECT_TRUE(window->WbtnTimeNow->isEnabled()) << "the present lies inside the range";
    EXPECT_EQ(window->WbtnTimeStepNextDay->toolTip(), QStringLiteral("Forwards 1 Day"));

    // Each step moves the time and the track bar to the new whole hour.
    const struct {
        const char* name;
        QToolButton* button;
        double hours;
        bool back, forward;
    } steps[] = {
        {"forward 3 hours", window->WbtnTimeStepNext, 3, true, true},
        {"forward 1 day", window->WbtnTimeStepNextDay, 27, true, true},
        {"back 3 hours", window->WbtnTimeStepPrev, 24, true, true},
        {"back 1 day", window->WbtnTimeStepPrevDay, 0, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_NEAR(Shown(), start + s.hours / 24.0, 1e-9);
        EXPECT_EQ(window->WtbTime->value(), static_cast<int>(s.hours));
        ExpectSteps(s.back, s.forward);
        const QDateTime at = first.toLocalTime().addSecs(static_cast<qint64>(s.hours * 3600));
        EXPECT_EQ(window->WdtpDate->date(), at.date());
        EXPECT_EQ(window->WdtpTime->time(), at.time());
    }

    // The track bar: position 100 is 100 hours after the start; the control leaves the bar where it is.
    window->WtbTime->setValue(100);
    EXPECT_NEAR(Shown(), start + 100 / 24.0, 1e-9);
    EXPECT_EQ(window->WtbTime->value(), 100);
    // A day forward 12.5 hours before the end stops at the end.
    window->WtbTime->setValue(108);
    QTest::mouseClick(window->WbtnTimeStepNextDay, Qt::LeftButton);
    EXPECT_EQ(Shown(), end);
    ExpectSteps(true, false);
    EXPECT_EQ(window->WtbTime->value(), 120);
    // The last position is the end itself, not 120 hours after the start.
    window->WtbTime->setValue(119);
    EXPECT_NEAR(Shown(), start + 119 / 24.0, 1e-9);
    window->WtbTime->setValue(120);
    EXPECT_EQ(Shown(), end);

    // A picked day outside the range lands on its end; one inside is taken with the picked time of day.
    window->WdtpDate->setDate(first.toLocalTime().date().addDays(-10));
    EXPECT_EQ(Shown(), start);
    ExpectSteps(false, true);
    EXPECT_EQ(window->WtbTime->value(), 0);
    window->WdtpDate->setDate(first.toLocalTime().date().addDays(20));
    EXPECT_EQ(Shown(), end);
    ExpectSteps(true, false);
    const QDate day = first.toLocalTime().date().addDays(2);
    window->WdtpDate->setDate(day);
    window->WdtpTime->setTime(QTime(6, 30));
    EXPECT_NEAR(Shown(), kDateOrigin.daysTo(day) + 6.5 / 24.0, 1e-9);
    ExpectSteps(true, true);

    // "Now": the computer's present time.
    QTest::mouseClick(window->WbtnTimeNow, Qt::LeftButton);
    EXPECT_NEAR(Shown(), DayCountNow(), 2.0 / 1440.0);
    Shot(window, "weather_time_control.png");
}

TEST_F(WeatherTimeControlTest, WeatherButtonHandsTheClockOffsetToTheWeatherManager)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    const QDateTime first(QDate(2011, 1, 15), QTime(0, 0), QTimeZone::utc());
    PutStorm(QStringLiteral("old.cyclones.xml"), {first, first.addDays(1)});
    // The ship's clock setting an hour behind: the forecast's times are shown an hour later.
    SetupParameters.time_zone = -6;
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_DOUBLE_EQ(WeatherManager->GetTimeOffset(), 1.0 / 24.0);
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("old.cyclones.xml")));
    double start = 0, dataStart = 0, dataEnd = 0;
    WeatherManager->GetTimeRange(&dataStart, &dataEnd);
    ASSERT_EQ(WeatherManager->GetTimeRangeStart(&start), S_OK);
    EXPECT_NEAR(start, dataStart + 1.0 / 24.0, 1e-9);
    EXPECT_EQ(window->WlblStartTime->text(), RangeText(QDateTime(QDate(2011, 1, 15), QTime(1, 0))));
    EXPECT_EQ(window->WdtpTime->time(), QTime(1, 0));
    EXPECT_FALSE(window->WbtnTimeNow->isEnabled()) << "the present lies after the range";
    // A step on the shown clock is the same step of the forecast.
    QTest::mouseClick(window->WbtnTimeStepNext, Qt::LeftButton);
    EXPECT_NEAR(WeatherManager->GetDisplayTime(), dataStart + 0.125, 1e-9);

    // Again with the setting at 0: the forecast's own times, the forecast moment kept.
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    SetupParameters.time_zone = 0;
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_EQ(WeatherManager->GetTimeOffset(), 0.0);
    EXPECT_EQ(window->WlblStartTime->text(), RangeText(QDateTime(QDate(2011, 1, 15), QTime(0, 0))));
    EXPECT_EQ(window->WdtpTime->time(), QTime(3, 0));
    EXPECT_EQ(window->WtbTime->value(), 3);
}

TEST_F(WeatherTimeControlTest, RouteShipsAreMarkedAtTheForecastTimeWhileTheRoutesAreShown)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetAutoMode(false); // the chart stays where the test puts it
    SetupParameters.time_zone = ComputerClockZone();
    const QDateTime first(QDateTime::currentDateTimeUtc().date().addDays(-2), QTime(0, 0), QTimeZone::utc());
    PutStorm(QStringLiteral("span.cyclones.xml"), {first, first.addDays(5)});
    // Due south at 10 kn: 66 NM on the first leg.
    StoreAndLoadRoute1({{58.90, 10.60}, {57.80, 10.60}, {57.40, 10.60}});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("span.cyclones.xml")));
    double departure = 0, arrival = 0;
    ASSERT_TRUE(WpDlg->GetRouteDateRange(departure, arrival));
    ASSERT_GT(arrival, departure + 0.25);
    const auto pick = [this](double t) {
        const QDateTime at(kDateOrigin.addDays(static_cast<qint64>(std::floor(t))),
                           QTime::fromMSecsSinceStartOfDay(
                               static_cast<int>(std::lround((t - std::floor(t)) * 86400.0)) * 1000));
        window->WdtpDate->setDate(at.date());
        window->WdtpTime->setTime(at.time());
    };

    // Routes not shown: the forecast time moves no marker.
    ASSERT_FALSE(Form1->RouteBtn->isChecked());
    pick(departure + 0.125);
    EXPECT_FALSE(WpDlg->positionAtTimeValid[0]);

    // Shown: three hours after the departure the ship is 30 NM down the first leg; no route 2, no marker.
    ClickRouteButton();
    ASSERT_TRUE(Form1->RouteBtn->isChecked());
    pick(departure + 0.125 + 1.0 / 1440.0);
    pick(departure + 0.125);
    EXPECT_NEAR(Shown(), departure + 0.125, 1.0 / 86400.0);
    ASSERT_TRUE(WpDlg->positionAtTimeValid[0]);
    EXPECT_FALSE(WpDlg->positionAtTimeValid[1]);
    const GeoPoint marker = WpDlg->positionAtTime[0];
    EXPECT_NEAR(nrm2deg(marker.lon), 10.60, 1e-4);
    EXPECT_NEAR(nrm2deg(marker.lat), 58.90 - 30.0 / 60.0, 0.01);

    // On the chart: the mark's ring around that place.
    GeoPoint centre = marker;
    g_map->SetCentre(&centre);
    g_map->SetScale(200000, 0);
    mainWindowState.ChartRedrawRequest = true;
    ASSERT_TRUE(WaitForSettledChart());
    TPoint at;
    GeoPoint copy = marker;
    g_map->GeoToPoint(&copy, &at);
    const QImage shown = ChartPicture();
    shown.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("weather_time_route_mark.png")));
    EXPECT_GE(CountNear(shown, {at.x + 10, at.y}, 1, UiColours.UserColours[6]), 2);

    // Before the departure the ship waits at the first waypoint, after the arrival at the last.
    QTest::mouseClick(window->WbtnTimeStepPrevDay, Qt::LeftButton);
    ASSERT_TRUE(WpDlg->positionAtTimeValid[0]);
    EXPECT_NEAR(nrm2deg(WpDlg->positionAtTime[0].lat), 58.90, 1e-5);
    pick(arrival + 0.5);
    ASSERT_TRUE(WpDlg->positionAtTimeValid[0]);
    EXPECT_NEAR(nrm2deg(WpDlg->positionAtTime[0].lat), 57.40, 1e-5);

    // Hiding the window takes the marks off with the weather.
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    EXPECT_FALSE(WpDlg->positionAtTimeValid[0]);
    EXPECT_FALSE(WpDlg->positionAtTimeValid[1]);
    EXPECT_FALSE(WeatherManager->IsOverlayVisible());
    EXPECT_FALSE(Form1->WeatherBtn->isChecked());
    const QImage hidden = ChartPicture();
    EXPECT_EQ(CountNear(hidden, {at.x + 10, at.y}, 1, UiColours.UserColours[6]), 0);
}

} // namespace
