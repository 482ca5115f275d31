// The alert checks at the end of a monitoring step: thresholds and hysteresis, the track-control start
// check, the change-course warnings with their escalation, and the course difference.
#include "routes/RouteMonitoring.h"
#include "routes/tests/RouteTestSupport.h"
#include "state/RouteRecords.h"

#include "alerts/AlarmManager.h"
#include "sensors/OutputSettings.h"
#include "sensors/TrackControlState.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cstring>

namespace {

// Key and id must both match and the entry must still be Active, so an alert that is listed but
// cleared reads as absent.
bool ActiveAlert(const AlarmManager& alarms, int key, int id)
{
    for (const TAlarm& a : alarms.Alerts)
        if (a.Key == key && a.Id == id && a.Active)
            return true;
    return false;
}

// The checks work on global records, so the fixture sets the ones they use to a known state before
// each test and lends them an alert manager of its own.
class RouteAlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setup values start at zero, so a test has to set the ones its check depends on.
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        SetupParameters.tc_ap_type = 3;
        // The checks raise alerts through this global pointer. It points into the fixture, which
        // is why TearDown takes it back before alarms_ is destroyed.
        AlarmMgr = &alarms_;
        OutputSettings.TrackControlAvailable = false;
        RouteMonitorShared.RouteMonitorSettings = RouteMonitorSettingsRecord{};
        routetest::MakeRoute(PrimaryRoute, {{58.90, 10.66}, {58.95, 10.66}, {58.95, 10.76}});
        // A leg's course is stored with the waypoint the leg starts from: north from waypoint 0,
        // then east from waypoint 1.
        PrimaryRoute.wp[0].course = 0.0f;
        PrimaryRoute.wp[1].course = 90.0f;
        RouteMonitor.ToWaypoint = 1;
        RouteMonitor.InTurn = false;
        // A count above zero holds the off-track alert back, so it has to be zero for the
        // threshold tests.
        RouteMonitor.MonitorSettleCount = 0;
        mainWindowState.PositioningRunning = true;
        RouteCommand.StandbyModeTicked = false;
        RouteMonitor.OffTrackRaised = RouteMonitor.EarlyWarningSent = RouteMonitor.LastWarningSent =
            RouteMonitor.FinalWarningSent = RouteMonitor.CourseDiffRaised = false;
        RouteMonitor.TcStartCheck = 0;
        TrackControl.TrackButtonHoldOff = 0;
        TrackControl.AutopilotSteeringMode = 0;
    }
    void TearDown() override { AlarmMgr = nullptr; }

    AlarmManager alarms_;
};

// The steps depend on their order. 0.10 / 0.98 is about 0.1020 and 0.10 / 1.02 about 0.0980;
// between them the last state holds, so 0.0990 stays raised after 0.1025, while 0.1010 stays clear
// after 0.0975. The step at -0.1030 shows that the size counts, not the side.
TEST_F(RouteAlertsTest, OffTrackComesAboveTheLaneOver098AndGoesBelowItOver102)
{
    struct Step {
        double xte;
        bool raised;
    };
    // Lane 0.10 NM: raised above 0.10 / 0.98, cleared below 0.10 / 1.02.
    for (const Step& s : {Step{0.1015, false}, Step{0.1025, true}, Step{0.0990, true}, Step{-0.1030, true},
                          Step{0.0975, false}, Step{0.1010, false}}) {
        RouteMonitor.Xte = s.xte;
        // The lane is passed in hundredths of a nautical mile: 10 is 0.10 NM.
        OffTrackCheck(10);
        EXPECT_EQ(RouteMonitor.OffTrackRaised, s.raised) << s.xte;
        EXPECT_EQ(ActiveAlert(alarms_, 1261, 261), s.raised) << s.xte;
    }
    // Raised once more, so that the standby check below has an alert to clear while the error
    // itself stays at 0.2 NM.
    RouteMonitor.Xte = 0.2;
    OffTrackCheck(10);
    ASSERT_TRUE(RouteMonitor.OffTrackRaised);
    RouteCommand.StandbyModeTicked = true;
    OffTrackCheck(10);
    EXPECT_FALSE(RouteMonitor.OffTrackRaised);
    EXPECT_FALSE(ActiveAlert(alarms_, 1261, 261));
    RouteCommand.StandbyModeTicked = false;
    // Standby is off again and 0.2 NM is still outside the lane, so the settle count alone keeps
    // the alert from coming back.
    RouteMonitor.MonitorSettleCount = 3;
    OffTrackCheck(10);
    EXPECT_FALSE(RouteMonitor.OffTrackRaised);
}

// The allowed error grows with tc_lane_delta: 0.35 NM is too far out at 2 and 3, but within the
// limit at 5. Acceptance ends the check; refusal leaves it pending and sets the button hold-off to
// 3.
TEST_F(RouteAlertsTest, TrackControlStartRefusedOrAcceptedByTheLaneDelta)
{
    OutputSettings.TrackControlAvailable = true;
    SetupParameters.tc_ap_type = 0;
    struct Case {
        int delta;
        bool accepted;
    };
    for (const Case& c : {Case{3, false}, Case{2, false}, Case{5, true}}) {
        SetupParameters.tc_lane_delta = static_cast<std::uint8_t>(c.delta);
        RouteMonitor.Xte = 0.35;
        RouteMonitor.TcStartCheck = 1;
        // A refused case leaves 3 here, which would make the accepted case after it look refused.
        TrackControl.TrackButtonHoldOff = 0;
        TrackControlStartCheck(10);
        EXPECT_EQ(RouteMonitor.TcStartCheck == 0, c.accepted) << c.delta;
        EXPECT_EQ(TrackControl.TrackButtonHoldOff == 3, !c.accepted) << c.delta;
    }
    // With the operator's question the check ends; a yes asks for the rejoin.
    SetupParameters.select_wp_access = true;
    // A delta of 3 refuses the 0.35 NM left over from the loop, so the check reaches the
    // operator's question.
    SetupParameters.tc_lane_delta = 3;
    RouteMonitor.RejoinRequested = false;
    RouteMonitorHooks hooks;
    hooks.askRejoinRoute = [] { return true; };
    SetRouteMonitorHooks(hooks);
    RouteMonitor.TcStartCheck = 1;
    TrackControlStartCheck(10);
    EXPECT_EQ(RouteMonitor.TcStartCheck, 0);
    EXPECT_TRUE(RouteMonitor.RejoinRequested);
    // The hooks outlive the test, so they are emptied for the tests that follow.
    SetRouteMonitorHooks({});
}

TEST_F(RouteAlertsTest, WarningTimesFromTheSettings)
{
    // The same setting means different times for different types, and some settings share a
    // result: for type 2 both 3 and 4 give 360 s and 30 s.
    struct Case {
        int type, warning, early, last;
    };
    for (const Case& c : {Case{0, 2, 180, 40}, Case{1, 4, 300, 60}, Case{0, 0, 60, 30}, Case{2, 3, 360, 30},
                          Case{2, 4, 360, 30}, Case{3, 0, 180, 30}}) {
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.type);
        SetupParameters.tc_warning = static_cast<std::uint8_t>(c.warning);
        ApplyRouteMonitorStartup();
        EXPECT_EQ(RouteMonitor.EarlyWarningSeconds, c.early) << c.type << "/" << c.warning;
        EXPECT_EQ(RouteMonitor.LastWarningSeconds, c.last) << c.type << "/" << c.warning;
    }
}

// The argument is the time to go in hours, hence the division by 3600. Type 0 with setting 2 gives
// limits of 180 s and 40 s, so 200 s is too early, 179 s sends the early warning and 39.5 s the
// last one. A negative time sends nothing.
TEST_F(RouteAlertsTest, EarlyWarningThenEscalationWhileUnacknowledged)
{
    OutputSettings.TrackControlAvailable = true;
    SetupParameters.tc_ap_type = 0;
    SetupParameters.tc_warning = 2;
    SetupParameters.alarm_wp = true;
    ApplyRouteMonitorStartup();
    ChangeCourseWarnings(200.0 / 3600.0);
    EXPECT_FALSE(RouteMonitor.EarlyWarningSent);
    ChangeCourseWarnings(-1.0); // no SOG
    EXPECT_FALSE(RouteMonitor.EarlyWarningSent);
    ChangeCourseWarnings(179.0 / 3600.0);
    EXPECT_TRUE(RouteMonitor.EarlyWarningSent);
    EXPECT_TRUE(ActiveAlert(alarms_, 1, 540));
    ChangeCourseWarnings(39.5 / 3600.0);
    EXPECT_TRUE(RouteMonitor.LastWarningSent);
    // Still unacknowledged: it becomes "New WP" instead of a second warning.
    EXPECT_FALSE(ActiveAlert(alarms_, 1, 541));
    EXPECT_TRUE(ActiveAlert(alarms_, 1, 262));

    // Second round with the flags cleared by hand: 100 s brings the early warning back. This time
    // it is acknowledged, so 30 s gives the ordinary last warning 541 and not the escalation.
    RouteMonitor.EarlyWarningSent = RouteMonitor.LastWarningSent = false;
    alarms_.Acknowledge(1, 262);
    ChangeCourseWarnings(100.0 / 3600.0);
    alarms_.Acknowledge(1, 540);
    ChangeCourseWarnings(30.0 / 3600.0);
    EXPECT_TRUE(ActiveAlert(alarms_, 1, 541));
}

// The difference is taken the short way round north: heading 272 is 88 degrees off course 0 and
// clears the alert, 268 is 92 degrees off and raises it. Heading 89 lies between the two limits
// and keeps the raised state.
TEST_F(RouteAlertsTest, CourseDifferenceWithHysteresis)
{
    OutputSettings.TrackControlAvailable = true;
    SetupParameters.tc_ap_type = 2;
    ApplyRouteMonitorStartup();
    ASSERT_TRUE(RouteMonitorShared.RouteMonitorSettings.offCourseAlarmEnabled);
    TrackControl.AutopilotSteeringMode = 'T';
    struct Step {
        double heading;
        bool raised;
    };
    // Leg course 0, limit 90: raised above about 91.8, cleared below about 88.2.
    for (const Step& s : {Step{91.5, false}, Step{92.0, true}, Step{89.0, true}, Step{-88.0 + 360.0, false},
                          Step{268.0, true}}) {
        CourseDifferenceCheck(s.heading);
        EXPECT_EQ(RouteMonitor.CourseDiffRaised, s.raised) << s.heading;
        EXPECT_EQ(ActiveAlert(alarms_, 1563, 563), s.raised) << s.heading;
    }
    // Heading 268 is still 92 degrees off the leg, but in a turn the heading is expected to leave
    // the leg course, so the alert is dropped.
    RouteMonitor.InTurn = true;
    CourseDifferenceCheck(268.0);
    EXPECT_FALSE(RouteMonitor.CourseDiffRaised);
}

// The flags carry the hysteresis, so they must follow the error even when there is no manager to
// show an alert.
TEST_F(RouteAlertsTest, NoAlertManagerStillMovesTheFlags)
{
    AlarmMgr = nullptr;
    RouteMonitor.Xte = 0.5;
    OffTrackCheck(10);
    EXPECT_TRUE(RouteMonitor.OffTrackRaised);
    RouteMonitor.Xte = 0.0;
    OffTrackCheck(10);
    EXPECT_FALSE(RouteMonitor.OffTrackRaised);
}

TEST_F(RouteAlertsTest, SeenCriticalPointIsMarkedThroughTheAlertManagerLink)
{
    AlarmManagerLinks links;
    FillRouteAlarmLinks(links);
    ASSERT_TRUE(links.routePointInfoSeen);
    // The link marks the waypoint with this index and then sets it back to 0, which stands for no
    // point waiting. A further call with 0 therefore changes nothing here.
    RouteMonitor.LastCriticalPoint = 502;
    PrimaryRoute.wp[502].cpAlerted = 0;
    links.routePointInfoSeen();
    EXPECT_EQ(PrimaryRoute.wp[502].cpAlerted, 1);
    EXPECT_EQ(RouteMonitor.LastCriticalPoint, 0);
    RouteMonitor.LastCriticalPoint = 0;
    links.routePointInfoSeen();
    EXPECT_EQ(RouteMonitor.LastCriticalPoint, 0);
}

// The search runs from ToWaypoint towards the end. With a stay at waypoint 2 it finds 2 when
// started from 1, but from 3 the stay is already behind and the last waypoint, 4, is returned.
TEST_F(RouteAlertsTest, FirstActiveWaypointIsTheFirstWithAStayElseTheLast)
{
    routetest::MakeRoute(PrimaryRoute,
                         {{58.90, 10.66}, {58.95, 10.66}, {58.95, 10.76}, {59.0, 10.76}, {59.1, 10.76}});
    RouteMonitor.ToWaypoint = 1;
    EXPECT_EQ(FirstActiveWaypoint(), 4);
    PrimaryRoute.wp[2].delay = 30;
    EXPECT_EQ(FirstActiveWaypoint(), 2);
    RouteMonitor.ToWaypoint = 3;
    EXPECT_EQ(FirstActiveWaypoint(), 4);
    RouteMonitor.ToWaypoint = 900; // clamped and written back
    // Called for its side effect on ToWaypoint; the result is not looked at.
    FirstActiveWaypoint();
    EXPECT_EQ(RouteMonitor.ToWaypoint, 499);
}

// Starting without activation still prepares the route: it goes from edited to ready and gets its
// rates of turn. 10 kn on a 0.20 NM radius is 50 radians an hour, or about 47.7 degrees a minute,
// stored in tenths and cut to 477.
TEST_F(RouteAlertsTest, WithoutActivationTheRouteIsOnlyReady)
{
    mainWindowState.InitialsLoaded = true;
    RouteMonitor.RouteMonitoringOn = false;
    RouteMonitor.RejoinRequested = false;
    bool activate = false;
    SetupParameters.rt_activate = false;
    CurrentRoute = &PrimaryRoute;
    PrimaryRoute.mode = kRouteEdited;
    StartRouteMonitoring(activate);
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_EQ(PrimaryRoute.mode, kRouteReady);
    // The rate of turn of each waypoint from its own leg speed and turn radius: 10 kn, 0.20 NM.
    EXPECT_EQ(PrimaryRoute.wp[1].rot, static_cast<int>(10.0 * 10.0 * 57.2957795 / 0.2 / 60.0));
}

TEST_F(RouteAlertsTest, MainIniSettingsAreReadWithTheirUnits)
{
    testsupport::TempProgramFolder home;
    const QString ini = home.file("Corvana.ini");
    {
        // The inner block closes the stream, so the text is on disk before the settings are read.
        std::ofstream out(ini.toStdString());
        out << "[Setup]\r\ntrack_course_as_cts=1\r\nemri_cts_smooth_distance=25\r\noff_course_alarm_limit="
               "455\r\n"
               "unit_3=1\r\n";
    }
    LoadRouteMonitorSettings(ini);
    EXPECT_TRUE(RouteMonitorShared.RouteMonitorSettings.trackCourseAsCts);
    // The file holds whole numbers: 25 hundredths become 0.25 and, below, 455 tenths become 45.5.
    EXPECT_DOUBLE_EQ(RouteMonitorShared.RouteMonitorSettings.ctsSmoothDistance, 0.25);
    EXPECT_DOUBLE_EQ(RouteMonitorShared.RouteMonitorSettings.courseDiffLimit, 45.5);
    EXPECT_FALSE(RouteMonitorShared.RouteMonitorSettings.offCourseAlarmEnabled);
    EXPECT_TRUE(RouteMonitorShared.RouteMonitorSettings.unit3);
    // A missing file keeps the defaults of the limit: 90 degrees.
    RouteMonitorShared.RouteMonitorSettings = RouteMonitorSettingsRecord{};
    // The record was reset just before, so the 45.5 from the first file cannot linger and hide a
    // missing default.
    LoadRouteMonitorSettings(home.file("missing.ini"));
    EXPECT_DOUBLE_EQ(RouteMonitorShared.RouteMonitorSettings.courseDiffLimit, 90.0);
}

// Values of zero or below are replaced, here 0 by 100 and -3 by 20, while the usable 25 is kept.
// Both routes then take over the resulting values.
TEST_F(RouteAlertsTest, StartUpDefaultsOfTheRoutes)
{
    SetupParameters.wp_spd_std = 0;
    SetupParameters.wp_index_std = 25;
    SetupParameters.wp_turn_std = -3;
    ApplyRouteSettingDefaults();
    EXPECT_EQ(SetupParameters.wp_spd_std, 100);
    EXPECT_EQ(SetupParameters.wp_index_std, 25);
    EXPECT_EQ(SetupParameters.wp_turn_std, 20);
    for (const R_typ* route : {&PrimaryRoute, &SecondaryRoute}) {
        EXPECT_EQ(route->defaultSpeed, 100);
        EXPECT_EQ(route->defaultLane, 25);
        EXPECT_EQ(route->defaultTurnRadius, 20);
        EXPECT_EQ(route->drawScaleStep, 6);
    }
}

} // namespace
