// A long route monitored when the program closed is monitored again at the next start, the ship sailing on
// its track: no off-track alarm and no word of the ship being off the track.
#include "scenarios/fixture/RouteBarFixture.h"

namespace {

class RouteMonitoringAtStartTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHomeWithSensor(pty.SlavePath()));
        PrepareDemoShip(); // a ship's MMSI: the record is saved at exit
        IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteBool("MenuSetup", "rt_activate", true);
        DetectSdkVersions();
    }
    void TearDown() override
    {
        RouteBarFixture::TearDown();
        ChartFollow = ChartFollowState{};
    }
    // The ship on the first waypoint, heading along the first leg.
    void Sail()
    {
        const shipsim::ShipState ship{start.lon, start.lat, 270.0, 10.0, 270.0};
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
    }
    static bool OffTrackTold()
    {
        return Form1->PanelMessage->isVisible() &&
               Form1->PanelMessageLine2->text() == QStringLiteral("The ship is too far off the track.");
    }

    PseudoTerminal pty;
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
};

TEST_F(RouteMonitoringAtStartTest, ALongRouteMonitoredAtStartFindsTheShipOnItsTrack)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(Sail());
    ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }));
    // 500 waypoints 0.05 NM apart: west, turning by 10 degrees a waypoint, then north.
    std::vector<LatLon> points{start};
    double course = 270.0;
    for (int i = 1; i < 500; ++i) {
        if (i > 245 && course < 360.0)
            course += 10.0;
        points.push_back(Along(points.back(), course, 0.05));
    }
    const std::int32_t id = StoreRoute("Long way", points);
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 270.0, 0.12), id));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Tick();
        return RouteMonitor.RouteMonitoringOn;
    }));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Form1->close();
        delete Form1;
        Form1 = nullptr;
        delete AlarmDlg;
        DestroySplash();
        ResetStartupState();
        ResetRoutes();
        ResetOwnShip(); // a new program: no fix until the position sensor reports
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Tick();
            return RouteMonitor.RouteMonitoringOn && PrimaryRoute.count == 500;
        }));
        // The position sensor reports the ship on the track from the next second on.
        for (int second = 0; second < 4; ++second) {
            ASSERT_NO_FATAL_FAILURE(Sail());
            for (int cycle = 0; cycle < 10; ++cycle)
                Form1->iTimers1Timer1(nullptr);
            Form1->iTimers1Timer3(nullptr);
        }
        EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
        EXPECT_LT(std::abs(RouteMonitor.Xte), 0.02) << "NM";
        EXPECT_FALSE(AlertActive(261)) << "Vessel OFF TRACK";
        EXPECT_FALSE(OffTrackTold());
    }
}

} // namespace
