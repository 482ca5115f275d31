// Weather alarm conditions on the started program: built on the weather window's alarm page with its term
// editor, shown as lines, stored in Weather.ini when the page closes, and watched over the shared GFS
// forecast at the own ship and along the monitored route, where they raise their alerts.
#include "alerts/AlarmManager.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteMonitoringState.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/RouteRecords.h"
#include "state/MainIniValues.h"
#include "state/TickClock.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SerialPortTable.h"
#include "targets/TargetTable.h"
#include "weather/GribReader.h"
#include "weather/WeatherAlarmWatch.h"
#include "windows/weather/WeatherDlg2.h"
#include "weather/WeatherFolder.h"
#include "weather/WeatherManager2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

constexpr const char* kGfsWeatherAlarmsTest = "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2";

class WeatherAlarmsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
    }
    void TearDown() override
    {
        RouteMonitor.RouteMonitoringOn = false;
        RouteMonitor.ToWaypoint = 0;
        ClearRoute(PrimaryRoute);
        CloseComPorts();
        ResetTargetTable();
        StartupFixture::TearDown();
        // The ship was sent far off at speed: later tests in this process start from a ship at rest.
        ResetOwnShip();
    }
    void StartUp()
    {
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        window = Form1->WeatherWindow;
        ASSERT_NE(window, nullptr);
    }
    void LoadGfs(const QString& gfs)
    {
        ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
        QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
        // Imported from where it lies, as the operator does.
        testsupport::FileDialogAnswer answer(QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb")));
        QTest::mouseClick(window->WDLbtnImport, Qt::LeftButton);
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->IsLoadingFile() && !WeatherManager->IsLoading(); }));
        ASSERT_TRUE(testsupport::WaitUntil([this] { return window->pbLoad->isHidden(); }));
        ASSERT_TRUE(WeatherManager->IsDataLoaded());
    }
    // One term through the editor: parameter, above or below, value and unit, then "Set".
    void EnterTerm(const char* param, bool above, const char* value, const char* unit)
    {
        const int at = window->WAcmbCondParam->findText(QString::fromLatin1(param));
        ASSERT_GE(at, 0) << param;
        window->WAcmbCondParam->setCurrentIndex(at);
        QTest::mouseClick(above ? window->WArbtCondAbove : window->WArbtCondBelow, Qt::LeftButton);
        window->WAedtCondValue->setText(QString::fromLatin1(value));
        if (window->WAcmbCondUnit->isVisible())
            window->WAcmbCondUnit->setCurrentIndex(window->WAcmbCondUnit->findText(QString::fromLatin1(unit)));
        ASSERT_TRUE(window->WAbtnCondOk->isEnabled()) << param;
        QTest::mouseClick(window->WAbtnCondOk, Qt::LeftButton);
    }
    QStringList SetLines() const
    {
        QStringList lines;
        for (int i = 0; i < window->WAclbSets->count(); ++i)
            lines << window->WAclbSets->item(i)->text();
        return lines;
    }
    static bool AlertActive(int id)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == id && a.Active)
                return true;
        return false;
    }
    void ShipAt(double lat, double lon, double speed)
    {
        const shipsim::ShipState own{lon, lat, 0.0, speed, 0.0};
        int cycles = 0;
        // A far jump is believed only when the fixes keep coming.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            if (cycles++ % 20 == 0) {
                EXPECT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
            }
            Form1->iTimers1Timer1(nullptr);
            return std::abs(OwnShipState.latitude - lat) < 0.05 && std::abs(OwnShipState.longitude - lon) < 0.05;
        }));
    }
    static void Shot(QWidget* w, const char* file)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }

    PseudoTerminal pty;
    TWeatherDlg2* window = nullptr;
};

TEST_F(WeatherAlarmsTest, ConditionsFromTheTermEditorAreStoredAndRaiseAlertsWhereTheForecastMeetsThem)
{
    CORVI_REQUIRE_SHARED(gfs, kGfsWeatherAlarmsTest);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(LoadGfs(gfs));

    QTest::mouseClick(window->sbtAlarms, Qt::LeftButton);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetAlarms);
    EXPECT_FALSE(window->sbtData->isChecked());
    EXPECT_EQ(window->LabelAlarmsTitle->text(), QStringLiteral("Alarm Conditions"));

    // First set: wind above 30 kn and total waves above 4 m; the forecast has no waves.
    QTest::mouseClick(window->WAsbtAddSet, Qt::LeftButton);
    ASSERT_TRUE(window->WApnlBottom->isVisible());
    EXPECT_EQ(window->WAbtnCondOk->text(), QStringLiteral("Add"));
    EXPECT_FALSE(window->WAchbCondAllParams->isChecked()) << "a forecast is loaded: its parameters are offered";
    EXPECT_EQ(window->WAcmbCondParam->findText(QStringLiteral("Total Waves Height")), -1);
    window->WAcmbCondParam->setCurrentIndex(window->WAcmbCondParam->findText(QStringLiteral("Wind Speed")));
    EXPECT_EQ(window->WAcmbCondUnit->count(), 4);
    window->WAcmbCondParam->setCurrentIndex(window->WAcmbCondParam->findText(QStringLiteral("Wind Direction")));
    EXPECT_TRUE(window->WAlblCondUnit->isVisible());
    EXPECT_EQ(window->WAlblCondUnit->text(), QStringLiteral("degrees"));
    ASSERT_NO_FATAL_FAILURE(EnterTerm("Wind Speed", true, "30", "Knots"));
    QTest::mouseClick(window->WAchbCondAllParams, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(EnterTerm("Total Waves Height", true, "4", "Meters"));
    Shot(window, "weather-alarm-term-editor.png");
    QTest::mouseClick(window->WAsbtAddSet, Qt::LeftButton);
    EXPECT_FALSE(window->WApnlBottom->isVisible());
    ASSERT_EQ(SetLines(), QStringList{QStringLiteral("Wind Speed above 30 kn  AND  Total Waves Height (MISSING) above 4 m")});
    EXPECT_EQ(window->WAclbSets->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(window->WAclbSets->item(0)->flags() & Qt::ItemIsEnabled) << "incomplete: cannot be switched on";

    // Second set: wind above 30 kn (as "2,5" would be read too), switched on with its check box.
    QTest::mouseClick(window->WAsbtAddSet, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(EnterTerm("Wind Speed", true, "30,0", "Knots"));
    QTest::mouseClick(window->WAsbtAddSet, Qt::LeftButton);
    ASSERT_EQ(window->WAclbSets->count(), 2);
    window->WAclbSets->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("OR: Wind Speed above 30 kn  AND  Total Waves Height (MISSING) above 4 m"),
                                       QStringLiteral("Wind Speed above 30 kn")}));
    const TWAlarmCondition& c = *WeatherManager->GetAlarmCondition();
    EXPECT_EQ(WeatherManager->GetAlarmZoneText(), c.sets[1].GetExpression());
    EXPECT_FALSE(WeatherManager->GetAlarmZoneText().empty());
    Shot(window, "weather-alarm-page.png");

    // Closing the page stores the conditions.
    QTest::mouseClick(window->sbtAlarms, Qt::LeftButton);
    {
        const IniFile ini(ProgramPath("Weather.ini"));
        EXPECT_EQ(ini.ReadString("Alarm Conditions", "NumSets", ""), "2");
        EXPECT_EQ(ini.ReadString("Alarm Conditions", "Set0", ""), "0;4,15,1,30.000000,32;10,25,1,4.000000,1024;");
        EXPECT_EQ(ini.ReadString("Alarm Conditions", "Set1", ""), "1;4,15,1,30.000000,32;");
    }

    // A condition the forecast meets nowhere at this moment leaves the own-ship alert off.
    window->WAclbSets->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(window->sbtAlarms, Qt::LeftButton);
    QTest::mouseClick(window->WAsbtAddSet, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(EnterTerm("Pressure", false, "900", "HectoPascal"));
    QTest::mouseClick(window->WAsbtAddSet, Qt::LeftButton);
    window->WAclbSets->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(WeatherManager->GetAlarmZoneText(), "1,5,<,90000.000000");
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(AlertActive(kWeatherAlarmAtShip));
}

TEST_F(WeatherAlarmsTest, ATermThatLeavesNoSetCheckedKeepsTheOrPrefixes)
{
    CORVI_REQUIRE_SHARED(gfs, kGfsWeatherAlarmsTest);
    {
        IniFile ini(ProgramPath("Weather.ini"));
        ini.WriteString("Alarm Conditions", "NumSets", "2");
        ini.WriteString("Alarm Conditions", "Set0", "1;4,15,1,30.000000,32;");
        ini.WriteString("Alarm Conditions", "Set1", "0;4,15,1,25.000000,32;");
    }
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(LoadGfs(gfs));
    QTest::mouseClick(window->sbtAlarms, Qt::LeftButton);
    ASSERT_EQ(SetLines(), (QStringList{QStringLiteral("Wind Speed above 30 kn"), QStringLiteral("OR: Wind Speed above 25 kn")}));

    // The checked set gets a term the forecast lacks: it is switched off, and no line is checked any more.
    window->WAclbSets->setCurrentRow(0);
    QTest::mouseClick(window->WAsbtEditSet, Qt::LeftButton);
    ASSERT_TRUE(window->WAsbtEditSet->isChecked());
    QTest::mouseClick(window->WAsbtAddTerm, Qt::LeftButton);
    ASSERT_TRUE(window->WApnlBottom->isVisible());
    QTest::mouseClick(window->WAchbCondAllParams, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(EnterTerm("Total Waves Height", true, "4", "Meters"));
    EXPECT_EQ(window->WAclbSets->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("Wind Speed above 30 kn  AND  Total Waves Height (MISSING) above 4 m"),
                                       QStringLiteral("OR: Wind Speed above 25 kn")}));
}

// The shared forecast's gale: a grid point with wind above 35 kn and a calm neighbour 2.5 degrees south.
struct GalePlace {
    double galeLat = 0, lon = 0, calmLat = 0;
};

bool FindGale(const QString& gfs, GalePlace& place)
{
    std::vector<WeatherGrid> grids;
    if (ReadGribFile(QFile::encodeName(gfs).toStdString(), grids) != S_OK)
        return false;
    for (const WeatherGrid& g : grids) {
        if (g.paramClass != 4 || g.metric != 15)
            continue;
        for (std::size_t i = 0; i < g.value.size(); ++i) {
            if (!(g.value[i] > 18.0) || std::abs(g.lat[i]) > 60)
                continue;
            const double south = g.lat[i] - 2.5;
            if (g.ValueAt(south, g.lon[i]) < 10.0) {
                // The grid runs east from 0 to 357.5 degrees; a position sentence says 2.5 W, not 357.5 E.
                const double lon = g.lon[i] >= 180.0 ? g.lon[i] - 360.0 : g.lon[i];
                place = {g.lat[i], lon, south};
                return true;
            }
        }
    }
    return false;
}

std::time_t SecondsOf(double date)
{
    return static_cast<std::time_t>(std::llround((date - 25569.0) * 86400.0));
}

class StoredWeatherAlarmsTest : public WeatherAlarmsTest {
protected:
    void TearDown() override
    {
        SetTickClockSource({});
        WeatherAlarmsTest::TearDown();
    }
    // Wind above 30 kn stored and switched on; the program started with the ship at the place, its fixes
    // coming from there, and the tick's clock at the forecast's first moment.
    void StartAt(const QString& gfs, double lat, double lon)
    {
        {
            IniFile ini(ProgramPath("Weather.ini"));
            ini.WriteString("Alarm Conditions", "NumSets", "1");
            ini.WriteString("Alarm Conditions", "Set0", "1;4,15,1,30.000000,32;");
        }
        ASSERT_NO_FATAL_FAILURE(PlaceShip(lon, lat));
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ASSERT_NO_FATAL_FAILURE(LoadGfs(gfs));
        double t0 = 0, t1 = 0;
        WeatherManager->GetTimeRange(&t0, &t1);
        SetTickClockSource([t0] { return SecondsOf(t0); });
        ASSERT_NO_FATAL_FAILURE(ShipAt(lat, lon, 60.0));
    }
};

// The calm place is checked by the route test below, where the ship stays calm.
TEST_F(StoredWeatherAlarmsTest, TheConditionMetAtTheShipRaisesTheOwnShipAlert)
{
    CORVI_REQUIRE_SHARED(gfs, kGfsWeatherAlarmsTest);
    GalePlace at;
    ASSERT_TRUE(FindGale(gfs, at));
    ASSERT_NO_FATAL_FAILURE(StartAt(gfs, at.galeLat, at.lon));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(AlertActive(kWeatherAlarmAtShip));
    EXPECT_FALSE(AlertActive(kWeatherAlarmOnRoute)) << "no route is monitored";
}

TEST_F(StoredWeatherAlarmsTest, TheConditionMetAheadOnTheMonitoredRouteRaisesTheRouteAlert)
{
    CORVI_REQUIRE_SHARED(gfs, kGfsWeatherAlarmsTest);
    GalePlace at;
    ASSERT_TRUE(FindGale(gfs, at));
    ASSERT_NO_FATAL_FAILURE(StartAt(gfs, at.calmLat, at.lon));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(AlertActive(kWeatherAlarmAtShip));
    EXPECT_FALSE(AlertActive(kWeatherAlarmOnRoute));

    // The monitored route runs from the calm place north into the gale: 150 NM at 60 kn, inside the forecast.
    PrimaryRoute.count = 2;
    PrimaryRoute.id = 77;
    PrimaryRoute.wp[0].lat = deg2nrm(at.calmLat);
    PrimaryRoute.wp[0].lon = deg2nrm(at.lon);
    PrimaryRoute.wp[1].lat = deg2nrm(at.galeLat);
    PrimaryRoute.wp[1].lon = PrimaryRoute.wp[0].lon;
    RouteMonitor.RouteMonitoringOn = true;
    RouteMonitor.ToWaypoint = 1;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(AlertActive(kWeatherAlarmAtShip));
    EXPECT_TRUE(AlertActive(kWeatherAlarmOnRoute));

    // Monitoring off: nothing ahead is watched and the route alert goes.
    RouteMonitor.RouteMonitoringOn = false;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(AlertActive(kWeatherAlarmOnRoute));
}

} // namespace
