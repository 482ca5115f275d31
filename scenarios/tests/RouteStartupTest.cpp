// The routes' part of start-up: the waypoint defaults into both route records, the route monitoring keys of
// the main ini, the change-course warning times, the route values in the main output, and the monitoring
// step of the main cycle.
#include "mainwindow/MainCycle.h"
#include "mainwindow/OwnShipUpdate.h"
#include "devtools/demohome/DemoHome.h"
#include "overlays/ChartFollowing.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/IniDocument.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"

#include <cmath>

namespace {

class RouteStartupTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions();
        Form1 = new TForm1();
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        // The next program starts with no own-ship movement and no chart following left from this one.
        OwnShipState = OwnShipSensorState{};
        ChartFollow = ChartFollowState{};
    }
    void Start()
    {
        startupState.FormsCreated = true;
        Form1->show();
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
    }
    void SetIni(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [&](IniDocument& doc) {
            doc.SetValue(section, key, value);
            return true;
        }));
    }
};

TEST_F(RouteStartupTest, RouteDefaultsWarningTimesAndMonitoringKeysAreAppliedAtStart)
{
    // The waypoint defaults follow the track-control defaults of the ini (knots, hundredths and tenths of
    // NM); both routes take them.
    SetIni("Setup", "tc_spd_std", "12");
    SetIni("Setup", "tc_index_std", "25");
    SetIni("Setup", "tc_turn_std", "3");
    SetIni("Setup", "tc_ap_type", "0");
    SetIni("Setup", "tc_warning", "2");
    SetIni("Setup", "off_course_alarm_limit", "455");
    SetIni("Setup", "off_course_alarm_enabled", "1");
    Start();
    for (const R_typ* r : {&PrimaryRoute, &SecondaryRoute}) {
        EXPECT_EQ(r->defaultSpeed, 120);
        EXPECT_EQ(r->defaultLane, 25);
        EXPECT_EQ(r->defaultTurnRadius, 30);
        EXPECT_EQ(r->drawScaleStep, 6);
    }
    // tc_warning 2 of an autopilot below type 2: three minutes, then 40 seconds.
    EXPECT_EQ(RouteMonitor.EarlyWarningSeconds, 180);
    EXPECT_EQ(RouteMonitor.LastWarningSeconds, 40);
    EXPECT_DOUBLE_EQ(RouteMonitorShared.RouteMonitorSettings.courseDiffLimit, 45.5);
    EXPECT_TRUE(RouteMonitorShared.RouteMonitorSettings.offCourseAlarmEnabled);
    // The main output's collect step carries the route values.
    const MainOutputLinks links = GetMainOutputLinks();
    ASSERT_TRUE(links.collect);
    RouteMonitor.RouteMonitoringOn = false;
    MainOutputValues values;
    values.route.monitoringActive = true;
    links.collect(values);
    EXPECT_FALSE(values.route.monitoringActive);
}

TEST_F(RouteStartupTest, TheMainCycleStepsTheMonitoredRoute)
{
    Start();
    // A route due north along 10.66 E; own ship 0.1 NM east of it (a tenth of a minute of latitude
    // divided by cos 58.9).
    R_typ& r = PrimaryRoute;
    ClearRoute(r);
    r.id = 1;
    r.mode = kRouteReady;
    r.count = 3;
    const double lats[] = {58.88, 58.92, 58.96};
    for (int i = 0; i < 3; ++i) {
        r.wp[static_cast<std::size_t>(i)].lon = deg2nrm(10.66);
        r.wp[static_cast<std::size_t>(i)].lat = deg2nrm(lats[i]);
    }
    ComputeRouteGeometry(r);
    OwnShipState.latitude = 58.90;
    OwnShipState.longitude = 10.66 + 0.1 / 60.0 / std::cos(58.90 * 3.14159265358979 / 180.0);
    OwnShipState.cog = 0.0;
    OwnShipState.sog = 10.0;
    mainWindowState.ChartRedrawRequest = false;
    RouteMonitor.ToWaypoint = 1;
    RouteMonitor.Xte = 0.0;
    RouteMonitor.RouteMonitoringOn = true;
    MainCycleTargets targets;
    OwnShipUpdateState ownShipUpdate;
    RunMainCycle(targets, ownShipUpdate);
    EXPECT_NEAR(RouteMonitor.Xte, 0.1, 0.002);
    EXPECT_EQ(RouteMonitor.ToWaypoint, 1);
    // Not monitored: the cycle leaves the values alone.
    RouteMonitor.RouteMonitoringOn = false;
    RouteMonitor.Xte = 0.0;
    RunMainCycle(targets, ownShipUpdate);
    EXPECT_EQ(RouteMonitor.Xte, 0.0);
    ClearRoute(r);
}

} // namespace
