/*
 * Checks how a view turns its state into a projection and back: positions to pixels, limits on
 * scale and rotation, and when a change asks for a new picture. PutState stores a limited and
 * normalised state, ApplyState carries it to the picture projection, and the conversions then work
 * from that projection. Setters and conversions refuse a view that lacks a window or isn't ready,
 * so the fixture attaches the view and closes its update first.
 */
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using viewtest::Deg;
using viewtest::ViewHarness;

namespace {

// A ready view without databases or drawing thread, its picture projection aimed at the state it is given.
class ReadyView : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.InitAndAttach());
        h.view.SetAttached(true);
        h.view.EndUpdate();
    }
    // Both steps are needed: PutState only changes the stored state, and ApplyState aims the
    // projection that the conversions use. The centre goes in as longitude, then latitude.
    void Aim(double scale, GeoPoint c, double rotation)
    {
        h.view.PutState(scale, c.lon, c.lat, rotation, 0);
        h.view.ApplyState(true);
    }
    ViewHarness h{800, 600};
};

} // namespace

TEST_F(ReadyView, ClientCentreIsTheViewCentre)
{
    const GeoPoint c = Deg(10.66, 58.90);
    Aim(50000, c, 0.0);
    std::int32_t lat = 0, lon = 0;
    // Outputs come as latitude, then longitude. They may differ from the centre by up to 2 units
    // because positions are rounded to integers.
    ASSERT_EQ(h.view.ScreenToGeo(400, 300, &lat, &lon), S_OK);
    EXPECT_NEAR(lon, c.lon, 2);
    EXPECT_NEAR(lat, c.lat, 2);
    int x = 0, y = 0;
    ASSERT_EQ(h.view.GeoToScreen(c.lat, c.lon, &x, &y), S_OK);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST(MapViewProjection, OddWidthCentresOnTheLowerHalf)
{
    ViewHarness h(1023, 600);
    ASSERT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    const GeoPoint c = Deg(10.66, 58.90);
    h.view.PutState(50000, c.lon, c.lat, 0.0, 0);
    h.view.ApplyState(true);
    int x = 0, y = 0;
    ASSERT_EQ(h.view.GeoToScreen(c.lat, c.lon, &x, &y), S_OK);
    // 1023 / 2 is 511 in integer division, so the odd pixel falls to the right of the centre.
    EXPECT_EQ(x, 511);
}

TEST(MapViewProjection, ConversionsWithoutWindowOrOutputs)
{
    MapView view;
    int x = 7, y = 7;
    // Before Init there is no projection to ask, and the outputs are still set to zero.
    EXPECT_EQ(view.GeoToScreen(0, 0, &x, &y), E_NOINTERFACE);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(view.GeoToScreen(0, 0, nullptr, &y), E_POINTER);
    ASSERT_EQ(view.Init(nullptr, 27), 1);
    x = y = 7;
    // After Init without a window the result is S_FALSE. That passes a SUCCEEDED test, so callers
    // must compare with S_OK before they use the zeros.
    EXPECT_EQ(view.GeoToScreen(0, 0, &x, &y), S_FALSE);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const GeoPoint g{};
    TPoint p;
    EXPECT_FALSE(view.GeoToPoint(&g, &p));
    std::int32_t lat = 0;
    EXPECT_EQ(view.ScreenToGeo(1, 1, &lat, nullptr), E_POINTER);
    view.UnInit();
}

// Pixel -> position -> pixel returns within one pixel, over the scale range and at rotations.
TEST_F(ReadyView, ScreenAndChartConversionsInvert)
{
    const double scales[] = {1000, 12000, 50000, 350000, 2000000, 20000000};
    const double rotations[] = {0.0, 30.0, 135.0, 270.0, 359.5};
    const TPoint pixels[] = {{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}, {123, 456}, {650, 75}};
    for (double s : scales)
        for (double r : rotations) {
            // Each of the 30 pairs of scale and rotation is tried with the corners, the centre and
            // two pixels off the axes.
            Aim(s, Deg(10.66, 58.90), r);
            for (const TPoint& p : pixels) {
                GeoPoint g;
                ASSERT_TRUE(h.view.PointToGeo(&p, &g));
                TPoint back;
                ASSERT_TRUE(h.view.GeoToPoint(&g, &back));
                // One pixel of slack covers the rounding to an integer position and back to an
                // integer pixel.
                EXPECT_LE(std::abs(back.x - p.x), 1) << "scale " << s << " rotation " << r;
                EXPECT_LE(std::abs(back.y - p.y), 1) << "scale " << s << " rotation " << r;
            }
        }
}

TEST_F(ReadyView, RotationTurnsNorthAwayFromUp)
{
    const GeoPoint c = Deg(10.66, 58.90);
    Aim(50000, c, 90.0);
    // North of the centre: at 90 degrees, bearing 90 is up and north lies to the left.
    int x = 0, y = 0;
    ASSERT_EQ(h.view.GeoToScreenDeg(58.91, 10.66, &x, &y), S_OK);
    // Well left of the centre column and on about the same row: a step north has become a step to
    // the left.
    EXPECT_LT(x, 400 - 50);
    EXPECT_NEAR(y, 300, 2);
}

TEST_F(ReadyView, ScreenRectangleGivesItsExtent)
{
    Aim(50000, Deg(10.66, 58.90), 0.0);
    const TRect client{0, 0, 800, 600};
    GeoRect r;
    ASSERT_TRUE(h.view.ScreenRectToGeo(&client, &r));
    EXPECT_LT(r.west, Deg(10.66, 0).lon);
    EXPECT_GT(r.east, Deg(10.66, 0).lon);
    EXPECT_LT(r.south, Deg(0, 58.90).lat);
    EXPECT_GT(r.north, Deg(0, 58.90).lat);
}

struct ScaleCase {
    double given;
    double stored;
};

TEST_F(ReadyView, PutStateClampsTheScale)
{
    // Too small is raised to 25, too large cut to 500000000, and the fraction dropped: 12345.9
    // becomes 12345. NaN must end at the lower limit, although it compares false with both limits.
    const ScaleCase cases[] = {{0.5, 25}, {10, 25}, {12345.9, 12345}, {600000000, 500000000}, {NAN, 25}};
    const GeoPoint c = Deg(10.66, 58.90);
    // Must come before the loop: fitting the world would cap the largest case below 500000000.
    h.view.SetViewLimits(0, 25, 500000000, 0); // without fitting the world into the window
    for (const ScaleCase& k : cases) {
        h.view.PutState(k.given, c.lon, c.lat, 0.0, 0);
        double s = 0;
        h.view.GetState(&s, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(s, k.stored) << k.given;
    }
}

TEST_F(ReadyView, PutStateNormalisesRotationAndCapsTheSelectionScale)
{
    const GeoPoint c = Deg(10.66, 0.0);
    h.view.PutState(50000, c.lon, c.lat, -90.0, 0);
    double r = 0;
    std::uint32_t sel = 1;
    h.view.GetState(nullptr, nullptr, nullptr, &r, &sel);
    // -90 is brought into the range from 0 up to 360 by adding a full turn. The selection scale of
    // 0 stays 0 at this view scale.
    EXPECT_EQ(r, 270.0);
    EXPECT_EQ(sel, 0u);
    h.view.PutState(30000000, c.lon, c.lat, 0.0, 0);
    h.view.GetState(nullptr, nullptr, nullptr, nullptr, &sel);
    // A selection scale of 0 doesn't stay 0 at 1:30000000; it is set to 20000000.
    EXPECT_EQ(sel, 20000000u);
    h.view.SetOverviewLayer(true);
    // The overview layer has a lower cap, 7200002. The new rotation makes this a changed state, as
    // scale and centre are those of the call before.
    h.view.PutState(30000000, c.lon, c.lat, 10.0, 0);
    h.view.GetState(nullptr, nullptr, nullptr, nullptr, &sel);
    EXPECT_EQ(sel, 7200002u);
}

TEST_F(ReadyView, SetRotationRefusesOutOfRange)
{
    // The limits are uneven in result: 360 is refused outright, while -360 is accepted and stored
    // as 0.
    EXPECT_FALSE(h.view.SetRotation(360.0));
    EXPECT_TRUE(h.view.SetRotation(-360.0));
    double r = 1;
    h.view.GetState(nullptr, nullptr, nullptr, &r, nullptr);
    EXPECT_EQ(r, 0.0);
}

TEST_F(ReadyView, UnchangedStateAndCentreRequestNoPicture)
{
    double s, r;
    std::int32_t lon, lat;
    std::uint32_t sel;
    h.view.GetState(&s, &lon, &lat, &r, &sel);
    // The update counter shows whether a picture was requested. It must stand still when the same
    // values are put back, though PutState reports S_OK and SetCentre false.
    const int before = h.view.UpdateCount();
    EXPECT_EQ(h.view.PutState(s, lon, lat, r, sel), S_OK);
    const GeoPoint same{lon, lat};
    EXPECT_FALSE(h.view.SetCentre(&same));
    EXPECT_EQ(h.view.UpdateCount(), before);
    const GeoPoint moved{lon + 1000, lat};
    EXPECT_TRUE(h.view.SetCentre(&moved));
}

TEST(MapViewProjection, SettersRefuseAViewThatIsNotReady)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    const GeoPoint c{};
    // Init alone isn't enough for the setters; the view must be attached as well. GetScale answers
    // 0 in this state instead of a stored scale.
    EXPECT_FALSE(h.view.SetCentre(&c));
    EXPECT_FALSE(h.view.SetScale(1000, 0));
    EXPECT_EQ(h.view.GetScale(), 0.0);
    EXPECT_FALSE(h.view.SetRotation(10));
}

TEST_F(ReadyView, DisplayCategoryIsClamped)
{
    // Out-of-range categories are moved to the nearest end of 0 to 2, not refused.
    h.view.PutDisplay(7);
    EXPECT_EQ(h.view.DisplayCategory(), 2);
    h.view.PutDisplay(-3);
    EXPECT_EQ(h.view.DisplayCategory(), 0);
}

TEST_F(ReadyView, ScreenGeometrySetsSquarePixelsOfTheHorizontalDensity)
{
    // 19 inch 4:3 at 1600 x 1200: 0.38608 m wide, 4144.2 pixels per metre.
    ASSERT_TRUE(h.view.SetScreenGeometry(19.0, 4.0, 3.0, 1600, 1200));
    // The width is 19 x 4/5 = 15.2 inches, or 0.38608 m, and 1600 / 0.38608 = 4144.2 is cut to
    // 4144. The same figure goes to both axes.
    EXPECT_EQ(h.view.pixelsPerMetreX, 4144);
    EXPECT_EQ(h.view.pixelsPerMetreY, 4144);
}

TEST(MapViewProjection, DefaultDisplaySettings)
{
    TMapDisplaySettings s;
    // Fills the whole structure; parameter 3 stands for those whose default is zero.
    MapView::GetDefaultDisplaySettings(&s);
    EXPECT_EQ(s.Param(1), 30.0);
    EXPECT_EQ(s.Param(23), 2.0);
    EXPECT_EQ(s.Param(10), 2.0);
    EXPECT_EQ(s.Param(52), 401769.0);
    EXPECT_EQ(s.Param(88), 1.0);
    EXPECT_EQ(s.Param(3), 0.0);
}

TEST(MapViewProjection, WorldFitLimitsTheScaleToTheEquator)
{
    ViewHarness h(1600, 1000);
    ASSERT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    h.view.SetPixelDensity(5000, 5000); // s = 0.2 m of screen
    // A copy of the view's projection values, so clamping changes only the copy while the view
    // supplies window size and density.
    TGeoProjectionInit r = h.view;
    r.centre = {0, 0};
    r.scale = 300000000;
    MapView::ClampState(&h.view, &r);
    // The 1000 pixel height is 0.2 m at 5000 pixels per metre, and the equator of about 40075017 m
    // divided by 0.2 gives 200375083. A coarser scale would show more than the whole world.
    EXPECT_EQ(r.scale, 200375083);
    EXPECT_EQ(r.centre.lat, 0);
    r.centre = {0, 0};
    r.scale = 150000000;
    MapView::ClampState(&h.view, &r);
    // Below that limit, so the scale passes unchanged.
    EXPECT_EQ(r.scale, 150000000);
}
