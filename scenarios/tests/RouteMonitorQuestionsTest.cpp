// What route monitoring asks of the started program: a passed waypoint whose note names a chart scale
// ("Scale 1:20000") puts the chart at that scale; a route monitored from far off its track asks whether the
// operator wants to pick the point to rejoin it from (when the settings allow picking waypoints).
#include "scenarios/fixture/RouteBarFixture.h"

#include "state/StartupSteps.h"
#include "userdb/TDbObj.h"

namespace {

class RouteMonitorQuestionsTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_TRUE(shipPty.IsValid());
        PrepareDemoHomeWithSensor(shipPty.SlavePath());
        ASSERT_NO_FATAL_FAILURE(PlaceShip(start.lon, start.lat));
        DetectSdkVersions();
    }
    void TearDown() override
    {
        RouteBarFixture::TearDown();
        RouteMonitor.RejoinRequested = false;
        OwnShipState = OwnShipSensorState{};
        ChartFollow = ChartFollowState{};
    }
    // One second of the voyage: the ship's sentences are read by the main cycle, then the one-second tick.
    void Second()
    {
        ship = shipsim::Advance(ship, 1.0);
        ++seconds;
        ASSERT_TRUE(shipPty.Write(shipsim::Sentences(ship, t0 + seconds)));
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            Form1->iTimers1Timer1(nullptr);
            return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-6;
        }));
        Form1->iTimers1Timer3(nullptr);
    }
    bool SecondsUntil(const std::function<bool()>& done, int most)
    {
        for (int i = 0; i < most && !done(); ++i) {
            Second();
            if (HasFatalFailure())
                return false;
        }
        return done();
    }
    // Starts the program with the ship under way due north and monitors the stored route `points`.
    void MonitorRoute(const std::vector<LatLon>& points, double speedKn, std::int32_t* id = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ship = {start.lon, start.lat, 0.0, speedKn, 0.0};
        t0 = std::time(nullptr);
        ASSERT_NO_FATAL_FAILURE(Second());
        const std::int32_t route = StoreRoute("Northbound", points);
        if (id)
            *id = route;
        for (const RecordedBox& b : boxes)
            ADD_FAILURE() << b.text.toStdString();
        notes(route);
        ASSERT_NO_FATAL_FAILURE(PickRoute(Along(points[0], 0.0, 0.25), route));
        // The operator's moment between the pick and the activation: the pick's release of the old route
        // takes effect on the next tick.
        ASSERT_NO_FATAL_FAILURE(Second());
        Click(Form1->btnActivate);
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return RouteMonitor.RouteMonitoringOn;
        }));
    }
    static double ChartScale()
    {
        double scale = 0.0, rotation = 0.0;
        std::int32_t lon = 0, lat = 0;
        g_map->GetState(&scale, &lon, &lat, &rotation, nullptr);
        return scale;
    }

    PseudoTerminal shipPty;
    const LatLon start{58.8700, 10.6635};
    shipsim::ShipState ship;
    std::time_t t0 = 0;
    int seconds = 0;
    std::function<void(std::int32_t)> notes = [](std::int32_t) {};
};

TEST_F(RouteMonitorQuestionsTest, PassedWaypointPutsTheChartAtTheScaleItsNoteNames)
{
    // Up the fairway: the second waypoint's note asks for 1:20000 from there on.
    const LatLon wp1 = Along(start, 0.0, 0.5);
    notes = [](std::int32_t route) { DbObj.SaveObjectNotes(route, 2, "Scale 1:20000 narrows"); };
    ASSERT_NO_FATAL_FAILURE(MonitorRoute({start, wp1, Along(wp1, 0.0, 1.0)}, 20.0));
    EXPECT_EQ(PrimaryRoute.wp[1].scale, 20000u) << "read from the note as the route loaded";
    ASSERT_EQ(RouteMonitor.ToWaypoint, 1);
    const double before = ChartScale();
    ASSERT_NE(static_cast<long>(before), 20000);

    ASSERT_TRUE(SecondsUntil([] { return RouteMonitor.ToWaypoint == 2; }, 200))
        << "passed the second waypoint; to " << RouteMonitor.ToWaypoint << " monitoring "
        << RouteMonitor.RouteMonitoringOn << " ship at " << ship.latDeg << " waypoint at " << wp1.lat;
    EXPECT_EQ(static_cast<long>(ChartScale()), 20000);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, ScaleStepIndexFor(20000));
}

TEST_F(RouteMonitorQuestionsTest, RouteMonitoredFarOffItsTrackAsksToRejoinIt)
{
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteBool("Setup", "select_wp_access", true);
    int asked = 0;
    int answer = IDOK;
    QString caption, text;
    SetMessageBoxHandler([&](const QString& t, const QString& cap, unsigned flags) {
        ++asked;
        caption = cap;
        text = t;
        EXPECT_EQ(flags & 0xF, static_cast<unsigned>(MB_OKCANCEL));
        return answer;
    });
    // The route runs north a mile west of the ship: more than three lanes off its track.
    const LatLon west = Along(start, 270.0, 1.0);
    ASSERT_NO_FATAL_FAILURE(MonitorRoute({west, Along(west, 0.0, 3.0)}, 10.0));

    // Each activation asks once, a few seconds in; the answer decides whether the operator picks the point.
    struct Case {
        const char* name;
        int answer;
        bool rejoin;
    } cases[] = {{"Cancel: no rejoining", IDCANCEL, false}, {"OK: the operator picks the point", IDOK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!RouteMonitor.RouteMonitoringOn) {
            Click(Form1->btnActivate);
            ASSERT_TRUE(testsupport::WaitUntil([] {
                Form1->iTimers1Timer1(nullptr);
                return RouteMonitor.RouteMonitoringOn;
            }));
        }
        asked = 0;
        answer = c.answer;
        RouteMonitor.RejoinRequested = false;
        ASSERT_TRUE(SecondsUntil([&] { return asked > 0; }, 10));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(caption, QStringLiteral("Rejoin the route"));
        EXPECT_EQ(text, QStringLiteral("Pick the point of the route to rejoin it from."));
        EXPECT_EQ(RouteMonitor.RejoinRequested, c.rejoin);
        // Without rejoining, monitoring ends a few seconds later, as the refused start has it.
        if (!c.rejoin) {
            ASSERT_TRUE(SecondsUntil([] { return !RouteMonitor.RouteMonitoringOn; }, 10));
        }
    }
}

TEST_F(RouteMonitorQuestionsTest, WithoutWaypointPickingNoRejoinIsAsked)
{
    int asked = 0;
    SetMessageBoxHandler([&](const QString&, const QString&, unsigned) {
        ++asked;
        return IDOK;
    });
    const LatLon west = Along(start, 270.0, 1.0);
    ASSERT_NO_FATAL_FAILURE(MonitorRoute({west, Along(west, 0.0, 3.0)}, 10.0));
    ASSERT_TRUE(SecondsUntil([] { return !RouteMonitor.RouteMonitoringOn; }, 10))
        << "the refused start ends monitoring";
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(RouteMonitor.RejoinRequested);
}

} // namespace
