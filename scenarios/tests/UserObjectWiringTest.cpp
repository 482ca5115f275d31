// A started program: the mariner's objects appear over the chart of the main window and are picked there;
// its timers record the replay minute and start the day's track once an own position is known.
#include "chartengine/MapView.h"
#include "common/SystemValues.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/ByValue.h"
#include "overlays/UserObjectLayer.h"
#include "platform/geodesy/cmgbase.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "overlays/UserObjectPasses.h"
#include "userdb/UserObjectDrawing.h"
#include "voyage/ReplayRecorder.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

namespace {

class UserObjectWiringTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        OwnShipState = OwnShipSensorState{};
        PrepareDemoHome();
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_NE(g_map, nullptr);
        ASSERT_TRUE(g_map->IsInitialized());
    }
};

TEST_F(UserObjectWiringTest, AStoredLineIsDrawnOverTheChartAndPickedThere)
{
    StartUp();
    // The line's place is taken from the view, which the start-up may move after its first picture.
    ASSERT_TRUE(WaitForSettledChart());

    // A line of type 2 across the middle of the chart window.
    const int cx = Form1->MapPanel->width() / 2;
    const int cy = Form1->MapPanel->height() / 2;
    GeoPoint from, to;
    TPoint a{cx - 60, cy}, b{cx + 60, cy};
    ASSERT_TRUE(g_map->PointToGeo(&a, &from));
    ASSERT_TRUE(g_map->PointToGeo(&b, &to));
    UserObjectRecord line{};
    line.kind = kObjLine;
    line.id = DbObj.NewObjectId(kObjLine);
    line.firstLat = EngineToFileUnits(from.lat);
    line.firstLon = EngineToFileUnits(from.lon);
    line.lastLat = EngineToFileUnits(to.lat);
    line.lastLon = EngineToFileUnits(to.lon);
    line.type = 2;
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &line), kIsamOk);
    std::uint16_t n = 0;
    for (const GeoPoint& g : {from, to}) {
        ObjectPointRecord p{};
        p.objectId = line.id;
        p.number = ++n;
        p.lat = EngineToFileUnits(g.lat);
        p.lon = EngineToFileUnits(g.lon);
        ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
    }
    InvalidateUserObjectLayer();

    const QImage picture = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("user_line_main_view.png")));
    const QRgb colour = ToQColor(CurrentUserObjectColours().byType[2]).rgb() & 0xFFFFFF;
    int onLine = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 50; x <= cx + 50; ++x)
            onLine += (picture.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
    EXPECT_GT(onLine, 80) << "the line in its colour along its length";

    EXPECT_EQ(PickUserObjectAt({cx + 20, cy + 6}), kObjLine);
    EXPECT_EQ(DbObj.PickedObjectRecord.id, line.id);
    EXPECT_EQ(PickUserObjectAt({cx, cy + 40}), 0);

    // The operator's click in line-delete mode reaches the same hit test through the cursor action.
    cursorModes.CursorActionMode = 3;
    // The cursor moves there before it presses, as a hand on the mouse does.
    QTest::mouseMove(Form1->MapBox, QPoint(cx, cy + 40));
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(cx, cy + 40));
    EXPECT_TRUE(DbObj.ReadObject(kObjLine, line.id, &line)) << "nothing under the cursor, nothing deleted";
    QTest::mouseMove(Form1->MapBox, QPoint(cx + 20, cy + 6));
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(cx + 20, cy + 6));
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::DeleteLineOrArea);
    EXPECT_FALSE(DbObj.ReadObject(kObjLine, line.id, &line));
    cursorModes.CursorActionMode = 0;
}

TEST_F(UserObjectWiringTest, TimersRecordTheReplayMinuteAndStartTheDaysTrack)
{
    StartUp();
    OwnShipState.latitude = 58.9;
    OwnShipState.longitude = 10.66;
    OwnShipState.sog = 8.0f;
    OwnShipState.talkerIndex = 1; // a position sensor delivers
    Form1->replayRecording.ReplayLastMinute = -1;
    SetupParameters.user_track_day = -1;

    Form1->iTimers1Timer3(nullptr);
    const std::vector<ReplayRecord> records =
        ReadReplayFile(ReplayFileName(SystemValues.ProgramFolder, tickClock.TickLocalTime));
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(testsupport::ByValue(records[0].kind), ReplayKindOwnShip);
    EXPECT_EQ(testsupport::ByValue(records[0].lat), deg2nrm(58.9));
    EXPECT_EQ(testsupport::ByValue(records[1].kind), ReplayKindChart);

    Form1->iTimers1Timer4(nullptr);
    EXPECT_EQ(SetupParameters.user_track_day, tickClock.TickLocalTime.tm_yday);
    UserObjectRecord track{};
    ASSERT_TRUE(DbObj.ReadObject(kObjTrack, SetupParameters.user_track_id, &track));
    EXPECT_EQ(track.firstLat, DegreesToFileUnits(58.9));
    EXPECT_EQ(SetupParameters.user_track_points, 1);
}

// A disk that fills while the program runs: the failed write of the day's new track reaches the operator as
// the database's box, not only the error output. The full disk is the process's file size limit, with the
// signal it raises ignored so that writes fail as on a full disk.
TEST_F(UserObjectWiringTest, FullDiskWhileRunningReachesTheOperator)
{
    StartUp();
    OwnShipState.latitude = 58.9;
    OwnShipState.longitude = 10.66;
    OwnShipState.sog = 8.0f;
    OwnShipState.talkerIndex = 1;
    SetupParameters.user_track_day = -1;
    boxes.clear();

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    full.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    Form1->iTimers1Timer4(nullptr);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    bool told = false;
    for (const RecordedBox& b : boxes)
        told = told || b.caption == QStringLiteral("StartTrack ERROR, Database will be rebuilt!");
    EXPECT_TRUE(told) << boxes.size() << " boxes";
}

} // namespace
