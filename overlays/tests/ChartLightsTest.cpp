// Light sectors as the observer sees them, flash phases, and the grid's spacings and labels.
#include "state/BlinkTick.h"
#include "overlays/ChartLights.h"
#include "overlays/ChartNotices.h"
#include "overlays/LatLonGrid.h"
#include "platform/geodesy/cmgbase.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The observer on a circle of 100 pixels around the light at (500, 500), at a bearing from the light.
TPoint At(double bearingDegrees)
{
    const double r = bearingDegrees * M_PI / 180.0;
    return {500 + static_cast<int>(std::lround(100 * std::sin(r))), 500 - static_cast<int>(std::lround(100 * std::cos(r)))};
}

TEST(ChartLightsTest, ObserverInsideSectorsIncludingThoseAcrossNorth)
{
    LightEntry light;
    light.screenX = 500;
    light.screenY = 500;
    const struct {
        int from, to;
        double bearing, rotation;
        bool inside;
    } cases[] = {
        {3500, 100, 5.0, 0, true},     // across north: 50 taken as 3650
        {3500, 100, 10.5, 0, false},   // past the end
        {3500, 100, 359.9, 0, true},
        {2250, 3150, 270.0, 0, true},  // 45..135 from seaward
        {2250, 3150, 200.0, 0, false},
        {2250, 3150, 200.0, 40.0, true}, // the chart turned: the bearing turns with it
        {1800, 1800, 90.0, 0, false},  // all-round light has no sector
    };
    for (const auto& c : cases) {
        light.sectorFrom = c.from;
        light.sectorTo = c.to;
        EXPECT_EQ(ObserverInSector(light, At(c.bearing), c.rotation), c.inside)
            << c.from << ".." << c.to << " at " << c.bearing;
    }
}

TEST(ChartLightsTest, NarrowWhiteLeadSectorEnteredAsksForRedraw)
{
    const struct {
        int from, to;
        int colour;
        bool redraw;
    } cases[] = {
        {3500, 100, 4, true},         // across north: width 3400 as stored
        {1000, 1200, 4, true},        // width 200
        {1000, 1201, 4, false},       // width 201
        {100, 3500, 4, true},         // width 3400
        {1000, 1200, 1, false},       // red
    };
    ChartLightState lights;
    for (const auto& c : cases) {
        lights.Lights.assign(1, LightEntry{});
        LightEntry& l = lights.Lights.front();
        l.screenX = 500;
        l.screenY = 500;
        l.sectorFrom = c.from;
        l.sectorTo = c.to;
        l.colourCode = static_cast<std::uint8_t>(c.colour);
        // Inside when looking from the middle of the sector.
        const int mid = (c.from + (c.to < c.from ? c.to + 3600 : c.to)) / 2;
        const double bearing = mid / 10.0;
        EXPECT_EQ(UpdateLightVisibility(lights, At(bearing), 0.0, true, true), c.redraw)
            << c.from << ".." << c.to;
        EXPECT_TRUE(lights.Lights.front().inSector);
        EXPECT_FALSE(UpdateLightVisibility(lights, At(bearing), 0.0, true, true)) << "no change, no redraw";
    }
}

TEST(ChartLightsTest, FlashPatternsFollowThePhaseAndTheCharacterMask)
{
    BlinkTickState blink;
    ResetBlinkTick(blink);
    LightEntry light;
    light.periodIndex = 0; // 2 s
    light.characterMask = 16; // Fl
    // Class 0 bytes: 00 08 04 8E 02 CB 0F EF 1F FF; Fl (16) is lit in phases 8 (1F) and 9 (FF).
    const bool expected[10] = {false, false, false, false, false, false, false, false, true, true};
    for (int phase = 0; phase < 10; ++phase) {
        blink.LightPhase[0] = phase;
        EXPECT_EQ(LightLitNow(light, blink, true), expected[phase]) << phase;
        EXPECT_TRUE(LightLitNow(light, blink, false)) << "steady when the flashing is off";
    }
    light.periodIndex = 9;
    EXPECT_FALSE(LightLitNow(light, blink, true));
}

TEST(ChartLightsTest, GridSpacingsAndLabels)
{
    GridAxis lat, lon;
    // A harbour view: 0.045 degree high, 0.1 wide.
    ASSERT_TRUE(PlanGrid(-151.45, 59.58, -151.35, 59.625, &lat, &lon));
    EXPECT_EQ(lat.spacingIndex, 8); // 1 minute (300 units) is the first at least 810/3
    EXPECT_DOUBLE_EQ(lat.minor, 60.0);
    EXPECT_EQ(lat.format, 1);
    EXPECT_LE(lat.first, 59.58 * kGridUnitsPerDegree);
    EXPECT_GE(lat.last, 59.625 * kGridUnitsPerDegree - lat.minor);
    EXPECT_EQ(lon.spacingIndex, 9); // 2' is the first at least 1800/4
    // Nothing to draw for an empty or whole-world latitude span.
    EXPECT_FALSE(PlanGrid(0, 10, 1, 10, &lat, &lon));
    EXPECT_FALSE(PlanGrid(-180, -90, 180, 90, &lat, &lon));
    // Across the date line the east edge is taken a turn further.
    ASSERT_TRUE(PlanGrid(179.0, 0, -179.0, 1, &lat, &lon));
    EXPECT_GT(lon.first, 170 * kGridUnitsPerDegree);

    const struct {
        std::int32_t value;
        int format;
        const char* text;
    } labels[] = {{59 * 18000 + 36 * 300 + 150, 0, "59 36.5'"},
                  {59 * 18000 + 36 * 300, 1, "59 36'"},
                  {59 * 18000 + 5 * 300, 1, "59 05'"},
                  {60 * 18000, 2, "60"}};
    for (const auto& l : labels)
        EXPECT_EQ(FormatGridLabel(l.value, l.format).toStdString(), l.text);
}

} // namespace

namespace {

// Chart notices laid out in a painted image.
class ChartNoticesTest : public testing::Test {
protected:
    NoticeManager notices;
    QImage image{1000, 300, QImage::Format_RGB32};
    void Draw(int width)
    {
        image.fill(Qt::white);
        QPainter p(&image);
        notices.Draw(p, 0, 0, width, 300);
    }
};

TEST_F(ChartNoticesTest, NothingVisibleNothingPlaced)
{
    Draw(1000);
    EXPECT_EQ(notices.PlacedCount(), 0);
    EXPECT_TRUE(notices.Bounds().isNull());
    EXPECT_FALSE(notices.HitTest(500, 5));
}

TEST_F(ChartNoticesTest, RowsCentredAndBrokenWhenNarrow)
{
    for (int key : {1, 7, 8, 3})
        notices.Show(key);
    Draw(1000);
    ASSERT_EQ(notices.PlacedCount(), 4);
    const QRect one = notices.Bounds();
    EXPECT_EQ(one.top(), 2);
    EXPECT_NEAR((one.left() + one.right()) / 2, 500, 3) << "one row centred";
    // Narrower: two rows, the second one line lower, each centred.
    const int width = 270 + one.width() / 2 + 20;
    Draw(width);
    EXPECT_EQ(notices.PlacedCount(), 4);
    EXPECT_GT(notices.Bounds().height(), one.height());
    // Narrower than twice the side margin: nothing drawn, the last layout kept.
    Draw(269);
    EXPECT_EQ(notices.PlacedCount(), 4);
}

TEST_F(ChartNoticesTest, HitsOnBoxesNotGapsAndHintsKeptBySetText)
{
    notices.Show(1);
    notices.Show(7);
    Draw(1000);
    const ChartNotice* a = nullptr;
    const ChartNotice* b = nullptr;
    for (const ChartNotice& n : notices.Notices()) {
        if (n.key == 1)
            a = &n;
        if (n.key == 7)
            b = &n;
    }
    ASSERT_TRUE(a && b);
    EXPECT_EQ(notices.HitKey(a->rect.left(), a->rect.top()), 1) << "the edge belongs to the box";
    EXPECT_EQ(notices.HitKey(b->rect.center().x(), b->rect.center().y()), 7);
    const int gapX = (std::min(a->rect.right(), b->rect.right()) + std::max(a->rect.left(), b->rect.left())) / 2;
    EXPECT_EQ(notices.HitKey(gapX, a->rect.center().y()), 0);
    int ran = 0;
    notices.action = [&](int key) { ran = key; return key == 7; };
    EXPECT_TRUE(notices.Click(b->rect.center().x(), b->rect.center().y()));
    EXPECT_EQ(ran, 7);
    EXPECT_FALSE(notices.Click(gapX, a->rect.center().y()));
    notices.SetText(1, QStringLiteral("Keine ENC"), QString());
    EXPECT_EQ(notices.HintAt(a->rect.center().x(), a->rect.center().y()),
              QStringLiteral("At own ship. Refer to paper charts"));
}

} // namespace

namespace {

// A window narrower than the finest spacing: the longitudes stop at the window, they do not go round the
// world.
TEST(LatLonGridTest, NarrowWindowDrawsABoundedNumberOfLines)
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    OverlayContext view;
    view.chartRect = {0, 0, 400, 300};
    int conversions = 0;
    view.geoToPoint = [&](const GeoPoint&) {
        ++conversions;
        return TPoint{10, 10};
    };
    const double w = 10.0, s = 59.0;
    const GeoRect extent{deg2nrm(w), deg2nrm(s), deg2nrm(w + 0.00005), deg2nrm(s + 0.00005)};
    DrawLatLonGrid(p, view, extent, true, nullptr);
    EXPECT_GT(conversions, 0);
    EXPECT_LT(conversions, 100);
}

} // namespace
