// The routes' part of start-up: the waypoint defaults into both route records, the route monitoring keys of
// the main ini, the change-course warning times, the route values in the main output, and the monitoring
// step of the main cycle.
#include "StartupFixture.h"
#include "app/MainCycle.h"
#include "app/SetupParameters.h"
#include "app/SetupParametersFile.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/win/IniDocument.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteRecords.h"
#include "senc/SdkVersions.h"
#include "sensors/MainOutput.h"

namespace {

class RouteStartupTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), QStringLiteral(CORVI_DEMO_CHARTS_DIR), &error)) << error;
        DetectSdkVersions();
        Form1 = new TForm1();
    }
    void Start()
    {
        FormsCreated = true;
        Form1->show();
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(InitialsLoaded);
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
    EXPECT_EQ(EarlyWarningSeconds, 180);
    EXPECT_EQ(LastWarningSeconds, 40);
    EXPECT_DOUBLE_EQ(RouteMonitorSettings.courseDiffLimit, 45.5);
    EXPECT_TRUE(RouteMonitorSettings.offCourseAlarmEnabled);
    // The main output's collect step carries the route values.
    const MainOutputLinks links = GetMainOutputLinks();
    ASSERT_TRUE(links.collect);
    RouteMonitoringOn = false;
    MainOutputValues values;
    values.route.monitoringActive = true;
    links.collect(values);
    EXPECT_FALSE(values.route.monitoringActive);
}

} // namespace
