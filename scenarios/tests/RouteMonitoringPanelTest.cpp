// Route monitoring as the operator meets it in the started program, the ship driven by sentences on a
// pseudo-terminal and the timers run as the program runs them (ten main cycles, then the one-second tick):
// a restart with the ship already past the route's end, the off-track alarm and the monitoring panel, the
// question when the route bar closes, the activation of a new route while another is monitored, and the
// captions of the panel's read-outs.
#include "scenarios/fixture/RouteBarFixture.h"

#include "alerts/Alarm.h"
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "routes/WpDlg.h"
#include "safety/AlarmDlg.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"

#include <QFile>
#include <QLabel>

#include <utility>

namespace {

class RouteMonitoringPanelTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
    }
    void TearDown() override
    {
        RouteBarFixture::TearDown();
        mainWindowState.PositioningRunning = false;
        OwnShipState = OwnShipSensorState{};
        ChartFollow = ChartFollowState{};
    }
    void StartSailing()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ASSERT_NO_FATAL_FAILURE(Second());
    }
    // One second of the voyage: the ship's sentences, ten main cycles, then the one-second tick.
    void Second()
    {
        ship = shipsim::Advance(ship, 1.0);
        ++clock;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, clock)));
        int cycles = 0;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            ++cycles;
            return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-6 &&
                   std::fabs(OwnShipState.longitude - ship.lonDeg) < 1e-6;
        }));
        for (; cycles < 10; ++cycles)
            Form1->iTimers1Timer1(nullptr);
        Form1->iTimers1Timer3(nullptr);
    }
    void Seconds(int n)
    {
        for (int i = 0; i < n && !HasFatalFailure(); ++i)
            Second();
    }
    // The ship at p heading `course`.
    void PutShip(LatLon p, double course)
    {
        ship.latDeg = p.lat;
        ship.lonDeg = p.lon;
        ship.courseDeg = ship.headingDeg = course;
    }
    // Picks the stored route on the chart and activates it, as the operator does, a second apart.
    void Activate(LatLon onRoute, std::int32_t id)
    {
        ASSERT_NO_FATAL_FAILURE(PickRoute(onRoute, id));
        ASSERT_NO_FATAL_FAILURE(Second());
        ASSERT_TRUE(Form1->btnActivate->isEnabled());
        Click(Form1->btnActivate);
        ASSERT_NO_FATAL_FAILURE(Seconds(2));
    }
    static std::string PanelText(const char* name)
    {
        const auto* l = Form1->WpPanel->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text().toLatin1().toStdString() : std::string("(none)");
    }
    static bool OffTrackActive() { return AlarmMgr && AlertActive(261); }
    static bool OffTrackListed()
    {
        if (!AlarmMgr)
            return false;
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == 261)
                return true;
        return false;
    }
    static bool PanelShown() { return Form1->WpPanel->isVisible(); }
    static testing::AssertionResult MessageShown(const char* line1, const char* line2)
    {
        const TForm1& f = *Form1;
        if (f.PanelMessage->isVisible() && f.PanelMessageLine1->text() == QLatin1String(line1) &&
            f.PanelMessageLine2->text() == QLatin1String(line2))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "message panel " << (f.PanelMessage->isVisible() ? "shows \"" : "hidden, \"")
               << f.PanelMessageLine1->text().toStdString() << "\" / \""
               << f.PanelMessageLine2->text().toStdString() << "\"";
    }

    PseudoTerminal pty;
    const LatLon start{58.9001333, 10.6617167};
    shipsim::ShipState ship{start.lon, start.lat, 0.0, 10.0, 0.0};
    std::time_t clock = std::time(nullptr);
};

// A restart with the ship sailed on beyond the end of the route held at exit: the final waypoint lies
// behind, so monitoring ends as it does once the final waypoint is passed, instead of aiming at the waypoint
// astern, and the message panel says so under the route's name.
TEST_F(RouteMonitoringPanelTest, RestartWithTheShipPastTheLastWaypointDoesNotAimAstern)
{
    ASSERT_NO_FATAL_FAILURE(RecordShipMmsi()); // the exit saves the settings record only for a ship
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    const LatLon w0 = Along(start, 180.0, 0.3);
    const LatLon w1 = Along(start, 0.0, 0.5);
    const std::int32_t id = StoreRoute("Northward", {w0, w1});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.25), id));
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);

    // The program closes; the ship goes on 0.6 NM beyond the last waypoint; the program starts again and
    // activates the route of the last exit by itself.
    Form1->close();
    ASSERT_TRUE(mainWindowState.ExitInProgress);
    delete Form1;
    Form1 = nullptr;
    delete AlarmDlg;
    DestroySplash();
    ResetStartupState();
    ResetRoutes();
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteBool("MenuSetup", "rt_activate", true);
    PutShip(Along(w1, 0.0, 0.6), 0.0);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    bool monitored = false;
    for (int i = 0; i < 10 && !HasFatalFailure(); ++i) {
        ASSERT_NO_FATAL_FAILURE(Second());
        monitored = monitored || RouteMonitor.RouteMonitoringOn;
        if (RouteMonitor.RouteMonitoringOn && PanelShown())
            SavePicture(Form1->WpPanel, "route_panel_restart_past_end.png");
    }
    ASSERT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(id)) << "the route of the last exit is back";
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn)
        << "aimed at " << PanelText("boxCTS") << " " << PanelText("txDTGwp") << " NM, ETA "
        << PanelText("txETA") << "; monitored at all: " << monitored;
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(AlertActive(271)) << "nothing was passed under monitoring";
    EXPECT_EQ(PrimaryRoute.count, 2) << "the route stays loaded";
    EXPECT_TRUE(MessageShown("Northward", "Final WP passed"));
}

// "Act" on a route whose end lies behind the ship, and on one a mile off: neither is monitored, and the
// message panel tells why under the route's name.
TEST_F(RouteMonitoringPanelTest, ActOnARouteNotSailedTellsWhyItIsNotMonitored)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    struct Case {
        const char* name;
        std::vector<LatLon> points;
        LatLon pick;
        const char* reason;
    };
    const LatLon astern = Along(start, 180.0, 1.0);
    const LatLon west = Along(start, 270.0, 1.3);
    const Case cases[] = {
        {"Behind", {Along(astern, 180.0, 1.0), astern}, Along(astern, 180.0, 0.5), "Final WP passed"},
        // Too far off the track: without the rejoin question nothing is said.
        {"Westerly", {west, Along(west, 0.0, 3.0)}, Along(west, 0.0, 0.5), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->HideMessagePanel();
        const std::int32_t id = StoreRoute(c.name, c.points);
        ASSERT_NO_FATAL_FAILURE(Activate(c.pick, id));
        ASSERT_NO_FATAL_FAILURE(Seconds(2));
        EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
        EXPECT_FALSE(PanelShown());
        if (c.reason)
            EXPECT_TRUE(MessageShown(c.name, c.reason));
        else
            EXPECT_FALSE(Form1->PanelMessage->isVisible());
        if (RouteMonitor.RouteMonitoringOn || PrimaryRoute.id != 0) {
            Form1->ResetRouteMonitoring();
            ASSERT_NO_FATAL_FAILURE(Second());
        }
    }
}

// A route activated far off its track is refused at its start (more than three lanes off) and monitoring
// ends a second later; the off-track alarm it raised meanwhile ends with it instead of staying up without
// any monitoring panel.
TEST_F(RouteMonitoringPanelTest, OffTrackAlarmStaysUpOnlyWhileThePanelShows)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    const LatLon west = Along(start, 270.0, 1.0);
    const std::int32_t id = StoreRoute("Westerly", {west, Along(west, 0.0, 3.0)});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(west, 0.0, 0.5), id));
    ASSERT_NO_FATAL_FAILURE(Second());
    Click(Form1->btnActivate);
    // The main cycles of the first half second: the start is refused (the end comes with the next second)
    // and the settled off-track check has raised its alarm.
    ASSERT_TRUE(
        TickUntil([] { return RouteMonitor.RouteMonitoringOn && RouteMonitor.MonitorSettleCount == 0; }));
    EXPECT_EQ(TrackControl.TrackButtonHoldOff, 3);
    ASSERT_TRUE(OffTrackActive()) << "the ship a mile off a lane of 0.2 NM";
    for (int i = 0; i < 5 && !HasFatalFailure(); ++i) {
        ASSERT_NO_FATAL_FAILURE(Second());
        EXPECT_TRUE(!OffTrackActive() || (RouteMonitor.RouteMonitoringOn && PanelShown()))
            << "second " << i << ": OFF TRACK up, monitoring " << RouteMonitor.RouteMonitoringOn << ", panel "
            << PanelShown();
    }
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn) << "the refused start ends monitoring";
    EXPECT_FALSE(Form1->PanelMessage->isVisible()) << "no rejoin question, no word";
}

// Off the track while monitored: the alarm is up and the panel reads the error out; Yes to the question
// when the route bar closes drops the route and takes the alarm down with it.
TEST_F(RouteMonitoringPanelTest, YesToStopMonitoringTakesTheOffTrackAlarmDown)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    const LatLon w1 = Along(start, 0.0, 3.0);
    const std::int32_t id = StoreRoute("Fairway", {Along(start, 180.0, 0.2), w1});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), id));
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    ASSERT_TRUE(PanelShown());
    ASSERT_FALSE(OffTrackActive());

    // Set 0.3 NM to starboard of a lane of 0.2 NM: within three lanes, off the lane.
    PutShip(Along({ship.latDeg, ship.lonDeg}, 90.0, 0.3), 0.0);
    ASSERT_NO_FATAL_FAILURE(Seconds(2));
    ASSERT_TRUE(OffTrackActive());
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(PanelText("txXTEXnm"), "m");
    SavePicture(Form1->WpPanel, "route_panel_off_track.png");

    boxes.clear();
    yesNoAnswer = IDYES;
    Click(Form1->RouteBtn);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Stop monitoring the route?"));
    EXPECT_FALSE(OffTrackActive());
    ASSERT_NO_FATAL_FAILURE(Seconds(3));
    EXPECT_FALSE(OffTrackActive());
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(PrimaryRoute.id, 0u);
    // An alarm the operator has not acknowledged stays listed as rectified until acknowledged.
    if (OffTrackListed()) {
        AlarmMgr->Acknowledge(1261, 261);
        EXPECT_FALSE(OffTrackListed());
    }
}

// "Act" writes the monitored route into its replication route file for the partner station at once, but not
// on the third unit.
TEST_F(RouteMonitoringPanelTest, ActWritesTheRouteFileForThePartnerStation)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    const QString file = home.file(QStringLiteral("Data/PrimaryRoute.lst"));
    const std::int32_t id = StoreRoute("Fairway", {Along(start, 180.0, 0.2), Along(start, 0.0, 3.0)});
    for (const bool unit3 : {true, false}) {
        SCOPED_TRACE(unit3 ? "third unit" : "partner station");
        QFile::remove(file);
        MainIniValues.Unit3Enabled = unit3;
        ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), id));
        ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
        EXPECT_EQ(QFile::exists(file), !unit3);
        if (!unit3) {
            QFile written(file);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.readAll().contains("Fairway"));
        }
        yesNoAnswer = IDYES;
        ASSERT_TRUE(Form1->ResetRouteMonitoring());
        ASSERT_NO_FATAL_FAILURE(Seconds(2));
    }
    MainIniValues.Unit3Enabled = false;

    // Route 2 is only stored: taken into its slot it is written into its own file.
    const QString second = home.file(QStringLiteral("Data/SecondaryRoute.lst"));
    QFile::remove(second);
    // The slot buttons come up once a route check's result waiting is taken, as the operator sees them.
    for (int i = 0; i < 10 && !Form1->btnR2->isEnabled() && !HasFatalFailure(); ++i)
        Second();
    ASSERT_TRUE(Form1->btnR2->isEnabled());
    Click(Form1->btnR2);
    ASSERT_EQ(CurrentRoute, &SecondaryRoute);
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 0.0, 0.5), id));
    ASSERT_NO_FATAL_FAILURE(Seconds(2));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
}

// Route danger highlighting left off outside monitoring: the activated route's check dangers are highlighted
// on the chart while it is monitored.
TEST_F(RouteMonitoringPanelTest, MonitoringHighlightsTheRouteDangers)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    struct Kept {
        bool always = std::exchange(MainIniValues.RouteHighlightAlways, false);
        int flags = std::exchange(MainIniValues.RouteHighlightFlags, 0x30000);
        ~Kept()
        {
            MainIniValues.RouteHighlightAlways = always;
            MainIniValues.RouteHighlightFlags = flags;
        }
    } kept;
    Form1->ApplyDisplaySettings();
    ASSERT_EQ(g_map->RouteHighlightFlags(), 0);
    const std::int32_t id = StoreRoute("Fairway", {Along(start, 180.0, 0.2), Along(start, 0.0, 3.0)});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), id));
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(g_map->RouteHighlightFlags(), 0x30000);

    // The operator stops monitoring: the highlighting is as before it.
    yesNoAnswer = IDYES;
    Click(Form1->RouteBtn);
    ASSERT_NO_FATAL_FAILURE(Seconds(3));
    ASSERT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(g_map->RouteHighlightFlags(), 0);
}

// The route highlight notice follows what the route highlighting depends on: the monitoring panel coming and
// going, and the alerts window's route results going with a dropped route.
TEST_F(RouteMonitoringPanelTest, RouteHighlightNoticeFollowsTheMonitoringPanelAndTheDroppedRoute)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    struct Kept {
        bool always = std::exchange(MainIniValues.RouteHighlightAlways, true);
        int flags = std::exchange(MainIniValues.RouteHighlightFlags, 0x30000);
        ~Kept()
        {
            MainIniValues.RouteHighlightAlways = always;
            MainIniValues.RouteHighlightFlags = flags;
            updateHighlightNotices();
        }
    } kept;
    const std::string areasOff =
        "Route special condition area higlights are Off.\nClick to select highlighting";
    updateHighlightNotices();
    EXPECT_TRUE(VrlNoticeStates.RouteHighlightsOff);
    EXPECT_EQ(VrlNoticeStates.RouteHighlightsHint, areasOff);
    const std::int32_t id = StoreRoute("Fairway", {Along(start, 180.0, 0.2), Along(start, 0.0, 3.0)});
    // A hold on storing waypoint edits left over in the waypoint editor ends when monitoring starts.
    ASSERT_NE(WpDlg, nullptr);
    WpDlg->storeSuppressed = 1;
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), id));
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(WpDlg->storeSuppressed, 0);
    EXPECT_FALSE(VrlNoticeStates.RouteHighlightsOff) << "the monitoring panel stands";
    yesNoAnswer = IDYES;
    Click(Form1->RouteBtn);
    ASSERT_NO_FATAL_FAILURE(Seconds(3));
    ASSERT_FALSE(RouteMonitor.RouteMonitoringOn);
    ASSERT_FALSE(PanelShown());
    EXPECT_TRUE(VrlNoticeStates.RouteHighlightsOff) << "the panel is gone";
    EXPECT_EQ(VrlNoticeStates.RouteHighlightsHint, areasOff);

    // Route highlights only with listed results: the alerts window lists the checked route's results until
    // the route is dropped (here turned round, to be checked again).
    MainIniValues.RouteHighlightAlways = false;
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 0.0, 0.5), id));
    ASSERT_NO_FATAL_FAILURE(Second());
    Click(Form1->btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(1));
    ASSERT_NO_FATAL_FAILURE(Second());
    Click(Form1->btnRtDng);
    ASSERT_TRUE(AlarmDlg && AlarmDlg->isVisible());
    ASSERT_GT(AlarmDlg->property("routeResultCount").toInt(), 0);
    EXPECT_TRUE(VrlNoticeStates.RouteHighlightsOff);
    EXPECT_EQ(VrlNoticeStates.RouteHighlightsHint, areasOff);
    ASSERT_TRUE(Form1->btnRtBack->isEnabled());
    Click(Form1->btnRtBack);
    ASSERT_FALSE(cursorModes.RouteForward);
    ASSERT_TRUE(AlarmDlg->isVisible());
    EXPECT_EQ(AlarmDlg->property("routeResultCount").toInt(), 0);
    EXPECT_FALSE(VrlNoticeStates.RouteHighlightsOff) << "no route results are highlighted any more";
}

// The route bar's Route button asks before it drops the monitored route and No keeps both; OK closes the
// bar and leaves the route monitored without a question.
TEST_F(RouteMonitoringPanelTest, ClosingTheRouteBar)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    const std::int32_t id = StoreRoute("Fairway", {Along(start, 180.0, 0.2), Along(start, 0.0, 3.0)});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), id));
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    TForm1& f = *Form1;

    boxes.clear();
    yesNoAnswer = IDNO;
    Click(f.RouteBtn);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Stop monitoring the route?"));
    EXPECT_TRUE(f.RouteBar->isVisible());
    ASSERT_NO_FATAL_FAILURE(Seconds(2));
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(id));

    boxes.clear();
    Click(f.btnRtOk);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(f.RouteBar->isVisible());
    ASSERT_NO_FATAL_FAILURE(Seconds(2));
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_TRUE(PanelShown());
    SavePicture(&f, "route_monitored_bar_closed.png");
}

// Another route is monitored; the operator picks a new one (Yes to stopping the old) and activates it.
TEST_F(RouteMonitoringPanelTest, ActOnANewRouteWhileAnotherIsMonitored)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    TForm1& f = *Form1;
    const std::int32_t first = StoreRoute("First", {Along(start, 180.0, 0.2), Along(start, 0.0, 3.0)});
    const LatLon b0 = Along(start, 0.0, 0.1);
    const LatLon b1 = Along(b0, 60.0, 3.0);
    const std::int32_t second = StoreRoute("Second", {b0, b1});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), first));
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);

    struct Case {
        const char* name;
        int secondsBetween; // between the pick and Act
    } cases[] = {{"at once", 0}, {"a second later", 1}, {"seconds later", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool firstMonitored = PrimaryRoute.id == static_cast<std::uint32_t>(first);
        const std::int32_t next = firstMonitored ? second : first;
        const LatLon on = firstMonitored ? Along(b0, 60.0, 0.5) : Along(start, 0.0, 0.6);
        if (!RouteMonitor.RouteMonitoringOn)
            ADD_FAILURE() << "not monitored before the pick";
        // The pick button waits for the activation's route check to come back.
        for (int i = 0; i < 5 && !f.btnPickRt->isEnabled(); ++i)
            ASSERT_NO_FATAL_FAILURE(Second());
        ASSERT_TRUE(f.btnPickRt->isEnabled());
        boxes.clear();
        yesNoAnswer = IDYES;
        ASSERT_NO_FATAL_FAILURE(PickRoute(on, next));
        EXPECT_EQ(boxes.size(), 1u) << "the question for the monitored route";
        ASSERT_NO_FATAL_FAILURE(Seconds(c.secondsBetween));
        Click(f.btnActivate);
        ASSERT_NO_FATAL_FAILURE(Seconds(3));
        EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(next));
        EXPECT_EQ(PanelText("pnRouteName"), next == second ? "Second" : "First");
    }
}

// The read-outs of the monitoring panel carry their captions, and units where their texts have none.
TEST_F(RouteMonitoringPanelTest, PanelReadoutsCarryCaptionsAndUnits)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    const LatLon w1 = Along(start, 0.0, 1.5);
    const std::int32_t id = StoreRoute("Panel", {Along(start, 180.0, 0.2), w1, Along(w1, 90.0, 1.0)});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.5), id));
    ASSERT_TRUE(PanelShown());
    struct Case {
        const char* label;
        const char* text;
    } cases[] = {
        {"lbCTS2", "Next"},   {"lbDTGwp", "To WOL"}, {"lbDTGwpNm", "NM"}, {"lbDTGend", "To ETA wp"},
        {"lbDTGendNm", "NM"}, {"lbTTG", "TTG"},      {"lbXTE", "XTE"},    {"lbDev", "Dev."},
    };
    for (const Case& c : cases) {
        const auto* l = Form1->WpPanel->findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(l, nullptr) << c.label;
        EXPECT_EQ(l->text().toStdString(), c.text) << c.label;
        EXPECT_TRUE(l->isVisible()) << c.label;
    }
    // The read-outs keep their own texts.
    EXPECT_EQ(PanelText("txDTGwp"), RouteMonitorShared.RoutePanel.dtgWaypoint);
    EXPECT_EQ(PanelText("txDTGend"), RouteMonitorShared.RoutePanel.dtgEnd);
    EXPECT_EQ(PanelText("txXTE"), RouteMonitorShared.RoutePanel.xte);
    SavePicture(Form1->WpPanel, "route_panel_captions.png");
    QTest::mouseClick(Form1->WpPanel->findChild<QLabel*>(QStringLiteral("txDTGwp")), Qt::LeftButton);
    SavePicture(Form1->WpPanel, "route_panel_captions_compact.png");
}

} // namespace
