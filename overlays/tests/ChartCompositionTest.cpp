// The chart window's composition: the static layer is drawn with each new chart picture only, every refresh
// puts the live layer over a fresh copy of it, and only the changed rectangles go to the window.
#include "overlays/ChartComposition.h"

#include "common/ScreenRedraw.h"
#include "common/SystemValues.h"
#include "overlays/LookAheadArea.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "sensors/SensorDataAge.h"
#include "state/SetupParameters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace overlaytest;

// Rectangles in failure messages.
void PrintTo(const TRect& r, std::ostream* out)
{
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

constexpr TColor kEngine = RgbColour(200, 220, 250);
constexpr TColor kStatic = RgbColour(0, 150, 0);
constexpr TColor kLive = RgbColour(220, 0, 0);
constexpr TColor kBackground = RgbColour(90, 90, 90);

class ChartCompositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemValues.ScreenWidth = 1000;
        SystemValues.ScreenHeight = 1000;
        PendingRedrawRect = {};
        c.background = kBackground;
        c.marks = &marks;
        // Counting stand-ins: the engine fills the picture, the static layer is a green square at
        // (10, 10)-(30, 30), the live layer a red 10-pixel square at `live` (none when drawLive is off).
        c.steps.paintChart = [this](QPainter& p) {
            ++engineDraws;
            p.fillRect(0, 0, 200, 150, ToQColor(kEngine));
        };
        c.steps.drawStatic = [this](QPainter& p, bool) {
            ++staticDraws;
            p.fillRect(10, 10, 20, 20, ToQColor(kStatic));
        };
        c.steps.drawLive = [this](QPainter& p, bool newData) {
            ++liveDraws;
            lastNewData = newData;
            if (!drawLive)
                return;
            p.fillRect(live.x, live.y, 10, 10, ToQColor(kLive));
            AddToInvalidRect({live.x, live.y, live.x + 10, live.y + 10});
        };
        c.Resize(200, 150);
    }
    const QImage& Screen() const { return c.ScreenBitmap(); }

    OverlayMarkState marks;
    ChartComposition c;
    int engineDraws = 0, staticDraws = 0, liveDraws = 0;
    bool lastNewData = false;
    bool drawLive = true;
    TPoint live{100, 100};
};

TEST_F(ChartCompositionTest, StaticLayerOnlyWithANewChartPictureLiveLayerOnEveryRefresh)
{
    EXPECT_FALSE(c.HasChartPicture());
    c.RedrawChart();
    EXPECT_TRUE(c.HasChartPicture());
    for (int i = 0; i < 5; ++i) {
        live = {20 + 30 * i, 100};
        c.RefreshChartScreen(false, nullptr);
    }
    EXPECT_EQ(engineDraws, 1);
    EXPECT_EQ(staticDraws, 1) << "refreshes reuse the static layer";
    EXPECT_EQ(liveDraws, 5);

    // The screen shows the static layer under the newest live square; the earlier squares are gone without
    // being erased, because every refresh starts from the chart picture.
    EXPECT_TRUE(IsColour(Screen(), 15, 15, kStatic));
    EXPECT_TRUE(IsColour(Screen(), 145, 105, kLive));
    EXPECT_TRUE(IsColour(Screen(), 25, 105, kEngine));
    EXPECT_EQ(CountIn(c.ChartBitmap(), QRect(0, 0, 200, 150), kLive), 0)
        << "nothing live in the chart picture";

    c.RedrawChart();
    EXPECT_EQ(engineDraws, 2);
    EXPECT_EQ(staticDraws, 2);
    EXPECT_EQ(liveDraws, 5) << "a redraw alone paints no live layer";

    // A new size: nothing composed until the next redraw.
    c.Resize(300, 200);
    EXPECT_FALSE(c.HasChartPicture());
}

TEST_F(ChartCompositionTest, CopiesTheUnionOfThisAndThePreviousRefreshRectangle)
{
    c.RedrawChart();
    const TRect whole{0, 0, 200, 150};
    const TRect b{40, 20, 50, 30};
    const TRect start{60, 60, 120, 100};
    struct Step {
        TPoint live;
        bool draws;
        const TRect* start;
        TRect copy;
    } steps[] = {
        {{100, 100}, true, nullptr, whole},                // right after a redraw: the whole window
        {{40, 20}, true, nullptr, {40, 20, 110, 110}},     // previous a, now b
        {{0, 0}, false, nullptr, b},                       // nothing drawn: b again, erasing what was there
        {{40, 20}, true, &start, {40, 20, 120, 100}},      // opened at the start rectangle, b added
        {{100, 100}, true, nullptr, {40, 20, 120, 110}},   // previous start + b, now a
        {{500, 400}, true, nullptr, {100, 100, 200, 150}}, // drawn off the window: the copy stays on it
    };
    for (const Step& s : steps) {
        live = s.live;
        drawLive = s.draws;
        const TRect copy = c.RefreshChartScreen(s.start != nullptr, s.start);
        EXPECT_EQ(copy, s.copy) << s.live.x << "," << s.live.y;
        EXPECT_EQ(lastNewData, s.start != nullptr);
    }
}

TEST_F(ChartCompositionTest, DraggedPictureShowsTheBackgroundAndWaitsWithTheRedraw)
{
    c.RedrawChart();
    c.RefreshChartScreen(false, nullptr);
    c.panDragActive = true;
    c.panOffset = {30, 20};
    c.RedrawChart();
    EXPECT_EQ(staticDraws, 1) << "no redraw during a drag";
    EXPECT_EQ(c.panOffset.x, 30);

    live = {100, 100};
    const TRect copy = c.RefreshChartScreen(false, nullptr);
    EXPECT_EQ(copy, (TRect{0, 0, 200, 150})) << "the whole window while dragging";
    EXPECT_TRUE(IsColour(Screen(), 5, 5, kBackground)) << "the uncovered strip";
    EXPECT_TRUE(IsColour(Screen(), 45, 35, kStatic)) << "the chart picture moved by the offset";
    EXPECT_TRUE(IsColour(Screen(), 135, 125, kLive)) << "live elements move with the picture";
    SavePicture(Screen(), QStringLiteral("composition_dragged"));

    // The drag ends: the redraw takes the offset back.
    c.panDragActive = false;
    c.RedrawChart();
    EXPECT_EQ(staticDraws, 2);
    EXPECT_EQ(c.panOffset.x, 0);
    c.RefreshChartScreen(false, nullptr);
    EXPECT_TRUE(IsColour(Screen(), 5, 5, kEngine));
}

TEST_F(ChartCompositionTest, RedrawResetsTheLastTimeMark)
{
    marks.LastTimeMark = {7, 12};
    c.RedrawChart();
    EXPECT_EQ(marks.LastTimeMark.minute, -1);
    EXPECT_EQ(marks.LastTimeMark.hour, -1);
}

// A picture for a person to look at: a track with time marks in the static layer; the look-ahead area,
// the secondary mark and the own ship refreshed over it.
TEST(ChartCompositionPicture, TrackMarksLookAheadAndShips)
{
    setenv("TZ", "UTC", 1);
    tzset();
    SetTestColours();
    SystemValues.ScreenWidth = 600;
    SystemValues.ScreenHeight = 400;
    PendingRedrawRect = {};
    SetupParameters = TSetupParameters{};
    SetupParameters.shipsign = true;
    SetupParameters.boat_length = 100;
    SetupParameters.track_dialog_options[2] = 1; // time marks, every 6 minutes
    for (int& age : SensorData.SensorDataAge)
        age = 0;
    ClearPastTrack();
    const double lon = 10.66, lat = 58.9, ppn = 20.0;
    OverlayMarkState marks;
    OverlayContext view = MakeView(600, 400, ppn, lon, lat);
    view.marks = &marks;
    const auto at = [&](int dx, int dy) {
        const double cosLat = std::cos(lat * M_PI / 180);
        return Deg(lon + dx / (60 * ppn * cosLat), lat - dy / (60 * ppn));
    };
    OwnShipLayerInput ship;
    ship.positionValid = true;
    ship.sog = 12.0f;
    ship.cog = 45.0f;
    ship.heading = 45.0f;
    ship.headingValid = true;
    const std::time_t t0 = 1'700'000'000 / 86400 * 86400 + 12 * 3600;
    for (int i = 0; i < 7; ++i) {
        ship.position = at(-250 + 30 * i, 150 - 25 * i);
        ship.now = t0 + i * 180;
        ship.minute = static_cast<int>(ship.now / 60 % 60);
        RecordPastTrackPoint(view, ship, i == 3);
    }
    ship.position = at(0, 0);
    ship.secondaryShown = true;
    ship.secondaryPosition = at(12, 10);
    const GeoPoint area[5] = {at(20, 20), at(-20, -20), at(80, -120), at(120, -80), at(20, 20)};

    ChartComposition c;
    c.marks = &marks;
    c.steps.paintChart = [](QPainter& p) { p.fillRect(0, 0, 600, 400, QColor(235, 240, 245)); };
    c.steps.drawStatic = [&](QPainter& p, bool) { DrawPastTrack(p, view, nullptr); };
    c.steps.drawLive = [&](QPainter& p, bool) {
        DrawLookAheadArea(p, view, area, 1);
        DrawOwnShip(p, view, ship);
    };
    c.Resize(600, 400);
    c.RedrawChart();
    c.RefreshChartScreen(true, nullptr);
    SavePicture(c.ScreenBitmap(), QStringLiteral("composition_track_look_ahead_ships"));
    EXPECT_GT(CountIn(c.ScreenBitmap(), QRect(0, 0, 600, 400), DrawingColours.PSTRK), 0);
    EXPECT_GT(CountIn(c.ScreenBitmap(), QRect(0, 0, 600, 400), DrawingColours.DNGHL), 0);
    EXPECT_GT(CountNear(c.ScreenBitmap(), 312 + 12, 210, 2, DrawingColours.SYTRK), 0);
    SetupParameters = TSetupParameters{};
}

} // namespace
