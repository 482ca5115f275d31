// The started program with its position sensor on a pseudo-terminal and the ship under way: the day's
// track grows minute by minute, the chart draws the tracks of the chosen period whether or not the
// past-track window is open, and the window counts them with their length.
#include "app/FormCreation.h"
#include "common/ScaleControls.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/ByValue.h"
#include "overlays/UserObjectLayer.h"
#include "platform/serial/PseudoTerminal.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SerialPortTable.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "windows/targets/TrackDlg.h"
#include "userdb/TDbObj.h"
#include "userdb/TrackRefresh.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <ctime>

namespace {

class PastTracksUnderWayTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHomeWithSensor(pty.SlavePath()));
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        for (const FormCreationEntry& e : FormCreationOrder)
            if (std::strcmp(e.instance, "TrackDlg") == 0 && e.create)
                made.push_back(e.create());
        ASSERT_NE(TrackDlg, nullptr);
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& w : made)
            delete w.data();
        CloseComPorts();
        StartupFixture::TearDown();
    }
    // A track of ten days ago beside the ship: outside the period of today.
    static void StoreOldTrack(double lon, double lat)
    {
        UserObjectRecord r{};
        r.kind = kObjTrack;
        r.id = DbObj.NewObjectId(kObjTrack);
        r.firstLat = r.lastLat = DegreesToFileUnits(lat);
        r.firstLon = DegreesToFileUnits(lon);
        r.lastLon = DegreesToFileUnits(lon + 0.01);
        r.time = static_cast<std::uint32_t>(std::time(nullptr) - 10 * 86400);
        r.type = 1;
        r.length = 3;
        r.count = 2;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        for (std::uint16_t n = 1; n <= 2; ++n) {
            ObjectPointRecord p{};
            p.objectId = r.id;
            p.number = n;
            p.lat = DegreesToFileUnits(lat);
            p.lon = DegreesToFileUnits(lon + (n - 1) * 0.01);
            p.time = r.time + n * 60;
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
    }
    // The chart window drawn anew, as the main cycle does once the chart moved.
    static void Redraw()
    {
        InvalidateUserObjectLayer();
        ChartPicture();
    }
    std::vector<QPointer<QWidget>> made;
    PseudoTerminal pty;
};

// Ten minutes under way: the window shows one track (today's, not the old one) and the distance run.
TEST_F(PastTracksUnderWayTest, PastTracksCountsTheDaysTrackWithItsDistance)
{
    ASSERT_LT(MainIniValues.TrackSelectDays, 10.0)
        << "the period of the demo settings leaves out a track of ten days ago";
    shipsim::ShipState ship{demohome::kShipLon, demohome::kShipLat, 90.0, 12.0, 90.0};
    std::time_t t = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(StoreOldTrack(ship.lonDeg, ship.latDeg + 0.005));
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t)));
    ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip() && OwnShipState.sog > 0.5f; }));
    // The ten-second timer starts the day's track at the ship.
    SetupParameters.user_track_day = -1;
    Form1->iTimers1Timer4(nullptr);
    ASSERT_NE(testsupport::ByValue(SetupParameters.user_track_id), 0);

    // For its first seconds the started program lets the positions settle: a refresh records no point yet.
    ASSERT_GT(mainWindowState.OverlaySettleSeconds, 0);
    const int startPoints = testsupport::ByValue(SetupParameters.user_track_points);
    ResetTrackRefreshMinute();
    Form1->RefreshChartScreen(true);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.user_track_points), startPoints);
    while (mainWindowState.OverlaySettleSeconds > 0)
        Form1->iTimers1Timer3(nullptr);

    // A fix a minute for ten minutes; each minute's chart refresh adds a point.
    for (int minute = 1; minute <= 10; ++minute) {
        ship = shipsim::Advance(ship, 60.0);
        t += 60;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t)));
        ASSERT_TRUE(TickUntil([&] { return std::fabs(OwnShipState.longitude - ship.lonDeg) < 1e-5; }));
        ResetTrackRefreshMinute();
        ChartPicture();
    }
    EXPECT_GE(testsupport::ByValue(SetupParameters.user_track_points), 10);
    EXPECT_GT(testsupport::ByValue(SetupParameters.user_track_length), 1.5f);

    // With the window closed the chart draws only the tracks of the period.
    ASSERT_FALSE(TrackDlg->isVisible());
    Redraw();
    EXPECT_EQ(UserDrawing.DrawnTrackCount, 1) << "the old track is left out with the window closed";

    QTest::mouseClick(Form1->TrackBtn, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([] { return TrackDlg->isVisible(); }));
    Redraw();
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("^(\\d+) tracks ([0-9.]+) NM$")).match(TrackDlg->pnTotal->text());
    ASSERT_TRUE(total.hasMatch()) << TrackDlg->pnTotal->text().toStdString();
    EXPECT_EQ(total.captured(1).toInt(), 1);
    EXPECT_GT(total.captured(2).toDouble(), 1.5) << "twelve knots for ten minutes";
    TrackDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("past_tracks_under_way.png")));
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("past_tracks_chart.png")));
    QTest::mouseClick(Form1->TrackBtn, Qt::LeftButton);
}

} // namespace
