// Services the started main window gives its chart window: the anchor watch circle drawn with the chart and
// the watch checked on every refresh, the look-ahead results that ask for the display settings and the
// look-ahead area again, and the overview's look-ahead put to rest when the window goes.
#include "scenarios/fixture/LiveLayerWatch.h"
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/ThreadData.h"
#include "common/Colours.h"
#include "mainwindow/OwnShipUpdate.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ManagerEvents.h"
#include "overlays/ViewOverlayContext.h"
#include "state/CursorModes.h"
#include "state/SharedTables.h"
#include "state/UiColours.h"
#include "tools/DockingForm.h"

#include <QDir>

#include <cmath>
#include <numbers>

namespace {

class ChartWindowServicesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }
    void TearDown() override
    {
        delete DockingForm;
        StartupFixture::TearDown();
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
    }
    // A 500 m anchor watch in `mode` left on at the ship's position at the last exit.
    void WriteAnchorWatch(int mode)
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("AnchorGuard", "anchor_mode", mode);
        ini.WriteInteger("AnchorGuard", "anchor_range", 50); // 500 m
        ini.WriteFloat("AnchorGuard", "anchor_N", demohome::kShipLat);
        ini.WriteFloat("AnchorGuard", "anchor_E", demohome::kShipLon);
        ini.WriteBool("AnchorGuard", "anchor_up", false);
    }
    // That watch in mode 1, the docking window made, the chart on `centre`.
    void StartWithAnchorWatchAt(GeoPoint centre)
    {
        WriteAnchorWatch(1);
        DockingForm = new TDockingForm();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        SetAutoMode(false);
        g_map->SetCentre(&centre);
        ASSERT_TRUE(WaitForSettledChart());
    }
};

// An anchor watch left on at the last exit: the chart shows the circle of the watch range around the
// anchor, with the anchor symbol at its centre.
TEST_F(ChartWindowServicesTest, AnchorWatchCircleIsDrawnAroundTheAnchor)
{
    const GeoPoint anchor{deg2nrm(demohome::kShipLon), deg2nrm(demohome::kShipLat)};
    WriteAnchorWatch(2);
    // The docking window exists before the settings are loaded, as the program creates its windows.
    DockingForm = new TDockingForm();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    // The own ship lies at the anchor: no anchor alert.
    OwnShipState.longitude = demohome::kShipLon;
    OwnShipState.latitude = demohome::kShipLat;
    SetAutoMode(false);
    GeoPoint centre = anchor;
    g_map->SetCentre(&centre);
    ASSERT_TRUE(WaitForSettledChart());
    // The chart picture drawn again with the ship there.
    mainWindowState.ChartRedrawRequest = true;
    ASSERT_TRUE(TickUntil([] { return !mainWindowState.ChartRedrawRequest; }));
    ASSERT_TRUE(WaitForSettledChart());

    const QImage picture = ChartPicture();
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("anchor_watch_circle.png")));
    EXPECT_FALSE(DockingForm->AnchorAlertActive()) << OwnShipState.longitude << " " << OwnShipState.latitude;
    TPoint c;
    GeoPoint at = anchor;
    ASSERT_TRUE(g_map->GeoToPoint(&at, &c));
    const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    const int r = static_cast<int>(DockingForm->WatchRadius() * view.pixelsPerNm);
    ASSERT_GT(r, 20);
    ASSERT_LT(r, std::min(picture.width(), picture.height()) / 2 - 4);
    const TColor blue = UiColours.UserColours[2];
    for (const auto& [dx, dy] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}})
        EXPECT_GT(CountNear(picture, {c.x + dx, c.y + dy}, 2, blue), 0) << "circle at " << dx << "," << dy;
    // The anchor's ring and shank at the centre.
    EXPECT_GT(CountNear(picture, c, 6, blue), 4) << "anchor symbol";
    EXPECT_EQ(CountNear(picture, {c.x + r / 2, c.y + r / 2}, 2, blue), 0) << "nothing between";
}

// The smallest watch circle, 10 m, at the largest chart scales: drawn true to size, with the anchor symbol
// inside it, so the circle shows around the anchor wherever it is a few pixels across.
TEST_F(ChartWindowServicesTest, TenMetreWatchCircleShowsTrueToSizeAroundTheAnchor)
{
    // North of the own ship, clear of its symbol.
    const GeoPoint anchor{deg2nrm(demohome::kShipLon), deg2nrm(demohome::kShipLat + 0.001)};
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("AnchorGuard", "anchor_mode", 1);
        ini.WriteInteger("AnchorGuard", "anchor_range", 1); // 10 m
        ini.WriteFloat("AnchorGuard", "anchor_N", demohome::kShipLat + 0.001);
        ini.WriteFloat("AnchorGuard", "anchor_E", demohome::kShipLon);
        ini.WriteBool("AnchorGuard", "anchor_up", false);
    }
    DockingForm = new TDockingForm();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    EXPECT_NEAR(DockingForm->WatchRadius(), 10.0 / 1852.0, 1e-9);
    SetAutoMode(false);
    // Steps 0 and 1: 1:1,500 and 1:3,000, a circle 49 and 24 pixels across.
    for (int step : {0, 1}) {
        g_map->BeginUpdate();
        GeoPoint centre = anchor;
        g_map->SetCentre(&centre);
        g_map->SetScale(ScaleSteps[step], 0);
        g_map->EndUpdate(false);
        StartupSteps.ScaleStepIndex = step;
        ASSERT_TRUE(WaitForSettledChart());
        mainWindowState.ChartRedrawRequest = true;
        ASSERT_TRUE(TickUntil([] { return !mainWindowState.ChartRedrawRequest; }));
        ASSERT_TRUE(WaitForSettledChart());
        const QImage picture = ChartPicture();
        picture.save(QDir(testsupport::TestOutputDir())
                         .filePath(QStringLiteral("anchor_watch_10m_step%1.png").arg(step)));
        // The ship lies outside the circle: red for the anchor alert.
        const TColor pen = UiColours.UserColours[DockingForm->AnchorAlertActive() ? 1 : 2];
        // 10 m on this chart, measured northwards from the anchor.
        TPoint c, north;
        GeoPoint at = anchor, tenMetres{anchor.lon, anchor.lat + deg2nrm(10.0 / 1852.0 / 60.0)};
        ASSERT_TRUE(g_map->GeoToPoint(&at, &c));
        ASSERT_TRUE(g_map->GeoToPoint(&tenMetres, &north));
        const double r = std::hypot(double(north.x - c.x), double(north.y - c.y));
        ASSERT_GT(r, 10.0) << "step " << step;
        // The circle's pen at that radius all round, and nothing of the mark just inside it.
        int onCircle = 0, inside = 0;
        for (int deg = 0; deg < 360; deg += 15) {
            const double a = deg * std::numbers::pi / 180.0;
            const auto point = [&](double d) {
                return TPoint{c.x + static_cast<int>(std::lround(d * std::cos(a))),
                              c.y + static_cast<int>(std::lround(d * std::sin(a)))};
            };
            onCircle += CountNear(picture, point(r), 1, pen) > 0 ? 1 : 0;
            inside += CountNear(picture, point(r - 3), 0, pen);
        }
        EXPECT_EQ(onCircle, 24) << "step " << step << ", radius " << r;
        EXPECT_EQ(inside, 0) << "step " << step << ", radius " << r;
        EXPECT_GT(CountNear(picture, c, 2, pen), 2) << "anchor symbol, step " << step;
    }
}

// The anchor picked up with the docking window's "Move" follows the cursor with its watch circle on every
// refresh of the chart window.
TEST_F(ChartWindowServicesTest, AnAnchorBeingMovedFollowsTheCursorWithItsCircle)
{
    const GeoPoint anchor{deg2nrm(demohome::kShipLon), deg2nrm(demohome::kShipLat)};
    ASSERT_NO_FATAL_FAILURE(StartWithAnchorWatchAt(anchor));
    DockingForm->show();
    ASSERT_TRUE(DockingForm->btnMove->isEnabled());
    if (!DockingForm->btnMove->isChecked())
        QTest::mouseClick(DockingForm->btnMove, Qt::LeftButton);
    ASSERT_TRUE(DockingForm->btnMove->isChecked());
    TPoint c;
    GeoPoint at = anchor;
    ASSERT_TRUE(g_map->GeoToPoint(&at, &c));
    QTest::mouseMove(Form1->MapBox, QPoint(c.x, c.y));
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(c.x, c.y));
    ASSERT_TRUE(cursorModes.ChartTools.anchorMoveActive) << "picked up";

    const TPoint to{c.x + 80, c.y + 30};
    QTest::mouseMove(Form1->MapBox, QPoint(to.x, to.y));
    Form1->RefreshChartScreen(false);
    const QImage screen = MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32);
    screen.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("anchor_being_moved.png")));
    const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    const int r = static_cast<int>(DockingForm->WatchRadius() * view.pixelsPerNm);
    ASSERT_GT(r, 20);
    // Red while the anchor alarm is on.
    const TColor pen = UiColours.UserColours[DockingForm->AnchorAlertActive() ? 1 : 2];
    for (const auto& [dx, dy] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}})
        EXPECT_GT(CountNear(screen, {to.x + dx, to.y + dy}, 2, pen), 0) << "circle at " << dx << "," << dy;
    EXPECT_GT(CountNear(screen, to, 6, pen), 4) << "anchor symbol at the cursor";
}

// The anchor watch follows the ship on every refresh of the chart window's live layer, without waiting for
// the chart to be drawn again; it rests while the anchor is being moved and while there is no position.
TEST_F(ChartWindowServicesTest, AnchorWatchIsCheckedOnEveryLiveRefresh)
{
    const GeoPoint anchor{deg2nrm(demohome::kShipLon), deg2nrm(demohome::kShipLat)};
    ASSERT_NO_FATAL_FAILURE(StartWithAnchorWatchAt(anchor));
    // The own ship's fix as the position input leaves it, and where the main cycle puts the ship.
    const auto shipAt = [](const GeoPoint& at, bool fix) {
        OwnShipState.talkerIndex = fix ? 1 : 0;
        OwnShipState.longitude = nrm2deg(at.lon);
        OwnShipState.latitude = nrm2deg(at.lat);
        SharedTables.OwnShipPosition = at;
        g_map->GeoToPoint(&SharedTables.OwnShipPosition, &SharedTables.OwnShipScreenPoint);
    };
    // The chart drawn again with the ship at the anchor.
    shipAt(anchor, true);
    mainWindowState.ChartRedrawRequest = true;
    ASSERT_TRUE(TickUntil([] { return !mainWindowState.ChartRedrawRequest; }));
    ASSERT_TRUE(WaitForSettledChart());
    ChartPicture();
    ASSERT_FALSE(DockingForm->AnchorAlertActive()) << "at the anchor";
    // From here on no chart redraw: only the live layer is refreshed.
    int staticPasses = 0;
    const auto lights = Form1->staticOverlaySteps.lights;
    Form1->staticOverlaySteps.lights = [&](QPainter& p) {
        ++staticPasses;
        if (lights)
            lights(p);
    };

    // 0.01 degree north of the anchor: 600 m, out of the circle.
    const GeoPoint adrift{anchor.lon, anchor.lat + deg2nrm(0.01)};
    struct Case {
        const char* what;
        GeoPoint at;
        bool fix;
        bool anchorMoved;
        bool alert;
    };
    for (const Case& c :
         {Case{"anchor being moved", adrift, true, true, false},
          Case{"no position", adrift, false, false, false}, Case{"adrift", adrift, true, false, true},
          Case{"back at the anchor", anchor, true, false, false}}) {
        shipAt(c.at, c.fix);
        DockingForm->btnMove->setChecked(c.anchorMoved);
        cursorModes.ChartTools.anchorMoveActive = c.anchorMoved;
        Form1->RefreshChartScreen(false);
        EXPECT_EQ(DockingForm->AnchorAlertActive(), c.alert) << c.what;
    }
    EXPECT_EQ(staticPasses, 0) << "the chart was not drawn again";
}

// Look-ahead results with dangers where there were none: the next one-second tick applies the display
// settings again, and the chart window's live layer is refreshed with the look-ahead area.
TEST_F(ChartWindowServicesTest, LookAheadResultsAskForTheSettingsAndTheLookAheadArea)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NE(AlarmMgr, nullptr);
    ASSERT_NE(g_mini, nullptr);
    // The look-ahead's last report found nothing.
    g_mini->RaiseEvent(4, 0, 0, "");
    QCoreApplication::processEvents();
    Form1->iTimers1Timer1(nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer3(nullptr);
        return Form1->displayController.DisplayApplyCountdown == 0;
    }));
    // Quiet: the picture taken up, and the once-a-second own-ship step (which redraws the live layer) not
    // due in the two cycles below, however many cycles the waits above ran.
    ASSERT_TRUE(WaitForSettledChart());
    Form1->ownShipUpdate.OwnShipUpdateCountdown = 5;
    int refreshes = 0;
    const LiveLayerWatch watch([&] { ++refreshes; });
    Form1->iTimers1Timer1(nullptr);
    ASSERT_EQ(refreshes, 0) << "a quiet main cycle refreshes nothing";

    // Now it reports three dangers of the safety contour.
    g_mini->RaiseEvent(4, 3, 0, "");
    QCoreApplication::processEvents();
    Form1->iTimers1Timer1(nullptr);
    EXPECT_GT(refreshes, 0) << "the look-ahead area drawn again";
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 1);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 0);
}

// The window going away first puts the overview's look-ahead to rest, before the views are released.
TEST_F(ChartWindowServicesTest, ClosingTheWindowRestsTheOverviewsLookAhead)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NE(g_mini, nullptr);
    CThreadData* lookAhead = g_mini->AntiGroundingRecord();
    ASSERT_NE(lookAhead, nullptr);
    lookAhead->AddRef(); // kept to be read after the view has gone
    EXPECT_NE(lookAhead->waitInterval.load(), -1);
    delete Form1;
    EXPECT_EQ(lookAhead->waitInterval.load(), -1);
    lookAhead->Release();
}

} // namespace
