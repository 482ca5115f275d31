// A started program with its route bar: a stored route is picked on the chart, checked and activated with
// the bar's buttons, and monitored while the ship, driven by sentences on a pseudo-terminal, sails it. The
// route check of a route over a real chart reports the charted dangers, and the same route in deep water
// none. Beside it the bar's smaller commands: closing with route 2 loaded, the swap question, the copy of
// a reversed route, undo without a snapshot, the report title and the pick button's right click.
#include "StartupFixture.h"
#include "app/ChartViews.h"
#include "app/MainIniValues.h"
#include "app/ManagerEvents.h"
#include "app/OwnShipUpdate.h"
#include "app/SetupParameters.h"
#include "app/SetupParametersFile.h"
#include "app/TickClock.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/CursorRows.h"
#include "mainwindow/RouteBarState.h"
#include "mainwindow/RouteCheckRows.h"
#include "mainwindow/RouteCommandState.h"
#include "mainwindow/ScaleControls.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/HighlightNotices.h"
#include "overlays/UserObjectLayer.h"
#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/store/ChartStore.h"
#include "platform/chartengine/store/DatabaseRegistry.h"
#include "platform/chartengine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "presentation/DngHighlightDlg.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteRecords.h"
#include "safety/AlarmDlg.h"
#include "safety/RouteCheckStart.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TrackControlState.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

namespace {

struct LatLon {
    double lat = 0.0;
    double lon = 0.0;
};

// The point `nm` nautical miles from p along `course` degrees (plane sailing).
LatLon Along(LatLon p, double course, double nm)
{
    const double c = course * M_PI / 180.0;
    return {p.lat + nm * std::cos(c) / 60.0,
            p.lon + nm * std::sin(c) / 60.0 / std::cos(p.lat * M_PI / 180.0)};
}

class RouteCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            if ((flags & 0xF) == MB_YESNO)
                return yesNoAnswer;
            return static_cast<int>(IDOK);
        });
        ResetRoutes();
    }
    void TearDown() override
    {
        CloseComPorts();
        for (QWidget* w : standIns)
            delete w;
        delete AlarmDlg;
        ResetRoutes();
        StartupFixture::TearDown();
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        RouteMonitoringOn = false;
        ToWaypoint = 0;
        EtaWaypoint = -1;
        TrackButtonHoldOff = 0;
        ActivateRequested = false;
        ResetRouteBarState();
        RouteCheckFinished = false;
        EditedObjectKind = 0;
        CursorActionMode = 0;
        EditModeActive = false;
        RouteForward = true;
        show_all_routes_select = true;
        ObjectFound = false;
        StandbyModeTicked = false;
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TAlarmDlg(); // after the main window, as the program creates its windows
        ASSERT_NE(g_map, nullptr);
        ASSERT_TRUE(g_map->IsInitialized());
        ASSERT_TRUE(WaitForSettledChart());
    }
    // A stored route of waypoints with a lane of 0.20 NM, 10 kn and turn radius 0.20 NM.
    static std::int32_t StoreRoute(const char* name, const std::vector<LatLon>& points)
    {
        UserObjectRecord r{};
        r.kind = kObjRoute;
        r.id = DbObj.NewObjectId(kObjRoute);
        r.firstLat = DegreesToFileUnits(points.front().lat);
        r.firstLon = DegreesToFileUnits(points.front().lon);
        r.lastLat = DegreesToFileUnits(points.back().lat);
        r.lastLon = DegreesToFileUnits(points.back().lon);
        r.time = static_cast<std::uint32_t>(TickTime);
        r.type = 2;
        r.count = static_cast<std::uint16_t>(points.size());
        std::strncpy(r.name, name, sizeof r.name - 1);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        for (const LatLon& w : points) {
            ObjectPointRecord p{};
            p.objectId = r.id;
            p.number = ++n;
            p.lat = DegreesToFileUnits(w.lat);
            p.lon = DegreesToFileUnits(w.lon);
            p.time = r.time;
            if (n == 1) {
                p.eventMark = 20; // lane 0.20 NM
                p.areaMark = 100; // 10.0 kn
                p.depth = 20;     // turn radius 0.20 NM
                p.cog = static_cast<std::uint16_t>(SetupParameters.safety_depth);
            }
            EXPECT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        InvalidateUserObjectLayer();
        ChartRedrawPending = true;
        return r.id;
    }
    static TPoint ScreenOf(LatLon p)
    {
        const GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        TPoint at;
        g_map->GeoToPoint(&g, &at);
        return at;
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void ClickChart(TPoint at)
    {
        const QPoint p(at.x, at.y);
        QTest::mouseMove(Form1->MapBox, p);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
    }
    // Opens the bar and picks the stored route whose leg runs through `onRoute` on the chart.
    void PickRoute(LatLon onRoute, std::int32_t id)
    {
        ASSERT_TRUE(WaitForSettledChart());
        TForm1& f = *Form1;
        if (!f.RouteBar->isVisible())
            Click(f.RouteBtn);
        ASSERT_TRUE(f.RouteBar->isVisible());
        Click(f.btnPickRt);
        ASSERT_EQ(EditedObjectKind, 2);
        ClickChart(ScreenOf(onRoute));
        EXPECT_EQ(LastCursorRow, CursorRow::ObjectSelection);
        ASSERT_EQ(CurrentRoute->id, static_cast<std::uint32_t>(id));
        EXPECT_EQ(EditedObjectKind, 0);
        EXPECT_FALSE(f.btnPickRt->isChecked());
    }
    static void Tick()
    {
        Form1->iTimers1Timer1(nullptr);
        Form1->iTimers1Timer3(nullptr);
    }
    // Runs the timers until the check of route `route` has come back as the route-danger window's rows.
    static bool WaitForCheckRows(int route)
    {
        return testsupport::WaitUntil([route] {
            Form1->iTimers1Timer1(nullptr);
            if (RouteCheckFinished)
                Form1->iTimers1Timer3(nullptr);
            return RouteCheckRowCount(route) > 0;
        });
    }
    QWidget* StandIn(const char* instance)
    {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QString::fromLatin1(instance));
        w->resize(120, 80);
        standIns.push_back(w);
        return w;
    }
    static void SavePicture(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    int yesNoAnswer = IDYES;
    std::vector<QWidget*> standIns;
};

class RouteVoyageTest : public RouteCommandsTest {
protected:
    void SetUp() override
    {
        RouteCommandsTest::SetUp();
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
    EXPECT_EQ(RouteBarIdleCountdown, kRouteBarIdleSeconds);
    // Loaded, not yet monitored: nothing activates a route but the operator.
    Tick();
    EXPECT_FALSE(RouteMonitoringOn);
    EXPECT_TRUE(f.btnRtDng->isEnabled());
    EXPECT_TRUE(f.btnActivate->isEnabled());
    EXPECT_EQ(f.RtDngGlyph, kRtDngNotChecked);

    // The check button starts the check; its results come back and the button offers them.
    Click(f.btnRtDng);
    EXPECT_EQ(PrimaryRoute.checkState, kRouteCheckRunning);
    EXPECT_FALSE(f.btnRtDng->isChecked());
    ASSERT_TRUE(WaitForCheckRows(1));
    EXPECT_EQ(PrimaryRoute.checkState, 0);
    Tick();
    EXPECT_EQ(f.RtDngGlyph, kRtDngResults);

    // Activation: checked again and monitored from the next main cycle on.
    Click(f.btnActivate);
    EXPECT_EQ(PrimaryRoute.checkState, kRouteCheckRunning);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitoringOn;
    }));
    EXPECT_EQ(ToWaypoint, 1);
    EXPECT_EQ(LastActiveRouteId, id);
    EXPECT_FALSE(ActivateRequested);

    // Under way on the first leg: on the track line, the to-waypoint ahead with its ETA.
    ship = shipsim::Advance(ship, 108.0); // 0.3 NM at 10 kn
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 108)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-5 && !RoutePanel.eta.empty() &&
               MonitorOutput.timeToGo > 0.0;
    }));
    EXPECT_EQ(ToWaypoint, 1);
    EXPECT_LT(std::fabs(Xte), 0.01);
    EXPECT_GT(DistToWol, 0.5f);
    EXPECT_LT(DistToWol, 0.75f);
    EXPECT_NEAR(MonitorOutput.timeToGo, DistToWol / 10.0, 0.02) << "hours to the wheel-over at 10 kn";
    const float earlier = DistToWol;

    // Set 0.05 NM off to starboard of the leg.
    const LatLon on = Along(start, 315.0, 0.5);
    const LatLon off = Along(on, 45.0, 0.05);
    ship.latDeg = off.lat;
    ship.lonDeg = off.lon;
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 180)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return std::fabs(OwnShipState.latitude - off.lat) < 1e-5 && std::fabs(std::fabs(Xte) - 0.05) < 0.01;
    })) << "cross-track "
        << Xte;
    EXPECT_LT(DistToWol, earlier);
    EXPECT_FALSE(RoutePanel.xte.empty());

    // Past the first waypoint, on the second leg: the next waypoint is the to-waypoint.
    const LatLon beyond = Along(wp1, 0.0, 0.2);
    ship = {beyond.lon, beyond.lat, 0.0, 10.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 420)));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return ToWaypoint == 2;
    }));
    EXPECT_TRUE(RouteMonitoringOn);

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
    Click(f.btnActivate);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitoringOn;
    }));

    boxes.clear();
    yesNoAnswer = IDNO;
    Click(f.btnRx);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("???"));
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(first));
    EXPECT_EQ(SecondaryRoute.id, static_cast<std::uint32_t>(second));
    EXPECT_TRUE(RouteMonitoringOn);

    yesNoAnswer = IDYES;
    Click(f.btnRx);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(second));
    EXPECT_EQ(SecondaryRoute.id, static_cast<std::uint32_t>(first));
    EXPECT_STREQ(PrimaryRoute.name, "Second");
    EXPECT_EQ(PrimaryRoute.count, 2);
    EXPECT_FALSE(RouteMonitoringOn) << "the new route 1 waits for its own activation";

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
    RouteForward = false;
    Click(f.RouteBtn);
    boxes.clear();
    Click(f.btnCopyRt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_FALSE(f.btnCopyRt->isChecked());
    const auto id = static_cast<std::int32_t>(r.id);
    ASSERT_NE(id, 77);
    EXPECT_TRUE(RouteForward);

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
    EXPECT_EQ(points[0].number, 1);
    EXPECT_EQ(points[2].number, 3);
    EXPECT_EQ(points[0].windDirection, 0);
    EXPECT_EQ(points[1].windDirection, 1);
    EXPECT_EQ(points[1].sog, 1);
    EXPECT_EQ(points[2].sog, 4);
    EXPECT_EQ(points[0].eventMark, 12) << "the first point carries the route's defaults";
    EXPECT_EQ(points[0].areaMark, 95);
    EXPECT_EQ(points[0].depth, 30);
    const int after[] = {0, 1, 2, 2, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.wp[i].legType, after[i]) << i;
    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    EXPECT_EQ(object.count, 3);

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

TEST_F(RouteCommandsTest, UndoPrintAndPickButtonsOfTheBar)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    SavePicture(f.RouteBar, "route_bar_open.png");
    // An idle bar counts down to its finish; a pending pick holds it.
    EXPECT_EQ(RouteBarIdleCountdown, kRouteBarIdleSeconds);
    Tick();
    EXPECT_EQ(RouteBarIdleCountdown, kRouteBarIdleSeconds - 1);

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
    EXPECT_TRUE(show_all_routes_select);
    QTest::mouseClick(f.btnPickRt, Qt::RightButton);
    EXPECT_TRUE(show_all_routes_select);
    Click(f.btnPickRt);
    ASSERT_TRUE(f.btnPickRt->isChecked());
    Tick();
    Tick();
    EXPECT_EQ(RouteBarIdleCountdown, kRouteBarIdleSeconds);
    QTest::mouseClick(f.btnPickRt, Qt::RightButton);
    EXPECT_FALSE(show_all_routes_select);
    QTest::mouseClick(f.btnPickRt, Qt::RightButton);
    EXPECT_TRUE(show_all_routes_select);
    // A second press ends the pending pick.
    Click(f.btnPickRt);
    EXPECT_EQ(EditedObjectKind, 0);

    // With nothing loaded the bar closes at once.
    Click(f.RouteBtn);
    EXPECT_FALSE(f.RouteBar->isVisible());
    EXPECT_FALSE(f.RouteBtn->isChecked());
}

TEST_F(RouteCommandsTest, ReverseAddAndDeleteWorkOnTheStoredRoutes)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
    const LatLon a1 = Along(start, 90.0, 0.6);
    const LatLon a2 = Along(a1, 0.0, 0.6);
    const std::int32_t a = StoreRoute("Alpha", {start, a1, a2});
    const LatLon b0 = Along(a2, 0.0, 0.3);
    const LatLon b1 = Along(b0, 270.0, 0.8);
    const std::int32_t b = StoreRoute("Bravo", {b0, b1});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 90.0, 0.3), a));

    // Reversed: the same stored route from its far end, to be checked again.
    Tick();
    ASSERT_TRUE(f.btnRtBack->isEnabled());
    Click(f.btnRtBack);
    EXPECT_FALSE(RouteForward);
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(a));
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), a2.lat, 1e-5);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lon), start.lon, 1e-5);
    EXPECT_NEAR(PrimaryRoute.wp[0].course, 180.0, 0.5);
    EXPECT_EQ(f.RtDngGlyph, kRtDngNotChecked);
    Tick();
    Click(f.btnRtBack);
    EXPECT_TRUE(RouteForward);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), start.lat, 1e-5);

    // Added: Bravo is joined to the end of Alpha.
    Tick();
    ASSERT_TRUE(f.btnAddRt->isEnabled());
    Click(f.btnAddRt);
    EXPECT_EQ(EditedObjectKind, 2);
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_EQ(PreviousRouteId, a);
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
    EXPECT_EQ(CursorActionMode, 2);
    EXPECT_EQ(EditedObjectKind, 2);
    boxes.clear();
    ClickChart(ScreenOf(Along(start, 90.0, 0.3)));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return CursorActionMode == 0;
    }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Alpha"));
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, a, &object));
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_FALSE(RouteMonitoringOn);
}

// NOAA cells in a database of their own, chosen in the chart settings; the view starts over the first.
class RouteCheckRealChartTest : public RouteCommandsTest {
protected:
    void PrepareNoaaHome(const QStringList& cells, LatLon at)
    {
        PrepareDemoHome();
        const QString folder = QDir(home.path()).filePath(QStringLiteral("Charts/Noaa"));
        {
            std::string error;
            std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, &error);
            ASSERT_TRUE(store) << error;
            ce::Importer importer(*store);
            for (const QString& cell : cells)
                for (const ce::ImportResult& r : importer.Import(cell))
                    ASSERT_FALSE(r.Refused()) << r.Summary();
        }
        ASSERT_TRUE(ce::DatabaseRegistry::Install("Noaa", folder, 1));
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteBool("SelectedChartDBs", "Noaa", true);
        // The display presets as the files hold them, whatever an earlier start-up in this process left.
        RestoreDisplayPresets();
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.secondary_track_count = 1;
        record.secondary_track[0].lon = deg2nrm(at.lon);
        record.secondary_track[0].lat = deg2nrm(at.lat);
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }
    // Centres the chart on p, as the operator scrolls there with Auto released, and waits for the picture.
    static void ShowChartAt(LatLon p)
    {
        if (Form1->AutoBtn->isChecked())
            Click(Form1->AutoBtn);
        const GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        g_map->SetCentre(&g); // false when it is there already
        ChartRedrawPending = true;
        ASSERT_TRUE(WaitForSettledChart());
        const TPoint at = ScreenOf(p);
        ASSERT_TRUE(std::abs(at.x - Form1->MapPanel->width() / 2) < 20 &&
                    std::abs(at.y - Form1->MapPanel->height() / 2) < 20)
            << "the chart stays where it was put: " << at.x << "," << at.y;
    }
};

// The chart object a row names: feature number and subdivision of the cell's FOID.
std::pair<std::uint32_t, std::uint16_t> FoidOf(const GUID& id)
{
    std::uint8_t b[16];
    std::memcpy(b, &id, 16);
    return {
        static_cast<std::uint32_t>(b[2] | b[3] << 8 | b[4] << 16 | static_cast<std::uint32_t>(b[5]) << 24),
        static_cast<std::uint16_t>(b[6] | b[7] << 8)};
}

// The results of the last check of route 1 or 2 as the alerts window holds them.
std::vector<TDangerObject> Rows(int route)
{
    std::vector<TDangerObject> rows = route == 1 ? AlarmDlg->route1ContourList : AlarmDlg->route2ContourList;
    const auto& dangers = route == 1 ? AlarmDlg->route1DangerList : AlarmDlg->route2DangerList;
    rows.insert(rows.end(), dangers.begin(), dangers.end());
    return rows;
}

std::string RowsText(int route)
{
    std::string text;
    for (const TDangerObject& d : Rows(route))
        text += " class " + std::to_string(d.classCode) + " foid " +
                std::to_string(FoidOf(d.objectId).first) + " depth '" + d.depthText + "' leg " +
                std::to_string(d.leg) + ";";
    return text;
}

bool HasRow(int route, std::int32_t classCode, std::uint32_t fidn, std::uint16_t fids)
{
    const std::vector<TDangerObject> rows = Rows(route);
    return std::any_of(rows.begin(), rows.end(), [&](const TDangerObject& d) {
        return d.classCode == classCode && FoidOf(d.objectId) == std::make_pair(fidn, fids);
    });
}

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
    ASSERT_EQ(f.RtDngGlyph, kRtDngNotChecked);
    Click(f.btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(1));
    EXPECT_TRUE(HasRow(1, 42, 304079455, 9999)) << "the shoal's depth area";
    EXPECT_TRUE(HasRow(1, 159, 32545987, 50)) << "the wreck";
    EXPECT_TRUE(HasRow(1, 71, 22360216, 50)) << "the land";
    Tick();
    EXPECT_EQ(f.RtDngGlyph, kRtDngResults);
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
    EXPECT_EQ(RouteHighlightFlags, 0x30000);
    EXPECT_EQ(rowOf("Caution area"), 0);
    EXPECT_GT(rowOf("Wreck"), 0);
    EXPECT_EQ(AlarmDlg->shownList[static_cast<std::size_t>(AlarmDlg->Grid->currentRow())].objectId, wreck);
    ClickBox(DngHighlightDlg->ckSpecialCondAll);
    EXPECT_EQ(RouteHighlightFlags, -1);
    EXPECT_GT(rowOf("Caution area"), 0);
    delete DngHighlightDlg;
    RouteHighlightFlags = -1;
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
    EXPECT_EQ(f.RtDngGlyph, kRtDngNotChecked) << "route 2 is not checked yet";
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
