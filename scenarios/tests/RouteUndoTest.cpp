// The undo command of the route bar in the running program: a route deleted or edited with the route bar
// comes back from the route snapshot, also after the program was restarted; a damaged snapshot costs no
// stored route.
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "mainwindow/RouteEntryState.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteSnapshotState.h"
#include "routes/UserDataImport.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserPointStore.h"

#include <QFile>

#include <cstdlib>
#include <vector>

namespace {

// Runs the program's own main window and works the route bar with simulated mouse clicks, so undo
// is checked through the same path an operator takes. A test draws a route, copies its waypoints,
// deletes or edits it, then presses undo and compares the copy with the current route and, in
// places, with the stored one. The tests share process-wide state (Form1, CurrentRoute,
// RouteCommand) and the snapshot's two files under the program folder. Message boxes are answered
// by a handler that also records them, and the home must be prepared before the window is started.
class RouteUndoTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetRoutes();
        // Questions of the route commands are answered Yes.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            // The low four bits of the flags hold the button set; the icon bits above them are
            // masked off. A question box with flags 0x24 gives 4, which is MB_YESNO, and gets
            // IDYES; a plain OK box gives 0 and gets IDOK.
            return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
        });
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // The route records and the snapshot flag are globals that outlive the window, so they are
    // cleared here for the next test.
    void TearDown() override
    {
        ResetRoutes();
        RouteCommand.RouteSnapshotAvailable = false;
        StartupFixture::TearDown();
    }
    void Start()
    {
        // A failed ASSERT in a helper only leaves that helper; the wrapper makes this function
        // stop too.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        if (Form1->RouteBar->isHidden())
            Form1->RouteBar->show();
        // Tests place waypoints in pixels relative to the chart's centre. It is taken again at
        // every start, because a restart creates a new window.
        cx = Form1->MapBox->width() / 2;
        cy = Form1->MapBox->height() / 2;
    }
    // Restarts within the same process: the window is destroyed and the globals are reset by hand,
    // while the files in the home stay. With the snapshot flag cleared here, a true value
    // afterwards can only have been set by the new start.
    void Restart()
    {
        Form1->close();
        delete Form1;
        Form1 = nullptr;
        DestroySplash();
        ResetStartupState();
        ResetRoutes();
        RouteCommand.RouteSnapshotAvailable = false;
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        ResetRouteEntryState();
    }
    static void ClickChart(TPoint at)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(at.x, at.y));
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static TPoint ScreenOfWaypoint(int i)
    {
        GeoPoint g = CurrentRoute->wp[static_cast<std::size_t>(i)].Position();
        TPoint p;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    // Returns the id of the drawn route as the current record holds it after the tick; callers
    // treat 0 as a route that was not stored.
    std::int32_t DrawRoute(const std::vector<TPoint>& points)
    {
        Click(Form1->btnDrawRt);
        for (const TPoint& p : points)
            ClickChart(p);
        Click(Form1->btnRtOk);
        // The bar offers the stored route's buttons at its next second.
        Form1->iTimers1Timer3(nullptr);
        return static_cast<std::int32_t>(CurrentRoute->id);
    }
    // Copies the positions, so the result stays valid when the record is later cleared or loaded
    // with another route.
    static std::vector<GeoPoint> Waypoints(const R_typ& route)
    {
        std::vector<GeoPoint> out;
        for (int i = 0; i < route.count; ++i)
            out.push_back(route.wp[static_cast<std::size_t>(i)].Position());
        return out;
    }
    // The snapshot file holds minutes to 1/1000.
    static void ExpectSameWaypoints(const std::vector<GeoPoint>& a, const std::vector<GeoPoint>& b)
    {
        // The loop indexes b by the size of a, so unequal sizes must end the check here.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_LE(std::abs(a[i].lat - b[i].lat), 2000) << i;
            EXPECT_LE(std::abs(a[i].lon - b[i].lon), 2000) << i;
        }
    }
    // The one-second tick enables the undo button from the snapshot state; then the operator presses it.
    void PressUndo()
    {
        // A route check the edit started may hold the bar's buttons until its results are taken up.
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer3(nullptr);
            return Form1->btnRtUndo->isEnabled();
        }));
        // Drops earlier boxes, so that boxes[0] is the undo question.
        boxes.clear();
        Click(Form1->btnRtUndo);
    }
    // Opens the file anew at each call, so no reader created before the program's last write is
    // used.
    static IniFile SnapshotIni() { return IniFile(PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.id")); }

    int cx = 0, cy = 0;
};

TEST_F(RouteUndoTest, NoSnapshotNothingToUndo)
{
    boxes.clear();
    // The click would have no effect on a disabled button.
    Form1->btnRtUndo->setEnabled(true); // a snapshot removed while the program ran
    Click(Form1->btnRtUndo);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No route snapshots have been made yet, there is nothing to undo.");
    EXPECT_EQ(boxes[0].caption, "Skarvon");
}

TEST_F(RouteUndoTest, ADeletedRouteComesBack)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx, cy - 60}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    // Copied before the delete, which empties the current record.
    const std::vector<GeoPoint> drawn = Waypoints(*CurrentRoute);
    const std::string name(CurrentRoute->name);

    Click(Form1->btnDelRt);
    UserObjectRecord object{};
    ASSERT_FALSE(DbObj.ReadObject(kObjRoute, id, &object));
    ASSERT_EQ(CurrentRoute->id, 0u);
    EXPECT_TRUE(RouteCommand.RouteSnapshotAvailable);
    EXPECT_EQ(SnapshotIni().ReadString("RouteSnapshot", "route_operation", ""), "delete");
    EXPECT_EQ(QString::fromStdString(UserData.RouteFilePath),
              PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.lst"));

    ASSERT_NO_FATAL_FAILURE(PressUndo());
    ASSERT_FALSE(boxes.empty());
    // A route with no name, or one whose name contains "id: ", is asked about by its id: an
    // unnamed route 7 gives "the route with id '7'".
    const QString question =
        name.empty() || name.find("id: ") != std::string::npos
            ? QStringLiteral(
                  "Undo delete operation on the route with id '%1'?\nThe restored route will be selected.")
                  .arg(id)
            : QStringLiteral("Undo delete operation on the route '%1'?\nThe restored route will be selected.")
                  .arg(QString::fromStdString(name));
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[0].caption, "Undo route operation?");
    EXPECT_EQ(boxes.size(), 1u) << "the restore itself says nothing";

    // The id is read anew and not compared with the deleted one; only the waypoints must match.
    const auto restored = static_cast<std::int32_t>(CurrentRoute->id);
    ASSERT_NE(restored, 0);
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, restored, &object));
    ExpectSameWaypoints(Waypoints(*CurrentRoute), drawn);
    // Loaded into a separate record, so the store is checked independently of the route in memory.
    R_typ stored;
    ASSERT_TRUE(LoadStoredRoute(stored, restored, nullptr));
    ExpectSameWaypoints(Waypoints(stored), drawn);
    EXPECT_TRUE(SnapshotIni().ReadBool("RouteSnapshot", "route_restored", false));
    EXPECT_FALSE(RouteCommand.RouteSnapshotAvailable);
    // The button follows the flag only at the next tick.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->btnRtUndo->isEnabled());
}

TEST_F(RouteUndoTest, AnEditIsUndone)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx, cy - 60}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    const std::vector<GeoPoint> drawn = Waypoints(*CurrentRoute);
    Click(Form1->btnChangeRt);
    // The snapshot is already written when editing begins, before a waypoint has moved.
    ASSERT_EQ(SnapshotIni().ReadString("RouteSnapshot", "route_operation", ""), "edit");
    // The middle waypoint picked up and put down elsewhere.
    ClickChart(ScreenOfWaypoint(1));
    // The waypoint was drawn at cy - 60, so it goes 130 pixels down the screen, since y grows
    // downwards.
    ClickChart({cx + 10, cy + 70});
    Click(Form1->btnRtOk);
    R_typ edited;
    ASSERT_TRUE(LoadStoredRoute(edited, static_cast<std::int32_t>(CurrentRoute->id), nullptr));
    // Uses the same limit as ExpectSameWaypoints, so the edited route could not pass for the drawn
    // one below.
    ASSERT_GT(std::abs(edited.wp[1].lat - drawn[1].lat), 2000) << "the edit moved the waypoint";

    ASSERT_NO_FATAL_FAILURE(PressUndo());
    ASSERT_NE(CurrentRoute->id, 0u);
    ExpectSameWaypoints(Waypoints(*CurrentRoute), drawn);
    R_typ stored;
    ASSERT_TRUE(LoadStoredRoute(stored, static_cast<std::int32_t>(CurrentRoute->id), nullptr));
    ExpectSameWaypoints(Waypoints(stored), drawn);
}

TEST_F(RouteUndoTest, TheSnapshotOutlivesARestart)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy + 40}, {cx + 150, cy + 40}});
    ASSERT_NE(id, 0);
    const std::vector<GeoPoint> drawn = Waypoints(*CurrentRoute);
    Click(Form1->btnDelRt);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(RouteCommand.RouteSnapshotAvailable) << "the start-up finds the snapshot not yet restored";
    ASSERT_NO_FATAL_FAILURE(PressUndo());
    ASSERT_NE(CurrentRoute->id, 0u);
    ExpectSameWaypoints(Waypoints(*CurrentRoute), drawn);

    // Restored once: after the next restart there is nothing left to undo.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_FALSE(RouteCommand.RouteSnapshotAvailable);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->btnRtUndo->isEnabled());
}

TEST_F(RouteUndoTest, ADamagedSnapshotKeepsTheStoredRoute)
{
    const std::int32_t id = DrawRoute({{cx - 150, cy}, {cx, cy - 60}, {cx + 150, cy}});
    ASSERT_NE(id, 0);
    Click(Form1->btnChangeRt);
    // Nothing is moved: opening and closing the edit is enough to leave a snapshot.
    Click(Form1->btnRtOk);
    // The snapshot's route file cut short in its first line.
    const QString file = PathUnder(ProgramFolderPath(), "Data/RouteSnapshot.lst");
    {
        // The inner block destroys the QFile, which closes it and flushes the text to disk before
        // undo reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("$PVRKR,0,0,Cut");
    }
    ASSERT_NO_FATAL_FAILURE(PressUndo());
    // First the undo question, answered Yes, then the import's refusal.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("No valid routes were found to import in  '%1'").arg(file));
    UserObjectRecord object{};
    // The route is still found under its original id with its three points, so the failed import
    // has not replaced it.
    EXPECT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
    EXPECT_EQ(ReadUserPoints(id).size(), 3u);
    // The snapshot is not marked as restored after a failed undo.
    EXPECT_FALSE(SnapshotIni().ReadBool("RouteSnapshot", "route_restored", false));
}

} // namespace
