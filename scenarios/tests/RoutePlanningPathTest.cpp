// A route planned from start to end in the running program with the operator's mouse and keys: drawn by
// clicking waypoints on a NOAA chart, its waypoints moved, inserted and deleted on the chart and in the
// waypoint editor, turn radius, speed and arrival typed in the editor, finished and checked against the
// chart (the shoal and the wreck under it), moved into deep water by typed positions and checked clean,
// activated and monitored while the ship, driven by sentences on a pseudo-terminal, sails it.
#include "routes/WpDlg.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "scenarios/fixture/WaypointGridInput.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/UserPointStore.h"

#include <QCheckBox>
#include <QTableWidget>

namespace {

using testsupport::ByValue;

class RoutePlanningPathTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        savedDraught = SetupParameters.draught;
        savedSafety = SetupParameters.safety;
        savedSafetyDepth = SetupParameters.safety_depth;
        savedZone = SetupParameters.wp_t_eta;
    }
    void TearDown() override
    {
        SetupParameters.draught = savedDraught;
        SetupParameters.safety = savedSafety;
        SetupParameters.safety_depth = savedSafetyDepth;
        SetupParameters.wp_t_eta = savedZone;
        RouteBarFixture::TearDown();
    }
    static void ClickChartAt(TPoint at, Qt::MouseButton button)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, button, {}, QPoint(at.x, at.y));
    }
    static TPoint ScreenOfWaypoint(int i)
    {
        GeoPoint g = PrimaryRoute.wp[static_cast<std::size_t>(i)].Position();
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    static GeoPoint GeoAt(TPoint p)
    {
        GeoPoint g;
        EXPECT_TRUE(g_map->PointToGeo(&p, &g));
        return g;
    }
    static void ExpectNear(const WP_typ& w, LatLon p, double tolerance, const char* what)
    {
        EXPECT_NEAR(nrm2deg(w.lat), p.lat, tolerance) << what;
        EXPECT_NEAR(nrm2deg(w.lon), p.lon, tolerance) << what;
    }
    static bool Inside(TPoint p)
    {
        return p.x > 10 && p.y > 10 && p.x < Form1->MapBox->width() - 10 &&
               p.y < Form1->MapBox->height() - 10;
    }
    // The chart drawn again with the routes on it, saved for the record.
    static void SaveChart(const char* name)
    {
        EXPECT_TRUE(WaitForSettledChart());
        Form1->RefreshChartScreen(false);
        Form1->MapPanel->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    // Waits for the check the route's finish started to come back and to be taken up by the main window.
    static bool WaitForFinishedCheck()
    {
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            if (!ManagerEvents.RouteCheckFinished)
                return false;
            Form1->iTimers1Timer3(nullptr);
            return PrimaryRoute.checkState == 0;
        });
    }
    static void WaitForEditor()
    {
        ASSERT_TRUE(testsupport::WaitUntil([] { return !WpDlg->typing && !WpDlg->editPending; }));
    }
    static QTableWidget* Grid() { return WpDlg->Grid; }

    PseudoTerminal pty;
    std::int32_t savedDraught = 0;
    std::int16_t savedSafety = 0, savedSafetyDepth = 0;
    std::int8_t savedZone = 0;
};

TEST_F(RoutePlanningPathTest, ARouteIsDrawnEditedCheckedMovedIntoDeepWaterActivatedAndSailed)
{
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(cookInlet, "enc/US3AK12M_ENC_ROOT/US3AK12M/US3AK12M.000");
    // Over the charted shoal east of 76.41 W, then over the shallows and the wreck of 2.1 m.
    const std::vector<LatLon> shoal = {{38.7606, -76.445}, {38.7606, -76.4035}, {38.783613, -76.332472}};
    // The same legs in the middle of Cook Inlet, in deep water, as typed: whole thousandths of a minute.
    const std::vector<LatLon> deep = {
        {59.75, -152.1}, {59.75, -(152.0 + 3.51 / 60.0)}, {59.0 + 46.381 / 60.0, -(151.0 + 59.248 / 60.0)}};
    const char* typedDeep[3][2] = {
        {"5945000N", "15206000W"}, {"5945000N", "15203510W"}, {"5946381N", "15159248W"}};
    ASSERT_NO_FATAL_FAILURE(PrepareNoaaHome({chesapeake, cookInlet}, shoal[1], pty.SlavePath()));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NE(WpDlg, nullptr);
    // A shallow ship, as the cells' dangers were worked out for: 2 m draught, 3 m safety contour.
    SetupParameters.draught = 20;
    SetupParameters.safety = 3;
    SetupParameters.safety_depth = 3;
    SetupParameters.wp_t_eta = 0;
    f.ApplyDisplaySettings();
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(shoal[1]));
    for (const LatLon& p : shoal)
        ASSERT_TRUE(Inside(ScreenOf(p))) << "the planned waypoints are on the chart";

    // Drawn: the Route button opens the bar, "New" starts the route, each click places a waypoint.
    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    Click(f.btnDrawRt);
    ASSERT_EQ(PrimaryRoute.mode, kRouteDrawn);
    for (const LatLon& p : shoal)
        ClickChartAt(ScreenOf(p), Qt::LeftButton);
    ASSERT_EQ(PrimaryRoute.count, 3);
    const auto id = static_cast<std::int32_t>(PrimaryRoute.id);
    ASSERT_NE(id, 0);
    QTest::mouseMove(f.MapBox, QPoint(ScreenOf(shoal[2]).x + 40, ScreenOf(shoal[2]).y - 30));
    SaveChart("route_planning_drawn.png");
    Click(f.btnRtOk);
    ASSERT_EQ(PrimaryRoute.mode, kRouteReady);
    EXPECT_EQ(PrimaryRoute.checkState, kRouteCheckRunning) << "a finished route is checked";
    ASSERT_TRUE(WaitForFinishedCheck());

    // On the chart: the first waypoint moved a little west, a waypoint inserted on the first leg and
    // deleted again with a right click.
    Tick();
    ASSERT_TRUE(f.btnChangeRt->isEnabled());
    Click(f.btnChangeRt);
    ASSERT_EQ(PrimaryRoute.mode, kRouteEdited);
    const TPoint first = ScreenOfWaypoint(0);
    ClickChartAt(first, Qt::LeftButton);
    ASSERT_EQ(cursorModes.DraggedWaypoint, 1);
    const TPoint moved{first.x - 6, first.y};
    ClickChartAt(moved, Qt::LeftButton);
    const GeoPoint movedGeo = GeoAt(moved);
    EXPECT_NEAR(PrimaryRoute.wp[0].lon, movedGeo.lon, 50);
    const TPoint a = ScreenOfWaypoint(0), b = ScreenOfWaypoint(1);
    ClickChartAt({(a.x + b.x) / 2, (a.y + b.y) / 2}, Qt::LeftButton);
    ASSERT_EQ(PrimaryRoute.count, 4);
    ClickChartAt({(a.x + b.x) / 2, (a.y + b.y) / 2 + 8}, Qt::LeftButton);
    ASSERT_EQ(ReadUserPoints(id).size(), 4u);
    SaveChart("route_planning_edited_on_chart.png");
    ClickChartAt(ScreenOfWaypoint(1), Qt::RightButton);
    ASSERT_EQ(PrimaryRoute.count, 3);
    Click(f.btnRtOk);
    ASSERT_EQ(PrimaryRoute.mode, kRouteReady);
    ASSERT_TRUE(WaitForFinishedCheck());
    {
        R_typ stored;
        ASSERT_TRUE(LoadStoredRoute(stored, id, nullptr));
        ASSERT_EQ(stored.count, 3);
        EXPECT_NEAR(stored.wp[0].lon, movedGeo.lon, 50);
        ExpectNear(stored.wp[1], shoal[1], 2e-4, "waypoint 2 stays");
    }

    // In the waypoint editor from the bar's "WP" button: a speed, a turn radius and an arrival typed.
    Tick();
    ASSERT_TRUE(f.btnCalcRt->isEnabled());
    Click(f.btnCalcRt);
    ASSERT_TRUE(WpDlg->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WpDlg));
    ASSERT_EQ(Grid()->rowCount(), 3);
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 1, kColSpeed, "12.5"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, kColRadius, "0.35"));
    EXPECT_EQ(PrimaryRoute.wp[0].speed, 125);
    EXPECT_EQ(PrimaryRoute.wp[1].turnRadius, 35);
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    const std::time_t later = now + 5 * 3600;
    localtime_r(&later, &parts);
    const QString eta = QString::asprintf("%02d%02d%02d", parts.tm_mday, parts.tm_hour, parts.tm_min);
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 3, kColEta, eta));
    ASSERT_EQ(WpDlg->fixedEtaRow, 3);
    localtime_r(&now, &parts);
    {
        std::tm fixed = parts;
        std::tm at{};
        localtime_r(&later, &at);
        fixed.tm_mday = at.tm_mday;
        fixed.tm_hour = at.tm_hour;
        fixed.tm_min = at.tm_min;
        fixed.tm_sec = 1;
        fixed.tm_isdst = 0;
        EXPECT_EQ(WpDlg->fixedEtaTime, std::mktime(&fixed));
    }

    // Insert and delete in the editor while " Edit wayp." is ticked: the route is edited on the chart.
    ClickBox(WpDlg->ckEditWp);
    ASSERT_TRUE(WpDlg->ckEditWp->isChecked());
    ASSERT_EQ(PrimaryRoute.mode, kRouteEdited);
    EXPECT_TRUE(f.btnChangeRt->isChecked());
    ClickCell(Grid(), 2, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Insert);
    ASSERT_EQ(PrimaryRoute.count, 4);
    ASSERT_EQ(ReadUserPoints(id).size(), 4u);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[1].lon), (nrm2deg(movedGeo.lon) + shoal[1].lon) / 2, 1e-4);
    f.grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("route_planning_editor.png")));
    ClickCell(Grid(), 2, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    ASSERT_EQ(PrimaryRoute.count, 3);
    ASSERT_EQ(ReadUserPoints(id).size(), 3u);
    // Finished with the bar's OK: the check of the edited route comes back with the charted dangers.
    Click(f.btnRtOk);
    EXPECT_FALSE(WpDlg->ckEditWp->isChecked());
    ASSERT_EQ(PrimaryRoute.mode, kRouteReady);
    ASSERT_TRUE(WaitForFinishedCheck());
    EXPECT_TRUE(HasRow(1, 42, 304079455, 9999)) << "the shoal's depth area" << RowsText(1);
    EXPECT_TRUE(HasRow(1, 159, 32545987, 50)) << "the wreck" << RowsText(1);
    EXPECT_FALSE(HasRow(1, kRouteClearClass, 0, 0));
    // The dangers mark their legs, in the route and in its stored points.
    EXPECT_NE(PrimaryRoute.wp[0].dangerFlags & 0x14, 0) << "the first leg crosses the shoal";
    EXPECT_NE(PrimaryRoute.wp[1].dangerFlags & 0x10, 0) << "the second leg passes the wreck";
    std::vector<ObjectPointRecord> points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(ByValue(points[0].depthScale), PrimaryRoute.wp[0].dangerFlags);
    EXPECT_EQ(ByValue(points[1].depthScale), PrimaryRoute.wp[1].dangerFlags);
    EXPECT_EQ(ByValue(points[0].windSpeed), 125) << "the typed speed is kept";
    EXPECT_EQ(ByValue(points[1].depth), 35) << "the typed turn radius is kept";
    // The bar offers the results; its button shows the alerts window with the results of route 1.
    Tick();
    EXPECT_EQ(f.routeBarController.RtDngGlyph, kRtDngResults);
    Click(f.btnRtDng);
    ASSERT_TRUE(AlarmDlg->isVisible());
    EXPECT_EQ(AlarmDlg->resultSource, 1);
    EXPECT_GE(AlarmDlg->Grid->rowCount(), 2) << "a row for each danger";
    SavePicture(AlarmDlg, "route_planning_alerts_window.png");
    Click(f.btnRtDng);
    EXPECT_FALSE(AlarmDlg->isVisible());
    SaveChart("route_planning_dangers.png");

    // Moved into deep water by positions typed in the editor, then finished: checked clean.
    ClickBox(WpDlg->ckEditWp);
    ASSERT_EQ(PrimaryRoute.mode, kRouteEdited);
    for (int row = 1; row <= 3; ++row) {
        ASSERT_NO_FATAL_FAILURE(
            TypeInto(Grid(), row, kColLat, QString::fromLatin1(typedDeep[row - 1][0]), false));
        ASSERT_NO_FATAL_FAILURE(WaitForEditor());
        ASSERT_NO_FATAL_FAILURE(
            TypeInto(Grid(), row, kColLon, QString::fromLatin1(typedDeep[row - 1][1]), false));
        ASSERT_NO_FATAL_FAILURE(WaitForEditor());
    }
    for (int i = 0; i < 3; ++i)
        ExpectNear(PrimaryRoute.wp[static_cast<std::size_t>(i)], deep[static_cast<std::size_t>(i)], 1e-5,
                   "typed");
    ClickBox(WpDlg->ckEditWp);
    ASSERT_EQ(PrimaryRoute.mode, kRouteReady);
    EXPECT_FALSE(f.btnChangeRt->isChecked());
    ASSERT_TRUE(WaitForFinishedCheck());
    ASSERT_EQ(RouteCheckRowCount(1), 1) << RowsText(1);
    EXPECT_TRUE(Rows(1).empty()) << RowsText(1);
    ASSERT_EQ(AlarmDlg->shownList.size(), 1u);
    EXPECT_EQ(AlarmDlg->shownList[0].classCode, kRouteClearClass);
    points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PrimaryRoute.wp[static_cast<std::size_t>(i)].dangerFlags, 0) << i;
        EXPECT_EQ(ByValue(points[static_cast<std::size_t>(i)].depthScale), 0) << "cleared in the store " << i;
        EXPECT_NEAR(points[static_cast<std::size_t>(i)].lat / 600000.0, deep[static_cast<std::size_t>(i)].lat,
                    1e-5);
        EXPECT_NEAR(points[static_cast<std::size_t>(i)].lon / 600000.0, deep[static_cast<std::size_t>(i)].lon,
                    1e-5);
    }
    EXPECT_EQ(ByValue(points[1].depth), 35);
    EXPECT_EQ(ByValue(points[0].windSpeed), 125);
    Click(f.btnCalcRt);
    EXPECT_FALSE(WpDlg->isVisible());

    // The ship at the start of the route, heading along its first leg.
    shipsim::ShipState ship{deep[0].lon, deep[0].lat, 90.0, 12.5, 90.0};
    const std::time_t t0 = std::time(nullptr);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return g_map->HasOwnShip() && std::fabs(OwnShipState.latitude - deep[0].lat) < 1e-4 &&
               std::fabs(OwnShipState.longitude - deep[0].lon) < 1e-4;
    }));

    // Activated from the bar: monitored from the next main cycle on.
    Tick();
    ASSERT_TRUE(f.btnActivate->isEnabled());
    Click(f.btnActivate);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.RouteMonitoringOn;
    }));
    EXPECT_EQ(RouteMonitor.ToWaypoint, 1);
    EXPECT_EQ(RouteCommand.LastActiveRouteId, id);

    // Under way on the first leg: on the track line, the to-waypoint ahead with its ETA.
    ship = shipsim::Advance(ship, 86.4); // 0.3 NM at 12.5 kn
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 86)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return std::fabs(OwnShipState.longitude - ship.lonDeg) < 1e-5 &&
               !RouteMonitorShared.RoutePanel.eta.empty() && RouteMonitor.MonitorOutput.timeToGo > 0.0;
    }));
    EXPECT_EQ(RouteMonitor.ToWaypoint, 1);
    EXPECT_LT(std::fabs(RouteMonitor.Xte), 0.01);
    EXPECT_GT(RouteMonitor.DistToWol, 0.5f);
    EXPECT_LT(RouteMonitor.DistToWol, 1.0f);

    // Set 0.05 NM off to port of the leg: the cross-track error says so.
    const LatLon off = Along({ship.latDeg, ship.lonDeg}, 0.0, 0.05);
    ship.latDeg = off.lat;
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 120)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return std::fabs(OwnShipState.latitude - off.lat) < 1e-5 &&
               std::fabs(std::fabs(RouteMonitor.Xte) - 0.05) < 0.01;
    })) << "cross-track "
        << RouteMonitor.Xte;
    EXPECT_FALSE(RouteMonitorShared.RoutePanel.xte.empty());

    // Past the second waypoint on the next leg: the third is the to-waypoint.
    const LatLon beyond = Along(deep[1], 60.0, 0.3);
    ship = {beyond.lon, beyond.lat, 60.0, 12.5, 60.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 420)));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.ToWaypoint == 2;
    }));
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_FALSE(RouteMonitorShared.RoutePanel.eta.empty());
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(id));

    ASSERT_NO_FATAL_FAILURE(ShowChartAt(deep[1]));
    SaveChart("route_planning_active.png");
}

} // namespace
