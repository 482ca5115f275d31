// Routes drawn and edited on the chart of the running program: the route bar's entry buttons, clicks on the
// chart window, the finish by the OK button or a right click, and the route as the user-object database
// then holds it.
#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "mainwindow/RouteEntryState.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteSnapshotState.h"
#include "routes/UserDataState.h"
#include "routes/WpDlg.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SetupParameters.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "userdb/QueryDlg.h"
#include "userdb/RouteReplication.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class RouteDrawingTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetRoutes();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        // The route bar as the "Route" button opens it.
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        if (Form1->RouteBar->isHidden())
            Form1->RouteBar->show();
        cx = Form1->MapBox->width() / 2;
        cy = Form1->MapBox->height() / 2;
    }
    void TearDown() override
    {
        ResetRoutes();
        StartupFixture::TearDown();
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        ResetRouteEntryState();
        MainIniValues.RouteDrawRecenterEnabled = false;
        ServiceMarkers.RouteReplicationActive = false;
    }

    // The operator's hand: to the point, then the press.
    static void ClickChart(TPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, button, {}, QPoint(at.x, at.y));
    }
    static void Click(PressButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static GeoPoint GeoAt(TPoint p)
    {
        GeoPoint g;
        EXPECT_TRUE(g_map->PointToGeo(&p, &g));
        return g;
    }
    static TPoint ScreenOfWaypoint(int i)
    {
        GeoPoint g = CurrentRoute->wp[static_cast<std::size_t>(i)].Position();
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    // The route as the database holds it, read as the program reads a stored route.
    static R_typ StoredRoute(std::int32_t id)
    {
        R_typ stored;
        EXPECT_TRUE(LoadStoredRoute(stored, id, nullptr)) << id;
        return stored;
    }
    // Positions agree to the database's resolution (1/600000 degree) and a pixel's rounding.
    static void ExpectSamePlace(const GeoPoint& a, const GeoPoint& b, const char* what)
    {
        EXPECT_LE(std::abs(a.lon - b.lon), 50) << what;
        EXPECT_LE(std::abs(a.lat - b.lat), 50) << what;
    }
    // The chart drawn again with the route, then the live layer at the cursor.
    static void SaveScreen(const char* name)
    {
        EXPECT_TRUE(WaitForSettledChart());
        Form1->RefreshChartScreen(false);
        const QImage picture = Form1->MapPanel->grab().toImage();
        picture.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    // A route of these chart points drawn with the "New" button and finished with "OK"; its id.
    std::int32_t DrawRoute(const std::vector<TPoint>& points)
    {
        Click(Form1->btnDrawRt);
        EXPECT_EQ(CurrentRoute->mode, kRouteDrawn);
        for (const TPoint& p : points)
            ClickChart(p);
        Click(Form1->btnRtOk);
        // The bar offers the stored route's buttons at its next second.
        Form1->iTimers1Timer3(nullptr);
        return static_cast<std::int32_t>(CurrentRoute->id);
    }

    int cx = 0, cy = 0;
};

// The first waypoint of a new route opens its information, unless the waypoint list shows; the second
// puts it away.
TEST_F(RouteDrawingTest, TheFirstWaypointOpensTheNewRoutesInformation)
{
    auto* info = new TQueryDlg();
    Click(Form1->btnDrawRt);
    ClickChart({cx - 100, cy});
    ASSERT_NE(CurrentRoute->id, 0u);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(DbObj.PickedObjectRecord.kind, kObjRoute);
    EXPECT_EQ(DbObj.PickedObjectRecord.id, static_cast<std::int32_t>(CurrentRoute->id));
    ClickChart({cx + 100, cy - 40});
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(CurrentRoute->count, 2);
    delete info;
}

TEST_F(RouteDrawingTest, WaypointsClickedOnTheChartAreStoredAsARoute)
{
    const std::vector<TPoint> points{{cx - 120, cy + 40}, {cx, cy - 50}, {cx + 120, cy + 30}};
    Click(Form1->btnDrawRt);
    EXPECT_TRUE(Form1->btnDrawRt->isChecked());
    EXPECT_TRUE(cursorModes.EditModeActive);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    for (const TPoint& p : points)
        ClickChart(p);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::RouteOrLineDrawing);
    EXPECT_EQ(cursorModes.EnteredPointCount, 3);
    ASSERT_EQ(CurrentRoute->count, 3);
    const auto id = static_cast<std::int32_t>(CurrentRoute->id);
    ASSERT_NE(id, 0) << "the first click stores the route";
    // A click on the last point again places nothing.
    ClickChart({points.back().x + 4, points.back().y - 4});
    EXPECT_EQ(CurrentRoute->count, 3);

    // The next leg follows the cursor with the number of the next waypoint.
    const TPoint next{cx + 150, cy - 80};
    QTest::mouseMove(Form1->MapBox, QPoint(next.x, next.y));
    SaveScreen("route_drawing.png");
    const QImage shown = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb route = ToQColor(DrawingColours.PLRTE).rgb() & 0xFFFFFF;
    int onLeg = 0;
    for (int t = 10; t < 90; ++t) {
        const int x = points.back().x + (next.x - points.back().x) * t / 100;
        const int y = points.back().y + (next.y - points.back().y) * t / 100;
        for (int dy = -2; dy <= 2; ++dy)
            onLeg += (shown.pixel(x, y + dy) & 0xFFFFFF) == route ? 1 : 0;
    }
    EXPECT_GT(onLeg, 40) << "the leg to the cursor in the route colour";

    // A right click finishes the route.
    ClickChart(next, Qt::RightButton);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::RouteFinish);
    EXPECT_FALSE(cursorModes.EditModeActive);
    EXPECT_FALSE(Form1->btnDrawRt->isChecked());
    EXPECT_EQ(CurrentRoute->mode, kRouteReady);
    EXPECT_EQ(CurrentRoute->id, static_cast<std::uint32_t>(id));
    EXPECT_EQ(CurrentRoute->count, 3);
    // The main cycle takes the finished route up once.
    EXPECT_TRUE(Form1->routeBarController.RouteRefreshRequest);
    Form1->iTimers1Timer1(nullptr);
    EXPECT_FALSE(Form1->routeBarController.RouteRefreshRequest);
    EXPECT_EQ(CurrentRoute->mode, kRouteReady);

    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    const R_typ stored = StoredRoute(id);
    ASSERT_EQ(stored.count, 3);
    for (int i = 0; i < 3; ++i)
        ExpectSamePlace(stored.wp[static_cast<std::size_t>(i)].Position(), GeoAt(points[i]),
                        "stored waypoint");
}

// Drawing on from the last waypoint puts the waypoint check panel away.
TEST_F(RouteDrawingTest, DrawingOnPutsTheWaypointCheckPanelAway)
{
    ASSERT_NE(DrawRoute({{cx - 80, cy}, {cx + 80, cy}}), 0);
    Form1->pnChkWp->show();
    ASSERT_TRUE(Form1->pnChkWp->isVisible());
    Click(Form1->btnDrawPlusRt);
    EXPECT_EQ(CurrentRoute->mode, kRouteDrawn);
    EXPECT_FALSE(Form1->pnChkWp->isVisible());
    Click(Form1->btnRtOk);
}

// A new route starts the waypoint list over at its first row, and the query window at the first waypoint.
TEST_F(RouteDrawingTest, ANewRouteStartsTheWaypointListAtItsFirstRow)
{
    std::vector<TPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({cx - 225 + 50 * i, cy + (i % 2) * 40});
    ASSERT_NE(DrawRoute(points), 0);
    ASSERT_EQ(CurrentRoute->count, 10);
    Form1->RtCalcExecute(nullptr);
    ASSERT_TRUE(WpDlg->isVisible());
    WpDlg->UpdateRoute(true);
    ASSERT_EQ(WpDlg->Grid->rowCount(), 10);
    WpDlg->SelectCell(7, 1);
    cursorModes.chartQuery.PickedWaypointNumber = 7;

    Click(Form1->btnDrawRt);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    EXPECT_EQ(WpDlg->Grid->rowCount(), 1) << "the row the first waypoint goes into";
    EXPECT_EQ(WpDlg->CurrentGridRow(), 1);
    EXPECT_EQ(cursorModes.chartQuery.PickedWaypointNumber, 1);
    Click(Form1->btnRtOk);
    WpDlg->hide();
}

TEST_F(RouteDrawingTest, TheNewButtonAgainFinishesTheDrawing)
{
    Click(Form1->btnDrawRt);
    ClickChart({cx - 80, cy});
    ClickChart({cx + 80, cy});
    Click(Form1->btnDrawRt);
    EXPECT_FALSE(cursorModes.EditModeActive);
    EXPECT_EQ(CurrentRoute->mode, kRouteReady);
    EXPECT_EQ(StoredRoute(static_cast<std::int32_t>(CurrentRoute->id)).count, 2);
}

// Esc and F6 press the route bar's OK while the bar is shown.
TEST_F(RouteDrawingTest, EscAndF6FinishTheEntry)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F6}) {
        Click(Form1->btnDrawRt);
        ClickChart({cx - 80, cy + (key == Qt::Key_F6 ? 20 : 0)});
        ClickChart({cx + 80, cy});
        QTest::keyClick(Form1->windowHandle(), key);
        EXPECT_FALSE(cursorModes.EditModeActive) << key;
        EXPECT_EQ(CurrentRoute->mode, kRouteReady) << key;
        EXPECT_EQ(StoredRoute(static_cast<std::int32_t>(CurrentRoute->id)).count, 2) << key;
    }
}

TEST_F(RouteDrawingTest, FinishingWithOneWaypointDeletesTheRoute)
{
    Click(Form1->btnDrawRt);
    ClickChart({cx, cy});
    const auto id = static_cast<std::int32_t>(CurrentRoute->id);
    ASSERT_NE(id, 0);
    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    Click(Form1->btnRtOk);
    EXPECT_EQ(CurrentRoute->id, 0u);
    EXPECT_EQ(CurrentRoute->mode, kRouteEmpty);
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, id, &object));
    // The main cycle finds nothing to take up: the slot stays empty.
    Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(CurrentRoute->mode, kRouteEmpty);
}

TEST_F(RouteDrawingTest, WaypointsAreMovedInsertedAndDeletedOnTheChart)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx, cy - 60}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    ASSERT_EQ(CurrentRoute->count, 3);

    Click(Form1->btnChangeRt);
    ASSERT_EQ(CurrentRoute->mode, kRouteEdited);
    EXPECT_TRUE(cursorModes.EditModeActive);
    // The undo snapshot of the edit.
    const QString snapshot = PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.id");
    EXPECT_TRUE(QFile::exists(PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.lst")));
    EXPECT_EQ(IniFile(snapshot).ReadString("RouteSnapshot", "route_operation", ""), "edit");
    EXPECT_EQ(IniFile(snapshot).ReadInteger("RouteSnapshot", "route_num", 0), id);
    EXPECT_TRUE(RouteCommand.RouteSnapshotAvailable);

    // Move: the first click picks up waypoint 2, the second puts it down.
    ClickChart(ScreenOfWaypoint(1));
    EXPECT_EQ(cursorModes.DraggedWaypoint, 2);
    const TPoint moved{cx + 10, cy + 70};
    QTest::mouseMove(Form1->MapBox, QPoint(moved.x, moved.y));
    SaveScreen("route_editing.png");
    ClickChart(moved);
    EXPECT_LT(cursorModes.DraggedWaypoint, 1);
    ExpectSamePlace(StoredRoute(id).wp[1].Position(), GeoAt(moved), "moved waypoint stored");

    // Insert: a click on the first leg takes a new waypoint there, the next click puts it down.
    const TPoint a = ScreenOfWaypoint(0), b = ScreenOfWaypoint(1);
    ClickChart({(a.x + b.x) / 2, (a.y + b.y) / 2});
    EXPECT_EQ(cursorModes.DraggedWaypoint, 2);
    EXPECT_EQ(CurrentRoute->count, 4);
    const TPoint inserted{cx - 90, cy - 90};
    ClickChart(inserted);
    {
        const R_typ stored = StoredRoute(id);
        ASSERT_EQ(stored.count, 4);
        ExpectSamePlace(stored.wp[1].Position(), GeoAt(inserted), "inserted waypoint stored");
        ExpectSamePlace(stored.wp[2].Position(), GeoAt(moved), "following waypoint renumbered");
    }

    // Delete: a right click on waypoint 3 (the moved one).
    ClickChart(ScreenOfWaypoint(2), Qt::RightButton);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::DeleteRouteWaypoint);
    EXPECT_EQ(CurrentRoute->count, 3);

    Click(Form1->btnRtOk);
    EXPECT_EQ(CurrentRoute->mode, kRouteReady);
    EXPECT_FALSE(Form1->btnChangeRt->isChecked());
    const R_typ stored = StoredRoute(id);
    ASSERT_EQ(stored.count, 3);
    ExpectSamePlace(stored.wp[1].Position(), GeoAt(inserted), "waypoint 2 after the edit");
    ExpectSamePlace(stored.wp[2].Position(), GeoAt({cx + 150, cy}), "waypoint 3 after the edit");
    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    const int storedCount = object.count;
    EXPECT_EQ(storedCount, 3);
}

TEST_F(RouteDrawingTest, TheTemporaryRouteIsEditedInMemoryOnly)
{
    R_typ& route = PrimaryRoute;
    route.id = kUnstoredRouteId;
    route.mode = kRouteReady;
    route.count = 3;
    const std::vector<TPoint> points{{cx - 100, cy}, {cx, cy + 40}, {cx + 100, cy}};
    for (int i = 0; i < 3; ++i) {
        const GeoPoint g = GeoAt(points[static_cast<std::size_t>(i)]);
        route.wp[static_cast<std::size_t>(i)].lon = g.lon;
        route.wp[static_cast<std::size_t>(i)].lat = g.lat;
    }
    const std::vector<int> before = [] {
        std::vector<int> ids;
        UserObjectRecord r{};
        for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
             s = UserIsam.NextRecord(kObjectById, &r))
            ids.push_back(r.id);
        return ids;
    }();

    Form1->iTimers1Timer3(nullptr);
    Click(Form1->btnChangeRt);
    ASSERT_EQ(route.mode, kRouteEdited);
    EXPECT_EQ(route.count, 3);
    // A right click takes no waypoint of the temporary route.
    ClickChart(ScreenOfWaypoint(1), Qt::RightButton);
    EXPECT_EQ(route.count, 3);
    ClickChart(ScreenOfWaypoint(1));
    ASSERT_EQ(cursorModes.DraggedWaypoint, 2);
    const TPoint moved{cx, cy - 60};
    ClickChart(moved);
    ExpectSamePlace(route.wp[1].Position(), GeoAt(moved), "moved in memory");
    Click(Form1->btnRtOk);
    EXPECT_EQ(route.mode, kRouteReady);
    EXPECT_EQ(route.id, kUnstoredRouteId);
    EXPECT_TRUE(Form1->routeBarController.RouteRefreshRequest);

    std::vector<int> after;
    UserObjectRecord r{};
    for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectById, &r))
        after.push_back(r.id);
    EXPECT_EQ(after, before) << "nothing written to the database";
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(kUnstoredRouteId), &r));
}

// The "PI" button: a click on a leg of the route starts a parallel index line, the next click stores it
// beside the leg with its distance across.
TEST_F(RouteDrawingTest, AParallelIndexLineIsPlacedBesideALeg)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    // A cross bearing typed before is cleared with its panel.
    ASSERT_NE(Form1->MarkControls.edCross, nullptr);
    Form1->MarkControls.edCross->setText(QStringLiteral("123.4"));
    Click(Form1->btnRtIndex);
    EXPECT_TRUE(cursorModes.EditModeActive);
    EXPECT_TRUE(Form1->MarkControls.edCross->text().isEmpty());
    EXPECT_EQ(IniFile(PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.id"))
                  .ReadString("RouteSnapshot", "route_operation", ""),
              "parallel index line edit");
    ClickChart({cx, cy});
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::RouteIndexEntry);
    EXPECT_EQ(RouteCommand.RouteIndexStep, 1);
    QTest::mouseMove(Form1->MapBox, QPoint(cx, cy + 40));
    SaveScreen("route_index_line.png");
    ClickChart({cx, cy + 40});
    EXPECT_EQ(RouteCommand.RouteIndexStep, 0);

    std::vector<UserObjectRecord> lines;
    UserObjectRecord r{};
    for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectById, &r))
        if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
            lines.push_back(r);
    ASSERT_EQ(lines.size(), 1u);
    const int leg = lines[0].type, across = lines[0].count;
    EXPECT_EQ(leg, 0);
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, GeoAt({cx, cy}), GeoAt({cx, cy + 40}));
    EXPECT_NEAR(across, distance * 100.0, 2.0) << "hundredths of NM across the leg";

    // A click on the line's end B takes it up; while the mouse moves that end follows the cursor along the
    // line, end A stays, and the next click puts the line down so, with its own values.
    const GeoPoint endA{FileUnitsToEngine(lines[0].firstLon), FileUnitsToEngine(lines[0].firstLat)};
    GeoPoint end{FileUnitsToEngine(lines[0].lastLon), FileUnitsToEngine(lines[0].lastLat)};
    TPoint endAt;
    ASSERT_TRUE(g_map->GeoToPoint(&end, &endAt));
    ClickChart(endAt);
    EXPECT_EQ(RouteCommand.RouteIndexStep, 2);
    UserObjectRecord gone{};
    EXPECT_FALSE(DbObj.ReadObject(kObjWaypointMark, lines[0].id, &gone)) << "taken out of the store";
    const TPoint shorter{cx + 30, cy - 50};
    QTest::mouseMove(Form1->MapBox, QPoint(shorter.x, shorter.y));
    Form1->RefreshChartScreen(false);
    SaveScreen("route_index_line_taken_up.png");
    ExpectSamePlace(cursorModes.StartGeo, endA, "end A stays while B follows");
    double toCursor = 0.0, cursorBearing = 0.0, drawn = 0.0, drawnBearing = 0.0;
    RhumbBearingDistance(toCursor, cursorBearing, endA, GeoAt(shorter));
    RhumbBearingDistance(drawn, drawnBearing, endA, cursorModes.SecondGeo);
    EXPECT_NEAR(drawn, toCursor, 1e-3) << "B as far from A as the cursor";
    EXPECT_NEAR(nrm2deg(cursorModes.SecondGeo.lat), nrm2deg(endA.lat), 1e-4) << "B stays on the line";
    // While routes are replicated the route goes to the peer station when the entry ends.
    ServiceMarkers.RouteReplicationActive = true;
    ClickChart(shorter);
    ServiceMarkers.RouteReplicationActive = false;
    EXPECT_EQ(RouteCommand.RouteIndexStep, 0);
    UserObjectRecord object{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    EXPECT_EQ(static_cast<int>(object.type), 27);
    EXPECT_EQ(DbObj.ReplicationCountdown, 3600);
    std::vector<UserObjectRecord> moved;
    for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectById, &r))
        if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
            moved.push_back(r);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(static_cast<int>(moved[0].type), leg);
    EXPECT_EQ(static_cast<int>(moved[0].count), across);
    EXPECT_EQ(static_cast<int>(moved[0].length), static_cast<int>(lines[0].length));
    const GeoPoint placedA{FileUnitsToEngine(moved[0].firstLon), FileUnitsToEngine(moved[0].firstLat)};
    const GeoPoint placedB{FileUnitsToEngine(moved[0].lastLon), FileUnitsToEngine(moved[0].lastLat)};
    ExpectSamePlace(placedA, endA, "end A where it was");
    double length = 0.0, course = 0.0;
    RhumbBearingDistance(length, course, placedA, placedB);
    EXPECT_NEAR(length, toCursor, 1e-3) << "B put down as far from A as the cursor";
    EXPECT_NEAR(nrm2deg(placedB.lat), nrm2deg(endA.lat), 1e-4) << "the same distance across the leg";
    Click(Form1->btnRtIndex);
    EXPECT_FALSE(cursorModes.EditModeActive);
    EXPECT_EQ(DbObj.ReplicationCountdown, 6) << "sent soon after the finish";
}

// On a leg after a turn the distance across is measured from the turn's inbound wheel-over point.
TEST_F(RouteDrawingTest, AnIndexLineAfterATurnIsMeasuredFromTheWheelOverPoint)
{
    const std::int32_t id = DrawRoute({{cx - 200, cy + 100}, {cx, cy + 100}, {cx + 100, cy - 70}});
    ASSERT_NE(id, 0);
    ASSERT_EQ(CurrentRoute->count, 3);
    const WP_typ& turn = CurrentRoute->wp[1];
    ASSERT_FALSE(turn.wheelOver.lon == turn.lon && turn.wheelOver.lat == turn.lat) << "a turn with a radius";
    Click(Form1->btnRtIndex);
    const TPoint onLeg{cx + 50, cy + 15};
    ClickChart(onLeg);
    ASSERT_EQ(RouteCommand.RouteIndexStep, 1);
    ASSERT_EQ(RouteCommand.RouteIndexLeg, 1);
    const TPoint beside{onLeg.x + 40, onLeg.y + 25};
    QTest::mouseMove(Form1->MapBox, QPoint(beside.x, beside.y));
    ClickChart(beside);
    ASSERT_EQ(RouteCommand.RouteIndexStep, 0);
    UserObjectRecord r{};
    int across = -1;
    for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectById, &r))
        if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
            across = r.count;
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, turn.wheelOver, GeoAt(beside));
    const double expected = std::fabs(std::sin((bearing - turn.course) * M_PI / 180.0)) * distance;
    EXPECT_NEAR(across, expected * 100.0, 1.5) << "hundredths of NM from the wheel-over point";
    Click(Form1->btnRtIndex);
}

// A stored index line clicked at its end A: that end follows the cursor along the line and end B stays.
TEST_F(RouteDrawingTest, AnIndexLineTakenUpByEndAMovesThatEnd)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    Click(Form1->btnRtIndex);
    ClickChart({cx, cy});
    ASSERT_EQ(RouteCommand.RouteIndexStep, 1);
    QTest::mouseMove(Form1->MapBox, QPoint(cx, cy + 40));
    ClickChart({cx, cy + 40});
    ASSERT_EQ(RouteCommand.RouteIndexStep, 0);
    const auto storedLine = [id] {
        UserObjectRecord r{};
        for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
             s = UserIsam.NextRecord(kObjectById, &r))
            if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
                return r;
        return UserObjectRecord{};
    };
    const UserObjectRecord line = storedLine();
    ASSERT_EQ(line.kind, kObjWaypointMark);
    GeoPoint endA{FileUnitsToEngine(line.firstLon), FileUnitsToEngine(line.firstLat)};
    const GeoPoint endB{FileUnitsToEngine(line.lastLon), FileUnitsToEngine(line.lastLat)};
    TPoint atA;
    ASSERT_TRUE(g_map->GeoToPoint(&endA, &atA));
    ClickChart(atA);
    ASSERT_EQ(RouteCommand.RouteIndexStep, 2);
    EXPECT_EQ(RouteCommand.RouteIndexEnd, 1);
    const TPoint shorter{cx - 40, cy + 90};
    QTest::mouseMove(Form1->MapBox, QPoint(shorter.x, shorter.y));
    Form1->RefreshChartScreen(false);
    ExpectSamePlace(cursorModes.SecondGeo, endB, "end B stays while A follows");
    double toCursor = 0.0, bearing = 0.0, drawn = 0.0;
    RhumbBearingDistance(toCursor, bearing, endB, GeoAt(shorter));
    RhumbBearingDistance(drawn, bearing, endB, cursorModes.StartGeo);
    EXPECT_NEAR(drawn, toCursor, 1e-3) << "A as far from B as the cursor";
    EXPECT_NEAR(nrm2deg(cursorModes.StartGeo.lat), nrm2deg(endB.lat), 1e-4) << "A stays on the line";
    ClickChart(shorter);
    EXPECT_EQ(RouteCommand.RouteIndexStep, 0);
    const UserObjectRecord placed = storedLine();
    ASSERT_EQ(placed.kind, kObjWaypointMark);
    const GeoPoint placedA{FileUnitsToEngine(placed.firstLon), FileUnitsToEngine(placed.firstLat)};
    const GeoPoint placedB{FileUnitsToEngine(placed.lastLon), FileUnitsToEngine(placed.lastLat)};
    ExpectSamePlace(placedB, endB, "end B where it was");
    double length = 0.0;
    RhumbBearingDistance(length, bearing, placedB, placedA);
    EXPECT_NEAR(length, toCursor, 1e-3) << "A put down as far from B as the cursor";
    EXPECT_EQ(static_cast<int>(placed.count), static_cast<int>(line.count)) << "the same distance across";
    Click(Form1->btnRtIndex);
}

// An index line shows its distance across beside it while its route is shown; a line of a route that is
// neither shown route is not drawn at all.
TEST_F(RouteDrawingTest, AnIndexLineCarriesItsDistanceOnlyWhileItsRouteIsShown)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    Click(Form1->btnRtIndex);
    ClickChart({cx, cy});
    ClickChart({cx, cy + 40});
    Click(Form1->btnRtIndex);
    ASSERT_FALSE(cursorModes.EditModeActive);
    UserObjectRecord line{}, r{};
    for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectById, &r))
        if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
            line = r;
    ASSERT_EQ(line.kind, kObjWaypointMark);
    // The same line under a route that is not loaded.
    UserObjectRecord stray = line;
    stray.id = DbObj.NewObjectId(kObjSymbol);
    stray.time = static_cast<std::uint32_t>(id) + 1000;
    stray.count = 777;
    stray.firstLat += 600; // two objects of a kind never start at one point
    stray.lastLat += 600;
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &stray), kIsamOk);

    char across[32];
    std::snprintf(across, sizeof across, "%.2f NM", line.count * 0.01);
    const auto labelled = [](const std::string& text) {
        return std::any_of(Form1->overlayMarks.InfoLabels.begin(), Form1->overlayMarks.InfoLabels.end(),
                           [&text](const infolabeltyp& l) { return l.text == text; });
    };
    ChartRedrawPending = true;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        return ChartSettled() && labelled(across);
    }));
    SaveScreen("route_index_line_label.png");
    EXPECT_FALSE(labelled("7.77 NM")) << "the line of a route not shown";
}

// With "route_draw_recenter_enabled" the chart moves on ahead of a waypoint placed near its edge and leaves
// the follow mode; without it the chart stays.
TEST_F(RouteDrawingTest, TheChartMovesAheadOfAWaypointPlacedNearItsEdgeWhenRecentringIsOn)
{
    const TPoint nearEdge{Form1->MapBox->width() - 15, cy};
    const auto placedAt = [](const GeoPoint& placed) {
        EXPECT_TRUE(WaitForSettledChart());
        GeoPoint g = placed;
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    };
    for (const bool recentre : {false, true}) {
        MainIniValues.RouteDrawRecenterEnabled = recentre;
        if (!Form1->AutoBtn->isChecked())
            Click(Form1->AutoBtn);
        ASSERT_TRUE(WaitForSettledChart());
        Click(Form1->btnDrawRt);
        ClickChart({cx - 100, cy});
        const GeoPoint placed = GeoAt(nearEdge);
        ClickChart(nearEdge);
        ASSERT_EQ(CurrentRoute->count, 2) << recentre;
        const TPoint now = placedAt(placed);
        if (recentre) {
            EXPECT_LT(now.x, nearEdge.x - Form1->MapBox->width() / 4) << "the chart moved ahead of the leg";
            EXPECT_FALSE(Form1->AutoBtn->isChecked());
        } else {
            EXPECT_NEAR(now.x, nearEdge.x, 2) << "the chart stays";
        }
        Click(Form1->btnRtOk);
    }
}

// Once the chart has moved ahead of the route being drawn, the pointer stands a tenth of the last leg past
// the last waypoint, along that leg, where the next one is likely to go.
TEST_F(RouteDrawingTest, AfterTheChartMovesAheadThePointerStandsATenthOfTheLastLegOn)
{
    MainIniValues.RouteDrawRecenterEnabled = true;
    ASSERT_TRUE(WaitForSettledChart());
    Click(Form1->btnDrawRt);
    const TPoint nearEdge{Form1->MapBox->width() - 15, cy};
    const GeoPoint second = GeoAt({cx - 100, cy});
    const GeoPoint third = GeoAt(nearEdge);
    ClickChart({cx - 250, cy});
    ClickChart({cx - 100, cy});
    ClickChart(nearEdge);
    ASSERT_EQ(CurrentRoute->count, 3);
    ASSERT_TRUE(WaitForSettledChart());
    GeoPoint g2 = second, g3 = third;
    TPoint p2, p3;
    ASSERT_TRUE(g_map->GeoToPoint(&g2, &p2));
    ASSERT_TRUE(g_map->GeoToPoint(&g3, &p3));
    ASSERT_LT(p3.x, nearEdge.x) << "the chart moved";
    const QPoint pointer = Form1->MapPanel->mapFromGlobal(QCursor::pos());
    EXPECT_NEAR(pointer.x(), p3.x + (p3.x - p2.x) / 10.0, 2);
    EXPECT_NEAR(pointer.y(), p3.y + (p3.y - p2.y) / 10.0, 2);
    Click(Form1->btnRtOk);
}

// A stored route whose point numbers have gaps is repaired when it is picked on the chart.
TEST_F(RouteDrawingTest, APickedRouteGetsItsWaypointNumbersRepaired)
{
    UserObjectRecord object{};
    object.kind = kObjRoute;
    object.id = DbObj.NewObjectId(kObjRoute);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &object), kIsamOk);
    const TPoint at[] = {{cx - 120, cy}, {cx - 40, cy + 30}, {cx + 40, cy}, {cx + 120, cy + 30}};
    const int numbers[] = {1, 2, 4, 5, 501, 503};
    for (std::size_t i = 0; i < 6; ++i) {
        const GeoPoint g = GeoAt(at[std::min<std::size_t>(i, 3)]);
        ObjectPointRecord p{};
        p.objectId = object.id;
        p.number = static_cast<std::uint16_t>(numbers[i]);
        p.lat = EngineToFileUnits(g.lat);
        p.lon = EngineToFileUnits(g.lon);
        ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
    }
    // As the route-select command leaves the chart: the next click picks a route.
    cursorModes.EditedObjectKind = 2;
    boxes.clear();
    ClickChart(at[1]);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::ObjectSelection);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("WP 3 is repaired. Check route onward from this wp!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Warning !"));
    std::vector<int> stored;
    ObjectPointRecord p{};
    std::uint8_t key[6] = {};
    std::memcpy(key, &object.id, 4);
    UserIsam.TransformKey(kPointByObject, key);
    for (std::int16_t s = UserIsam.GetGTERecord(kPointByObject, key, &p);
         s == kIsamOk && p.objectId == object.id; s = UserIsam.NextRecord(kPointByObject, &p))
        stored.push_back(p.number);
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 4, 501, 502}));
    EXPECT_EQ(CurrentRoute->id, static_cast<std::uint32_t>(object.id));
    EXPECT_TRUE(cursorModes.RouteForward) << "picked with the mouse";
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);
}

// A right press on an entry button that is down shows or hides the other routes during the entry; on a
// button that is up it changes nothing.
TEST_F(RouteDrawingTest, RightPressOnADownEntryButtonTogglesTheOtherRoutes)
{
    const bool saved = MainIniValues.MainWindowIni.showAllRoutesEdit;
    MainIniValues.MainWindowIni.showAllRoutesEdit = false;
    QTest::mouseClick(Form1->btnDrawRt, Qt::RightButton);
    EXPECT_FALSE(MainIniValues.MainWindowIni.showAllRoutesEdit) << "the button is up";
    Click(Form1->btnDrawRt);
    QTest::mousePress(Form1->btnDrawRt, Qt::RightButton);
    QTest::mouseRelease(Form1->btnDrawRt, Qt::RightButton);
    EXPECT_TRUE(MainIniValues.MainWindowIni.showAllRoutesEdit);
    EXPECT_TRUE(Form1->btnDrawRt->isChecked()) << "the entry goes on";
    EXPECT_EQ(CurrentRoute->mode, kRouteDrawn);
    MainIniValues.MainWindowIni.showAllRoutesEdit = saved;
}

TEST_F(RouteDrawingTest, OkWithNoEntryHidesTheRouteBar)
{
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    Click(Form1->btnRtOk);
    EXPECT_TRUE(Form1->RouteBar->isHidden());
    EXPECT_FALSE(Form1->RouteBtn->isChecked());
    EXPECT_FALSE(Form1->RouteBtn2->isChecked());
}

} // namespace

namespace {

// The lanes and the course label of a finished route follow the waypoint window's "Lane" and "Info" boxes.
TEST_F(RouteDrawingTest, TheRouteWindowsLaneBoxTakesTheLanesOffTheChart)
{
    DrawRoute({{cx - 200, cy}, {cx + 200, cy}});
    ASSERT_EQ(CurrentRoute->count, 2);
    ASSERT_NE(WpDlg, nullptr);
    const QRgb lane = ToQColor(DrawingColours.ARPAT).rgb() & 0xFFFFFF;
    const auto lanePixels = [lane] {
        EXPECT_TRUE(WaitForSettledChart());
        Form1->RefreshChartScreen(false);
        const QImage shown = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += (shown.pixel(x, y) & 0xFFFFFF) == lane ? 1 : 0;
        return n;
    };
    const int with = lanePixels();
    ASSERT_GT(with, 100) << "the lanes beside the leg";
    ASSERT_TRUE(WpDlg->ckShowLanes->isChecked());
    WpDlg->ckShowLanes->click();
    Form1->iTimers1Timer1(nullptr);
    EXPECT_LT(lanePixels(), with / 10) << "no lanes with the box unticked";
    WpDlg->ckShowLanes->click();
    Form1->iTimers1Timer1(nullptr);
    EXPECT_GE(lanePixels(), with - with / 10);
    // The route information goes with the lanes: its box stays ticked, out of the operator's reach.
    EXPECT_TRUE(WpDlg->ckShowInfo->isChecked());
    EXPECT_FALSE(WpDlg->ckShowInfo->isEnabled());
    QTest::mouseClick(WpDlg->ckShowInfo, Qt::LeftButton, {}, QPoint(6, WpDlg->ckShowInfo->height() / 2));
    EXPECT_TRUE(WpDlg->ckShowInfo->isChecked());
    EXPECT_TRUE(SetupParameters.info_lane);
}

} // namespace
