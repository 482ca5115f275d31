// The route monitored when the program closes comes back at the next start: the settings record saved at
// exit names it, the start-up loads it into the primary slot, and with "activate route automatically" on
// monitoring starts once its points are read.
#include "scenarios/fixture/RouteBarFixture.h"

namespace {

class RoutesOfLastExitTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        PrepareDemoShip(); // a ship's MMSI: the record is saved at exit
        DetectSdkVersions();
    }
    void TearDown() override
    {
        RouteBarFixture::TearDown();
        ChartFollow = ChartFollowState{};
    }
    // Closes the program as the window's close button does, and starts it again with routes activated
    // automatically or not.
    void Restart(bool activateAutomatically)
    {
        Form1->close();
        ASSERT_TRUE(mainWindowState.ExitInProgress);
        delete Form1;
        Form1 = nullptr;
        delete AlarmDlg;
        DestroySplash();
        ResetStartupState();
        ResetRoutes();
        IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteBool("MenuSetup", "rt_activate", activateAutomatically);
        ASSERT_NO_FATAL_FAILURE(StartUp());
    }
    std::int32_t RecordedRoute1() const
    {
        TSetupParameters record{};
        EXPECT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), record), SettingsFileState::Valid);
        return record.route1_number;
    }
};

TEST_F(RoutesOfLastExitTest, RouteHeldAtExitComesBackMonitoredWhenRoutesActivateAutomatically)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    EXPECT_FALSE(Form1->RouteBtn->isChecked()) << "a record without routes restores none";
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
    const LatLon end = Along(start, 200.0, 1.0);
    const std::int32_t id = StoreRoute("Homeward", {start, end});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 200.0, 0.3), id));
    Tick();
    ASSERT_TRUE(Form1->btnActivate->isEnabled());
    Click(Form1->btnActivate);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.RouteMonitoringOn;
    }));

    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "activated automatically" : "not activated automatically");
        ASSERT_NO_FATAL_FAILURE(Restart(automatic));
        EXPECT_EQ(RecordedRoute1(), id) << "the exit saved the route held as route 1";
        EXPECT_TRUE(Form1->RouteBtn->isChecked());
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Tick();
            return PrimaryRoute.count == 2 && !PrimaryRoute.loadRequest;
        })) << "loaded";
        EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(id));
        EXPECT_STREQ(PrimaryRoute.name, "Homeward");
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(RouteMonitor.RouteMonitoringOn, automatic);
    }
}

} // namespace
