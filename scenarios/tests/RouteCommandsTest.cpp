// A started program with its route bar: a stored route is picked on the chart, checked and activated with
// the bar's buttons, and monitored while the ship, driven by sentences on a pseudo-terminal, sails it. The
// route check of a route over a real chart reports the charted dangers, and the same route in deep water
// none. Beside it the bar's smaller commands: closing with route 2 loaded, the swap question, the copy of
// a reversed route, undo without a snapshot, the report title and the pick button's right click.
#include "platform/win/Cp1252.h"
#include "routes/WpDlg.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "settings/TranslatedMessage.h"
#include "state/ToolWindowLookup.h"
#include "userdb/TDbObj.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

using testsupport::ByValue;

class RouteCommandsTest : public RouteBarFixture {};

class RouteVoyageTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
    }
    PseudoTerminal pty;
};

TEST_F(RouteVoyageTest, PickedRouteIsCheckedActivatedAndMonitoredWhileTheShipSailsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{58.9001333, 10.6617167};
    shipsim::ShipState ship{start.lon, start.lat, 315.0, 10.0, 315.0};
    const std::time_t t0 = std::time(nullptr);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0)));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return g_map->HasOwnShip() && std::fabs(OwnShipState.latitude - 58.9001333) < 1e-4;
    }));

    // A route from the ship one mile north-west, then one mile north.
    const LatLon wp1 = Along(start, 315.0, 1.0);
    const LatLon wp2 = Along(wp1, 0.0, 1.0);
    const std::int32_t id = StoreRoute("Approach", {start, wp1, wp2});

    // The bar opens with the Route button; the pick takes the route clicked on the chart.
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(wp1, 0.0, 0.5), id));
    EXPECT_TRUE(f.RouteBtn->isChecked());
    EXPECT_TRUE(f.RouteBtn2->isChecked());
    EXPECT_EQ(CurrentRoute, &PrimaryRoute);
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.mode, kRouteReady);
    EXPECT_STREQ(PrimaryRoute.name, "Approach");
    EXPECT_NEAR(PrimaryRoute.wp[0].course, 315.0, 0.5);
    EXPECT_NEAR(PrimaryRoute.wp[0].legDist, 1.0, 0.01);
    EXPECT_EQ(Form1->routeBarController.RouteBarIdleCountdown, kRouteBarIdleSeconds);
    // Loaded, not yet monitored: nothing activates a route but the operator.
    Tick();
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_TRUE(f.btnRtDng->isEnabled());
    EXPECT_TRUE(f.btnActivate->isEnabled());
    EXPECT_EQ(f.routeBarController.RtDngGlyph, kRtDngNotChecked);

    // The check button starts the check, which a panel over the chart names until the results come back;
    // the button then offers them.
    Click(f.btnRtDng);
    EXPECT_EQ(PrimaryRoute.checkState, kRouteCheckRunning);
    EXPECT_FALSE(f.btnRtDng->isChecked());
    const auto* checkPanel = f.findChild<QLabel*>(QStringLiteral("CheckPanel"));
    ASSERT_NE(checkPanel, nullptr);
    EXPECT_TRUE(checkPanel->isVisible());
    EXPECT_EQ(checkPanel->text(), QStringLiteral("Checking route 1"));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        if (ManagerEvents.RouteCheckFinished)
            Form1->iTimers1Timer3(nullptr);
        return PrimaryRoute.checkState == 0;
    }));
    EXPECT_FALSE(checkPanel->isVisible());
    Tick();
    EXPECT_EQ(f.routeBarController.RtDngGlyph, kRtDngResults);

    // Activation: checked again and monitored from the next main cycle on.
    Click(f.btnActivate);
    EXPECT_EQ(PrimaryRoute.checkState, kRouteCheckRunning);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.RouteMonitoringOn;
    }));
    EXPECT_EQ(RouteMonitor.ToWaypoint, 1);
    EXPECT_EQ(RouteCommand.LastActiveRouteId, id);
    EXPECT_FALSE(Form1->routeBarController.ActivateRequested);

    // Under way on the first leg: on the track line, the to-waypoint ahead with its ETA.
    ship = shipsim::Advance(ship, 108.0); // 0.3 NM at 10 kn
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 108)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-5 &&
               !RouteMonitorShared.RoutePanel.eta.empty() && RouteMonitor.MonitorOutput.timeToGo > 0.0;
    }));
    EXPECT_EQ(RouteMonitor.ToWaypoint, 1);
    EXPECT_LT(std::fabs(RouteMonitor.Xte), 0.01);
    EXPECT_GT(RouteMonitor.DistToWol, 0.5f);
    EXPECT_LT(RouteMonitor.DistToWol, 0.75f);
    EXPECT_NEAR(RouteMonitor.MonitorOutput.timeToGo, RouteMonitor.DistToWol / 10.0, 0.02)
        << "hours to the wheel-over at 10 kn";
    const float earlier = RouteMonitor.DistToWol;

    // Set 0.05 NM off to starboard of the leg.
    const LatLon on = Along(start, 315.0, 0.5);
    const LatLon off = Along(on, 45.0, 0.05);
    ship.latDeg = off.lat;
    ship.lonDeg = off.lon;
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 180)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return std::fabs(OwnShipState.latitude - off.lat) < 1e-5 &&
               std::fabs(std::fabs(RouteMonitor.Xte) - 0.05) < 0.01;
    })) << "cross-track "
        << RouteMonitor.Xte;
    EXPECT_LT(RouteMonitor.DistToWol, earlier);
    EXPECT_FALSE(RouteMonitorShared.RoutePanel.xte.empty());

    // Past the first waypoint, on the second leg: the next waypoint is the to-waypoint.
    const LatLon beyond = Along(wp1, 0.0, 0.2);
    ship = {beyond.lon, beyond.lat, 0.0, 10.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 420)));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.ToWaypoint == 2;
    }));
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);

    // The bar beside the chart with the monitored route on it, its buttons as the tick left them.
    Tick();
    Tick();
    EXPECT_TRUE(f.btnR1->isEnabled());
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(f.RouteBar, "route_bar.png");
    SavePicture(&f, "route_active_on_chart.png");
    const QImage chart = f.MapPanel->grab().toImage();
    chart.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("route_active_chart_panel.png")));
}

TEST_F(RouteVoyageTest, SwapWhileMonitoringAsksAndNoLeavesBothSlots)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{58.9001333, 10.6617167};
    const LatLon a1 = Along(start, 315.0, 1.0);
    const std::int32_t first = StoreRoute("First", {start, a1, Along(a1, 0.0, 1.0)});
    const LatLon b0 = Along(start, 180.0, 0.5);
    const LatLon b1 = Along(b0, 90.0, 1.0);
    const std::int32_t second = StoreRoute("Second", {b0, b1});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(a1, 0.0, 0.5), first));
    Click(f.btnR2);
    EXPECT_EQ(CurrentRoute, &SecondaryRoute);
    EXPECT_FALSE(f.btnR1->isChecked());
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(b0, 90.0, 0.5), second));
    Click(f.btnR1);
    EXPECT_EQ(CurrentRoute, &PrimaryRoute);
    EXPECT_EQ(g_map->ShownRouteCheck(), 1);
    Tick();
    Click(f.btnActivate);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.RouteMonitoringOn;
    }));

    boxes.clear();
    yesNoAnswer = IDNO;
    Click(f.btnRx);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("???"));
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(first));
    EXPECT_EQ(SecondaryRoute.id, static_cast<std::uint32_t>(second));
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);

    yesNoAnswer = IDYES;
    Click(f.btnRx);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(second));
    EXPECT_EQ(SecondaryRoute.id, static_cast<std::uint32_t>(first));
    EXPECT_STREQ(PrimaryRoute.name, "Second");
    EXPECT_EQ(PrimaryRoute.count, 2);
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn) << "the new route 1 waits for its own activation";

    // Closing the bar unloads route 2 first and stays open; the next press asks for route 1 and closes.
    Click(f.RouteBtn);
    EXPECT_TRUE(f.RouteBar->isVisible());
    EXPECT_EQ(SecondaryRoute.id, 0u);
    EXPECT_TRUE(f.RouteBtn->isChecked());
    Click(f.RouteBtn);
    EXPECT_FALSE(f.RouteBar->isVisible());
    EXPECT_EQ(PrimaryRoute.id, 0u);
}

TEST_F(RouteCommandsTest, CopyOfAReversedRouteKeepsItsGreatCircleSectionsAndCutsLongNotes)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{58.9001333, 10.6617167};
    R_typ& r = PrimaryRoute;
    ClearRoute(r);
    r.id = 77;
    r.mode = kRouteReady;
    r.count = 5;
    r.defaultLane = 12;
    r.defaultSpeed = 95;
    r.defaultTurnRadius = 30;
    const std::uint8_t markers[] = {0, 2, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        const LatLon p = Along(start, 0.0, 0.2 * i);
        r.wp[i].lat = deg2nrm(p.lat);
        r.wp[i].lon = deg2nrm(p.lon);
        r.wp[i].legType = markers[i];
        r.wp[i].lane = static_cast<std::uint16_t>(i);
    }
    r.wp[0].notes = std::string(6000, 'n');
    cursorModes.RouteForward = false;
    Click(f.RouteBtn);
    boxes.clear();
    Click(f.btnCopyRt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    // The question is the language file's run-time text of the copy (AuxText 13).
    EXPECT_EQ(boxes[0].text, FromCp1252(LanguageText("AuxText", "13", "")));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Store a copy of the route?"));
    EXPECT_FALSE(f.btnCopyRt->isChecked());
    const auto id = static_cast<std::int32_t>(r.id);
    ASSERT_NE(id, 77);
    EXPECT_TRUE(cursorModes.RouteForward);

    // Points 1, 2, 3 are the first, second and fifth waypoint; the second starts its section.
    std::vector<ObjectPointRecord> points;
    std::uint8_t key[6] = {};
    std::memcpy(key, &id, 4);
    UserIsam.TransformKey(kPointByObject, key);
    ObjectPointRecord p{};
    for (std::int16_t s = UserIsam.GetGTERecord(kPointByObject, key, &p); s == kIsamOk && p.objectId == id;
         s = UserIsam.NextRecord(kPointByObject, &p))
        points.push_back(p);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(ByValue(points[0].number), 1);
    EXPECT_EQ(ByValue(points[2].number), 3);
    EXPECT_EQ(ByValue(points[0].windDirection), 0);
    EXPECT_EQ(ByValue(points[1].windDirection), 1);
    EXPECT_EQ(ByValue(points[1].sog), 1);
    EXPECT_EQ(ByValue(points[2].sog), 4);
    EXPECT_EQ(ByValue(points[0].eventMark), 12) << "the first point carries the route's defaults";
    EXPECT_EQ(ByValue(points[0].areaMark), 95);
    EXPECT_EQ(ByValue(points[0].depth), 30);
    const int after[] = {0, 1, 2, 2, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.wp[i].legType, after[i]) << i;
    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    EXPECT_EQ(ByValue(object.count), 3);

    // The long note is cut, never longer than the store takes.
    const std::string note = DbObj.ReadObjectNotes(id, 1);
    EXPECT_GE(note.size(), 4700u);
    EXPECT_LE(note.size(), 4800u);
    EXPECT_EQ(note, std::string(note.size(), 'n'));

    // Cancelled: nothing stored.
    SetMessageBoxHandler([](const QString&, const QString&, unsigned) { return IDCANCEL; });
    Click(f.btnCopyRt);
    EXPECT_EQ(r.id, static_cast<std::uint32_t>(id));
    EXPECT_FALSE(f.btnCopyRt->isChecked());
}

// The kind-10 records owned by route `id`, in id order.
std::vector<UserObjectRecord> MarksOf(std::int32_t id)
{
    std::vector<UserObjectRecord> marks;
    UserObjectRecord r{};
    for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectById, &r))
        if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
            marks.push_back(r);
    return marks;
}

TEST_F(RouteCommandsTest, CopyTakesTheWaypointMarksAlongAndIsReplicatedWhenRoutesAre)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{58.9001333, 10.6617167};
    const std::int32_t id = StoreRoute("Marked", {start, Along(start, 0.0, 0.5), Along(start, 0.0, 1.0)});
    // Marks at the stored route's second waypoint and at a waypoint it does not have; one of another route.
    const auto addMark = [](std::uint32_t owner, std::uint16_t waypoint, double lat) {
        UserObjectRecord mark{};
        mark.kind = kObjWaypointMark;
        mark.id = DbObj.NewObjectId(kObjSymbol);
        mark.time = owner;
        mark.type = waypoint;
        mark.firstLat = DegreesToFileUnits(lat);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &mark), kIsamOk);
        return mark.id;
    };
    const std::int32_t kept = addMark(static_cast<std::uint32_t>(id), 2, 58.91);
    addMark(static_cast<std::uint32_t>(id), 9, 58.92);
    addMark(static_cast<std::uint32_t>(id) + 1000, 2, 58.93);
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 0.0, 0.25), id));
    ASSERT_EQ(PrimaryRoute.count, 3);

    Tick();
    ASSERT_TRUE(f.btnCopyRt->isEnabled());
    Click(f.btnCopyRt);
    const auto copy = static_cast<std::int32_t>(PrimaryRoute.id);
    ASSERT_NE(copy, id);
    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, copy, &object));
    EXPECT_EQ(ByValue(object.type), 2);
    const std::vector<UserObjectRecord> marks = MarksOf(copy);
    ASSERT_EQ(marks.size(), 1u) << "only the mark at a waypoint of the route goes along";
    EXPECT_NE(ByValue(marks[0].id), kept);
    EXPECT_EQ(ByValue(marks[0].type), FindWaypointIndex(2, PrimaryRoute, 0));
    EXPECT_NEAR(ByValue(marks[0].firstLat), DegreesToFileUnits(58.91), 1)
        << "its key moved on past the original";
    EXPECT_EQ(MarksOf(id).size(), 2u) << "the original keeps its own";

    // While routes are replicated the copy is a replicated route, sent to the peer station soon.
    ServiceMarkers.RouteReplicationActive = true;
    DbObj.ReplicationCountdown = 0;
    Tick();
    Click(f.btnCopyRt);
    ServiceMarkers.RouteReplicationActive = false;
    const auto replicated = static_cast<std::int32_t>(PrimaryRoute.id);
    ASSERT_NE(replicated, copy);
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, replicated, &object));
    EXPECT_EQ(ByValue(object.type), 27);
    EXPECT_EQ(DbObj.ReplicationCountdown, 30);
    EXPECT_EQ(MarksOf(replicated).size(), 1u);
    DbObj.ReplicationCountdown = 0;
}

// The printed route: the list the report window and the text window show, in the program's log folder.
TEST_F(RouteCommandsTest, PrintWritesTheWaypointListOfTheRoute)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{58.9001333, 10.6617167};
    const LatLon wp1 = Along(start, 90.0, 1.5);
    const std::int32_t id = StoreRoute("Harbour", {start, wp1, Along(wp1, 0.0, 2.0)});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 90.0, 0.75), id));
    R_typ& r = PrimaryRoute;
    std::strcpy(r.name2, "Outer");
    r.wp[1].notes = "Pilot\r\n\r\nboards here";
    r.wp[2].notes = std::string(200, 'x');
    r.wp[0].speed = 120;
    r.wp[1].speed = 0;
    r.defaultSpeed = 0;
    r.wp[1].delay = 30;
    StandIn("FormReport");
    Tick();
    ASSERT_TRUE(f.btnPrintRt->isEnabled());
    Click(f.btnPrintRt);
    const QString path = PathUnder(ProgramFolderPath(), "log/route.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const std::string text = file.readAll().toStdString();
    const std::size_t heading = text.find("\r\n\r\nHarbour /--/ Outer\r\n\r\n");
    ASSERT_NE(heading, std::string::npos) << text;
    EXPECT_GT(heading, 0u) << "the date comes first";
    const std::string body = text.substr(heading + 4);
    // A speed of 0 with a route default of 0 sails at 8.0 kn; the default is kept in the route. The leg
    // times leave the stay out, the total takes it in.
    EXPECT_EQ(r.defaultSpeed, 80);
    // Times as the sailed distances give them, blanks left out; positions truncated to the thousandth.
    const auto time = [](double hours) {
        char t[kGeoTextSize];
        std::string s = FormatTimeToGo(static_cast<float>(hours), 1.0f, t, false);
        std::erase(s, ' ');
        return s;
    };
    // A leg's length is the sailed one: the turn at its start and the straight part after it.
    const auto sailed = [&](int i) {
        const WP_typ& w = r.wp[static_cast<std::size_t>(i)];
        return static_cast<double>(w.turnLength) + static_cast<double>(w.legStraight);
    };
    const auto oneDecimal = [](const char* format, double value) {
        char t[64];
        std::snprintf(t, sizeof t, format, value);
        return std::string(t);
    };
    ASSERT_NEAR(sailed(0), 1.5, 0.05) << "no turn at the start";
    ASSERT_GT(sailed(1), r.wp[1].turnLength) << "the second leg turns first";
    const double leg1 = sailed(0) / 12.0, leg2 = sailed(1) / 8.0;
    const std::string expected =
        "Harbour /--/ Outer\r\n\r\n"
        "WP    Lat.          Lon.          Dist.   Brg.    Spd.   Lane   Turn  Delay  Leg time\r\n"
        "001:  58\xB0"
        "54.007'N  010\xB0"
        "39.702'E     1.5   090.0\xB0  12.0   0.20   0.20     0   " +
        time(leg1) +
        "\r\n"
        "Pilot\r\n"
        "boards here\r\n"
        "002:  58\xB0"
        "54.007'N  010\xB0"
        "42.606'E" +
        oneDecimal("%8.1f", sailed(1)) + "   000.0\xB0   8.0   0.20   0.20    30   " + time(leg2) + "\r\n" +
        std::string(85, 'x') + "\r\n" + std::string(85, 'x') + "\r\n" + std::string(30, 'x') +
        "\r\n"
        "003:  58\xB0"
        "56.007'N  010\xB0"
        "42.606'E\r\n\r\n"
        "Total:" +
        oneDecimal("%33.1f", sailed(0) + sailed(1)) + " Nm" + std::string(35, ' ') + time(leg1 + leg2 + 0.5) +
        "\r\n";
    EXPECT_EQ(body, expected);
    Click(f.btnPrintRt);
}

// The route bar takes the place of an open symbol or line bar: each is finished and put away first.
TEST_F(RouteCommandsTest, OpeningTheRouteBarFinishesAnOpenSymbolOrLineBar)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    for (const bool symbols : {true, false}) {
        if (symbols)
            f.OpenSymbolBar();
        else
            f.OpenLineBar();
        QWidget* bar = symbols ? static_cast<QWidget*>(f.SymbBar) : f.LineBar;
        ASSERT_TRUE(bar->isVisible()) << symbols;
        Click(f.RouteBtn);
        EXPECT_TRUE(f.RouteBar->isVisible()) << symbols;
        EXPECT_FALSE(bar->isVisible()) << symbols;
        EXPECT_FALSE(f.SymbSelection->isVisible());
        EXPECT_FALSE(f.SymbSelBtn->isChecked());
        Click(f.RouteBtn);
        ASSERT_FALSE(f.RouteBar->isVisible());
    }
}

// With routes worked on and the bar gone, the pointer at the side tool bar's left edge brings it back for a
// short while; lower down, or with the Route button up, it stays away.
TEST_F(RouteCommandsTest, PointerAtTheSideBarsEdgeBringsTheRouteBarBack)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    f.RouteBar->hide();
    const auto moveTo = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, f.ToolBar2->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(f.ToolBar2, &move);
    };
    moveTo({2, 400});
    EXPECT_FALSE(f.RouteBar->isVisible()) << "below the bar's reach";
    moveTo({10, 100});
    EXPECT_FALSE(f.RouteBar->isVisible()) << "off the edge";
    moveTo({2, 100});
    EXPECT_TRUE(f.RouteBar->isVisible());
    EXPECT_EQ(f.routeBarController.RouteBarIdleCountdown, 20);
}

TEST_F(RouteCommandsTest, UndoPrintAndPickButtonsOfTheBar)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    SavePicture(f.RouteBar, "route_bar_open.png");
    // An idle bar counts down to its finish; a pending pick holds it.
    EXPECT_EQ(Form1->routeBarController.RouteBarIdleCountdown, kRouteBarIdleSeconds);
    Tick();
    EXPECT_EQ(Form1->routeBarController.RouteBarIdleCountdown, kRouteBarIdleSeconds - 1);

    // Undo without snapshot files says so and changes nothing.
    f.btnRtUndo->setEnabled(true);
    boxes.clear();
    Click(f.btnRtUndo);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("No route snapshots have been made yet, there is nothing to undo."));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Skarvon"));
    EXPECT_EQ(PrimaryRoute.id, 0u);

    // A report of routes without names is the waypoint list.
    QWidget* report = StandIn("FormReport");
    PrimaryRoute.id = 5;
    PrimaryRoute.mode = kRouteReady;
    f.btnPrintRt->setEnabled(true);
    Click(f.btnPrintRt);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Waypoint list"));
    Click(f.btnPrintRt);
    EXPECT_FALSE(report->isVisible());
    std::strcpy(PrimaryRoute.name, "North");
    std::strcpy(SecondaryRoute.name, "South");
    Click(f.btnPrintRt);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("North /--/ South"));
    Click(f.btnPrintRt);
    PrimaryRoute.id = 0;

    // The right button on the pick button switches the other routes' display only while it is down.
    EXPECT_TRUE(cursorModes.show_all_routes_select);
    QTest::mouseClick(f.btnPickRt, Qt::RightButton);
    EXPECT_TRUE(cursorModes.show_all_routes_select);
    Click(f.btnPickRt);
    ASSERT_TRUE(f.btnPickRt->isChecked());
    Tick();
    Tick();
    EXPECT_EQ(Form1->routeBarController.RouteBarIdleCountdown, kRouteBarIdleSeconds);
    QTest::mouseClick(f.btnPickRt, Qt::RightButton);
    EXPECT_FALSE(cursorModes.show_all_routes_select);
    QTest::mouseClick(f.btnPickRt, Qt::RightButton);
    EXPECT_TRUE(cursorModes.show_all_routes_select);
    // A second press ends the pending pick.
    Click(f.btnPickRt);
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);

    // With nothing loaded the bar closes at once.
    Click(f.RouteBtn);
    EXPECT_FALSE(f.RouteBar->isVisible());
    EXPECT_FALSE(f.RouteBtn->isChecked());
}

// The bar's buttons are made current as it opens: a press at once meets the state of now, not the one the
// bar closed with (here Pick, refused while the user-object list stood beside the bar).
TEST_F(RouteCommandsTest, ButtonsAreCurrentAsTheBarOpens)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    StandIn("DbObj");
    ASSERT_TRUE(SetToolWindowVisible("DbObj", true));
    Tick();
    ASSERT_FALSE(f.btnPickRt->isEnabled());
    Click(f.RouteBtn);
    ASSERT_FALSE(f.RouteBar->isVisible());
    ASSERT_FALSE(ToolWindowVisible("DbObj"));
    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    EXPECT_TRUE(f.btnPickRt->isEnabled());
    Click(f.btnPickRt);
    EXPECT_EQ(cursorModes.EditedObjectKind, 2);
}

TEST_F(RouteCommandsTest, ReverseAddAndDeleteWorkOnTheStoredRoutes)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const auto [start, a1, a2, b0, b1, a, b] = StoreAlphaAndBravo();
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 90.0, 0.3), a));

    // Reversed: the same stored route from its far end, to be checked again.
    Tick();
    ASSERT_TRUE(f.btnRtBack->isEnabled());
    Click(f.btnRtBack);
    EXPECT_FALSE(cursorModes.RouteForward);
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(a));
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), a2.lat, 1e-5);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lon), start.lon, 1e-5);
    EXPECT_NEAR(PrimaryRoute.wp[0].course, 180.0, 0.5);
    EXPECT_EQ(f.routeBarController.RtDngGlyph, kRtDngNotChecked);
    Tick();
    Click(f.btnRtBack);
    EXPECT_TRUE(cursorModes.RouteForward);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), start.lat, 1e-5);

    // Added: Bravo is joined to the end of Alpha.
    Tick();
    ASSERT_TRUE(f.btnAddRt->isEnabled());
    Click(f.btnAddRt);
    EXPECT_EQ(cursorModes.EditedObjectKind, 2);
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_EQ(Form1->routeBarController.PreviousRouteId, a);
    ClickChart(ScreenOf(Along(b0, 270.0, 0.4)));
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(b));
    EXPECT_EQ(PrimaryRoute.count, 5);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[4].lon), b1.lon, 1e-5);
    EXPECT_FALSE(f.btnAddRt->isChecked());

    // Deleted after the question: gone from the store with its routing files.
    const QDir routing(QDir(home.path()).filePath(QStringLiteral("Routing")));
    ASSERT_TRUE(QDir().mkpath(routing.path()));
    for (const char* name : {"req7.req", "req7.rsp", "other.req"}) {
        QFile file(routing.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DbObj.SaveObjectNotes(b, 1, "{SW}req7\r\nPilot");
    Tick();
    ASSERT_TRUE(f.btnDelRt->isEnabled());
    boxes.clear();
    yesNoAnswer = IDNO;
    Click(f.btnDelRt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Bravo"));
    // The question is the language file's run-time text of the delete (AuxText 9).
    EXPECT_EQ(boxes[0].text, FromCp1252(LanguageText("AuxText", "9", "")));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Delete the route?"));
    UserObjectRecord object{};
    EXPECT_TRUE(DbObj.ReadObject(kObjRoute, b, &object));
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(b));
    yesNoAnswer = IDYES;
    Click(f.btnDelRt);
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, b, &object));
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_EQ(PrimaryRoute.mode, kRouteEmpty);
    EXPECT_FALSE(QFile::exists(routing.filePath(QStringLiteral("req7.req"))));
    EXPECT_FALSE(QFile::exists(routing.filePath(QStringLiteral("req7.rsp"))));
    EXPECT_TRUE(QFile::exists(routing.filePath(QStringLiteral("other.req"))));

    // With the slot empty the button arms a pick; the route picked is deleted after the question.
    Tick();
    ASSERT_TRUE(f.btnDelRt->isEnabled());
    Click(f.btnDelRt);
    EXPECT_EQ(cursorModes.CursorActionMode, 2);
    EXPECT_EQ(cursorModes.EditedObjectKind, 2);
    boxes.clear();
    ClickChart(ScreenOf(Along(start, 90.0, 0.3)));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return cursorModes.CursorActionMode == 0;
    }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Alpha"));
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, a, &object));
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
}

// A route turned round while its check runs was checked in its old order: when that result comes, the
// route is checked again, the panel over the chart naming it once more.
TEST_F(RouteCommandsTest, ARouteReversedWhileItIsCheckedIsCheckedAgainWhenTheResultComes)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const auto [start, a1, a2, b0, b1, a, b] = StoreAlphaAndBravo();
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 90.0, 0.3), a));
    Tick();
    const auto* checkPanel = f.findChild<QLabel*>(QStringLiteral("CheckPanel"));
    ASSERT_NE(checkPanel, nullptr);
    Click(f.btnRtDng);
    ASSERT_EQ(PrimaryRoute.checkState, kRouteCheckRunning);
    ASSERT_TRUE(f.btnRtBack->isEnabled());
    Click(f.btnRtBack);
    ASSERT_FALSE(cursorModes.RouteForward);
    ASSERT_EQ(PrimaryRoute.count, 3);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return ManagerEvents.RouteCheckFinished;
    }));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(PrimaryRoute.checkState, kRouteCheckRunning) << "checked again in the new order";
    EXPECT_TRUE(checkPanel->isVisible());
    EXPECT_EQ(checkPanel->text(), QStringLiteral("Checking route 1"));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        if (ManagerEvents.RouteCheckFinished)
            Form1->iTimers1Timer3(nullptr);
        return PrimaryRoute.checkState == 0;
    }));
    EXPECT_FALSE(checkPanel->isVisible());
}

// A route the tools may only show: no deleting, adding on, parallel index, editing or weather routing, and
// the waypoint editor offers no editing of its waypoints until the route may be changed again.
TEST_F(RouteCommandsTest, AReadOnlyRouteOffersNoChangeOnTheBarOrInTheEditor)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const auto [start, a1, a2, b0, b1, a, b] = StoreAlphaAndBravo();
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 90.0, 0.3), a));
    Tick();
    ASSERT_TRUE(f.btnDelRt->isEnabled());
    ASSERT_TRUE(f.btnRtIndex->isEnabled());
    ASSERT_TRUE(f.btnChangeRt->isEnabled());
    ASSERT_TRUE(f.btnDrawPlusRt->isEnabled());
    Click(f.btnCalcRt);
    ASSERT_TRUE(WpDlg && WpDlg->isVisible());
    Tick();
    ASSERT_TRUE(WpDlg->ckEditWp->isEnabled());

    PrimaryRoute.readOnly = 1;
    Tick();
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(f.btnDelRt), static_cast<QAbstractButton*>(f.btnRtIndex),
          static_cast<QAbstractButton*>(f.btnChangeRt), static_cast<QAbstractButton*>(f.btnDrawPlusRt),
          static_cast<QAbstractButton*>(f.btnSWRouting)})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(f.btnPrintRt->isEnabled()) << "it can still be printed";
    EXPECT_FALSE(WpDlg->ckEditWp->isEnabled());
    EXPECT_FALSE(WpDlg->ckEditWp->isChecked());
    EXPECT_GE(WpDlg->CurrentGridCol(), kColSpeed);
    EXPECT_NE(WpDlg->CurrentGridCol(), kColNotes);

    PrimaryRoute.readOnly = 0;
    Tick();
    EXPECT_TRUE(f.btnDelRt->isEnabled());
    EXPECT_TRUE(f.btnChangeRt->isEnabled());
    EXPECT_TRUE(WpDlg->ckEditWp->isEnabled());
}

class RouteCheckRealChartTest : public RouteBarFixture {};

TEST_F(RouteCheckRealChartTest, CheckButtonReportsTheShoalAndWreckOnTheRouteAndNothingInDeepWater)
{
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(cookInlet, "enc/US3AK12M_ENC_ROOT/US3AK12M/US3AK12M.000");
    // Across the charted shoal east of 76.41 W, then over the shallows and the wreck of 2.1 m.
    const std::vector<LatLon> shoal = {{38.7606, -76.445}, {38.7606, -76.4035}, {38.783613, -76.332472}};
    ASSERT_NO_FATAL_FAILURE(PrepareNoaaHome({chesapeake, cookInlet}, shoal[1]));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded("Noaa"));
    // A shallow ship, as the cells' dangers were worked out for: 2 m draught, 3 m safety contour.
    SetupParameters.draught = 20;
    SetupParameters.safety = 3;
    SetupParameters.safety_depth = 3;
    f.ApplyDisplaySettings();
    Variant contour;
    ASSERT_EQ(g_map->GetDisplayParamChecked(1, &contour), S_OK);
    ASSERT_EQ(contour.ToDouble(), 3.0) << "the safety contour the check uses";
    const std::int32_t overShoal = StoreRoute("Over the shoal", shoal);
    // The same legs moved to the middle of Cook Inlet, in deep water.
    std::vector<LatLon> deep = shoal;
    for (LatLon& w : deep) {
        w.lat += 59.75 - 38.7606;
        w.lon += -152.10 + 76.445;
    }
    const std::int32_t inDeepWater = StoreRoute("Deep water", deep);

    ASSERT_NO_FATAL_FAILURE(ShowChartAt(shoal[1]));
    ASSERT_NO_FATAL_FAILURE(PickRoute({shoal[0].lat, (shoal[0].lon + shoal[1].lon) / 2}, overShoal));
    Tick();
    ASSERT_EQ(f.routeBarController.RtDngGlyph, kRtDngNotChecked);
    Click(f.btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(1));
    EXPECT_TRUE(HasRow(1, 42, 304079455, 9999)) << "the shoal's depth area";
    EXPECT_TRUE(HasRow(1, 159, 32545987, 50)) << "the wreck";
    EXPECT_TRUE(HasRow(1, 71, 22360216, 50)) << "the land";
    Tick();
    EXPECT_EQ(f.routeBarController.RtDngGlyph, kRtDngResults);
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(&f, "route_check_dangers_on_chart.png");

    // The button now opens the alerts window with the route's results, one row each, by leg.
    Click(f.btnRtDng);
    ASSERT_TRUE(AlarmDlg->isVisible());
    EXPECT_TRUE(f.btnRtDng->isChecked());
    EXPECT_EQ(AlarmDlg->resultSource, 1);
    const auto cell = [](int row, int column) { return AlarmDlg->Grid->item(row - 1, column)->text(); };
    const auto rowOf = [&](const char* text) {
        for (int r = 1; r <= AlarmDlg->Grid->rowCount(); ++r)
            if (cell(r, 0).endsWith(QLatin1String(text)))
                return r;
        return 0;
    };
    const int wreckRow = rowOf("Wreck");
    ASSERT_GT(wreckRow, 0);
    EXPECT_EQ(cell(wreckRow, 0), QStringLiteral("2 =  Wreck")) << "on the second leg";
    EXPECT_EQ(cell(wreckRow, 2), QStringLiteral("Noaa"));
    EXPECT_GT(rowOf("Depth area"), 0);
    EXPECT_NE(PrimaryRoute.wp[1].dangerFlags & 16, 0) << "the second leg carries a danger";
    EXPECT_GT(AlarmDlg->property("routeResultCount").toInt(), 0);
    EXPECT_TRUE(g_map->RouteDangerHighlight() || RouteHighlightsShown());
    // A right click on the wreck's row centres the chart on it and highlights it.
    const QRect rect = AlarmDlg->Grid->visualItemRect(AlarmDlg->Grid->item(wreckRow - 1, 0));
    QTest::mouseClick(AlarmDlg->Grid->viewport(), Qt::RightButton, {}, rect.center());
    EXPECT_EQ(g_map->SelectedObject(), AlarmDlg->shownList[static_cast<std::size_t>(wreckRow - 1)].objectId);
    EXPECT_EQ(AlarmDlg->currentLeg, 1);
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(AlarmDlg, "agnd_alerts_window_route.png");
    // Areas left out of the route highlights leave the list too; the wreck stays selected.
    const GUID wreck = AlarmDlg->shownList[static_cast<std::size_t>(wreckRow - 1)].objectId;
    ASSERT_GT(rowOf("Caution area"), 0);
    new TDngHighlightDlg();
    f.ToolDlg->setCurrentWidget(f.TabChart);
    QTest::mouseClick(f.pnCSMain->rbCSPage3, Qt::LeftButton);
    QTest::mouseClick(f.pnCSMain->btnDangerHighlight, Qt::LeftButton);
    ASSERT_TRUE(DngHighlightDlg->isVisible());
    ClickBox(DngHighlightDlg->ckSpecialCondAll);
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, 0x30000);
    EXPECT_EQ(rowOf("Caution area"), 0);
    EXPECT_GT(rowOf("Wreck"), 0);
    EXPECT_EQ(AlarmDlg->shownList[static_cast<std::size_t>(AlarmDlg->Grid->currentRow())].objectId, wreck);
    ClickBox(DngHighlightDlg->ckSpecialCondAll);
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, -1);
    EXPECT_GT(rowOf("Caution area"), 0);
    delete DngHighlightDlg;
    MainIniValues.RouteHighlightFlags = -1;
    // The leg buttons walk the route's two legs, the rows following; they stop at either end.
    ASSERT_TRUE(AlarmDlg->PanelRouteWalk->isVisible());
    const auto legOfCurrentRow = [] { return AlarmDlg->shownList[AlarmDlg->Grid->currentRow()].leg; };
    struct Step {
        QPushButton* button;
        int leg;
    };
    for (const Step s : {Step{AlarmDlg->ButtonFirstLeg, 0}, Step{AlarmDlg->ButtonPrevLeg, 0},
                         Step{AlarmDlg->ButtonLastLeg, 1}, Step{AlarmDlg->ButtonNextLeg, 1},
                         Step{AlarmDlg->ButtonPrevLeg, 0}, Step{AlarmDlg->ButtonNextLeg, 1}}) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(AlarmDlg->currentLeg, s.leg) << s.button->text().toStdString();
        EXPECT_EQ(legOfCurrentRow(), s.leg) << s.button->text().toStdString();
    }
    EXPECT_FALSE(f.AutoBtn->isChecked());
    // A second press hides it and releases the button.
    Click(f.btnRtDng);
    EXPECT_FALSE(AlarmDlg->isVisible());
    EXPECT_FALSE(f.btnRtDng->isChecked());
    EXPECT_EQ(g_map->SelectedObject(), GUID{});

    // Route 2 in deep water: only the row that says the route is clear.
    Click(f.btnR2);
    ASSERT_EQ(CurrentRoute, &SecondaryRoute);
    EXPECT_EQ(g_map->ShownRouteCheck(), 2);
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(deep[1]));
    ASSERT_NO_FATAL_FAILURE(PickRoute({deep[0].lat, (deep[0].lon + deep[1].lon) / 2}, inDeepWater));
    Tick();
    EXPECT_EQ(f.routeBarController.RtDngGlyph, kRtDngNotChecked) << "route 2 is not checked yet";
    Click(f.btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(2));
    ASSERT_EQ(RouteCheckRowCount(2), 1) << RowsText(2);
    EXPECT_TRUE(Rows(2).empty());
    Tick();
    Click(f.btnRtDng);
    ASSERT_TRUE(AlarmDlg->isVisible());
    ASSERT_EQ(AlarmDlg->Grid->rowCount(), 1);
    EXPECT_EQ(AlarmDlg->Grid->item(0, 0)->text(), QStringLiteral("Route clear, no results."));
    Click(f.btnRtDng);
    EXPECT_GT(RouteCheckRowCount(1), 3) << "route 1 keeps its rows";

    // Swapped, each route keeps its own rows.
    Tick();
    ASSERT_TRUE(f.btnRx->isEnabled());
    Click(f.btnRx);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(inDeepWater));
    EXPECT_EQ(RouteCheckRowCount(1), 1);
    EXPECT_TRUE(HasRow(2, 159, 32545987, 50));
}

} // namespace
