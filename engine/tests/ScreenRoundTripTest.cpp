// Window pixels to positions and back through a viewport and a projection, as a chart view converts them.
#include "engine/tests/EngineObjects.h"

#include "platform/geodesy/GeoCover.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

constexpr std::int32_t kLat85 = 1014089500;

struct Window {
    std::int32_t width, height;
};

// A chart view's conversions: device points have their origin at the middle (half sizes shifted right by
// one bit) and y up.
class ScreenConverter {
public:
    ScreenConverter(IGeoProjection* p, IMapViewport* v, Window w)
        : p_(p), v_(v), hw_(w.width >> 1), hh_(w.height >> 1)
    {
    }

    bool ToGeo(std::int32_t x, std::int32_t y, GeoPoint* g, TMSPoint* map) const
    {
        const TMSPoint device{x - hw_, hh_ - y};
        return v_->DevToProj(&device, map, 1) == S_OK && p_->ProjToGeo(map, g, 1) == S_OK;
    }
    bool ToScreen(GeoPoint g, std::int32_t* x, std::int32_t* y) const
    {
        TMSPoint map;
        TMSPoint device;
        if (p_->GeoToProj(&g, &map, 1) != S_OK || v_->ProjToDev(&map, &device, 1) != S_OK)
            return false;
        *x = hw_ + device.x;
        *y = hh_ - device.y;
        return true;
    }

private:
    IGeoProjection* p_;
    IMapViewport* v_;
    std::int32_t hw_, hh_;
};

} // namespace

// Every pixel of the window that shows a part of the world (within the latitude limit and less than a
// world's width from the centre) comes back to itself within one pixel, at every scale a view can take.
// One exception: at the very largest scales an engine unit of latitude (about 9 mm) spans more than half a
// pixel, and a turn that is not a quarter turn rounds the map point once more on each way, so there a
// pixel may come back two pixels off.
TEST(ScreenRoundTrip, PixelToPositionToPixel)
{
    const std::int32_t scales[] = {25, 100, 1000, 35000, 250000, 3000000, 50000000, 500000000};
    const double lats[] = {0.0, 59.0, 84.9, -70.0};
    const double lons[] = {10.6436, 179.95};
    const double rotations[] = {0.0, 45.0, 180.0, 359.0};
    const Window windows[] = {{640, 480}, {1023, 767}, {1920, 1080}};
    const std::int32_t densities[] = {3780, 5929};
    for (std::int32_t density : densities) {
        for (std::int32_t scale : scales) {
            for (double lat : lats) {
                for (double lon : lons) {
                    auto p = NewProjection();
                    const TGeoProjectionInit s = State(scale, lon, lat, density);
                    ASSERT_EQ(p->PutInit(&s), S_OK);
                    // Half the world's width in map units (held at the limit when larger).
                    const std::int32_t halfWorld =
                        std::abs(Project(p.Get(), {s.centre.lon + INT_MIN, s.centre.lat}).x);
                    for (double rotation : rotations) {
                        auto v = NewViewport();
                        ASSERT_EQ(v->SetRotation(rotation), S_OK);
                        for (const Window& w : windows) {
                            SCOPED_TRACE(testing::Message() << "1:" << scale << " at " << lat << "," << lon
                                                            << " rot " << rotation << " " << w.width << "x"
                                                            << w.height << " " << density << " px/m");
                            const ScreenConverter screen(p.Get(), v.Get(), w);
                            const double unitPixels = 0.0093 * density / scale;
                            const bool quarterTurn = std::fmod(rotation, 90.0) == 0.0;
                            const std::int32_t tolerance = !quarterTurn && unitPixels > 0.5 ? 2 : 1;
                            int tried = 0;
                            for (int i = 0; i <= 17; ++i) {
                                for (int j = 0; j <= 12; ++j) {
                                    // A grid over the window, and its centre pixel.
                                    const std::int32_t x = i == 17 ? w.width >> 1 : (w.width - 1) * i / 16;
                                    const std::int32_t y = i == 17 ? w.height >> 1 : (w.height - 1) * j / 12;
                                    GeoPoint g;
                                    TMSPoint map;
                                    ASSERT_TRUE(screen.ToGeo(x, y, &g, &map));
                                    if (std::abs(g.lat) >= kLat85 || std::abs(map.x) >= halfWorld - 2)
                                        continue; // beyond the edge of the world
                                    std::int32_t bx = 0, by = 0;
                                    ASSERT_TRUE(screen.ToScreen(g, &bx, &by));
                                    EXPECT_LE(std::abs(bx - x), tolerance)
                                        << x << "," << y << " -> " << bx << "," << by;
                                    EXPECT_LE(std::abs(by - y), tolerance)
                                        << x << "," << y << " -> " << bx << "," << by;
                                    ++tried;
                                }
                            }
                            EXPECT_GT(tried, 0);
                        }
                    }
                }
            }
        }
    }
}

TEST(ScreenRoundTrip, CentreOfTheWindowIsTheCentre)
{
    struct Case {
        Window w;
        std::int32_t cx, cy; // client pixel of the centre
    } cases[] = {{{1023, 767}, 511, 383}, {{1920, 1080}, 960, 540}, {{1, 1}, 0, 0}};
    for (const Case& c : cases) {
        for (double rotation : {0.0, 33.0, 270.0}) {
            auto p = NewProjection();
            auto v = NewViewport();
            const TGeoProjectionInit s = State(35000, 10.6436, 59.0951);
            ASSERT_EQ(p->PutInit(&s), S_OK);
            ASSERT_EQ(v->SetRotation(rotation), S_OK);
            const ScreenConverter screen(p.Get(), v.Get(), c.w);
            GeoPoint g;
            TMSPoint map;
            ASSERT_TRUE(screen.ToGeo(c.cx, c.cy, &g, &map));
            EXPECT_EQ(g, s.centre);
            std::int32_t x = -1, y = -1;
            ASSERT_TRUE(screen.ToScreen(s.centre, &x, &y));
            EXPECT_EQ(x, c.cx);
            EXPECT_EQ(y, c.cy);
        }
    }
}

// A window rectangle, possibly rotated, turned into a geographic rectangle (viewport rectangle transform,
// then projection rectangle transform) holds the positions of every pixel of the window.
TEST(ScreenRoundTrip, WindowRectangleHoldsItsPixels)
{
    const Window w{1280, 800};
    const std::int32_t hw = w.width >> 1, hh = w.height >> 1;
    struct Case {
        TGeoProjectionInit state;
        double rotation;
    } cases[] = {
        {State(35000, 10.6436, 59.0951), 0.0}, {State(35000, 10.6436, 59.0951), 30.0},
        {State(1000000, 179.9, -70.0), 135.0}, {State(2000, -5.0, 84.9), 359.0},
        {State(20000000, 0.0, 0.0), 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto p = NewProjection();
        auto v = NewViewport();
        ASSERT_EQ(p->PutInit(&c.state), S_OK);
        ASSERT_EQ(v->SetRotation(c.rotation), S_OK);
        const TMSRect device{0 - hw, hh - 0, w.width - hw, hh - w.height};
        TMSRect map;
        ASSERT_EQ(v->DevRectToProj(&device, &map, 1), S_OK);
        GeoRect g;
        ASSERT_EQ(p->ProjRectToGeo(&map, &g, 1), S_OK);
        const ScreenConverter screen(p.Get(), v.Get(), w);
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
                GeoPoint pos;
                TMSPoint m;
                ASSERT_TRUE(screen.ToGeo(w.width * i / 8, w.height * j / 8, &pos, &m));
                EXPECT_TRUE(cross__GeoPoint_GeoRect(&pos, &g)) << i << "," << j;
            }
        }
    }
}
