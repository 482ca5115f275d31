// A started program's chart window: refreshes reuse the static layer of the chart picture until the view
// publishes a new picture or a redraw is asked for, and the window shows the composed picture.
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "overlays/ChartComposition.h"
#include "overlays/StaticOverlays.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"

#include <QImage>
#include <QPainter>
#include <QTest>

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

} // namespace
