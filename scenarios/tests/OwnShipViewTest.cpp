// A started program with a position sensor on a pseudo-terminal: the main cycle moves the own ship of
// the main view, the chart follows it in auto mode, and the chart window shows it with its heading line
// and past track over the chart picture. Beside it, the main cycle keeps its pace with a stalled port and
// a slow chart.
#include "mainwindow/MainCycle.h"
#include "mainwindow/OwnShipUpdate.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/Timers.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <ctime>
#include <functional>

namespace {

class OwnShipViewTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
    }
    void StartUp()
    {
        // The test drives the main cycle itself.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    }
    // Runs main-cycle ticks until done holds.
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    // The main view's requested centre.
    static GeoPoint ViewCentre()
    {
        double scale = 0.0, rotation = 0.0;
        GeoPoint c;
        g_map->GetState(&scale, &c.lon, &c.lat, &rotation, nullptr);
        return c;
    }
    static TPoint ScreenOf(const GeoPoint& g)
    {
        TPoint p;
        GeoPoint copy = g;
        g_map->GeoToPoint(&copy, &p);
        return p;
    }
    static bool InCentralHalf(const TPoint& p)
    {
        const int w = Form1->MapPanel->width(), h = Form1->MapPanel->height();
        return p.x > w / 4 && p.x < w - w / 4 && p.y > h / 4 && p.y < h - h / 4;
    }
    PseudoTerminal pty;
};

TEST_F(OwnShipViewTest, SensorFixesMoveTheOwnShipOfTheMainView)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(g_map, nullptr);
    ASSERT_TRUE(g_map->IsInitialized());

    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    const std::time_t t0 = std::time(nullptr);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0)));
    EXPECT_TRUE(ComPortHasHandle(1)) << "COM2 opened at start";
    for (const RecordedBox& box : boxes)
        ADD_FAILURE() << box.text.toStdString();
    ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }))
        << "talker " << OwnShipState.talkerIndex << " age " << SensorData.SensorDataAge[kAgePosition1]
        << " lat " << OwnShipState.latitude << " selected " << PositionSensors.SelectedPositionSource.SelectedPositionSensor
        << " port " << SetupParameters.sensor_port[0] << " id " << int(SetupParameters.sensor_id[0]);
    EXPECT_NEAR(nrm2deg(g_map->OwnShipPosition().lat), 58.9001333, 1e-3);
    EXPECT_NEAR(nrm2deg(g_map->OwnShipPosition().lon), 10.6617167, 1e-3);
        EXPECT_FLOAT_EQ(OwnShipState.heading, 318.0f);
    // The started program lets the positions settle before the past track records them.
    while (mainWindowState.OverlaySettleSeconds > 0)
        Form1->iTimers1Timer3(nullptr);


    // Half a mile on, the view's own ship follows.
    ship = shipsim::Advance(ship, 150.0);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 150)));
    ASSERT_TRUE(
        TickUntil([&] { return std::fabs(nrm2deg(g_map->OwnShipPosition().lat) - ship.latDeg) < 1e-4; }));
    EXPECT_NEAR(nrm2deg(g_map->OwnShipPosition().lon), ship.lonDeg, 1e-3);

    // The chart window: the live layer over the engine picture around the ship's pixel, once the main
    // cycle has taken up the drawing of the view as it now stands.
    ASSERT_TRUE(WaitForSettledChart());
    QImage picture = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage chartOnly(picture.size(), QImage::Format_RGB32);
    {
        QPainter painter(&chartOnly);
        g_map->Paint(&painter);
    }
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("own_ship_main_view.png")));
    TPoint at;
    const GeoPoint own = SharedTables.OwnShipPosition;
    ASSERT_TRUE(g_map->GeoToPoint(&own, &at));
    const auto changedNear = [&](int cx, int cy, int d) {
        int n = 0;
        for (int y = cy - d; y <= cy + d; ++y)
            for (int x = cx - d; x <= cx + d; ++x)
                if (picture.rect().contains(x, y) && picture.pixel(x, y) != chartOnly.pixel(x, y))
                    ++n;
        return n;
    };
    EXPECT_GT(changedNear(at.x, at.y, 14), 0) << "own-ship mark at its pixel";
    // The heading line, 150 pixels ahead along 318 degrees.
    const double h = 318.0 * M_PI / 180.0;
    EXPECT_GT(changedNear(at.x + static_cast<int>(150 * std::sin(h)),
                          at.y - static_cast<int>(150 * std::cos(h)), 2),
              0)
        << "heading line";

    // Auto mode came with the start-up. Once its last move is drawn, the ship jumps well east, out of the
    // central part of the window: the chart follows and shows it near the centre again.
    EXPECT_TRUE(ChartFollow.autoOn);
    ASSERT_TRUE(TickUntil([] { return !ChartFollow.recentrePending; }));
    const GeoPoint centreBefore = ViewCentre();
    const TPoint from = ScreenOf(SharedTables.OwnShipPosition);
    const TPoint east{from.x + static_cast<int>(Form1->MapPanel->width() * 0.4), from.y};
    ASSERT_FALSE(InCentralHalf(east));
    GeoPoint far;
    ASSERT_TRUE(g_map->PointToGeo(&east, &far));
    ship = {nrm2deg(far.lon), nrm2deg(far.lat), 90.0, 12.0, 90.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 300)));
    ASSERT_TRUE(TickUntil([&] {
        return std::fabs(OwnShipState.longitude - ship.lonDeg) < 1e-3 && !(ViewCentre() == centreBefore) &&
               !ChartFollow.recentrePending && InCentralHalf(ScreenOf(SharedTables.OwnShipPosition));
    })) << "ship at "
        << ScreenOf(SharedTables.OwnShipPosition).x << "," << ScreenOf(SharedTables.OwnShipPosition).y;
    EXPECT_NEAR(OwnShipState.latitude, ship.latDeg, 1e-4) << "the own-ship state holds the position";

    // The geometry of the finished picture, taken by the main chart update.
    EXPECT_EQ(ChartRedraw.ChartRect.right, Form1->MapPanel->width());
    EXPECT_EQ(ChartRedraw.ChartCentre.x, (Form1->MapPanel->width() + 1) / 2);
    EXPECT_EQ(ChartRedraw.CurrentScale, static_cast<int>(g_map->GetScale()));
    EXPECT_EQ(StartupSteps.ScaleStepIndex, ScaleStepIndexOfScale(ChartRedraw.CurrentScale));
    EXPECT_GT(ChartRedraw.PixelsPerMile, 0.0f);
    EXPECT_LT(ChartRedraw.ViewExtent.west, SharedTables.OwnShipPosition.lon);
    EXPECT_GT(ChartRedraw.ViewExtent.east, SharedTables.OwnShipPosition.lon);
    EXPECT_LT(ChartRedraw.ViewExtent.south, SharedTables.OwnShipPosition.lat);
    EXPECT_GT(ChartRedraw.ViewExtent.north, SharedTables.OwnShipPosition.lat);
    EXPECT_NEAR(nrm2deg(SharedTables.OwnShipPosition.lon), ship.lonDeg, 1e-3);

    // The own-ship symbol in its palette colour at the pixel of the position, over the new picture.
    Form1->iTimers1Timer1(nullptr);
    const TPoint ownAt = ScreenOf(SharedTables.OwnShipPosition);
    picture = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("own_ship_followed.png")));
    EXPECT_NE(DrawingColours.DEPDW, 0u) << "the drawing colours came from the view's palette";
    const QRgb ships = ToQColor(DrawingColours.SHIPS).rgb();
    int shipPixels = 0;
    for (int y = ownAt.y - 1; y <= ownAt.y + 1; ++y)
        for (int x = ownAt.x - 1; x <= ownAt.x + 1; ++x)
            if (picture.rect().contains(x, y) && picture.pixel(x, y) == ships)
                ++shipPixels;
    EXPECT_GT(shipPixels, 0) << "own-ship colour at " << ownAt.x << "," << ownAt.y;

    // The past track holds the points of the way, the last one near the ship.
    const std::vector<GeoPoint> track = PastTrackPoints();
    ASSERT_GE(track.size(), 2u);
    EXPECT_NEAR(nrm2deg(track.back().lon), ship.lonDeg, 0.05);
    EXPECT_NEAR(nrm2deg(track.front().lat), 58.9001333, 0.05);
}

// Nothing in the 100 ms cycle waits: with a configured port that never delivers a full sentence and a
// chart drawing that does not finish, the timer still runs the cycle again and again.
TEST_F(OwnShipViewTest, CycleGoesOnWithAStalledPortAndAnUnfinishedDrawing)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(g_map, nullptr);
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(pty.Write(std::string("$GPGGA,1200")));
    const int published = g_map->PublishedCount();
    g_map->HoldDrawing(true);
    g_map->Refresh();
    ASSERT_TRUE(testsupport::WaitUntil([] { return g_map->DrawingHeld(); })) << "a drawing has started";

    int ticks = 0;
    Form1->iTimers1->SetHandler(1, [&] {
        ++ticks;
        // The chart is asked for new pictures all along.
        ChartRedraw.MainChartImageReady = true;
        mainWindowState.ChartRedrawRequest = true;
        Form1->iTimers1Timer1(nullptr);
    });
    Form1->iTimers1->SetEnabled(1, true);
    const bool ran = testsupport::WaitUntil([&] { return ticks >= 30; });
    Form1->iTimers1->SetEnabled(1, false);
    EXPECT_TRUE(ran) << ticks << " ticks";
    EXPECT_TRUE(g_map->DrawingHeld()) << "the drawing was still held";
    EXPECT_EQ(g_map->PublishedCount(), published);

    g_map->HoldDrawing(false);
    EXPECT_TRUE(WaitForSettledChart()) << "the held drawing is finished and taken up";
    EXPECT_GT(g_map->PublishedCount(), published);
}

} // namespace
