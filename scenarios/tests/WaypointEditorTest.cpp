// The waypoint editor of the started program: opened from the route bar, it lists the current route; typed
// cells change the route and its stored form, bad entries are refused, rows are inserted and deleted with
// the stored points renumbered, and the schedule follows the waypoint times. The position list window
// lists, stores, inserts and deletes the points of the route being edited.
#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "devtools/testsupport/ByValue.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoringState.h"
#include "routes/WpDlg.h"
#include "scenarios/fixture/StartupFixture.h"
#include "scenarios/fixture/WaypointGridInput.h"
#include "sensors/OutputSettings.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/RouteCommandState.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"
#include "windows/routes/ListDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::ByValue;

struct Place {
    double lat, lon;
};

// Four waypoints about 3 NM apart off the demo coast.
const std::vector<Place> kRoute = {{58.90, 10.60}, {58.95, 10.60}, {58.95, 10.70}, {59.00, 10.70}};

class WaypointEditorTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_NE(WpDlg, nullptr);
        ResetCursorModes();
        savedTrackControl_ = OutputSettings.TrackControlAvailable;
        savedRadiusMin_ = SetupParameters.tc_radius_min;
        savedZone_ = SetupParameters.wp_t_eta;
        SetupParameters.wp_t_eta = 0;
        RouteMonitor.ToWaypoint = 0;
        RouteMonitor.DistToWol = 0.0f;
        RouteMonitor.EtaWaypoint = -1;
        CurrentRoute = &PrimaryRoute;
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
    }
    void TearDown() override
    {
        OutputSettings.TrackControlAvailable = savedTrackControl_;
        SetupParameters.tc_radius_min = savedRadiusMin_;
        SetupParameters.wp_t_eta = savedZone_;
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        cursorModes.LineEditMode = 0;
        cursorModes.objectEntry = {};
        StartupFixture::TearDown();
    }

    // A stored route of these places, with a lane of 0.25 NM and 12.0 kn on every leg, loaded into the slot.
    std::int32_t StoreAndLoad(const std::vector<Place>& places, bool reversed = false)
    {
        R_typ& slot = PrimaryRoute;
        const std::int32_t id = DbObj.NewObjectId(kObjRoute);
        UserObjectRecord r{};
        r.kind = kObjRoute;
        r.id = id;
        r.type = 2;
        r.firstLat = FileUnits(places[0].lat);
        r.firstLon = FileUnits(places[0].lon);
        r.count = static_cast<std::uint16_t>(places.size());
        std::strncpy(r.name, "Skerries", sizeof r.name);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        for (const Place& p : places) {
            ObjectPointRecord point{};
            point.objectId = id;
            point.number = ++n;
            point.lat = FileUnits(p.lat);
            point.lon = FileUnits(p.lon);
            point.sog = 25;
            point.windSpeed = 120;
            if (n == 1) {
                point.depth = 20;     // standard turn radius 0.20 NM
                point.eventMark = 10; // standard lane
                point.areaMark = 100; // standard speed 10.0 kn
            }
            EXPECT_EQ(UserIsam.AddRecord(kPointFile, &point), kIsamOk);
        }
        slot.loadReversed = reversed;
        cursorModes.RouteForward = !reversed;
        slot.id = static_cast<std::uint32_t>(id);
        slot.inUse = 1;
        EXPECT_TRUE(LoadStoredRoute(slot, id, {}));
        // As the route handling computes a loaded route.
        ComputeRouteGeometry(slot);
        return id;
    }
    // Whole minutes are stored exactly.
    static std::int32_t FileUnits(double degrees)
    {
        return static_cast<std::int32_t>(std::lround(degrees * 600000.0));
    }

    // The route bar as the Route button opens it, then the editor from its "WP" button.
    void OpenEditor()
    {
        if (!Form1->RouteBar->isVisible())
            QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        if (!Form1->RouteBar->isVisible())
            Form1->RouteBar->show(); // the route bar's opening is the route commands' part
        // The bar offers "WP" for a loaded or drawn route at its next second.
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(Form1->btnCalcRt->isVisible());
        ASSERT_TRUE(Form1->btnCalcRt->isEnabled());
        QTest::mouseClick(Form1->btnCalcRt, Qt::LeftButton);
        ASSERT_TRUE(WpDlg->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WpDlg));
        ASSERT_TRUE(WpDlg->shown);
    }

    QTableWidget* Grid() const { return WpDlg->Grid; }
    QString Text(int row, int col) const
    {
        const QTableWidgetItem* item = Grid()->item(row - 1, col);
        return item ? item->text() : QString();
    }
    bool Grey(int row, int col) const
    {
        return Grid()->item(row - 1, col)->foreground().color() == QColor(128, 128, 128);
    }
    static ObjectPointRecord Stored(std::int32_t id, int number)
    {
        ObjectPointRecord p{};
        EXPECT_TRUE(ReadUserPoint(id, number, &p)) << "point " << number;
        return p;
    }
    void Screenshot(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    // The editing state the chart's edit command leaves: the route edited on the chart.
    void EditOnChart()
    {
        ClickBox(WpDlg->ckEditWp);
        ASSERT_TRUE(WpDlg->ckEditWp->isChecked());
        if (CurrentRoute->mode != kRouteEdited)
            CurrentRoute->mode = kRouteEdited; // what the route edit command sets
        WpDlg->UpdateRoute(true);
    }

    bool savedTrackControl_ = false;
    std::uint8_t savedRadiusMin_ = 0;
    std::int8_t savedZone_ = 0;
};

TEST_F(WaypointEditorTest, TheRouteBarsWpButtonShowsAndHidesTheTableOfTheCurrentRoute)
{
    StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ASSERT_EQ(Grid()->rowCount(), 4);
    EXPECT_EQ(Text(1, kColNumber), "1");
    EXPECT_EQ(Text(1, kColLat), QString::fromUtf8(" 58\u00B0 54.000' N"));
    EXPECT_EQ(Text(1, kColLon), QString::fromUtf8("010\u00B0 36.000' E"));
    // 12.0 kn and 0.25 NM are the waypoints' own, the radius the route's 0.20 NM in grey.
    EXPECT_EQ(Text(2, kColSpeed), "12.0 kn");
    EXPECT_FALSE(Grey(2, kColSpeed));
    EXPECT_EQ(Text(2, kColLane), "0.25 NM");
    EXPECT_EQ(Text(2, kColRadius), "0.20 NM");
    EXPECT_TRUE(Grey(2, kColRadius));
    EXPECT_EQ(Text(2, kColStay), "---");
    // Row 1 has no turn; the last row has no leg.
    EXPECT_EQ(Text(1, kColRadius), "---");
    EXPECT_EQ(Text(1, kColRot), "---");
    for (int col : {int(kColLegIcon), int(kColDistance), int(kColCourse), int(kColSpeed)})
        EXPECT_EQ(Text(4, col), "---") << col;
    EXPECT_EQ(Text(1, kColCourse), QString::fromUtf8("000.0\u00B0"));
    EXPECT_EQ(Text(2, kColCourse).left(4), "090.");
    // Arrival times from now, the first waypoint at once.
    EXPECT_EQ(PrimaryRoute.wp[0].etaOffset, 0);
    EXPECT_GT(PrimaryRoute.wp[3].etaOffset, PrimaryRoute.wp[1].etaOffset);
    EXPECT_TRUE(WpDlg->windowTitle().startsWith("Skerries    4 wp")) << WpDlg->windowTitle().toStdString();
    EXPECT_FALSE(WpDlg->ckEditWp->isChecked());
    Screenshot(WpDlg, "waypoint_editor.png");

    QTest::mouseClick(Form1->btnCalcRt, Qt::LeftButton);
    EXPECT_FALSE(WpDlg->isVisible());
    EXPECT_FALSE(Form1->btnCalcRt->isChecked());
}

// While a route is drawn on the chart, the row of the leg to the cursor follows the cursor.
TEST_F(WaypointEditorTest, TheRowOfTheLegBeingDrawnFollowsTheCursor)
{
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    QTest::mouseClick(Form1->btnDrawRt, Qt::LeftButton);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
    for (const QPoint p : {QPoint(cx - 200, cy), QPoint(cx - 100, cy)}) {
        QTest::mouseMove(Form1->MapBox, p);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
    }
    ASSERT_EQ(cursorModes.EnteredPointCount, 2);

    // The leg from the second waypoint to the cursor, near and far.
    QTest::mouseMove(Form1->MapBox, QPoint(cx - 80, cy + 10));
    const QString nearLeg = Text(2, kColDistance);
    EXPECT_EQ(nearLeg, QString::asprintf("%.1f NM", CurrentRoute->wp[1].legDist));
    QTest::mouseMove(Form1->MapBox, QPoint(cx + 250, cy + 10));
    const QString farLeg = Text(2, kColDistance);
    EXPECT_EQ(farLeg, QString::asprintf("%.1f NM", CurrentRoute->wp[1].legDist));
    EXPECT_NE(farLeg, nearLeg);
    Screenshot(WpDlg, "waypoint_editor_drawing.png");
    QTest::mouseClick(Form1->btnRtOk, Qt::LeftButton);
}

struct TypedCase {
    const char* name;
    int col;
    const char* keys;
    std::uint16_t WP_typ::*field;
    int expected;                            // the waypoint's value
    int (*stored)(const ObjectPointRecord&); // the value as the stored point keeps it
};

int StoredSpeed(const ObjectPointRecord& p)
{
    return p.windSpeed;
}
int StoredLane(const ObjectPointRecord& p)
{
    return p.sog;
}
int StoredRadius(const ObjectPointRecord& p)
{
    return p.depth;
}

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedCellTest : public WaypointEditorTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedCellTest, ATypedValueChangesTheWaypointAndItsStoredPoint)
{
    const TypedCase& c = GetParam();
    const std::int32_t id = StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, c.col, QString::fromLatin1(c.keys)));
    EXPECT_EQ(PrimaryRoute.wp[1].*(c.field), c.expected);
    EXPECT_FALSE(WpDlg->typing);
    EXPECT_TRUE(WpDlg->modified);
    EXPECT_EQ(c.stored(Stored(id, 2)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TypedCellTest,
    testing::Values(TypedCase{"Speed", kColSpeed, "14.5", &WP_typ::speed, 145, StoredSpeed},
                    TypedCase{"SpeedWithComma", kColSpeed, "9,75", &WP_typ::speed, 98, StoredSpeed},
                    TypedCase{"Lane", kColLane, "0.3", &WP_typ::lane, 30, StoredLane},
                    TypedCase{"TurnRadius", kColRadius, "0.55", &WP_typ::turnRadius, 55, StoredRadius},
                    // 30 degrees a minute at the waypoint's own 12 kn: about 0.38 NM.
                    TypedCase{"RateOfTurn", kColRot, "30", &WP_typ::turnRadius, 38, StoredRadius}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(WaypointEditorTest, AStayIsTypedInMinutesAndDelaysTheLaterArrivals)
{
    const std::int32_t id = StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    const int before = PrimaryRoute.wp[2].etaOffset;
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, kColStay, "15"));
    EXPECT_EQ(PrimaryRoute.wp[1].delay, 15);
    EXPECT_EQ(Text(2, kColStay), "15 min");
    // The next waypoint is reached the stay and the leg's sailing time later.
    const WP_typ& w = PrimaryRoute.wp[1];
    EXPECT_NEAR(PrimaryRoute.wp[2].etaOffset - w.etaOffset,
                15 * 60 + (w.turnLength + w.legStraight) / 12.0 * 3600.0, 2);
    EXPECT_GT(PrimaryRoute.wp[2].etaOffset, before + 15 * 60 - 60);
    EXPECT_EQ(ByValue(Stored(id, 2).waterTemp), 15);
}

struct BadEntry {
    const char* name;
    int col;
    const char* keys;
    bool warned;       // the minimum-radius warning is shown
    int radius;        // the waypoint's turn radius afterwards
    int speed;         // and its speed
    int stay;          // and its stay
    const char* shown; // the cell afterwards
};

void PrintTo(const BadEntry& c, std::ostream* os)
{
    *os << c.name;
}

class BadEntryTest : public WaypointEditorTest, public testing::WithParamInterface<BadEntry> {};

// Track control with a minimum turn radius of 0.30 NM.
TEST_P(BadEntryTest, IsRefusedOrTakenAsNothing)
{
    const BadEntry& c = GetParam();
    OutputSettings.TrackControlAvailable = true;
    SetupParameters.tc_radius_min = 30;
    const std::int32_t id = StoreAndLoad(kRoute);
    PrimaryRoute.wp[1].turnRadius = 40;
    ObjectPointRecord p = Stored(id, 2);
    p.depth = 40;
    SaveUserPointRecord(p);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, c.col, QString::fromLatin1(c.keys)));
    ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_EQ(boxes[0].caption, "Warning !");
        EXPECT_EQ(boxes[0].flags, unsigned(MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST));
    }
    EXPECT_EQ(PrimaryRoute.wp[1].turnRadius, c.radius);
    EXPECT_EQ(ByValue(Stored(id, 2).depth), c.radius);
    EXPECT_EQ(PrimaryRoute.wp[1].speed, c.speed);
    EXPECT_EQ(PrimaryRoute.wp[1].delay, c.stay);
    EXPECT_EQ(Text(2, c.col), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BadEntryTest,
    testing::Values(BadEntry{"RadiusBelowTheMinimum", kColRadius, "0.2", true, 40, 120, 0, "0.40 NM"},
                    BadEntry{"RadiusAtTheMinimum", kColRadius, "0.3", false, 30, 120, 0, "0.30 NM"},
                    // A radius of 0 is the route default, which the minimum does not refuse.
                    BadEntry{"RadiusZero", kColRadius, "0", false, 0, 120, 0, "0.20 NM"},
                    // Unreadable numbers count 0: the speed follows the route default.
                    BadEntry{"SpeedNotANumber", kColSpeed, "fast", false, 40, 0, 0, "10.0 kn"},
                    BadEntry{"StayNotANumber", kColStay, "x", false, 40, 120, 0, "---"}),
    [](const testing::TestParamInfo<BadEntry>& info) { return std::string(info.param.name); });

TEST_F(WaypointEditorTest, ATypedArrivalFixesTheScheduleAndADayOfZeroReleasesIt)
{
    StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    // Day 28 of this month at 18:30, local time without daylight saving.
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 3, kColEta, "281830"));
    ASSERT_EQ(WpDlg->fixedEtaRow, 3);
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday = 28;
    parts.tm_hour = 18;
    parts.tm_min = 30;
    parts.tm_sec = 1;
    parts.tm_isdst = 0;
    const std::time_t fixed = std::mktime(&parts);
    EXPECT_EQ(WpDlg->fixedEtaTime, fixed);
    EXPECT_EQ(PrimaryRoute.wp[2].etaOffset, fixed - tickClock.TickTime);
    EXPECT_GT(PrimaryRoute.wp[3].etaOffset, PrimaryRoute.wp[2].etaOffset);
    EXPECT_EQ(Grid()->item(2, kColEta)->foreground().color(), QColor(220, 0, 0));

    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 3, kColEta, "000000"));
    EXPECT_EQ(WpDlg->fixedEtaRow, -1);
    EXPECT_EQ(PrimaryRoute.wp[0].etaOffset, 0);
}

TEST_F(WaypointEditorTest, APositionTypedWithItsHemisphereIsStoredAndMovesOnToTheLongitude)
{
    const std::int32_t id = StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    // Position cells take keys only while " Edit wayp." is ticked.
    ClickCell(Grid(), 2, kColLat);
    EXPECT_NE(Grid()->currentColumn(), int(kColLat));
    ASSERT_NO_FATAL_FAILURE(EditOnChart());
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, kColLat, "5857500N", false));
    ASSERT_TRUE(testsupport::WaitUntil([] { return !WpDlg->typing && !WpDlg->editPending; }));
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[1].lat), 58.0 + 57.5 / 60.0, 1e-4);
    EXPECT_EQ(Grid()->currentColumn(), int(kColLon));
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_NEAR(Stored(id, 2).lat / 600000.0, 58.0 + 57.5 / 60.0, 1e-4);
    // West is negative; the letter ends the entry and the next row's latitude is next.
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, kColLon, "0023000w", false));
    ASSERT_TRUE(testsupport::WaitUntil([] { return !WpDlg->typing && !WpDlg->editPending; }));
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[1].lon), -(2.0 + 30.0 / 60.0), 1e-4);
    EXPECT_EQ(Grid()->currentColumn(), int(kColLat));
    EXPECT_EQ(Grid()->currentRow(), 2);
}

TEST_F(WaypointEditorTest, InsertAndDeleteRenumberTheStoredPointsNotesAndIndexLines)
{
    const std::int32_t id = StoreAndLoad(kRoute);
    DbObj.SaveObjectNotes(id, 3, "Pilot");
    DbObj.SaveObjectNotes(id, 4, "Berth");
    // Index lines on the legs from waypoint 0 and from waypoint 2.
    std::int32_t lines[2] = {};
    for (int k = 0; k < 2; ++k) {
        UserObjectRecord line{};
        line.kind = kObjWaypointMark;
        line.id = DbObj.NewObjectId(kObjSymbol);
        line.time = static_cast<std::uint32_t>(id);
        line.type = static_cast<std::uint16_t>(k * 2);
        line.firstLat = DegreesToFileUnits(kRoute[static_cast<std::size_t>(k * 2)].lat);
        line.firstLon = DegreesToFileUnits(kRoute[static_cast<std::size_t>(k * 2)].lon);
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &line), kIsamOk);
        lines[k] = line.id;
    }
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ASSERT_NO_FATAL_FAILURE(EditOnChart());

    // Row 1 takes neither.
    ClickCell(Grid(), 1, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Insert);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(PrimaryRoute.count, 4);

    // Insert on row 3: a waypoint halfway between waypoints 2 and 3 becomes number 3.
    ClickCell(Grid(), 3, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Insert);
    ASSERT_EQ(PrimaryRoute.count, 5);
    ASSERT_EQ(Grid()->rowCount(), 5);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lat), 58.95, 1e-6);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lon), 10.65, 1e-6);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[3].lon), 10.70, 1e-6);
    const std::vector<ObjectPointRecord> after = ReadUserPoints(id);
    ASSERT_EQ(after.size(), 5u);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(ByValue(after[i].number), i + 1);
    EXPECT_NEAR(after[2].lon / 600000.0, 10.65, 1e-5);
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 4), "Pilot");
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 5), "Berth");
    // The line on the split leg 1 is not touched (leg 0 stays), the one on leg 2 moves to leg 3.
    UserObjectRecord mark{};
    ASSERT_TRUE(DbObj.ReadObject(kObjWaypointMark, lines[0], &mark));
    EXPECT_EQ(ByValue(mark.type), 0);
    ASSERT_TRUE(DbObj.ReadObject(kObjWaypointMark, lines[1], &mark));
    EXPECT_EQ(ByValue(mark.type), 3);
    Screenshot(WpDlg, "waypoint_editor_inserted.png");

    // Delete of row 2: the index line of leg 0 (ending at it) goes, the others follow down.
    ClickCell(Grid(), 2, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    ASSERT_EQ(PrimaryRoute.count, 4);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[1].lon), 10.65, 1e-6);
    const std::vector<ObjectPointRecord> deleted = ReadUserPoints(id);
    ASSERT_EQ(deleted.size(), 4u);
    EXPECT_NEAR(deleted[1].lon / 600000.0, 10.65, 1e-5);
    EXPECT_EQ(ByValue(deleted[3].number), 4);
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 3), "Pilot");
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 4), "Berth");
    EXPECT_FALSE(DbObj.ReadObject(kObjWaypointMark, lines[0], &mark));
    ASSERT_TRUE(DbObj.ReadObject(kObjWaypointMark, lines[1], &mark));
    EXPECT_EQ(ByValue(mark.type), 2);
}

TEST_F(WaypointEditorTest, ARightClickTogglesBetweenTheOwnValueAndTheRouteDefault)
{
    StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ASSERT_EQ(PrimaryRoute.wp[1].speed, 120);
    ClickCell(Grid(), 2, kColSpeed, Qt::RightButton);
    EXPECT_EQ(PrimaryRoute.wp[1].speed, 0);
    EXPECT_TRUE(Grey(2, kColSpeed));
    EXPECT_EQ(Text(2, kColSpeed), "10.0 kn");
    ClickCell(Grid(), 2, kColSpeed, Qt::RightButton);
    EXPECT_EQ(PrimaryRoute.wp[1].speed, 100);
    EXPECT_FALSE(Grey(2, kColSpeed));
}

TEST_F(WaypointEditorTest, TheScheduleGivesPositionsRangeAndSamplesFromTheWaypointTimes)
{
    StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    const double now = tickClock.TickTime / 86400.0 + 25569.0;
    std::tm local{};
    const std::time_t t = tickClock.TickTime;
    localtime_r(&t, &local);
    const double nowLocal = now + local.tm_gmtoff / 86400.0;

    double first = 0.0, last = 0.0;
    ASSERT_TRUE(WpDlg->GetRouteDateRange(first, last));
    EXPECT_NEAR(first, nowLocal, 1.0 / 86400.0);
    EXPECT_NEAR(last, nowLocal + PrimaryRoute.wp[3].etaOffset / 86400.0, 1.0 / 86400.0);
    EXPECT_EQ(CurrentRoute, &PrimaryRoute);

    // Halfway in time along the first leg (due north at 12 kn): halfway along it.
    const double half = PrimaryRoute.wp[1].etaOffset / 2.0;
    EXPECT_EQ(WpDlg->PositionOnRouteAtTime(1, nowLocal + half / 86400.0), 2);
    ASSERT_TRUE(WpDlg->positionAtTimeValid[0]);
    EXPECT_NEAR(nrm2deg(WpDlg->positionAtTime[0].lon), 10.60, 1e-5);
    EXPECT_NEAR(nrm2deg(WpDlg->positionAtTime[0].lat), 58.90 + half / 3600.0 * 12.0 / 60.0, 3e-4);
    // Route 2 is empty: no position.
    EXPECT_EQ(WpDlg->PositionOnRouteAtTime(3, nowLocal + half / 86400.0), 0);
    EXPECT_FALSE(WpDlg->positionAtTimeValid[1]);
    // A mask above 3 changes nothing; a route left out of the mask keeps its marker where it was; 0 clears
    // both.
    const GeoPoint halfway = WpDlg->positionAtTime[0];
    EXPECT_EQ(WpDlg->PositionOnRouteAtTime(4, nowLocal), -1);
    EXPECT_TRUE(WpDlg->positionAtTimeValid[0]);
    EXPECT_EQ(WpDlg->PositionOnRouteAtTime(2, nowLocal), 0);
    EXPECT_TRUE(WpDlg->positionAtTimeValid[0]);
    EXPECT_EQ(WpDlg->positionAtTime[0], halfway);
    EXPECT_FALSE(WpDlg->positionAtTimeValid[1]);
    EXPECT_EQ(WpDlg->PositionOnRouteAtTime(0, nowLocal), -1);
    EXPECT_FALSE(WpDlg->positionAtTimeValid[0]);

    // Samples every 15 minutes over the voyage and an hour either side: only within the schedule.
    std::vector<TWRoutePoint> samples;
    ASSERT_EQ(WpDlg->SampleRouteByTime(&samples, 1, nowLocal - 1.0 / 24.0, last + 1.0 / 24.0), 1);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(PrimaryRoute.wp[3].etaOffset / 900 + 1));
    EXPECT_NEAR(samples[0].time, nowLocal, 1.0 / 86400.0);
    EXPECT_DOUBLE_EQ(samples[0].speed, 0.0);
    EXPECT_NEAR(samples[1].speed, 12.0, 1e-9);
    // The course of the leg being sailed 15 minutes on.
    int leg = 0;
    while (leg + 1 < PrimaryRoute.count &&
           PrimaryRoute.wp[static_cast<std::size_t>(leg) + 1].etaOffset <= 900)
        ++leg;
    EXPECT_NEAR(samples[1].course, PrimaryRoute.wp[static_cast<std::size_t>(leg)].course, 1e-6);
    EXPECT_EQ(WpDlg->SampleRouteByTime(&samples, 2, first, last), 0);
    EXPECT_TRUE(samples.empty());
}

TEST_F(WaypointEditorTest, ThePositionListStoresTypedPointsAndInsertsAndDeletesThem)
{
    const std::int32_t id = StoreAndLoad(kRoute);
    PrimaryRoute.mode = kRouteEdited; // what the route edit command sets
    Form1->btnLiListClick(nullptr);
    ASSERT_TRUE(ListDlg->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ListDlg));
    QTableWidget* grid = ListDlg->Grid;
    EXPECT_EQ(ListDlg->windowTitle(), "Route");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "WP");
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(1, 1)->text(), QString::fromUtf8(" 58\u00B0 57.000' N"));
    EXPECT_EQ(grid->currentRow(), 4);
    EXPECT_EQ(grid->currentColumn(), 1);

    // A new point in the empty row: nothing is stored until the longitude is there too.
    ASSERT_NO_FATAL_FAILURE(TypeInto(grid, 5, 1, "1234567"));
    EXPECT_EQ(ReadUserPoints(id).size(), 4u);
    EXPECT_EQ(grid->currentColumn(), 2);
    // 190° E is taken as 179° 59.999' E; the letter completes the entry.
    ASSERT_NO_FATAL_FAILURE(TypeInto(grid, 5, 2, "19000000E", false));
    ASSERT_TRUE(testsupport::WaitUntil([id] { return ReadUserPoints(id).size() == 5u; }));
    ObjectPointRecord p = Stored(id, 5);
    EXPECT_EQ(ByValue(p.lat), 12 * 600000 + 34 * 10000 + 567 * 10);
    EXPECT_EQ(ByValue(p.lon), 179 * 600000 + 59 * 10000 + 999 * 10);
    EXPECT_EQ(PrimaryRoute.count, 5);
    ASSERT_EQ(grid->rowCount(), 6);
    Screenshot(ListDlg, "position_list.png");

    // A corrected latitude of point 2, west and south.
    ASSERT_NO_FATAL_FAILURE(TypeInto(grid, 2, 1, "5856000S", false));
    ASSERT_TRUE(testsupport::WaitUntil([id] { return Stored(id, 2).lat < 0; }));
    EXPECT_EQ(ByValue(Stored(id, 2).lat), -(58 * 600000 + 56 * 10000));

    // Insert on row 3 puts a point halfway between points 2 and 3; Delete removes it again.
    ClickCell(grid, 3, 1);
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(ReadUserPoints(id).size(), 6u);
    EXPECT_EQ(grid->rowCount(), 7);
    ClickCell(grid, 3, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(ReadUserPoints(id).size(), 5u);
    // Row 1 can be neither.
    ClickCell(grid, 1, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(ReadUserPoints(id).size(), 5u);
    ListDlg->hide();
}

} // namespace

namespace {

TEST_F(WaypointEditorTest, TabWalksTheEditableCellsAndWrapsToTheNextRow)
{
    StoreAndLoad(kRoute);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ClickCell(Grid(), 2, kColSpeed);
    const int forward[] = {kColLane, kColRadius, kColRot, kColEta, kColStay};
    for (int col : forward) {
        QTest::keyClick(Grid(), Qt::Key_Tab);
        EXPECT_EQ(Grid()->currentColumn(), col);
    }
    // From the stay to the speed of the next row (positions are not editable without " Edit wayp.").
    QTest::keyClick(Grid(), Qt::Key_Tab);
    EXPECT_EQ(Grid()->currentRow(), 2);
    EXPECT_EQ(Grid()->currentColumn(), int(kColSpeed));
    QTest::keyClick(Grid(), Qt::Key_Backtab);
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Grid()->currentColumn(), int(kColStay));
    // Typed values are taken by the Tab that leaves the cell.
    ClickCell(Grid(), 3, kColLane);
    QTest::keyClick(Grid(), '0');
    QTest::keyClicks(OpenEditorOf(Grid()), ".4");
    QTest::keyClick(OpenEditorOf(Grid()), Qt::Key_Tab);
    EXPECT_EQ(PrimaryRoute.wp[2].lane, 40);
    EXPECT_EQ(Grid()->currentColumn(), int(kColRadius));
}

TEST_F(WaypointEditorTest, TheWheelStepsTheCurrentCellAndEscapeHidesTheEditorStampingTheRoute)
{
    const std::int32_t id = StoreAndLoad(kRoute);
    UserObjectRecord before{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &before));
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ClickCell(Grid(), 2, kColSpeed);
    const QPoint at = Grid()->visualItemRect(Grid()->item(1, kColSpeed)).center();
    for (int i = 0; i < 3; ++i) {
        QWheelEvent up(at, Grid()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Grid()->viewport(), &up);
    }
    EXPECT_EQ(PrimaryRoute.wp[1].speed, 123);
    EXPECT_EQ(Text(2, kColSpeed), "12.3 kn");
    EXPECT_TRUE(WpDlg->typing);
    // Leaving the editor applies the pending value and writes the route's new time stamp.
    SetTickClock(tickClock.TickTime + 3600);
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_FALSE(WpDlg->isVisible());
    EXPECT_FALSE(Form1->btnCalcRt->isChecked());
    EXPECT_EQ(ByValue(Stored(id, 2).windSpeed), 123);
    // A value typed and left with Escape is taken too.
    QTest::mouseClick(Form1->btnCalcRt, Qt::LeftButton);
    ASSERT_TRUE(WpDlg->isVisible());
    ClickCell(Grid(), 3, kColLane);
    QTest::keyClick(Grid(), '0');
    QTest::keyClicks(OpenEditorOf(Grid()), ".5");
    QTest::keyClick(OpenEditorOf(Grid()), Qt::Key_Escape);
    EXPECT_FALSE(WpDlg->isVisible());
    EXPECT_EQ(PrimaryRoute.wp[2].lane, 50);
    UserObjectRecord after{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &after));
    EXPECT_EQ(ByValue(after.time), static_cast<std::uint32_t>(tickClock.TickTime));
}

TEST_F(WaypointEditorTest, ATypedDefaultSpeedBecomesTheRouteDefaultAndIsStoredWithTheFirstPoint)
{
    const std::int16_t savedSpeed = SetupParameters.wp_spd_std;
    const std::int32_t id = StoreAndLoad(kRoute);
    PrimaryRoute.wp[2].speed = 0; // leg 3 follows the default
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    WpDlg->edSpd->setFocus();
    WpDlg->edSpd->selectAll();
    QTest::keyClicks(WpDlg->edSpd, "7.5");
    EXPECT_EQ(WpDlg->udSpd->value(), 75);
    EXPECT_EQ(PrimaryRoute.defaultSpeed, 75);
    EXPECT_EQ(ByValue(SetupParameters.wp_spd_std), 75);
    EXPECT_TRUE(WpDlg->defaultsChanged);
    // The one-second step waits out the pause after the change, then refreshes and stores.
    for (int i = 0; i < 3; ++i)
        Form1->WaypointEditorSecondTick();
    EXPECT_FALSE(WpDlg->defaultsChanged);
    EXPECT_EQ(Text(3, kColSpeed), "7.5 kn");
    EXPECT_TRUE(Grey(3, kColSpeed));
    EXPECT_EQ(ByValue(Stored(id, 1).areaMark), 75);
    // A trailing digit typed: once the typing has paused the field shows the speed taken.
    QTest::keyClicks(WpDlg->edSpd, "0");
    EXPECT_EQ(WpDlg->edSpd->text(), QStringLiteral("7.50"));
    for (int second = 0; second < 2; ++second)
        Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(WpDlg->edSpd->text(), QStringLiteral("7.5"));
    SetupParameters.wp_spd_std = savedSpeed;
}

TEST_F(WaypointEditorTest, AClickOnTheLegIconMakesALongLegAGreatCircleWhileTheRouteIsEdited)
{
    // Legs of about 350 and 250 NM along 1 degree north.
    const std::int32_t id = StoreAndLoad({{1.0, 0.5}, {1.0, 0.5 + 350.0 / 60.0}, {1.0, 0.5 + 600.0 / 60.0}});
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    // A ready route keeps its legs.
    ClickCell(Grid(), 1, kColLegIcon);
    EXPECT_EQ(PrimaryRoute.wp[0].legType, 0);
    PrimaryRoute.mode = kRouteEdited; // what the route edit command sets
    ClickCell(Grid(), 1, kColLegIcon);
    EXPECT_EQ(PrimaryRoute.wp[0].legType, 1);
    EXPECT_EQ(Stored(id, 1).windDirection & 0xFF, 1);
    ClickCell(Grid(), 2, kColLegIcon);
    EXPECT_EQ(PrimaryRoute.wp[1].legType, 0) << "a leg of 300 NM or less stays a rhumb line";
    ClickCell(Grid(), 1, kColLegIcon);
    EXPECT_EQ(PrimaryRoute.wp[0].legType, 0);
    EXPECT_EQ(Stored(id, 1).windDirection & 0xFF, 0);
}

// The leg pictures show the check's marks in the scheme's object colours: green for a clear leg, red for
// the safety contour, black for a check that failed.
TEST_F(WaypointEditorTest, LegPicturesShowTheCheckMarksInTheSchemesObjectColours)
{
    StoreAndLoad({{1.0, 0.5}, {1.0, 0.6}, {1.0, 0.7}});
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    const auto holds = [this](int gridRow, TColor colour) {
        QTableWidgetItem* cell = Grid()->item(gridRow, kColLegIcon);
        if (!cell)
            return false;
        const QImage picture = cell->icon().pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255 &&
                    (picture.pixel(x, y) & 0xFFFFFF) == (ToQColor(colour).rgb() & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_TRUE(holds(0, ObjectColours[3])) << "a clear leg";
    R_typ& shown = *CurrentRoute;
    shown.wp[0].dangerFlags = 1;
    ASSERT_TRUE(WpDlg->UpdateRoute(true));
    EXPECT_TRUE(holds(0, ObjectColours[1])) << "the safety contour";
    shown.wp[0].dangerFlags = 4 | 1;
    ASSERT_TRUE(WpDlg->UpdateRoute(true));
    EXPECT_TRUE(holds(0, ObjectColours[6])) << "a failed check";
}

TEST_F(WaypointEditorTest, TheNotesColumnShowsIndexAndCriticalPointMarksBeforeTheNotes)
{
    const std::int32_t id = StoreAndLoad(kRoute);
    DbObj.SaveObjectNotes(id, 2, "Pilot\r\nboards");
    PrimaryRoute.count = 0;
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, id, {}));
    ComputeRouteGeometry(PrimaryRoute);
    PrimaryRoute.wp[1].warnKind = 1;
    PrimaryRoute.wp[2].indexMark = 1;
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    EXPECT_EQ(Text(2, kColNotes), "CP Pilot\nboards");
    EXPECT_EQ(Text(3, kColNotes), "IX ");
    // In a route loaded reversed the index mark goes to the leg that ends at the waypoint.
    PrimaryRoute.wp[2].forward = 0;
    WpDlg->UpdateRoute(true);
    EXPECT_EQ(Text(2, kColNotes), "IX CP Pilot\nboards");
    EXPECT_EQ(Text(3, kColNotes), "");
    // The keypad comes with the "Keyboard" button and goes with "X".
    QTest::mouseClick(WpDlg->btnKbd, Qt::LeftButton);
    EXPECT_TRUE(WpDlg->iKeyBoard1->isVisible());
    Screenshot(WpDlg, "waypoint_editor_keypad.png");
    QTest::mouseClick(WpDlg->btnX, Qt::LeftButton);
    EXPECT_FALSE(WpDlg->iKeyBoard1->isVisible());
}

TEST_F(WaypointEditorTest, ARouteLoadedReversedIsEditedInItsStoredOrder)
{
    // Loaded reversed: the slots hold stored points 4, 3, 2, 1.
    const std::int32_t id = StoreAndLoad(kRoute, true);
    ASSERT_EQ(PrimaryRoute.count, 4);
    ASSERT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), 59.0, 1e-6);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    // The leg from row 2 (stored point 3) runs to stored point 2, which keeps it in the stored route.
    ASSERT_NO_FATAL_FAILURE(TypeInto(Grid(), 2, kColSpeed, "8"));
    EXPECT_EQ(PrimaryRoute.wp[1].speed, 80);
    EXPECT_EQ(ByValue(Stored(id, 2).windSpeed), 80);
    EXPECT_EQ(ByValue(Stored(id, 3).windSpeed), 120);

    ASSERT_NO_FATAL_FAILURE(EditOnChart());
    // Deleting row 2 deletes stored point 3.
    ClickCell(Grid(), 2, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    ASSERT_EQ(PrimaryRoute.count, 3);
    std::vector<ObjectPointRecord> points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 3u);
    const double storedLat[] = {58.90, 58.95, 59.00};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ByValue(points[i].number), i + 1);
        EXPECT_NEAR(ByValue(points[i].lat) / 600000.0, storedLat[i], 1e-5) << i;
    }
    const double slotLat[] = {59.00, 58.95, 58.90};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[i].lat), slotLat[i], 1e-6) << i;
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[1].lon), 10.60, 1e-6);

    // Inserting on row 2 puts the new point between stored points 3 and 2: it becomes stored point 3.
    ClickCell(Grid(), 2, kColSpeed);
    QTest::keyClick(Grid(), Qt::Key_Insert);
    ASSERT_EQ(PrimaryRoute.count, 4);
    points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(ByValue(points[2].lat) / 600000.0, (59.00 + 58.95) / 2.0, 1e-5);
    EXPECT_NEAR(ByValue(points[3].lat) / 600000.0, 59.00, 1e-5);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[1].lat), (59.00 + 58.95) / 2.0, 1e-6);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lat), 58.95, 1e-6);
}

// With the route replication on, a route begun in the position list is the partner station's to receive.
TEST_F(WaypointEditorTest, ARouteBegunInThePositionListIsMarkedForThePartner)
{
    ServiceMarkers.RouteReplicationActive = true;
    DbObj.ReplicationCountdown = 0;
    if (!Form1->RouteBar->isVisible())
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    if (!Form1->RouteBar->isVisible())
        Form1->RouteBar->show();
    QTest::mouseClick(Form1->btnDrawRt, Qt::LeftButton);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    Form1->btnLiListClick(nullptr);
    ASSERT_TRUE(ListDlg->isVisible());
    ASSERT_NO_FATAL_FAILURE(TypeInto(ListDlg->Grid, 1, 1, "5854000N", false));
    ASSERT_NO_FATAL_FAILURE(TypeInto(ListDlg->Grid, 1, 2, "01036000E", false));
    ASSERT_TRUE(testsupport::WaitUntil([] { return CurrentRoute->id != 0; }));
    UserObjectRecord stored{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(CurrentRoute->id), &stored));
    EXPECT_EQ(ByValue(stored.type), 27);
    EXPECT_EQ(DbObj.ReplicationCountdown, 30);
    ListDlg->hide();
    ServiceMarkers.RouteReplicationActive = false;
    DbObj.ReplicationCountdown = 0;
}

} // namespace
