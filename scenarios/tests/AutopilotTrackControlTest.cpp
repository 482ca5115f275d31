// The autopilot panel of a started program: the ship (driven through one pseudo-terminal) sails a monitored
// route while the autopilot (the simulator's logic behind a second pseudo-terminal) reports its mode. The
// operator hands steering to the track control with the panel's Track button and takes it back with
// Heading; the track-control and steering sentences go out on the autopilot's port; an autopilot that falls
// silent raises its alert and shows the panel offline; a handover the ship is not ready for is refused with
// its reasons.
#include "scenarios/fixture/RouteBarFixture.h"

#include "alerts/AlarmManager.h"
#include "common/NavGeometry.h"
#include "devtools/autopilotsim/Autopilot.h"
#include "sensors/SensorSlot.h"
#include "sensors/TrackControlState.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUdpSocket>

namespace {

class AutopilotTrackControlTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ResetTrackControlState();
        ASSERT_TRUE(shipPty.IsValid() && autopilotPty.IsValid());
        std::string error;
        PrepareDemoHome();
        ASSERT_TRUE(demohome::ConfigureSurroundingSensors(home.path(), shipPty.SlavePath(), &error)) << error;
    }
    void TearDown() override
    {
        ResetTrackControlState();
        RouteBarFixture::TearDown();
    }
    // The autopilot on COM4 as the demo sets it up, of the given type; `xmit` its sentence output bits.
    void ConfigureAutopilot(int type, std::int32_t xmit = 0)
    {
        std::string error;
        ASSERT_TRUE(demohome::ConfigureAutopilot(home.path(), autopilotPty.SlavePath(), &error)) << error;
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "port_xmit_4", xmit);
        ini.WriteInteger("Setup", "tc_ap_type", type);
        ini.WriteInteger("Setup", "tc_speed_min", 3);
        ini.WriteInteger("Setup", "tc_crs_delta", 20);
        ini.WriteInteger("Setup", "tc_lane_delta", 2);
        ini.WriteBool("Setup", "tc_class_AW", false); // no second heading sensor here
    }

    // One second of the voyage: the ship's sentences (and the autopilot's status while it talks) are read
    // by the main cycle, then the one-second tick runs.
    void Second()
    {
        ship = shipsim::Advance(ship, 1.0);
        ++seconds;
        ASSERT_TRUE(shipPty.Write(shipsim::Sentences(ship, t0 + seconds) +
                                  shipsim::SurroundingSentences(ship, shipsim::Surroundings{})));
        if (autopilotTalks) {
            ASSERT_TRUE(autopilotPty.Write(autopilot.Status()));
        }
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            Form1->iTimers1Timer1(nullptr);
            Listen();
            return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-5 &&
                   (!autopilotTalks || SensorData.SensorDataAge[kAgeAutopilotStatus] == 20);
        }));
        Form1->iTimers1Timer3(nullptr);
    }
    // What the program sent to the autopilot so far; the autopilot takes it as it comes.
    void Listen()
    {
        const std::string bytes = autopilotPty.Read(4096, 10);
        sent += bytes;
        autopilot.Take(bytes);
    }
    // Runs main cycles until a whole sentence beginning with `start` arrived at or after `from`; its text
    // without the line end, empty when none came.
    std::string SentenceFrom(const std::string& start, std::size_t& from)
    {
        std::string found;
        testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            Listen();
            const std::size_t at = sent.find(start, from);
            const std::size_t end = at == std::string::npos ? at : sent.find("\r\n", at);
            if (end == std::string::npos)
                return false;
            found = sent.substr(at, end - at);
            from = end;
            return true;
        });
        return found;
    }
    // Seconds until `done` holds, at most `most`.
    bool SecondsUntil(const std::function<bool()>& done, int most = 60)
    {
        for (int i = 0; i < most && !done(); ++i)
            Second();
        return done();
    }

    // The ship on a monitored route from where it stands: 1 NM north-west, then 1 NM north.
    void SailMonitoredRoute(double speedKn = 10.0)
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ship = {start.lon, start.lat, 315.0, speedKn, 315.0};
        t0 = std::time(nullptr);
        ASSERT_NO_FATAL_FAILURE(Second());
        wp1 = Along(start, 315.0, 1.0);
        const LatLon wp2 = Along(wp1, 0.0, 1.0);
        const std::int32_t id = StoreRoute("Coastal", {start, wp1, wp2});
        ASSERT_NO_FATAL_FAILURE(PickRoute(Along(wp1, 0.0, 0.5), id));
        ASSERT_NO_FATAL_FAILURE(Second());
        Click(Form1->btnActivate);
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            Form1->iTimers1Timer1(nullptr);
            Listen();
            return RouteMonitor.RouteMonitoringOn;
        }));
        ASSERT_EQ(RouteMonitor.ToWaypoint, 1);
    }

    static std::string Body(const std::string& sentence) { return sentence.substr(0, sentence.find('*')); }
    static std::vector<std::string> Fields(const std::string& sentence)
    {
        std::vector<std::string> fields;
        const std::string body = Body(sentence);
        std::size_t from = 0;
        for (std::size_t comma; (comma = body.find(',', from)) != std::string::npos; from = comma + 1)
            fields.push_back(body.substr(from, comma - from));
        fields.push_back(body.substr(from));
        return fields;
    }
    std::string BoxTexts() const
    {
        std::string text;
        for (const RecordedBox& b : boxes)
            text += "[" + b.text.toStdString() + "] ";
        return text;
    }
    // Seconds until the ship's course over ground is taken up again by monitoring (it starts from 0).
    void SettleOnTheLeg()
    {
        ASSERT_TRUE(SecondsUntil([] { return std::fabs(RouteMonitor.MonitorOutput.deviation) < 5.0f; }))
            << "deviation " << RouteMonitor.MonitorOutput.deviation << " cog " << OwnShipState.cog << " on "
            << RouteMonitor.RouteMonitoringOn;
    }
    static bool Active(int id)
    {
        return std::any_of(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(),
                           [id](const TAlarm& a) { return a.Id == id && a.Active; });
    }

    PseudoTerminal shipPty;
    PseudoTerminal autopilotPty;
    autopilotsim::Autopilot autopilot;
    bool autopilotTalks = true;
    std::string sent;
    const LatLon start{58.9001333, 10.6617167};
    LatLon wp1;
    shipsim::ShipState ship;
    std::time_t t0 = 0;
    int seconds = 0;
};

TEST_F(AutopilotTrackControlTest, TrackButtonHandsTheRouteToTheAutopilotAndHeadingTakesItBack)
{
    ConfigureAutopilot(0);
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    TForm1& f = *Form1;
    ASSERT_TRUE(f.ApPanel->isVisible());

    // Monitoring tells the autopilot the lane of the leg (0.20 NM), once.
    std::size_t at = 0;
    EXPECT_EQ(SentenceFrom("$EIHTD", at) + "\r\n", autopilotsim::WithChecksum("EIHTD,,,,,,,,,,,0.20,,,,,,"));
    EXPECT_DOUBLE_EQ(autopilot.Lane(), 0.20);

    // The autopilot reports heading control: the panel shows it, and Track is offered.
    ASSERT_TRUE(SecondsUntil([&] { return f.btnApTrack->isEnabled(); }));
    EXPECT_EQ(TrackControl.TrackControlMode, 'C');
    EXPECT_EQ(f.pnApMode->text(), QStringLiteral("Heading ctrl"));
    EXPECT_FALSE(f.btnApHdg->isEnabled());

    // Track: the mode request goes out and the autopilot takes over the route.
    ASSERT_NO_FATAL_FAILURE(SettleOnTheLeg());
    at = sent.size();
    QTest::mouseClick(f.btnApTrack, Qt::LeftButton);
    for (const RecordedBox& b : boxes)
        ADD_FAILURE() << b.text.toStdString();
    EXPECT_EQ(TrackControl.TrackRequestCountdown.load(), 30);
    EXPECT_EQ(SentenceFrom("$PANZCRQ", at) + "\r\n", autopilotsim::WithChecksum("PANZCRQ,T,,,"));
    EXPECT_EQ(autopilot.Mode(), 'T');
    ASSERT_TRUE(SecondsUntil([] { return TrackControl.TrackControlMode == 'T'; }));
    EXPECT_EQ(f.pnApMode->text(), QStringLiteral("Track control"));
    EXPECT_EQ(TrackControl.AutopilotPanelHighlight, 1);
    EXPECT_TRUE(f.btnApHdg->isEnabled());
    EXPECT_FALSE(f.btnApTrack->isEnabled());

    SavePicture(f.ApPanel, "autopilot_panel_track.png");

    // Heading, from the operator: the request goes out and the autopilot returns to heading control.
    at = sent.size();
    QTest::mouseClick(f.btnApHdg, Qt::LeftButton);
    EXPECT_EQ(TrackControl.HeadingRequestCountdown.load(), 20);
    EXPECT_EQ(TrackControl.OperatorHandoverCountdown, 5);
    EXPECT_EQ(Body(SentenceFrom("$PANZCRQ", at)), "$PANZCRQ,C,,,");
    EXPECT_EQ(autopilot.Mode(), 'C');
    ASSERT_TRUE(SecondsUntil([] { return TrackControl.TrackControlMode == 'C'; }));
    EXPECT_EQ(f.pnApMode->text(), QStringLiteral("Heading ctrl"));
    EXPECT_EQ(TrackControl.AutopilotPanelHighlight, 0);
    EXPECT_FALSE(f.btnApHdg->isEnabled());
    EXPECT_FALSE(Active(560)) << "an operator's handover is no track-control stop";
    SavePicture(&f, "autopilot_main_window.png");
}

TEST_F(AutopilotTrackControlTest, SilentAutopilotInTrackModeRaisesItsAlertAndGoesOffline)
{
    ConfigureAutopilot(0);
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    TForm1& f = *Form1;
    ASSERT_TRUE(SecondsUntil([&] { return f.btnApTrack->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(SettleOnTheLeg());
    QTest::mouseClick(f.btnApTrack, Qt::LeftButton);
    ASSERT_TRUE(SecondsUntil([] { return TrackControl.TrackControlMode == 'T'; })) << BoxTexts();
    ASSERT_FALSE(Active(270));

    // The autopilot stops talking: 20 seconds later its data is lost.
    autopilotTalks = false;
    ASSERT_TRUE(SecondsUntil([] { return SensorData.SensorDataAge[kAgeAutopilotStatus] < 0; }, 25));
    EXPECT_TRUE(Active(270)) << "autopilot data lost";
    EXPECT_TRUE(Active(560)) << "track control stopped";
    EXPECT_EQ(TrackControl.TrackControlMode, '-');
    EXPECT_EQ(f.pnApMode->text(), QStringLiteral("Offline"));
    EXPECT_FALSE(f.btnApTrack->isEnabled());
    EXPECT_FALSE(f.btnApHdg->isEnabled());
    EXPECT_EQ(TrackControl.AutopilotSetCourse, -1.0f);
    SavePicture(f.ApPanel, "autopilot_panel_offline.png");
}

// Each output pass steers the ANZ autopilot along the monitored leg: APB, the cross-track sentence and the
// ship's fix go out on the autopilot's port.
TEST_F(AutopilotTrackControlTest, SteeringSentencesGoToTheAnzAutopilotEachPass)
{
    ConfigureAutopilot(0);
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    std::size_t at = 0;
    const std::string apb = SentenceFrom("$EIAPB", at);
    ASSERT_FALSE(apb.empty()) << sent;
    const std::vector<std::string> f = Fields(apb);
    ASSERT_EQ(f.size(), 15u) << apb;
    EXPECT_EQ(f[1], "A");
    EXPECT_EQ(f[8], "315.0") << "course of the leg";
    EXPECT_EQ(f[10], "2") << "the To waypoint's number";
    const std::string xtd = SentenceFrom("$PANZXTD", at);
    ASSERT_FALSE(xtd.empty()) << sent;
    EXPECT_EQ(Fields(xtd).size(), 5u) << xtd;
    EXPECT_EQ(Fields(xtd)[1], "A");
}

// The ESS autopilot gets its course, turn data and cross-track sentences while a track request runs.
TEST_F(AutopilotTrackControlTest, SteeringSentencesGoToTheEssAutopilotWhileTrackIsRequested)
{
    ConfigureAutopilot(1);
    autopilotTalks = false;
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    TForm1& f = *Form1;
    ASSERT_TRUE(
        autopilotPty.Write(autopilotsim::WithChecksum("PESSD,1.0,A,2.0,A,3.0,A,4.0,A,A,L,G,I,C,0,0,0")));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return f.btnApTrack->isEnabled();
    }));
    ASSERT_NO_FATAL_FAILURE(SettleOnTheLeg());
    QTest::mouseClick(f.btnApTrack, Qt::LeftButton);
    ASSERT_EQ(TrackControl.TrackRequestCountdown.load(), 30) << BoxTexts();
    std::size_t at = sent.size();
    const std::string pessa = SentenceFrom("$PESSA", at);
    ASSERT_FALSE(pessa.empty()) << sent;
    const std::string pessd = SentenceFrom("$PESSD", at);
    const std::string pessx = SentenceFrom("$PESSX", at);
    // The route's default turn radius; heading control asked of the operator; no turn.
    char radius[16];
    std::snprintf(radius, sizeof radius, "%.2f", PrimaryRoute.defaultTurnRadius * 0.01);
    EXPECT_EQ(Body(pessd), "$PESSD,,," + std::string(radius) + ",N,,,,,,R,G,I,C,2000,,0000") << pessd;
    // Cross-track error in metres, then the course of the leg after the To waypoint (north).
    ASSERT_EQ(Fields(pessx).size(), 5u) << pessx;
    EXPECT_EQ(Fields(pessx)[2], "R");
    EXPECT_EQ(Fields(pessx)[3], "000.0");
}

TEST_F(AutopilotTrackControlTest, TrackIsRefusedWithItsReasonsAndNothingIsSent)
{
    ConfigureAutopilot(0);
    // 2 kn, below the 3 kn track control needs.
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute(2.0));
    TForm1& f = *Form1;
    ASSERT_TRUE(SecondsUntil([&] { return f.btnApTrack->isEnabled(); }));
    const std::size_t before = sent.size();
    QTest::mouseClick(f.btnApTrack, Qt::LeftButton);
    ASSERT_GE(boxes.size(), 2u) << BoxTexts();
    EXPECT_EQ(boxes.front().text, QStringLiteral("The speed is below the track control minimum."));
    EXPECT_EQ(boxes.back().text, QStringLiteral("Track control cannot be started."));
    for (const RecordedBox& b : boxes) {
        EXPECT_EQ(b.caption, QStringLiteral("Track Control"));
        EXPECT_EQ(b.flags & MB_ICONWARNING, static_cast<unsigned>(MB_ICONWARNING));
    }
    EXPECT_EQ(TrackControl.TrackRequestCountdown.load(), 0);
    ASSERT_NO_FATAL_FAILURE(Second());
    EXPECT_EQ(sent.find("$PANZCRQ", before), std::string::npos);
    EXPECT_EQ(autopilot.Mode(), 'C');
}

TEST_F(AutopilotTrackControlTest, EssAutopilotIsAskedForItsModeKeys)
{
    // The ESS autopilot's status is written by the test where it matters.
    ConfigureAutopilot(1);
    autopilotTalks = false;
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    TForm1& f = *Form1;
    // Ready in heading control ("ALGIC") with the route monitored: Track is offered.
    ASSERT_TRUE(
        autopilotPty.Write(autopilotsim::WithChecksum("PESSD,1.0,A,2.0,A,3.0,A,4.0,A,A,L,G,I,C,0,0,0")));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return f.btnApTrack->isEnabled();
    }));
    EXPECT_EQ(f.pnApMode->text(), QStringLiteral("HEADING"));
    ASSERT_NO_FATAL_FAILURE(SettleOnTheLeg());
    QTest::mouseClick(f.btnApTrack, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u) << BoxTexts();
    EXPECT_EQ(boxes[0].text, QStringLiteral("Press 'GO TO TRACK'!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Track Control"));
    EXPECT_EQ(TrackControl.EssRequestedMode, 'T');
    EXPECT_EQ(TrackControl.TrackRequestCountdown.load(), 30);

    // In track mode Heading is offered; it asks the operator for the autopilot's key and ends the request.
    ASSERT_TRUE(
        autopilotPty.Write(autopilotsim::WithChecksum("PESSD,1.0,A,2.0,A,3.0,A,4.0,A,A,R,-,-,T,0,0,0")));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return f.btnApHdg->isEnabled();
    }));
    EXPECT_EQ(f.pnApMode->text(), QStringLiteral("TRACK HEADING"));
    EXPECT_EQ(TrackControl.TrackRequestCountdown.load(), 10) << "refreshed while the autopilot reports track";
    QTest::mouseClick(f.btnApHdg, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Press 'HEADING CONTROL'!"));
    EXPECT_EQ(TrackControl.TrackRequestCountdown.load(), 0);
}

// The IEC 62065 autopilot in track mode reports how far before the waypoint it starts its turn: the
// wheel-over distance follows it beyond the turn geometry's own point (370 m beyond are 0.20 NM), and is off
// while the autopilot's point is not beyond ours or it reports none; out of track mode the operator's setting
// returns. A change starts the countdown to the settings' apply and save; a repeat does not.
TEST_F(AutopilotTrackControlTest, IecAutopilotInTrackModeSetsTheWheelOverDistance)
{
    ConfigureAutopilot(2);
    autopilotTalks = false;
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    TForm1& f = *Form1;
    const int own = TrackControl.WolDistanceMetres;
    const int operatorSetting = f.udWheelover->value();
    ASSERT_GE(operatorSetting, 0);
    const struct {
        const char* what;
        char mode;
        int reported;
        int wheelOver;
    } cases[] = {
        {"0.2 NM beyond ours", 'T', own + 370, 20},
        {"0.1 NM beyond", 'T', own + 185, 10},
        {"at ours", 'T', own, -1},
        {"none reported", 'T', 0, -1},
        {"heading control", 'C', own + 370, operatorSetting},
    };
    for (const auto& c : cases) {
        f.displayController.ChartRefreshCountdown = 0;
        const int before = SetupParameters.wol_dist;
        SensorData.SensorDataAge[kAgeAutopilotStatus] = 0;
        ASSERT_TRUE(autopilotPty.Write(autopilotsim::WithChecksum(
            "PANZSTA," + std::string(1, c.mode) + ",A,,,,A,,62065ED2," + std::to_string(c.reported))));
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return SensorData.SensorDataAge[kAgeAutopilotStatus] == 20;
        })) << c.what;
        EXPECT_EQ(TrackControl.TrackControlMode, c.mode) << c.what;
        EXPECT_EQ(SetupParameters.wol_dist, c.wheelOver) << c.what;
        EXPECT_EQ(f.displayController.ChartRefreshCountdown, c.wheelOver != before ? 2 : 0) << c.what;
    }
}

// The route sentences for the radar go out as UDP datagrams to the configured address and port; on a port
// other than 15003 each starts with 8 zero bytes. The monitored route's six transfer sentences go at its
// start; once the route is dropped, the six empty ones and the end of the route centre follow.
TEST_F(AutopilotTrackControlTest, RouteSentencesReachTheRadarOverUdp)
{
    QUdpSocket radar;
    ASSERT_TRUE(radar.bind(QHostAddress::LocalHost, 0));
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("Setup", "route_to_radar_port", radar.localPort());
        ini.WriteString("Setup", "route_to_radar_address", "127.0.0.1");
        ini.WriteString("Setup", "route_to_radar_local_ip", "127.0.0.1");
    }
    autopilotTalks = false;
    std::vector<std::string> got;
    // Main cycles until `done` holds for what came; each datagram must carry the 8 zero bytes.
    const auto receiveUntil = [&](const std::function<bool()>& done) {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            while (radar.hasPendingDatagrams()) {
                QByteArray d(static_cast<qsizetype>(radar.pendingDatagramSize()), '\0');
                radar.readDatagram(d.data(), d.size());
                EXPECT_EQ(d.left(8), QByteArray(8, '\0'));
                got.push_back(d.mid(8).toStdString());
            }
            return done();
        });
    };
    ASSERT_NO_FATAL_FAILURE(SailMonitoredRoute());
    // The first transfer sentence that names a waypoint, and the five after it.
    std::size_t first = 0;
    ASSERT_TRUE(receiveUntil([&] {
        const auto it = std::find_if(got.begin(), got.end(),
                                     [](const std::string& d) { return d.rfind("$PAESW,5", 0) == 0; });
        first = static_cast<std::size_t>(it - got.begin());
        return it != got.end() && got.size() >= first + 6;
    })) << got.size();
    for (int l = 1; l <= 6; ++l) {
        const std::string& d = got[first + static_cast<std::size_t>(l - 1)];
        const std::vector<std::string> f = Fields(d);
        ASSERT_EQ(f.size(), 10u) << d;
        EXPECT_EQ(f[0], "$PAESW");
        EXPECT_EQ(f[6], std::to_string(l));
        // From the From waypoint on: three waypoints, the last of them the route's end, then empty ones.
        EXPECT_EQ(f[5], l <= 3 ? std::to_string(l) : "");
        EXPECT_EQ(f[9], l < 3 ? "A" : l == 3 ? "L" : "V");
        EXPECT_EQ(d.substr(d.size() - 2), "\r\n");
    }

    // Dropped: the empty route goes to the radar.
    got.clear();
    Tick();
    ASSERT_TRUE(Form1->btnAddRt->isEnabled());
    Click(Form1->btnAddRt);
    ASSERT_EQ(PrimaryRoute.id, 0u);
    Tick(); // monitoring ends at the next second
    ASSERT_TRUE(receiveUntil([&] { return !got.empty() && got.back().rfind("$PAESC", 0) == 0; }))
        << got.size();
    ASSERT_GE(got.size(), 7u);
    for (int l = 1; l <= 6; ++l)
        EXPECT_EQ(Body(got[got.size() - 8 + static_cast<std::size_t>(l)]),
                  "$PAESW,,,,,," + std::to_string(l) + ",,,V");
    EXPECT_EQ(Body(got.back()), "$PAESC,,,,,,,,,N");
}

// On port 15003 the radar gets the sentences as they are. The temporary route made from a bearing line sends
// its first turn while it is edited: own position, the two leg courses, the turn radius at its second point.
TEST_F(AutopilotTrackControlTest, TemporaryRouteSendsItsFirstTurnPlainOnTheRadarPort)
{
    // A loopback address of its own: other programs' route sentences go to 127.0.0.1 on the same port.
    QUdpSocket radar;
    if (!radar.bind(QHostAddress(QStringLiteral("127.0.0.57")), 15003))
        GTEST_SKIP() << "port 15003 is in use";
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Setup", "route_to_radar_address", "127.0.0.57");
        ini.WriteString("Setup", "route_to_radar_local_ip", "127.0.0.1");
    }
    autopilotTalks = false;
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ship = {start.lon, start.lat, 45.0, 10.0, 45.0};
    t0 = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(Second());

    // Own ship, 0.5 NM north-east, 0.5 NM south-east, as the bearing line makes it.
    R_typ& route = PrimaryRoute;
    const LatLon a = Along(start, 45.0, 0.5);
    const LatLon points[3] = {start, a, Along(a, 135.0, 0.5)};
    for (int i = 0; i < 3; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        w.lat = deg2nrm(points[i].lat);
        w.lon = deg2nrm(points[i].lon);
        w.wheelOver = w.turnEnd = w.turnCentre = w.Position();
    }
    for (int i = 0; i < 2; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        RhumbBearingDistance(w.legDist, w.course, w.Position(),
                             route.wp[static_cast<std::size_t>(i + 1)].Position());
    }
    route.id = kUnstoredRouteId;
    route.count = 3;
    route.mode = kRouteReady;
    Click(Form1->RouteBtn);
    Tick();
    Click(Form1->btnChangeRt);
    ASSERT_EQ(route.mode, kRouteEdited);
    Form1->iTimers1Timer3(nullptr);

    std::string centre;
    QElapsedTimer fed;
    fed.start();
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        // The position keeps coming (the ship held still), so a slow machine does not let it age out first.
        if (fed.elapsed() >= 1000) {
            fed.restart();
            ++seconds;
            EXPECT_TRUE(shipPty.Write(shipsim::Sentences(ship, t0 + seconds)));
        }
        Form1->iTimers1Timer1(nullptr);
        while (radar.hasPendingDatagrams()) {
            QByteArray d(static_cast<qsizetype>(radar.pendingDatagramSize()), '\0');
            radar.readDatagram(d.data(), d.size());
            // Not the empty route's end, nor a turn sent before the own position was known.
            if (d.startsWith("$PAESC,") && !d.startsWith("$PAESC,,") && d.contains(",L*"))
                centre = d.toStdString();
        }
        return !centre.empty();
    }));
    const std::vector<std::string> f = Fields(centre);
    ASSERT_EQ(f.size(), 10u) << centre;
    for (std::size_t i : {1u, 3u, 5u, 6u, 7u, 8u})
        ASSERT_GE(f[i].size(), 4u) << i << ": " << centre;
    EXPECT_NEAR(std::stod(f[1].substr(0, 2)) + std::stod(f[1].substr(2)) / 60.0, start.lat, 1e-4) << centre;
    EXPECT_EQ(f[2], "N");
    EXPECT_NEAR(std::stod(f[3].substr(0, 3)) + std::stod(f[3].substr(3)) / 60.0, start.lon, 1e-4) << centre;
    EXPECT_NEAR(std::stod(f[5]), 45.0, 0.3) << centre;
    char radius[16];
    std::snprintf(radius, sizeof radius, "%.2f", route.defaultTurnRadius * 0.01);
    EXPECT_EQ(f[6], radius) << "the route's default";
    EXPECT_LT(std::stod(f[7]), 0.5) << centre;
    EXPECT_NEAR(std::stod(f[8]), 135.0, 0.3) << centre;
    EXPECT_EQ(f[9], "L");
    Click(Form1->btnRtOk);
}

} // namespace
