// The data lines of the object information window in the started program: a query click on a route's
// waypoint, the track being recorded or a mariner's symbol shows the lengths, lanes and times the object has.
#include "scenarios/fixture/RouteBarFixture.h"

#include "sensors/OperatorKeypad.h"
#include "state/CursorModes.h"
#include "state/ToolWindowLookup.h"
#include "userdb/QueryDlg.h"
#include "userdb/UserPointStore.h"

#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

// Plants one object at a time in the user database or the shared parameters, clicks it on the
// chart in query mode and compares what the information window then shows. The helpers write
// records straight to the store, so the lengths, lanes and times are known beforehand and need not
// agree with the geometry. A query needs a settled chart first, since the click goes to the pixel
// where the object is expected. After it the window is closed and the query button released, or
// later chart clicks would not pick routes. The recorder's parameters are global, so they are
// saved once the program has started and put back in TearDown.
class ObjectInfoDataTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartUp());
        // The pointer is not kept: the tests reach the window through QueryDlg, and TearDown
        // deletes it through the same global.
        new TQueryDlg(); // after the main window, as the program creates its windows
        trackBefore = {SetupParameters.user_track_id, SetupParameters.user_track_points,
                       SetupParameters.user_track_length};
    }
    void TearDown() override
    {
        SetupParameters.user_track_id = trackBefore.id;
        SetupParameters.user_track_points = trackBefore.points;
        SetupParameters.user_track_length = trackBefore.length;
        delete QueryDlg;
        RouteBarFixture::TearDown();
    }
    // The form has two query buttons and the visible one is used. The casts give both arms of the
    // conditional one common type.
    static QAbstractButton* QueryButton()
    {
        TForm1& f = *Form1;
        return f.QueryBtn->isVisible() ? static_cast<QAbstractButton*>(f.QueryBtn)
                                       : static_cast<QAbstractButton*>(f.QueryBtn2);
    }
    // A query click at p: the information window opens on what lies there.
    static void QueryAt(LatLon p)
    {
        // The button is a toggle: pressing it while it is already down would leave query mode just
        // before the chart click.
        if (!QueryButton()->isChecked())
            Click(QueryButton());
        ClickChart(ScreenOf(p));
    }
    // Rewrites a stored object's type and length, and the lane of its second point.
    static void Rewrite(int kind, std::int32_t id, int type, int length, int secondLane)
    {
        // The record is read first and only type and length are changed, so every other field goes
        // back as it was stored.
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kind, id, &r));
        r.type = static_cast<std::uint16_t>(type);
        r.length = static_cast<std::uint16_t>(length);
        ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk);
        // Points are numbered from 1, so 2 is the middle waypoint of a three-point route.
        ObjectPointRecord p{};
        ASSERT_TRUE(ReadUserPoint(id, 2, &p));
        // The lane of a route's point travels in its sog field, in hundredths of a mile: 25 is
        // shown as 0.25 Nm, while 0 means no lane of its own and the route's lane appears, marked
        // "(std)".
        p.sog = static_cast<std::uint16_t>(secondLane);
        ASSERT_EQ(UserIsam.ReWriteRecord(kPointFile, &p), kIsamOk);
    }
    // A route of three waypoints going north then east from `from`, picked into the route slot.
    void PickedRoute(LatLon from, int type, int length, int secondLane)
    {
        const LatLon w1 = Along(from, 0.0, 0.8);
        const std::int32_t id = StoreRoute("Data", {from, w1, Along(w1, 90.0, 0.8)});
        // The record is changed before the route is picked, so the slot loads the altered values.
        ASSERT_NO_FATAL_FAILURE(Rewrite(kObjRoute, id, type, length, secondLane));
        // The pick lands halfway up the first 0.8 mile leg, clear of the waypoints at both ends.
        ASSERT_NO_FATAL_FAILURE(PickRoute(Along(from, 0.0, 0.4), id));
        // Loading finishes over later ticks. Each pass asks for a redraw again, and the wait ends
        // only when the request is cleared and all three waypoints are in the slot.
        ASSERT_TRUE(TickUntil([] {
            ChartRedrawPending = true;
            return !PrimaryRoute.loadRequest && PrimaryRoute.count == 3;
        }));
    }
    // Stores a two-point track and makes it the one being recorded. The record's own length and
    // count stay 0, so a window that read them would show 0.0 instead of the recorder's 3.4.
    static void StoreTrack(LatLon from, LatLon to)
    {
        UserObjectRecord r{};
        r.kind = kObjTrack;
        r.id = DbObj.NewObjectId(kObjTrack);
        r.firstLat = DegreesToFileUnits(from.lat);
        r.firstLon = DegreesToFileUnits(from.lon);
        r.lastLat = DegreesToFileUnits(to.lat);
        r.lastLon = DegreesToFileUnits(to.lon);
        r.time = static_cast<std::uint32_t>(tickClock.TickTime);
        r.type = 1;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        for (const LatLon& at : {from, to}) {
            ObjectPointRecord p{};
            p.objectId = r.id;
            p.number = ++n;
            p.lat = DegreesToFileUnits(at.lat);
            p.lon = DegreesToFileUnits(at.lon);
            p.time = r.time;
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        // Being recorded: the recorder's own length and count stand for it.
        SetupParameters.user_track_id = r.id;
        SetupParameters.user_track_points = 2;
        SetupParameters.user_track_length = 3.4f;
        // Pressed only when up, because a second press would release it again.
        if (!Form1->TrackBtn->isChecked())
            Click(Form1->TrackBtn);
        ChartRedrawPending = true;
    }
    // A symbol has a single position, so first and last coordinates are equal, and its number is
    // kept in the count field. The time is set whatever the type, so a missing date in the window
    // comes from the type and not from an empty field.
    static void StoreSymbol(LatLon at, int number, int type)
    {
        UserObjectRecord r{};
        r.kind = kObjSymbol;
        r.id = DbObj.NewObjectId(kObjSymbol);
        r.firstLat = r.lastLat = DegreesToFileUnits(at.lat);
        r.firstLon = r.lastLon = DegreesToFileUnits(at.lon);
        r.type = static_cast<std::uint16_t>(type);
        r.count = static_cast<std::uint16_t>(number);
        r.time = static_cast<std::uint32_t>(tickClock.TickTime);
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        if (!Form1->SymbolBtn->isChecked())
            Click(Form1->SymbolBtn);
        ChartRedrawPending = true;
    }

    // The order and types of the fields must match the braced list in SetUp, which fills them by
    // position and allows no narrowing.
    struct {
        std::int32_t id;
        std::int16_t points;
        float length;
    } trackBefore{};
};

TEST_F(ObjectInfoDataTest, TheDataBlockShowsWhatTheObjectHolds)
{
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
    // The cases share one running program and their objects stay in the store, so each is queried
    // at a spot of its own around the ship.
    const LatLon west = Along(start, 270.0, 1.0);
    const struct {
        const char* what;
        // Storing is deferred to the loop, because each object may be placed only after the
        // previous window is closed and query mode is off.
        std::function<void()> store;
        LatLon query;
        std::vector<const char*> shown;
        std::vector<const char*> notShown;
    } cases[] = {
        {"route in tenths with a lane of its own",
         [this, west] { PickedRoute(west, 2, 123, 25); },
         Along(west, 0.0, 0.8),
         {" Length: 12.3 NM  3 points", " Wp 2: ", " Lane: 0.25 Nm."},
         {"(std)"}},
        {"route in whole miles with the route's lane",
         [this, start] { PickedRoute(start, 30, 7000, 0); },
         Along(start, 0.0, 0.8),
         {" Length: 7000 NM  3 points", " Lane: 0.20 Nm. (std)"},
         {}},
        {"track being recorded",
         [west] { StoreTrack(Along(west, 180.0, 0.5), Along(west, 180.0, 1.0)); },
         Along(west, 180.0, 0.5),
         {" Length: 3.4 NM  2 points", " Point: 1"},
         {" Length: 0.0"}},
        {"symbol 51 of type 6 has no time",
         [start] { StoreSymbol(Along(start, 135.0, 0.6), 51, 6); },
         Along(start, 135.0, 0.6),
         {"' N  "},
         {"Date:"}},
        {"symbol 51 of type 2 has its time",
         [start] { StoreSymbol(Along(start, 225.0, 0.6), 51, 2); },
         Along(start, 225.0, 0.6),
         {" Date: "},
         {}},
    };
    TQueryDlg& q = *QueryDlg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed ASSERT inside a helper returns from that helper alone; this wrapper makes it
        // end the test as well.
        ASSERT_NO_FATAL_FAILURE(c.store());
        ASSERT_TRUE(WaitForSettledChart());
        ASSERT_NO_FATAL_FAILURE(QueryAt(c.query));
        ASSERT_TRUE(q.isVisible());
        const QString data = q.ObjData->toPlainText();
        for (const char* text : c.shown)
            EXPECT_TRUE(data.contains(QString::fromLatin1(text))) << text << " in\n" << data.toStdString();
        for (const char* text : c.notShown)
            EXPECT_FALSE(data.contains(QString::fromLatin1(text))) << text << " in\n" << data.toStdString();
        SavePicture(&q, "object_information_data.png");
        Click(q.OKBtn);
        ASSERT_FALSE(q.isVisible());
        Click(QueryButton()); // back to picking routes
        // The next case may pick a route with a chart click, which works only with the query
        // button up.
        ASSERT_FALSE(QueryButton()->isChecked());
    }
}

// While the window shows, the mouse rests on its buttons and the operator panel's keys type into it; on
// hiding both go back to what they were. Above the route editor it takes the notes first.
TEST_F(ObjectInfoDataTest, TheWindowBorrowsTheMouseAndTheKeysAndSitsAboveTheRouteEditor)
{
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
    const LatLon mark = Along(start, 135.0, 0.6);
    ASSERT_NO_FATAL_FAILURE(StoreSymbol(mark, 51, 2));
    ASSERT_TRUE(WaitForSettledChart());
    // Gives 1 or 3 but never 2, the mode expected while the window shows, so both the change and
    // the return can be seen.
    const int contextBefore =
        OperatorKeypad.PanelEntryMode == 3 ? 1 : 3; // a value the window would not leave by itself
    OperatorKeypad.PanelEntryMode = contextBefore;
    const QPoint mouseBefore(17, 23);
    QCursor::setPos(mouseBefore);
    ASSERT_NO_FATAL_FAILURE(QueryAt(mark));
    TQueryDlg& q = *QueryDlg;
    ASSERT_TRUE(q.isVisible());
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 2);
    EXPECT_EQ(QCursor::pos(), q.mapToGlobal(QPoint(90, q.OKBtn->y() + 38)));
    // focusWidget names the child that holds the focus within the window, even if the window
    // itself is not the active one.
    EXPECT_EQ(q.focusWidget(), q.Text) << "the name first";
    Click(q.OKBtn);
    ASSERT_FALSE(q.isVisible());
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, contextBefore);
    // Back where it was when the window came: before the click, or at the click if moving there moved it.
    const TPoint clicked = ScreenOf(mark);
    const QPoint back = QCursor::pos();
    EXPECT_TRUE(back == mouseBefore || back == Form1->MapBox->mapToGlobal(QPoint(clicked.x, clicked.y)))
        << back.x() << "," << back.y();
    // Query mode must end here, since PickedRoute below picks its route by clicking the chart.
    Click(QueryButton());

    // A waypoint's information while the route editor shows: just above the editor, the notes first.
    const LatLon west = Along(start, 270.0, 1.0);
    ASSERT_NO_FATAL_FAILURE(PickedRoute(west, 2, 123, 25));
    Tick();
    Click(Form1->btnCalcRt);
    QWidget* editor = FindToolWindow("WpDlg");
    ASSERT_TRUE(editor && editor->isVisible());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_NO_FATAL_FAILURE(QueryAt(Along(west, 0.0, 0.8)));
    ASSERT_TRUE(q.isVisible());
    // QRect::bottom() is the last row inside the frame: with top 100 and height 200 it is 299, so
    // adding 1 gives 300, where the editor must begin.
    EXPECT_EQ(q.frameGeometry().bottom() + 1, editor->y());
    EXPECT_EQ(q.focusWidget(), q.ObjInfo);
    SavePicture(Form1, "object_information_above_route_editor.png");
    Click(q.OKBtn);
    Click(QueryButton());
}

// A point of the secondary past track shows its recorded temperature and wind.
TEST_F(ObjectInfoDataTest, APastTrackPointShowsItsTemperatureAndWind)
{
    const LatLon at = Along(LatLon{demohome::kShipLat, demohome::kShipLon}, 45.0, 0.7);
    const TSecondaryTrackPoint pointBefore = SetupParameters.secondary_track[0];
    const TSecondaryTrackExtra extraBefore = SetupParameters.secondary_track_extra[0];
    // The destructor puts both entries back even when an ASSERT leaves the test early; TearDown
    // does not cover them.
    struct Restore {
        TSecondaryTrackPoint p;
        TSecondaryTrackExtra x;
        ~Restore()
        {
            SetupParameters.secondary_track[0] = p;
            SetupParameters.secondary_track_extra[0] = x;
        }
    } restore{pointBefore, extraBefore};
    TSecondaryTrackPoint& p = SetupParameters.secondary_track[0];
    // These entries take deg2nrm values, unlike the database records, which take
    // DegreesToFileUnits.
    p.lat = deg2nrm(at.lat);
    p.lon = deg2nrm(at.lon);
    p.time = static_cast<std::int32_t>(tickClock.TickTime);
    // The same index in both arrays describes one point: position and time in the first,
    // measurements in the second.
    TSecondaryTrackExtra& x = SetupParameters.secondary_track_extra[0];
    // The values are scaled integers: 123 shows as 12.3 m, 1450 as 14.5 degrees, 830 as 8.3 m/s
    // and 2704 as 270 degrees, without its tenths.
    x.depth = 123;
    x.waterTemp = 1450;
    x.windSpeed = 830;
    x.windDirection = 2704;
    // Set to 0 before the query and again at the end, so no id from an earlier query is carried
    // over.
    cursorModes.chartQuery.LastReportedId = 0;
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_NO_FATAL_FAILURE(QueryAt(at));
    TQueryDlg& q = *QueryDlg;
    ASSERT_TRUE(q.isVisible());
    const QString data = q.ObjData->toPlainText();
    // The temperature text is split after \xB0 because C is a hexadecimal digit and would be read
    // as part of the escape. The byte is the degree sign in Latin-1, hence fromLatin1 below.
    for (const char* text : {" Point: 1", " Depth:  12.3 m  ",
                             " Temp:  14.5 \xB0"
                             "C ",
                             " Wind:  8.3 m/s   270 \xB0 "})
        EXPECT_TRUE(data.contains(QString::fromLatin1(text))) << text << " in\n" << data.toStdString();
    // The name field, which takes the focus for a symbol, is disabled for a past track point.
    EXPECT_FALSE(q.Text->isEnabled());
    Click(q.OKBtn);
    Click(QueryButton());
    cursorModes.chartQuery.LastReportedId = 0;
}

} // namespace
