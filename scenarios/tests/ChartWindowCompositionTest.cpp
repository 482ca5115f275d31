// A started program's chart window: refreshes reuse the static layer of the chart picture until the view
// publishes a new picture or a redraw is asked for, the window shows the composed picture, and the live
// layer waits for settled own-ship data and lays its elements in their order.
#include "chartengine/MapView.h"
#include "common/ScreenRedraw.h"
#include "devtools/demohome/DemoHome.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/PaletteColours.h"
#include "overlays/StaticOverlays.h"
#include "scenarios/fixture/LiveLayerWatch.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/UiColours.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <array>
#include <vector>

namespace {

class ChartWindowCompositionTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        OwnShipState = OwnShipSensorState{};
        PrepareDemoHome();
    }
    void TearDown() override { StartupFixture::TearDown(); }
    // The started window with the chart held still and the own ship's fix in the middle of it; returns the
    // ship's place in the window.
    static TPoint StartWithShipInTheMiddle()
    {
        StartDrivenMainWindow();
        EXPECT_TRUE(WaitForSettledChart());
        SetAutoMode(false);
        TPoint middle{Form1->MapPanel->width() / 2, Form1->MapPanel->height() / 2};
        GeoPoint at{};
        EXPECT_TRUE(g_map->PointToGeo(&middle, &at));
        GiveOwnShipAFix(nrm2deg(at.lon), nrm2deg(at.lat));
        SharedTables.OwnShipPosition = at;
        SharedTables.OwnShipScreenPoint = middle;
        return middle;
    }
    static int CountIn(const QImage& image, TColor colour, const QRect& where)
    {
        const QRgb want = ToQColor(colour).rgb();
        int n = 0;
        for (int y = where.top(); y <= where.bottom(); ++y)
            for (int x = where.left(); x <= where.right(); ++x)
                n += image.pixel(x, y) == want ? 1 : 0;
        return n;
    }
};

TEST_F(ChartWindowCompositionTest, RefreshesReuseTheStaticLayerUntilTheChartIsRedrawn)
{
    Form1 = new TForm1();
    startupState.FormsCreated = true;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    Form1->StopTimers(); // the test drives the main cycle itself
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(g_map, nullptr);
    // The start-up's pictures (window size, scale, automatic mode) are drawn and taken up.
    ASSERT_TRUE(WaitForSettledChart());

    // The static layer's first step counts its passes and leaves a mark in the chart picture.
    int staticPasses = 0;
    Form1->staticOverlaySteps.lights = [&](QPainter& p) {
        ++staticPasses;
        // Clear of the scale bar along the left edge, which the grid step draws later.
        p.fillRect(304, 304, 6, 6, QColor(1, 250, 3));
    };
    Form1->iTimers1Timer1(nullptr); // takes up the finished drawing, if it has not been taken yet
    Form1->RedrawChart();
    const int drawn = staticPasses;
    ASSERT_GE(drawn, 1);

    const int pictures = g_map->PublishedCount();
    for (int i = 0; i < 5; ++i)
        Form1->RefreshChartScreen(i % 2 == 0);
    // At most one static pass for each picture the view published meanwhile (none when it published none).
    EXPECT_LE(staticPasses - drawn, g_map->PublishedCount() - pictures)
        << "refreshes reuse the chart picture";

    // The window shows the screen picture: the chart picture's static mark under the live layer.
    const QImage shown = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& screen = MainChartComposition().ScreenBitmap();
    ASSERT_EQ(shown.size(), screen.size());
    EXPECT_EQ(shown, screen.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown.pixel(306, 306), qRgb(1, 250, 3));

    // A redraw request: the next tick paints the static layer again, and the request is done.
    mainWindowState.ChartRedrawRequest = true;
    mainWindowState.RedrawReason = 55;
    Form1->iTimers1Timer1(nullptr);
    EXPECT_GE(staticPasses, drawn + 1);
    EXPECT_FALSE(mainWindowState.ChartRedrawRequest);
}

// A refresh with new own-ship data records a point of the recent track and starts its copy rectangle
// around the ship; while a voyage is replayed, or while the positions settle after the start or after a
// replay was switched, it does neither (the copy then covers only what the live layer draws).
TEST_F(ChartWindowCompositionTest, NewShipDataWaitsWhileReplayingOrSettling)
{
    const TPoint ship = StartWithShipInTheMiddle();
    ASSERT_FALSE(HasFailure());
    ClearPastTrack();
    // The rectangle as the live layer finds it, before its first element.
    PendingRedraw opened;
    const LiveLayerWatch watch([&] { opened = PendingRedrawRect; });

    struct Case {
        const char* what;
        int settleSeconds;
        bool replay;
        bool taken;
    };
    for (const Case& c :
         {Case{"settling after the start", 8, false, false}, Case{"settling after a replay", 1, false, false},
          Case{"replaying", 0, true, false}, Case{"settled", 0, false, true}}) {
        mainWindowState.OverlaySettleSeconds = c.settleSeconds;
        mainWindowState.ReplayActive = c.replay;
        opened = {};
        Form1->RefreshChartScreen(true);
        EXPECT_EQ(opened.isSet, c.taken) << c.what;
        if (c.taken) {
            const TRect& r = opened.rect;
            EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
                      (std::array{ship.x - 20, ship.y - 20, ship.x + 40, ship.y + 20}))
                << c.what;
        }
        EXPECT_EQ(PastTrackPoints().size(), c.taken ? 1u : 0u) << c.what;
    }
    mainWindowState.ReplayActive = false;
    const std::vector<GeoPoint> track = PastTrackPoints();
    ASSERT_EQ(track.size(), 1u);
    EXPECT_EQ(track[0], SharedTables.OwnShipPosition);
}

// Bearing lines received from a sensor lie under the EBLs: an EBL along a received bearing shows every
// one of its dots, the received line between them.
TEST_F(ChartWindowCompositionTest, EblIsDrawnOverAReceivedBearing)
{
    const TPoint ship = StartWithShipInTheMiddle();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(ChartRedraw.ChartRotation, 0.0) << "north up";
    // EBL 1 on from the operator panel: 000 from the own ship.
    Form1->operatorPanels.DispatchPanelKey(11, 0);
    ASSERT_TRUE(Form1->pnEBL1->isVisible());
    ASSERT_EQ(Form1->navTools.EblBearing1, 0.0f);
    // Up the window from the ship, clear of its mark.
    const QRect north(ship.x - 3, std::max(0, ship.y - 250), 7, std::min(220, ship.y - 30));
    ASSERT_GT(north.height(), 50);
    const QImage eblAlone = ChartPicture();

    // A bearing of 000 as the finder's sentence leaves it.
    OwnShipState.finderBearing = 0;
    OwnShipState.finderBearingAge = 10;
    const QImage both = ChartPicture();
    both.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("ebl_over_received_bearing.png")));
    const TColor received = UiColours.UserColours[1];
    ASSERT_NE(received, DrawingColours.NINFO);
    EXPECT_GT(CountIn(both, received, north), CountIn(eblAlone, received, north) + 10)
        << "the received bearing shows between the EBL's dots";
    EXPECT_EQ(CountIn(both, DrawingColours.NINFO, north), CountIn(eblAlone, DrawingColours.NINFO, north))
        << "every dot of the EBL over the received line";
}

} // namespace
