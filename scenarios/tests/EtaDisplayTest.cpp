// The ETA display while a route is monitored and the ship, driven by sentences on a pseudo-terminal, sails
// it: the route panel's ETA-waypoint button opens the ETA list, the list's header and rows are clicked,
// a right click marks the waypoints of the waypoint check panel, the speed is typed into it, and the values
// are read against distances computed with GeographicLib's rhumb lines and the turn geometry. The
// ten-second tick refreshes the list and checks the critical points; the one-second tick refreshes the
// panel when the minute changes and blinks the point alerted last.
#include "scenarios/fixture/RouteBarFixture.h"
#include "scenarios/fixture/WaypointGridInput.h"

#include "alerts/Alarm.h"
#include "alerts/AlarmManager.h"
#include "state/MainIniValues.h"
#include "state/UiColours.h"
#include "state/ToolWindowLookup.h"
#include "routes/EtaList.h"
#include "routes/EtaListRows.h"
#include "routes/WpDlg.h"
#include "userdb/QueryDlg.h"

#include <GeographicLib/Rhumb.hpp>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using GeographicLib::Rhumb;

constexpr double kNm = 1852.0;

struct RhumbLeg {
    double nm = 0.0;
    double azimuth = 0.0;
};

RhumbLeg Leg(LatLon a, LatLon b)
{
    RhumbLeg l;
    double s = 0.0;
    Rhumb::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s, l.azimuth);
    l.nm = s / kNm;
    return l;
}

LatLon Degrees(const WP_typ& w)
{
    return {nrm2deg(w.lat), nrm2deg(w.lon)};
}

// "hh:mm" or "dd. hh:mm" of a clock time.
std::string Clock(long long seconds, bool withDay)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    if (withDay)
        std::snprintf(text, sizeof text, "%02d. %02d:%02d", parts.tm_mday, parts.tm_hour, parts.tm_min);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
    return text;
}

// The clock time `hours` after `now`, to the minute either side of it.
bool ClockNear(const std::string& shown, long long now, double hours, bool withDay)
{
    const long long at = now + static_cast<long long>(hours * 3600.0);
    for (long long d : {-60LL, 0LL, 60LL})
        if (shown == Clock(at + d, withDay))
            return true;
    return false;
}

class EtaDisplayTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        savedShowCpa = MainIniValues.ShowBearingCpa;
    }
    void TearDown() override
    {
        SetTickClockSource({});
        if (AlarmMgr)
            AlarmMgr->Clear(1, 260);
        RouteMonitor.LastCriticalPoint = 0;
        mainWindowState.PositioningRunning = false;
        RouteMonitorShared.EtaTimeMode = 0;
        RouteMonitor.EtaTool.EtaToolStart = RouteMonitor.EtaTool.EtaToolEnd = -1;
        MainIniValues.ShowBearingCpa = savedShowCpa;
        if (Form1 && Form1->pnChkWp)
            Form1->pnChkWp->hide();
        delete EtaList;
        delete QueryDlg;
        RouteBarFixture::TearDown();
    }
    void StartSailing()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TEtaList(); // after the main window, as the program creates its windows
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0)));
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return g_map->HasOwnShip() && std::fabs(OwnShipState.latitude - 58.9001333) < 1e-4;
        }));
    }
    // Picks and activates the stored route, monitored from the next main cycle on.
    void Activate(LatLon onRoute, std::int32_t id, const std::function<void()>& beforeActivation = {})
    {
        ASSERT_NO_FATAL_FAILURE(PickRoute(onRoute, id));
        // The pick ends the monitoring of whatever route was in the slot: that end runs its course first.
        Tick();
        if (beforeActivation)
            beforeActivation();
        Click(Form1->btnActivate);
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return RouteMonitor.RouteMonitoringOn;
        }));
    }
    // Sails `seconds` on and waits until monitoring has taken the new position.
    void Sail(double seconds)
    {
        ship = shipsim::Advance(ship, seconds);
        sailed += seconds;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + static_cast<std::time_t>(sailed))));
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            Form1->iTimers1Timer1(nullptr);
            return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-5 &&
                   RouteMonitor.MonitorOutput.timeToGo > 0.0 && !RouteMonitorShared.RoutePanel.eta.empty();
        }));
    }
    static std::string CellText(int row, int column)
    {
        const QTableWidgetItem* item = EtaList->EtaGrid->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    static void ClickCell(int row, int column, Qt::MouseButton button)
    {
        QTableWidget* g = EtaList->EtaGrid;
        const QRect r = g->visualItemRect(g->item(row, column));
        QTest::mouseClick(g->viewport(), button, {}, r.center());
    }
    LatLon Here() const { return {ship.latDeg, ship.lonDeg}; }

    PseudoTerminal pty;
    const LatLon start{58.9001333, 10.6617167};
    shipsim::ShipState ship{start.lon, start.lat, 0.0, 10.0, 0.0};
    const std::time_t t0 = std::time(nullptr);
    double sailed = 0.0;
    bool savedShowCpa = false;
};

TEST_F(EtaDisplayTest, EtaListAndWaypointCheckPanelFollowTheShipAlongTheRoute)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    TForm1& f = *Form1;
    // North 1.5 NM, on north 1 NM, then 1 NM east: one turn of about 90 degrees at the third waypoint.
    const LatLon w1 = Along(start, 0.0, 1.5);
    const LatLon w2 = Along(w1, 0.0, 1.0);
    const LatLon w3 = Along(w2, 90.0, 1.0);
    const std::int32_t id = StoreRoute("Eta", {start, w1, w2, w3});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.75), id));
    ASSERT_NO_FATAL_FAILURE(Sail(108.0)); // 0.3 NM at 10 kn
    ASSERT_EQ(RouteMonitor.ToWaypoint, 1);

    // The route panel stands while the route is monitored; its ETA-waypoint button opens the list.
    Tick();
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    ASSERT_FALSE(f.WpPanel->isHidden());
    ASSERT_TRUE(f.WpPanel->isVisible()) << f.MainPanel->isVisible() << f.WpPanel->geometry().y();
    EXPECT_EQ(f.txWpEta->text(), QStringLiteral("ETA:"));
    EXPECT_EQ(f.btnWpEta->text(), QStringLiteral("end")) << "the ETA waypoint is the last";
    Click(f.btnWpEta);
    ASSERT_NE(EtaList, nullptr);
    ASSERT_TRUE(EtaList->isVisible());
    EXPECT_TRUE(f.btnWpEta->isChecked());
    EXPECT_EQ(EtaList->windowTitle(), QStringLiteral("WP ETAs"));
    f.iTimers1Timer4(nullptr);

    // Independent distances: rhumb legs of the waypoints as stored, the turn at the third waypoint of the
    // route's radius cutting the corner, the wheel-over distance short of each waypoint but the last.
    const R_typ& r = PrimaryRoute;
    ASSERT_EQ(r.count, 4);
    const double wol = SetupParameters.wol_dist * 0.01;
    const double radius = TurnRadiusHundredths(r, 2) * 0.01;
    const RhumbLeg a = Leg(Degrees(r.wp[1]), Degrees(r.wp[2]));
    const RhumbLeg b = Leg(Degrees(r.wp[2]), Degrees(r.wp[3]));
    double turn = std::fabs(b.azimuth - a.azimuth) * M_PI / 180.0;
    const double tangent = radius * std::tan(turn / 2.0);
    const double leg1 = a.nm - tangent;              // waypoint 2 to the wheel-over of waypoint 3
    const double leg2 = radius * turn + b.nm - tangent; // the turn, then on to the last waypoint
    const auto expected = [&] {
        const double toWol = Leg(Here(), Degrees(r.wp[1])).nm - wol;
        return std::vector<double>{toWol, toWol + leg1, toWol + leg1 + leg2};
    };

    // ETAs at 10 kn, the planned speed.
    ASSERT_EQ(EtaList->EtaGrid->rowCount(), 4);
    EXPECT_EQ(CellText(0, 0), "All");
    EXPECT_EQ(CellText(0, 1), "ETA");
    EXPECT_EQ(CellText(1, 0), "2");
    EXPECT_EQ(CellText(3, 0), "4(end)");
    std::vector<double> dtg = expected();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            ClockNear(CellText(i + 1, 1), tickClock.TickTime, dtg[static_cast<std::size_t>(i)] / 10.0, true))
            << "row " << i + 1 << ": " << CellText(i + 1, 1);

    // The right button on the value header: time to go, then distance to go.
    ClickCell(0, 1, Qt::RightButton);
    EXPECT_EQ(CellText(0, 1), "TTG");
    EXPECT_EQ(EtaList->windowTitle(), QStringLiteral("WP TTGs"));
    ClickCell(0, 1, Qt::RightButton);
    EXPECT_EQ(CellText(0, 1), "DTG");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::stod(CellText(i + 1, 1)), dtg[static_cast<std::size_t>(i)], 0.015) << "row " << i + 1;
    const double firstRow = std::stod(CellText(1, 1));

    // A right click on waypoint 2 pairs it with the ETA waypoint: the waypoint check panel shows.
    ClickCell(1, 0, Qt::RightButton);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, 1);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolEnd, 3);
    ASSERT_TRUE(f.pnChkWp->isVisible());
    EXPECT_EQ(EtaList->PanelEtaType->text(), QStringLiteral("Eta tool speed"));
    // The speed typed with a comma, cut to tenths.
    f.edChkWp->setFocus();
    f.edChkWp->clear();
    QTest::keyClicks(f.edChkWp, QStringLiteral("12,57"));
    EXPECT_EQ(f.udChkWp->value(), 125);
    EXPECT_EQ(f.txChkWp3->text(), QStringLiteral("WP2"));
    EXPECT_EQ(f.txChkWp4->text(), QStringLiteral("WP4"));
    const double between = 0.05 + leg1 + leg2;
    EXPECT_NEAR(f.txChkWp8->text().section(' ', 0, 0).toDouble(), between, 0.06) << f.txChkWp8->text().toStdString();
    EXPECT_TRUE(f.txChkWp7->text().startsWith(QString::number(static_cast<int>(between / 12.5 * 60.0)) + " min"))
        << f.txChkWp7->text().toStdString();
    EXPECT_TRUE(ClockNear(f.txChkWp5->text().toStdString(), tickClock.TickTime, dtg[0] / 12.5, false));
    EXPECT_TRUE(ClockNear(f.txChkWp6->text().toStdString(), tickClock.TickTime, dtg[2] / 12.5, false));
    SavePicture(f.pnChkWp, "waypoint_check_panel.png");
    // Once the typing has paused the field shows the speed taken, and the keyboard goes back to the chart.
    for (int second = 0; second < 2; ++second)
        f.iTimers1Timer3(nullptr);
    EXPECT_EQ(f.edChkWp->text(), QStringLiteral("12.5 kn"));
    EXPECT_FALSE(f.edChkWp->hasFocus());

    // On 0.3 NM: the ten-second tick refreshes the list, the change of minute the panel.
    ASSERT_NO_FATAL_FAILURE(Sail(108.0));
    f.iTimers1Timer4(nullptr);
    dtg = expected();
    EXPECT_NEAR(std::stod(CellText(1, 1)), dtg[0], 0.015);
    EXPECT_NEAR(firstRow - std::stod(CellText(1, 1)), 0.3, 0.02);
    const std::time_t later = std::time(nullptr) + 61;
    SetTickClockSource([later] { return later; });
    f.iTimers1Timer3(nullptr);
    EXPECT_EQ(tickClock.TickTime, later);
    EXPECT_TRUE(ClockNear(f.txChkWp5->text().toStdString(), later, dtg[0] / 12.5, false)) << f.txChkWp5->text().toStdString();
    EXPECT_TRUE(ClockNear(f.txChkWp6->text().toStdString(), later, dtg[2] / 12.5, false)) << f.txChkWp6->text().toStdString();
    SetTickClockSource({});
    f.iTimers1Timer3(nullptr);

    // The "ETA:" caption steps the time base of every ETA.
    ClickCell(0, 1, Qt::RightButton); // back to ETAs
    ASSERT_EQ(CellText(0, 1), "ETA");
    QTest::mouseClick(f.txWpEta, Qt::LeftButton);
    EXPECT_EQ(RouteMonitorShared.EtaTimeMode, 1);
    EXPECT_EQ(f.txWpEta->text(), QStringLiteral("ETA (UTC):"));
    EXPECT_EQ(CellText(0, 1), "ETA (UTC)");
    // The left button on the ETA header steps it on, relabelling the caption.
    ClickCell(0, 1, Qt::LeftButton);
    EXPECT_EQ(RouteMonitorShared.EtaTimeMode, 2);
    EXPECT_TRUE(f.txWpEta->text().startsWith(QStringLiteral("ETA (")));
    ClickCell(0, 1, Qt::LeftButton);
    EXPECT_EQ(RouteMonitorShared.EtaTimeMode, 0);
    EXPECT_EQ(f.txWpEta->text(), QStringLiteral("ETA:"));
    // The filter header: only texts, yet the ETA waypoint, the end and the marks stay.
    ClickCell(0, 0, Qt::LeftButton);
    EXPECT_EQ(CellText(0, 0), "Texts");
    ASSERT_EQ(EtaList->EtaGrid->rowCount(), 3);
    EXPECT_EQ(CellText(1, 0), "2");
    EXPECT_EQ(CellText(2, 0), "4(end)");
    ClickCell(0, 0, Qt::LeftButton);
    ClickCell(0, 0, Qt::LeftButton);
    EXPECT_EQ(CellText(0, 0), "All");

    // A left click on a row makes its waypoint the ETA waypoint.
    ClickCell(2, 0, Qt::LeftButton);
    EXPECT_EQ(RouteMonitor.EtaWaypoint, 2);
    Tick();
    EXPECT_EQ(f.btnWpEta->text(), QStringLiteral("wp 3"));

    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(EtaList, "eta_list.png");
    SavePicture(f.WpPanel, "route_eta_panel.png");
    SavePicture(&f, "eta_display_main_window.png");

    // Right-clicking the start mark again clears both marks and the panel.
    ClickCell(1, 0, Qt::RightButton);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, -1);
    EXPECT_FALSE(f.pnChkWp->isVisible());
    // The button closes the list again.
    Click(f.btnWpEta);
    EXPECT_FALSE(EtaList->isVisible());
    EXPECT_FALSE(f.btnWpEta->isChecked());
}

// Right clicks on the monitored route's waypoints on the chart choose the waypoint check range, as the ETA
// list's right clicks do; a click on a chosen end clears it. The chart keeps its scale.
TEST_F(EtaDisplayTest, RightClicksOnRouteWaypointsChooseTheWaypointCheckRange)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    TForm1& f = *Form1;
    const LatLon w1 = Along(start, 0.0, 0.4);
    const LatLon w2 = Along(w1, 0.0, 0.3);
    const LatLon w3 = Along(w2, 90.0, 0.3);
    const std::int32_t id = StoreRoute("Check", {start, w1, w2, w3});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.2), id));
    ASSERT_NO_FATAL_FAILURE(Sail(36.0));
    Tick();
    ASSERT_EQ(RouteMonitor.EtaWaypoint, 3) << "the last waypoint";
    const int step = StartupSteps.ScaleStepIndex;
    const auto rightClick = [&f](LatLon p) {
        const TPoint at = ScreenOf(p);
        const QPoint q(at.x, at.y);
        ASSERT_TRUE(f.MapBox->rect().contains(q)) << at.x << "," << at.y;
        QTest::mouseMove(f.MapBox, q);
        QTest::mouseClick(f.MapBox, Qt::RightButton, {}, q);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::RightFallback);
    };
    const auto waypointNumbers = [&f] { return (f.txChkWp3->text() + " " + f.txChkWp4->text()).toStdString(); };

    // The first pick pairs the waypoint with the ETA waypoint.
    ASSERT_NO_FATAL_FAILURE(rightClick(w2));
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, 2);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolEnd, 3);
    ASSERT_TRUE(f.pnChkWp->isVisible());
    EXPECT_EQ(waypointNumbers(), "WP3 WP4");
    EXPECT_EQ(f.edChkWp->height(), 25);
    // The second moves the end that still is the ETA waypoint; the ends come in order.
    ASSERT_NO_FATAL_FAILURE(rightClick(w1));
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, 1);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolEnd, 2);
    EXPECT_EQ(waypointNumbers(), "WP2 WP3");
    // One leg of 0.3 NM, shortened by the turn at its end, and the 0.05 NM allowance.
    const double between = f.txChkWp8->text().section(' ', 0, 0).toDouble();
    EXPECT_GT(between, 0.1) << f.txChkWp8->text().toStdString();
    EXPECT_LE(between, 0.4) << f.txChkWp8->text().toStdString();
    EXPECT_NE(f.txChkWp5->text(), QStringLiteral("---")) << "the ship has not passed waypoint 2";
    SavePicture(f.pnChkWp, "waypoint_check_panel_chart_pick.png");
    // A click on a chosen end clears the range and the panel.
    ASSERT_NO_FATAL_FAILURE(rightClick(w1));
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, -1);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolEnd, -1);
    EXPECT_FALSE(f.pnChkWp->isVisible());
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step) << "a pick is no zoom";
}

// The route monitoring panel reads out the monitored leg; a click on a read-out swaps the full and the
// compact course layout, and the speed button switches the ETAs to the current speed and back.
TEST_F(EtaDisplayTest, RoutePanelReadsOutTheLegAndSwitchesLayoutAndEtaSpeed)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    TForm1& f = *Form1;
    const LatLon w1 = Along(start, 0.0, 1.5);
    const std::int32_t id = StoreRoute("Panel", {start, w1, Along(w1, 90.0, 1.0)});
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.75), id));
    ASSERT_NO_FATAL_FAILURE(Sail(108.0));
    Tick();
    ASSERT_TRUE(f.WpPanel->isVisible());
    const auto text = [&f](const char* name) {
        const auto* l = f.WpPanel->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text().toLatin1().toStdString() : std::string("(none)");
    };
    EXPECT_EQ(text("boxCTS"), "To WOL 2 ");
    EXPECT_EQ(text("txCTS"), RouteMonitorShared.RoutePanel.ctsText);
    EXPECT_EQ(text("txCTS2"), "090.0 \xB0") << "the next leg runs east";
    EXPECT_EQ(text("txDTGwp"), RouteMonitorShared.RoutePanel.dtgWaypoint);
    // 1.2 NM to the waypoint, less the turn's start before it and the wheel-over distance.
    EXPECT_GT(std::stod(text("txDTGwp")), 0.5);
    EXPECT_LT(std::stod(text("txDTGwp")), 1.2);
    EXPECT_EQ(text("txXTEXnm"), "m") << "on the track line";
    EXPECT_EQ(text("txDev"), RouteMonitorShared.RoutePanel.deviation);
    QWidget* full = f.WpPanel->findChild<QWidget*>(QStringLiteral("pnWpCts"));
    QWidget* compact = f.WpPanel->findChild<QWidget*>(QStringLiteral("pnWpCtsX"));
    ASSERT_TRUE(full && compact);
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(compact->isVisible());
    SavePicture(f.WpPanel, "route_panel.png");

    QTest::mouseClick(f.WpPanel->findChild<QLabel*>(QStringLiteral("txDTGwp")), Qt::LeftButton);
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(compact->isVisible());
    EXPECT_EQ(text("txCTS2X"), "090\xB0");
    QTest::mouseClick(f.WpPanel->findChild<QLabel*>(QStringLiteral("txCTSX")), Qt::LeftButton);
    EXPECT_TRUE(full->isVisible());

    auto* speed = f.WpPanel->findChild<QPushButton*>(QStringLiteral("btnWpSpd"));
    ASSERT_NE(speed, nullptr);
    const bool saved = SetupParameters.wp_eta_curr;
    SetupParameters.wp_eta_curr = false;
    const QString planned = speed->text();
    Click(speed);
    EXPECT_TRUE(SetupParameters.wp_eta_curr);
    EXPECT_NE(speed->text(), planned);
    Click(speed);
    EXPECT_FALSE(SetupParameters.wp_eta_curr);
    EXPECT_EQ(speed->text(), planned);
    SetupParameters.wp_eta_curr = saved;
}

TEST_F(EtaDisplayTest, EtaAndCpaPanelsSwapByAClick)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    TForm1& f = *Form1;
    MainIniValues.ShowBearingCpa = false;
    Click(f.BearingBtn);
    ASSERT_TRUE(f.EtaPanel->isVisible());
    QTest::mouseClick(f.txEtaEta, Qt::LeftButton);
    EXPECT_TRUE(MainIniValues.ShowBearingCpa);
    EXPECT_TRUE(f.CpaPanel->isVisible());
    EXPECT_FALSE(f.EtaPanel->isVisible());
    QTest::mouseClick(f.txCpaCpa, Qt::LeftButton);
    EXPECT_FALSE(MainIniValues.ShowBearingCpa);
    EXPECT_TRUE(f.EtaPanel->isVisible());
    EXPECT_FALSE(f.CpaPanel->isVisible());
    Click(f.BearingBtn);
}

TEST_F(EtaDisplayTest, CriticalWaypointIsAlertedWithinItsWarningDistance)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    new TQueryDlg(); // after the main window, in the program's creation order
    TForm1& f = *Form1;
    const LatLon w1 = Along(start, 0.0, 1.5);
    const std::int32_t id = StoreRoute("Critical", {start, w1, Along(w1, 0.0, 1.0)});
    DbObj.SaveObjectNotes(id, 2, "Call the pilot");
    // A warning 1 NM before the second waypoint, as the waypoint editor sets it.
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.75), id, [] {
        PrimaryRoute.wp[1].warnKind = 2;
        PrimaryRoute.wp[1].warnValue = 1;
    }));
    // The sensor's fixes made it the position source: the start checks end on the track line.
    EXPECT_TRUE(mainWindowState.PositioningRunning);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.TcStartCheck == 0;
    }));
    ASSERT_NO_FATAL_FAILURE(Sail(108.0)); // 1.2 NM to go
    ASSERT_GT(Leg(Here(), w1).nm, 1.0);
    f.iTimers1Timer4(nullptr);
    ASSERT_NE(AlarmMgr, nullptr);
    EXPECT_FALSE(AlarmMgr->IsUnacknowledged(260));
    EXPECT_EQ(RouteMonitor.LastCriticalPoint, 0);

    ASSERT_NO_FATAL_FAILURE(Sail(126.0)); // 0.35 NM on: within the mile
    ASSERT_LT(Leg(Here(), w1).nm, 1.0);
    f.iTimers1Timer4(nullptr);
    EXPECT_TRUE(AlarmMgr->IsUnacknowledged(260));
    std::vector<TAlarm> alerts;
    AlarmMgr->CopyList(&alerts);
    EXPECT_TRUE(std::any_of(alerts.begin(), alerts.end(), [](const TAlarm& a) {
        return a.Key == 1 && a.Id == 260 && (a.Text + a.Title).find("Critical point at WP 2") != std::string::npos;
    })) << "keyed by the waypoint's slot, named by its number";
    EXPECT_EQ(RouteMonitor.LastCriticalPoint, 1);
    EXPECT_EQ(PrimaryRoute.wp[1].cpAlerted, 1);
    // The query dialog shows the point's information in its stored route.
    ASSERT_TRUE(QueryDlg->isVisible());
    EXPECT_TRUE(QueryDlg->ObjData->toPlainText().contains(QStringLiteral(" Wp 2: ")))
        << QueryDlg->ObjData->toPlainText().toStdString();
    EXPECT_EQ(QueryDlg->ObjInfo->toPlainText(), QStringLiteral("Call the pilot"));
    QueryDlg->hide();
    // Unacknowledged, the point blinks with the one-second tick and is alerted again.
    f.iTimers1Timer3(nullptr);
    EXPECT_EQ(PrimaryRoute.wp[1].cpAlerted, 0);
    f.iTimers1Timer3(nullptr);
    EXPECT_EQ(PrimaryRoute.wp[1].cpAlerted, 1);
    // Acknowledged, it stays quiet.
    AlarmMgr->Acknowledge(1, 260);
    EXPECT_EQ(RouteMonitor.LastCriticalPoint, 0);
    f.iTimers1Timer3(nullptr);
    EXPECT_EQ(PrimaryRoute.wp[1].cpAlerted, 1);
}

// The route panel draws the course deviation as an arrow and the cross-track error as a bar against the lane.
// Its route-name panel shows the route's name until a left click on a waypoint of the route on the chart
// makes it the ETA waypoint and its note shows instead; an arrival typed into the waypoint editor for the ETA
// waypoint shows with the speed it needs while the ETAs follow the current speed.
TEST_F(EtaDisplayTest, RoutePanelDrawsDeviationAndXteAndShowsNotesAndRequestedArrival)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    TForm1& f = *Form1;
    // Legs long enough for the turns of 0.20 NM radius at both corners.
    const LatLon w1 = Along(start, 0.0, 0.8);
    const LatLon w2 = Along(w1, 90.0, 0.5);
    const LatLon w3 = Along(w2, 0.0, 0.3);
    const std::int32_t id = StoreRoute("Panel", {start, w1, w2, w3});
    DbObj.SaveObjectNotes(id, 3, "Narrows");
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.4), id));
    // 0.2 NM at 20 degrees to starboard of the leg north: 0.068 NM off the track line.
    ship.courseDeg = ship.headingDeg = 20.0;
    ASSERT_NO_FATAL_FAILURE(Sail(72.0));
    Tick();
    ASSERT_EQ(RouteMonitor.ToWaypoint, 1);
    ASSERT_EQ(RouteMonitor.EtaWaypoint, 3);
    ASSERT_TRUE(f.WpPanel->isVisible());
    auto* name = f.WpPanel->findChild<QLabel*>(QStringLiteral("pnRouteName"));
    auto* crs = f.WpPanel->findChild<QWidget*>(QStringLiteral("PaintCrs"));
    auto* xteBox = f.WpPanel->findChild<QWidget*>(QStringLiteral("paintXTE"));
    ASSERT_TRUE(name && crs && xteBox);
    const QColor text = crs->palette().color(QPalette::WindowText);
    const QColor face = crs->palette().color(QPalette::Button);
    EXPECT_EQ(name->text(), QStringLiteral("Panel"));
    EXPECT_EQ(name->palette().color(QPalette::Window), f.WpPanel->palette().color(QPalette::Button));

    // The arrow turned 20 degrees to starboard: its tip there, nothing straight up.
    ASSERT_NEAR(RouteMonitor.MonitorOutput.deviation, 20.0, 1.5);
    const QImage arrow = crs->grab().toImage();
    ASSERT_EQ(arrow.size(), QSize(45, 45));
    const double tip = (RouteMonitor.MonitorOutput.deviation - 90.0) * M_PI / 180.0;
    EXPECT_EQ(arrow.pixelColor(static_cast<int>(22 + 16 * std::cos(tip)), static_cast<int>(22 + 16 * std::sin(tip))),
              text);
    EXPECT_EQ(arrow.pixelColor(22, 5), face);
    EXPECT_EQ(arrow.pixelColor(2, 2), face);

    // To starboard by about a third of the 0.20 NM lane: the bar reaches that far left of the centre line.
    const double offTrack = 0.2 * std::sin(20.0 * M_PI / 180.0);
    EXPECT_NEAR(RouteMonitor.Xte, offTrack, 0.01);
    const QImage xte = xteBox->grab().toImage();
    const int half = xte.width() / 2, y = xte.height() / 2;
    const int bar = static_cast<int>(half * offTrack / 0.2);
    const QColor green = ToQColor(UiColours.PlainGreenPair.background);
    ASSERT_NE(green, face);
    ASSERT_GT(bar, 6);
    EXPECT_EQ(xte.pixelColor(half, y), text) << "the centre line";
    EXPECT_EQ(xte.pixelColor(half - bar + 3, y), green);
    EXPECT_EQ(xte.pixelColor(half - bar - 3, y), face);
    EXPECT_EQ(xte.pixelColor(half + 3, y), face);
    SavePicture(f.WpPanel, "route_panel_deviation_xte.png");

    // A left click on the third waypoint makes it the ETA waypoint; its note takes the route-name panel.
    const int step = StartupSteps.ScaleStepIndex;
    const TPoint at = ScreenOf(w2);
    ASSERT_TRUE(f.MapBox->rect().contains(QPoint(at.x, at.y))) << at.x << "," << at.y;
    ClickChart(at);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::LeftFallback);
    EXPECT_EQ(RouteMonitor.EtaWaypoint, 2);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step) << "a pick is no zoom";
    Tick();
    EXPECT_EQ(f.btnWpEta->text(), QStringLiteral("wp 3"));
    EXPECT_EQ(name->text(), QStringLiteral("Narrows"));
    EXPECT_EQ(name->palette().color(QPalette::Window), ToQColor(UiColours.PlainYellowPair.background));
    EXPECT_EQ(name->palette().color(QPalette::WindowText), ToQColor(UiColours.PlainYellowPair.text));
    SavePicture(f.WpPanel, "route_panel_note.png");

    // An arrival two hours ahead typed for the ETA waypoint: with the ETAs from the current speed the panel
    // shows it and the speed that makes it.
    const bool savedCurrent = SetupParameters.wp_eta_curr;
    SetupParameters.wp_eta_curr = true;
    Click(f.btnCalcRt);
    ASSERT_TRUE(WpDlg && WpDlg->isVisible());
    const std::time_t later = std::time(nullptr) + 2 * 3600;
    std::tm parts{};
    localtime_r(&later, &parts);
    ASSERT_NO_FATAL_FAILURE(TypeInto(WpDlg->Grid, 3, kColEta,
                                     QString::asprintf("%02d%02d%02d", parts.tm_mday, parts.tm_hour, parts.tm_min)));
    ASSERT_EQ(WpDlg->fixedEtaRow, 3);
    ASSERT_EQ(RouteMonitor.EtaWaypoint, 2);
    ASSERT_NO_FATAL_FAILURE(Sail(1.0));
    Tick();
    std::tm requested{};
    const std::time_t fixed = static_cast<std::time_t>(WpDlg->fixedEtaTime);
    localtime_r(&fixed, &requested);
    const QString shown = f.txETA->text();
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d   ", requested.tm_hour, requested.tm_min);
    EXPECT_TRUE(shown.startsWith(QString::fromLatin1(clock)) && shown.endsWith(QStringLiteral(" Kt")))
        << shown.toStdString();
    const double speed = shown.mid(8).section(' ', 0, 0).toDouble();
    EXPECT_NEAR(speed, RouteMonitor.DistToEtaWp / ((fixed - tickClock.TickTime) / 3600.0), 0.051)
        << shown.toStdString();
    EXPECT_EQ(f.txETA->palette().color(QPalette::WindowText), ToQColor(UiColours.BlueText));
    SavePicture(f.WpPanel, "route_panel_requested_arrival.png");

    // With the ETAs from the planned speeds the panel shows the ETA in its own colours again.
    SetupParameters.wp_eta_curr = false;
    ASSERT_NO_FATAL_FAILURE(Sail(1.0));
    Tick();
    EXPECT_FALSE(f.txETA->text().endsWith(QStringLiteral(" Kt"))) << f.txETA->text().toStdString();
    EXPECT_EQ(f.txETA->palette().color(QPalette::WindowText), f.WpPanel->palette().color(QPalette::WindowText));
    SetupParameters.wp_eta_curr = savedCurrent;
    WpDlg->hide();

    // A waypoint already passed is no choice: the click goes on to the zoom.
    ClickChart(ScreenOf(start));
    EXPECT_EQ(RouteMonitor.EtaWaypoint, 2);
}

// The next waypoint chosen by a click on the chart is the route window's shown copy; the route-name panel
// showing that waypoint's note opens the waypoint's information with its note, the route's name shown
// instead opens nothing.
TEST_F(EtaDisplayTest, ARouteNoteOnThePanelOpensTheWaypointsInformation)
{
    ASSERT_NO_FATAL_FAILURE(StartSailing());
    new TQueryDlg(); // after the main window, in the program's creation order
    TForm1& f = *Form1;
    const LatLon w1 = Along(start, 0.0, 0.8);
    const LatLon w2 = Along(w1, 90.0, 0.5);
    const LatLon w3 = Along(w2, 0.0, 0.3);
    const std::int32_t id = StoreRoute("Noted", {start, w1, w2, w3});
    DbObj.SaveObjectNotes(id, 3, "Pilot boards\r\nat the buoy");
    ASSERT_NO_FATAL_FAILURE(Activate(Along(start, 0.0, 0.4), id));
    ASSERT_NO_FATAL_FAILURE(Sail(10.0));
    Tick();
    auto* name = f.WpPanel->findChild<QLabel*>(QStringLiteral("pnRouteName"));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text(), QStringLiteral("Noted"));
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_FALSE(QueryDlg->isVisible()) << "the route's name is no note";

    ClickChart(ScreenOf(w2));
    ASSERT_EQ(RouteMonitor.EtaWaypoint, 2);
    EXPECT_EQ(RouteMonitor.NextWaypointShown, 2);
    Tick();
    ASSERT_TRUE(RouteMonitorShared.RoutePanel.routeNameIsNote);
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(QueryDlg->isVisible());
    EXPECT_TRUE(QueryDlg->windowTitle().startsWith(QStringLiteral("ROUTE WP  (id: %1)").arg(id)))
        << QueryDlg->windowTitle().toStdString();
    EXPECT_TRUE(QueryDlg->ObjData->toPlainText().contains(QStringLiteral(" Wp 3: ")))
        << QueryDlg->ObjData->toPlainText().toStdString();
    EXPECT_EQ(QueryDlg->ObjInfo->toPlainText(), QStringLiteral("Pilot boards\nat the buoy"));
    EXPECT_EQ(QueryDlg->Text->text(), QStringLiteral("Noted"));
    QueryDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("waypoint_note_query.png")));
    QueryDlg->hide();
}

} // namespace
