// The information window of a route point in the started program: a query click on a waypoint of the route
// in the slot sets its "Warning before wp.", a click on a leg makes a critical point there, and a critical
// point whose warning is taken off goes; the store and the route in memory agree each time.
#include "scenarios/fixture/RouteBarFixture.h"

#include "routes/ArchiveDataFile.h"
#include "routes/CriticalPoints.h"
#include "routes/UserDataState.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "common/OnScreenKeyboard.h"
#include "state/ServiceMarkers.h"
#include "windows/userdb/DbObjDlg.h"
#include "userdb/QueryDlg.h"
#include "userdb/UserPointStore.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

class RouteWarningTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareHome());
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TQueryDlg(); // after the main window, as the program creates its windows
    }
    void TearDown() override
    {
        delete QueryDlg;
        RouteBarFixture::TearDown();
    }
    // A query click at p: the information window opens on what lies there.
    static void QueryAt(LatLon p)
    {
        TForm1& f = *Form1;
        QAbstractButton* query = f.QueryBtn->isVisible() ? static_cast<QAbstractButton*>(f.QueryBtn)
                                                         : static_cast<QAbstractButton*>(f.QueryBtn2);
        if (!query->isChecked())
            Click(query);
        ClickChart(ScreenOf(p));
    }
    // The route slot has been read again from the store.
    static bool WaitForLoad(int extraPoints)
    {
        return TickUntil([extraPoints] {
            ChartRedrawPending = true;
            Form1->RefreshChartScreen(false);
            return !PrimaryRoute.loadRequest && PrimaryRoute.count == 3 &&
                   PrimaryRoute.extraCount == extraPoints;
        });
    }
    static void TypeValue(QSpinBox* spin, const char* value)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(value));
    }
    // Loads the stored route "Retour" from the route bar's selection window (its only line, the left arrow).
    static void LoadReversed(std::int32_t id)
    {
        auto* selection = new TDbObjDlg();
        TForm1& f = *Form1;
        if (!f.RouteBar->isVisible())
            Click(f.RouteBtn);
        Click(f.btnPickRt);
        ASSERT_TRUE(selection->isVisible());
        selection->lbListObj->setFocus();
        QTest::keyClick(selection->lbListObj, Qt::Key_Home);
        QTest::keyClick(selection->lbListObj, Qt::Key_Left);
        QTest::mouseClick(selection->btnOK, Qt::LeftButton);
        delete selection;
        ASSERT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(id));
        ASSERT_EQ(PrimaryRoute.count, 3);
        ASSERT_EQ(PrimaryRoute.wp[0].forward, 0);
    }
    // Presses the keys of the window's own keyboard, by their captions.
    static void PressKeys(std::initializer_list<const char*> captions)
    {
        for (const char* caption : captions) {
            auto* key = QueryDlg->iKeyBoard1->findChild<QPushButton*>(QStringLiteral("key") +
                                                                      QString::fromLatin1(caption));
            ASSERT_NE(key, nullptr) << caption;
            Click(key);
        }
    }
    // Focuses a field of the window the way a click on it does; the keyboard follows it.
    static void Enter(QWidget* field)
    {
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // Checks "Warning before wp." in the open window, chooses the unit, types the value and closes it.
    static void SetWarning(QRadioButton* unit, const char* value)
    {
        TQueryDlg& q = *QueryDlg;
        ClickBox(q.ckWarning);
        ASSERT_TRUE(q.seMinutes->isVisible());
        Click(unit);
        TypeValue(q.seMinutes, value);
        Click(q.OKBtn);
    }
    virtual void PrepareHome() { PrepareDemoHome(); }
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
};

// The same with the ship's position read from a pseudo-terminal, so that a route can be sailed.
class RouteWarningVoyageTest : public RouteWarningTest {
protected:
    void PrepareHome() override
    {
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
    }
    // The ship at p, heading `course` at 10 kn, as its sensor reports it; waits until the program has it.
    void SailTo(LatLon p, double course)
    {
        const shipsim::ShipState ship{p.lon, p.lat, course, 10.0, course};
        clock += 60;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, clock)));
        ASSERT_TRUE(testsupport::WaitUntil([p] {
            Form1->iTimers1Timer1(nullptr);
            return g_map->HasOwnShip() && std::fabs(OwnShipState.latitude - p.lat) < 1e-5 &&
                   std::fabs(OwnShipState.longitude - p.lon) < 1e-5;
        }));
    }
    PseudoTerminal pty;
    std::time_t clock = std::time(nullptr);
};

TEST_F(RouteWarningTest, AWaypointsWarningAndACriticalPointFromALegAreStoredAndTakenBack)
{
    const LatLon w1 = Along(start, 0.0, 0.8);
    const LatLon w2 = Along(w1, 90.0, 0.8);
    const std::int32_t id = StoreRoute("Warned", {start, w1, w2});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 0.0, 0.4), id));
    ASSERT_TRUE(WaitForLoad(0));
    TQueryDlg& q = *QueryDlg;

    // The first waypoint keeps the route's defaults where the others keep their warning.
    ASSERT_NO_FATAL_FAILURE(QueryAt(start));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.windowTitle().startsWith(QStringLiteral("ROUTE WP"))) << q.windowTitle().toStdString();
    EXPECT_TRUE(q.ckWarning->isVisible());
    EXPECT_FALSE(q.ckWarning->isEnabled());
    Click(q.OKBtn);

    // The second waypoint: a warning 1.5 NM before it.
    ASSERT_NO_FATAL_FAILURE(QueryAt(w1));
    ASSERT_TRUE(q.isVisible());
    ASSERT_TRUE(q.ckWarning->isEnabled());
    EXPECT_FALSE(q.ckWarning->isChecked());
    EXPECT_FALSE(q.seMinutes->isVisible());
    ASSERT_NO_FATAL_FAILURE(SetWarning(q.rbNm, "15"));
    ObjectPointRecord p{};
    ASSERT_TRUE(ReadUserPoint(id, 2, &p));
    EXPECT_EQ(p.eventMark, 2);
    EXPECT_EQ(p.areaMark, 15);
    EXPECT_EQ(PrimaryRoute.wp[1].warnKind, 2);
    EXPECT_EQ(PrimaryRoute.wp[1].warnValue, 15);

    // Shown again as stored.
    ASSERT_NO_FATAL_FAILURE(QueryAt(w1));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.ckWarning->isChecked());
    EXPECT_TRUE(q.rbNm->isChecked());
    EXPECT_EQ(q.seMinutes->value(), 15);
    // The window's own keyboard stands below it.
    EXPECT_TRUE(q.iKeyBoard1->isVisible());
    EXPECT_FALSE(q.iKeyBoard2->isVisible());
    SavePicture(&q, "route_waypoint_warning.png");
    Click(q.OKBtn);

    // A click on the second leg: a critical point there, warning 6 minutes ahead.
    const LatLon onLeg = Along(w1, 90.0, 0.5);
    ASSERT_NO_FATAL_FAILURE(QueryAt(onLeg));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.windowTitle().startsWith(QStringLiteral("ROUTE LEG"))) << q.windowTitle().toStdString();
    EXPECT_FALSE(q.ckWarning->isChecked());
    ASSERT_NO_FATAL_FAILURE(SetWarning(q.rbMinutes, "6"));
    ASSERT_TRUE(ReadUserPoint(id, 501, &p));
    EXPECT_EQ(p.cog, 2) << "the waypoint that starts the leg";
    EXPECT_NEAR(p.sog, 30, 2) << "0.3 NM before the leg's end";
    EXPECT_EQ(p.eventMark, 1);
    EXPECT_EQ(p.areaMark, 6);
    ASSERT_TRUE(WaitForLoad(1));
    const WP_typ& cp = PrimaryRoute.wp[kFirstExtraPointSlot];
    EXPECT_EQ(cp.warnKind, 1);
    EXPECT_EQ(cp.warnValue, 6);
    EXPECT_NEAR(nrm2deg(cp.lon), onLeg.lon, 2e-4);
    EXPECT_NEAR(nrm2deg(cp.lat), w1.lat, 1e-4);
    EXPECT_EQ(PrimaryRoute.wp[1].warnKind, 2) << "the waypoint's own warning comes back with the route";

    // The critical point queried: taking its warning off removes it.
    ASSERT_NO_FATAL_FAILURE(QueryAt(onLeg));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.windowTitle().startsWith(QStringLiteral("ROUTE Critical Point")))
        << q.windowTitle().toStdString();
    // Named by its number from 501 on, with its stored position.
    EXPECT_TRUE(q.ObjData->toPlainText().startsWith(
        QStringLiteral(" Cp 1: ") + QString::fromLatin1(ObjectPositionText(p.lat, p.lon).c_str())))
        << q.ObjData->toPlainText().toStdString();
    EXPECT_TRUE(q.ckWarning->isChecked());
    EXPECT_EQ(q.seMinutes->value(), 6);
    ClickBox(q.ckWarning);
    Click(q.OKBtn);
    EXPECT_FALSE(ReadUserPoint(id, 501, &p));
    ASSERT_TRUE(WaitForLoad(0));
}

// A route replicated to (27) or received from (28) the partner station goes to it again once edited in the
// information window: a new name of a received route, a note, or a changed warning while replication is on.
// A route of the station's own is left to the route editor's marking.
TEST_F(RouteWarningTest, ARouteOfThePartnerStationEditedHereIsMarkedForReplication)
{
    const LatLon w1 = Along(start, 0.0, 0.8);
    const LatLon w2 = Along(w1, 90.0, 0.8);
    const std::int32_t id = StoreRoute("Shared", {start, w1, w2});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 0.0, 0.4), id));
    ASSERT_TRUE(WaitForLoad(0));
    TQueryDlg& q = *QueryDlg;
    const bool replicationBefore = ServiceMarkers.RouteReplicationActive;
    const auto rename = [&q] {
        q.Text->setFocus();
        q.Text->selectAll();
        QTest::keyClicks(q.Text, QStringLiteral("Renamed"));
    };
    const auto annotate = [&q] {
        q.ObjInfo->setFocus();
        QTest::keyClicks(q.ObjInfo, QStringLiteral("Pilot on board"));
    };
    const auto warn = [&q] { ClickBox(q.ckWarning); };
    struct Case {
        const char* what;
        std::uint16_t type;
        bool replication;
        std::function<void()> edit;
        std::uint16_t storedType;
        int countdown;
    } const cases[] = {
        {"received, renamed", kReceivedRouteType, false, rename, kReplicatedRouteType, 6},
        {"replicated, note", kReplicatedRouteType, false, annotate, kReplicatedRouteType, 6},
        {"received, warning, replication on", kReceivedRouteType, true, warn, kReplicatedRouteType, 6},
        {"received, warning, replication off", kReceivedRouteType, false, warn, kReceivedRouteType, 0},
        {"own route, renamed", 2, true, rename, 2, 0},
    };
    for (const Case& c : cases) {
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &r)) << c.what;
        r.type = c.type;
        ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk) << c.what;
        ServiceMarkers.RouteReplicationActive = c.replication;
        DbObj.ReplicationCountdown = 0;
        ASSERT_NO_FATAL_FAILURE(QueryAt(w1));
        ASSERT_TRUE(q.isVisible()) << c.what;
        c.edit();
        Click(q.OKBtn);
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &r)) << c.what;
        EXPECT_EQ(r.type, c.storedType) << c.what;
        EXPECT_EQ(DbObj.ReplicationCountdown, c.countdown) << c.what;
    }
    ServiceMarkers.RouteReplicationActive = replicationBefore;
    DbObj.ReplicationCountdown = 0;
}

// On a route loaded reversed the window names the waypoint by its place in the slot and stores by its
// number in the store; a critical point made on a leg is stored against the leg as the store runs, so it
// comes back where it was picked.
TEST_F(RouteWarningTest, ReversedRouteWaypointWarningAndCriticalPointAreStoredAgainstTheStoredPoints)
{
    // Away from the own ship, whose past track answers a query at its place.
    const LatLon origin = Along(start, 270.0, 0.6);
    const LatLon w1 = Along(origin, 0.0, 0.8);
    const LatLon w2 = Along(w1, 90.0, 0.8);
    const std::int32_t id = StoreRoute("Homeward", {origin, w1, w2});
    ASSERT_NO_FATAL_FAILURE(LoadReversed(id));
    ASSERT_TRUE(WaitForLoad(0));
    TQueryDlg& q = *QueryDlg;

    // The route's last stored waypoint is the first of the slot.
    ASSERT_NO_FATAL_FAILURE(QueryAt(w2));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.windowTitle().startsWith(QStringLiteral("ROUTE WP (retour)")))
        << q.windowTitle().toStdString();
    EXPECT_TRUE(q.ObjData->toPlainText().contains(QStringLiteral(" Wp 1: ")))
        << q.ObjData->toPlainText().toStdString();
    EXPECT_TRUE(q.ObjData->toPlainText().contains(QStringLiteral("Course: 270.0"))) << "towards w1";
    ASSERT_TRUE(q.ckWarning->isEnabled());
    ASSERT_NO_FATAL_FAILURE(SetWarning(q.rbMinutes, "4"));
    ObjectPointRecord p{};
    ASSERT_TRUE(ReadUserPoint(id, 3, &p));
    EXPECT_EQ(p.eventMark, 1);
    EXPECT_EQ(p.areaMark, 4);
    EXPECT_EQ(PrimaryRoute.wp[0].warnKind, 1);
    ASSERT_TRUE(ReadUserPoint(id, 1, &p));
    EXPECT_EQ(p.eventMark, 20) << "the route's defaults on the first stored point are kept";

    // The stored start is the slot's last waypoint and keeps the defaults.
    ASSERT_NO_FATAL_FAILURE(QueryAt(origin));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.ObjData->toPlainText().contains(QStringLiteral(" Wp 3: ")))
        << q.windowTitle().toStdString() << q.ObjData->toPlainText().toStdString();
    EXPECT_FALSE(q.ckWarning->isEnabled());
    Click(q.OKBtn);

    // A critical point on the slot's first leg, 0.3 NM after its start: the store's leg from waypoint 2.
    const LatLon onLeg = Along(w1, 90.0, 0.5);
    ASSERT_NO_FATAL_FAILURE(QueryAt(onLeg));
    ASSERT_TRUE(q.isVisible());
    EXPECT_TRUE(q.windowTitle().startsWith(QStringLiteral("ROUTE LEG"))) << q.windowTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(SetWarning(q.rbNm, "5"));
    ASSERT_TRUE(ReadUserPoint(id, 501, &p));
    EXPECT_EQ(p.cog, 2) << "the stored waypoint that starts the leg";
    EXPECT_NEAR(p.sog, 30, 2) << "0.3 NM before the stored leg's end";
    ASSERT_TRUE(WaitForLoad(1));
    EXPECT_EQ(PrimaryRoute.wp[0].forward, 0) << "read again reversed";
    const WP_typ& cp = PrimaryRoute.wp[kFirstExtraPointSlot];
    EXPECT_EQ(cp.warnKind, 2);
    EXPECT_NEAR(nrm2deg(cp.lon), onLeg.lon, 2e-4);
    EXPECT_NEAR(nrm2deg(cp.lat), w1.lat, 1e-4);
    SavePicture(Form1->MapBox, "reversed_route_critical_point.png");
}

// Sailing a route loaded reversed: a critical point on its first leg lies before the leg's end, the slot's
// second waypoint, although it records the stored waypoint that starts the leg in the slot; so it is not
// passed while the ship runs that leg, and is passed once the ship is beyond that waypoint.
TEST_F(RouteWarningVoyageTest, ACriticalPointOfAReversedRouteIsPassedOnlyBeyondTheWaypointItLiesBefore)
{
    // The slot runs w2 (east) west to w1, then south to origin.
    const LatLon origin = Along(start, 270.0, 0.6);
    const LatLon w1 = Along(origin, 0.0, 0.8);
    const LatLon w2 = Along(w1, 90.0, 0.8);
    ASSERT_NO_FATAL_FAILURE(SailTo(w2, 270.0));
    const std::int32_t id = StoreRoute("Homeward", {origin, w1, w2});
    ASSERT_NO_FATAL_FAILURE(LoadReversed(id));
    ASSERT_TRUE(WaitForLoad(0));

    // A critical point on the slot's first leg, half a mile before w1, warning a minute ahead.
    const LatLon onLeg = Along(w1, 90.0, 0.5);
    ASSERT_NO_FATAL_FAILURE(QueryAt(onLeg));
    ASSERT_TRUE(QueryDlg->isVisible());
    ASSERT_TRUE(QueryDlg->windowTitle().startsWith(QStringLiteral("ROUTE LEG")));
    ASSERT_NO_FATAL_FAILURE(SetWarning(QueryDlg->rbMinutes, "1"));
    ASSERT_TRUE(WaitForLoad(1));
    const WP_typ& cp = PrimaryRoute.wp[kFirstExtraPointSlot];
    ASSERT_EQ(cp.forward, 0);
    EXPECT_EQ(cp.number, 0) << "the slot's leg start";
    EXPECT_EQ(CriticalPointWaypoint(PrimaryRoute, kFirstExtraPointSlot), 1) << "it lies before w1";

    // Activated with the ship at the start: on the first leg, the critical point ahead.
    TForm1& f = *Form1;
    Tick();
    ASSERT_TRUE(f.btnActivate->isEnabled());
    Click(f.btnActivate);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.RouteMonitoringOn;
    }));
    ASSERT_EQ(RouteMonitor.ToWaypoint, 1);
    EXPECT_FALSE(CriticalPointPassed(PrimaryRoute, kFirstExtraPointSlot, RouteMonitor.ToWaypoint));
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(Form1->MapPanel, "reversed_route_critical_point_ahead.png");

    // Beyond w1 on the second leg: passed.
    ASSERT_NO_FATAL_FAILURE(SailTo(Along(w1, 180.0, 0.2), 180.0));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return RouteMonitor.ToWaypoint == 2;
    }));
    EXPECT_TRUE(CriticalPointPassed(PrimaryRoute, kFirstExtraPointSlot, RouteMonitor.ToWaypoint));
    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(Form1->MapPanel, "reversed_route_critical_point_passed.png");
}

// The window's own keyboard types into the field the operator entered: the name, the route's From text and
// the notes, and what it typed is stored when the window closes.
TEST_F(RouteWarningTest, TheWindowsKeyboardTypesIntoTheEnteredFieldsAndTheTextIsStored)
{
    const LatLon w1 = Along(start, 0.0, 0.8);
    const std::int32_t id = StoreRoute("Kb", {start, w1, Along(w1, 90.0, 0.8)});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 0.0, 0.4), id));
    ASSERT_TRUE(WaitForLoad(0));
    TQueryDlg& q = *QueryDlg;
    ASSERT_NO_FATAL_FAILURE(QueryAt(start));
    ASSERT_TRUE(q.isVisible());
    q.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&q));
    ASSERT_TRUE(q.iKeyBoard1->isVisible());

    // The name: two back spaces take the old one away.
    Enter(q.Text);
    ASSERT_EQ(q.iKeyBoard1->FocusHandle(), q.Text);
    q.Text->end(false);
    ASSERT_NO_FATAL_FAILURE(PressKeys({"Bksp", "Bksp", "N", "E", "W"}));
    EXPECT_EQ(q.Text->text(), QStringLiteral("NEW"));

    // The first waypoint shows the route's own texts.
    ASSERT_TRUE(q.pnRouteInfo->isVisible());
    Enter(q.edFR);
    ASSERT_EQ(q.iKeyBoard2->FocusHandle(), q.edFR) << "both keyboards follow the focus";
    ASSERT_NO_FATAL_FAILURE(PressKeys({"H", "O", "M", "E", "R"}));
    EXPECT_EQ(q.edFR->text(), QStringLiteral("HOMER"));

    // The notes: the keys reach the text area, not its viewport.
    Enter(q.ObjInfo->viewport());
    ASSERT_NO_FATAL_FAILURE(PressKeys({"A", "Space", "1", "Enter", "B"}));
    EXPECT_EQ(q.ObjInfo->toPlainText(), QStringLiteral("A 1\nB"));
    EXPECT_TRUE(q.isVisible()) << "Enter in the notes makes a new line, it does not close the window";
    SavePicture(&q, "query_window_keyboard.png");
    Click(q.OKBtn);

    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &r));
    EXPECT_STREQ(r.name, "NEW");
    const std::string note = DbObj.ReadObjectNotes(id, 1);
    EXPECT_EQ(note.rfind("{FR}HOMER\r\n", 0), 0u) << note;
    EXPECT_NE(note.find("A 1"), std::string::npos) << note;
    EXPECT_EQ(PrimaryRoute.fromText, "HOMER");
}

// A position line's time of day is set in the window's time picker; its speed field is shown beside it.
TEST_F(RouteWarningTest, APositionLinesTimeIsStoredFromThePicker)
{
    const TPoint middle{Form1->MapPanel->width() / 2, Form1->MapPanel->height() / 2};
    GeoPoint at;
    ASSERT_TRUE(g_map->PointToGeo(&middle, &at));
    UserObjectRecord r{};
    r.kind = kObjReceived8;
    r.id = DbObj.NewObjectId(kObjReceived8);
    r.firstLat = EngineToFileUnits(at.lat);
    r.firstLon = EngineToFileUnits(at.lon);
    r.lastLat = r.firstLat + 600;
    r.lastLon = r.firstLon + 600;
    r.type = 4;
    r.length = 450; // 045.0 degrees
    QDateTime stamp = QDateTime::currentDateTime();
    stamp.setTime(QTime(9, 20));
    r.time = static_cast<std::uint32_t>(stamp.toSecsSinceEpoch());
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    ChartRedrawPending = true;

    if (!Form1->SymbolBtn->isChecked())
        Click(Form1->SymbolBtn);
    QueryAt({nrm2deg(at.lat), nrm2deg(at.lon)});
    ASSERT_TRUE(QueryDlg->isVisible());
    TQueryDlg& q = *QueryDlg;
    EXPECT_TRUE(q.windowTitle().startsWith(QStringLiteral("Mariner object: POSITION LINE")))
        << q.windowTitle().toStdString();
    ASSERT_TRUE(q.dtTime->isVisible());
    EXPECT_EQ(q.dtTime->time(), QTime(9, 20));
    EXPECT_FALSE(q.ckWarning->isVisible());
    EXPECT_EQ(q.edSpd->text(), QStringLiteral("0.0 kt."));
    q.udSpd->stepUp();
    EXPECT_EQ(q.edSpd->text(), QStringLiteral("0.1 kt."));
    q.dtTime->setFocus();
    q.dtTime->setTime(QTime(10, 45));
    SavePicture(&q, "position_line_time.png");
    Click(q.OKBtn);
    UserObjectRecord stored{};
    ASSERT_TRUE(DbObj.ReadObject(kObjReceived8, r.id, &stored));
    QDateTime expected = stamp;
    expected.setTime(QTime(10, 45));
    EXPECT_EQ(stored.time, static_cast<std::uint32_t>(expected.toSecsSinceEpoch()));
}

} // namespace
