// Viewport: rotation of points and rectangles between map and window coordinates, pixel density, bad input.
#include "engine/tests/EngineObjects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// NaN and the infinities are the values the rotation and density setters have to refuse without
// changing what they hold.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Converts a single point into a separate output. In-place conversion and arrays are tested on
// their own below.
TMSPoint ToDevice(IMapViewport* v, TMSPoint p)
{
    TMSPoint out{};
    EXPECT_EQ(v->ProjToDev(&p, &out, 1), S_OK);
    return out;
}

TMSPoint ToMap(IMapViewport* v, TMSPoint p)
{
    TMSPoint out{};
    EXPECT_EQ(v->DevToProj(&p, &out, 1), S_OK);
    return out;
}

// Uses min and max because the rectangles come with top above bottom or the other way round. Edges
// count as inside.
bool InRect(const TMSRect& r, TMSPoint p)
{
    return p.x >= std::min(r.left, r.right) && p.x <= std::max(r.left, r.right) &&
           p.y >= std::min(r.top, r.bottom) && p.y <= std::max(r.top, r.bottom);
}

} // namespace

TEST(MapViewport, RotationIsKeptAsGiven)
{
    auto v = NewViewport();
    // A start value that differs from the expected 0, so the check proves that GetRotation wrote
    // it.
    double r = -1.0;
    ASSERT_EQ(v->GetRotation(&r), S_OK);
    EXPECT_EQ(r, 0.0);
    // The rows run in order on one viewport: the three refused values must leave the 720 set by
    // the row before them, so rows cannot be moved freely. Angles are kept unreduced, so 720 and
    // -90 read back as they were set.
    struct Case {
        double set;
        HRESULT hr;
        double kept;
    } cases[] = {
        {45.0, S_OK, 45.0},           {359.5, S_OK, 359.5},
        {-90.0, S_OK, -90.0},         {720.0, S_OK, 720.0},
        {kNaN, E_INVALIDARG, 720.0},  {kInf, E_INVALIDARG, 720.0},
        {-kInf, E_INVALIDARG, 720.0}, {0.0, S_OK, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v->SetRotation(c.set), c.hr) << c.set;
        ASSERT_EQ(v->GetRotation(&r), S_OK);
        EXPECT_EQ(r, c.kept) << c.set;
    }
    EXPECT_EQ(v->GetRotation(nullptr), E_POINTER);
}

// The rotation is the bearing shown at the top of the window: north turns anticlockwise by it.
TEST(MapViewport, NorthTurnsAnticlockwiseByTheRotation)
{
    // Device y grows upwards here: unrotated, north is (0, 1000). At 45 degrees both parts are
    // 1000 × 0.7071, rounded to 707. At 359 degrees north leans right by 1000 × sin 1° = 17.45,
    // rounded to 17. 450 acts like 90.
    struct Case {
        double rotation;
        TMSPoint north; // device position of the map point 1000 north of the centre
    } cases[] = {
        {0.0, {0, 1000}},   {90.0, {-1000, 0}},  {180.0, {0, -1000}}, {270.0, {1000, 0}},
        {-90.0, {1000, 0}}, {45.0, {-707, 707}}, {359.0, {17, 1000}}, {450.0, {-1000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto v = NewViewport();
        ASSERT_EQ(v->SetRotation(c.rotation), S_OK);
        EXPECT_EQ(ToDevice(v.Get(), {0, 1000}), c.north);
        // The way back starts from the rounded point and must still land on 1000: at 45 degrees,
        // 707 × √2 is 999.8, which rounds up to it.
        EXPECT_EQ(ToMap(v.Get(), c.north), (TMSPoint{0, 1000}));
        EXPECT_EQ(ToDevice(v.Get(), {0, 0}), (TMSPoint{0, 0}));
    }
}

TEST(MapViewport, PointsGoThereAndBack)
{
    const double rotations[] = {0.0, 90.0, 180.0, 270.0, 45.0, 359.0, 12.345};
    const TMSPoint points[] = {{0, 0}, {1, 0}, {0, -1}, {959, 539}, {-960, -540}, {12345, -678}, {-1, 1}};
    for (double r : rotations) {
        auto v = NewViewport();
        ASSERT_EQ(v->SetRotation(r), S_OK);
        // True for 0, 90, 180 and 270, where the sine and cosine are 0 or ±1 and rounding loses
        // nothing.
        const bool quarter = std::fmod(r, 90.0) == 0.0;
        for (const TMSPoint& p : points) {
            const TMSPoint back = ToMap(v.Get(), ToDevice(v.Get(), p));
            if (quarter) {
                EXPECT_EQ(back, p) << r; // quarter turns move whole pixels exactly
            } else {
                // The first rounding moves a coordinate by up to half a pixel. Turned back, that
                // is at most 0.5 × √2 = 0.71, and the second rounding can make it a whole pixel
                // but not two.
                EXPECT_LE(std::abs(back.x - p.x), 1) << r;
                EXPECT_LE(std::abs(back.y - p.y), 1) << r;
            }
        }
        // Arrays, in place.
        TMSPoint arr[3] = {points[3], points[4], points[5]};
        // Source and destination are the same array, so both coordinates of a point must be read
        // before either is written.
        ASSERT_EQ(v->ProjToDev(arr, arr, 3), S_OK);
        EXPECT_EQ(arr[1], ToDevice(v.Get(), points[4]));
    }
}

TEST(MapViewport, RectanglesBoundTheRotatedRectangle)
{
    // At 90 degrees the 200 by 100 rectangle becomes 100 by 200. At 45 degrees the corners lie 100
    // × √2 = 141.4 from the centre along the axes and the bounds are 142, rounded outwards so that
    // they still contain the corners. The first two rows differ in the order of top and bottom,
    // which the result has to keep.
    struct Case {
        double rotation;
        TMSRect device;
        TMSRect map; // expected bounds, corners in the order given
    } cases[] = {
        {0.0, {-960, 540, 960, -540}, {-960, 540, 960, -540}},
        {0.0, {-960, -540, 960, 540}, {-960, -540, 960, 540}},
        {90.0, {-100, 50, 100, -50}, {-50, 100, 50, -100}},
        {180.0, {10, 20, 30, 40}, {-30, -40, -10, -20}},
        {45.0, {-100, 100, 100, -100}, {-142, 142, 142, -142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto v = NewViewport();
        ASSERT_EQ(v->SetRotation(c.rotation), S_OK);
        TMSRect map;
        ASSERT_EQ(v->DevRectToProj(&c.device, &map, 1), S_OK);
        EXPECT_EQ(map, c.map);
        TMSRect same;
        // LogicalRectTransform in this direction has to agree exactly with DevRectToProj.
        ASSERT_EQ(v->LogicalRectTransform(&c.device, &same, 1, kLogicalToProj), S_OK);
        EXPECT_EQ(same, map);
        // Every corner of the device rectangle lies in the map bounds.
        for (TMSPoint corner :
             {TMSPoint{c.device.left, c.device.top}, TMSPoint{c.device.right, c.device.top},
              TMSPoint{c.device.right, c.device.bottom}, TMSPoint{c.device.left, c.device.bottom}})
            EXPECT_TRUE(InRect(map, ToMap(v.Get(), corner)));
        // And back: the device bounds of the map bounds hold the device rectangle.
        TMSRect device;
        ASSERT_EQ(v->LogicalRectTransform(&map, &device, 1, kProjToLogical), S_OK);
        // Contained, not equal: bounds taken twice grow. At 45 degrees the 142 from the first step
        // becomes about 201 in the second, around an original of 100.
        EXPECT_TRUE(InRect(device, {c.device.left, c.device.top}));
        EXPECT_TRUE(InRect(device, {c.device.right, c.device.bottom}));
        // In place.
        TMSRect inPlace = c.device;
        ASSERT_EQ(v->DevRectToProj(&inPlace, &inPlace, 1), S_OK);
        EXPECT_EQ(inPlace, map);
    }
    auto v = NewViewport();
    TMSRect r{};
    // 2 is refused as a direction, although the pointers and the count are valid.
    EXPECT_EQ(v->LogicalRectTransform(&r, &r, 1, 2), E_INVALIDARG);
}

// With pixels that are not square the turn is made in metres: a horizontal run of pixels turned a quarter
// becomes a vertical run of the same length on the ground.
TEST(MapViewport, PixelDensityKeepsTurnsTrue)
{
    auto v = NewViewport();
    ASSERT_EQ(v->SetRotation(90.0), S_OK);
    // Horizontal density first, then vertical, in pixels per metre.
    ASSERT_EQ(v->SetPixelDensity(4000.0, 2000.0), S_OK);
    // 100 horizontal pixels = 25 mm = 50 vertical pixels; at rotation 90 the right of the window is south.
    EXPECT_EQ(ToMap(v.Get(), {100, 0}), (TMSPoint{0, -50}));
    // The same turn in the other direction: 50 vertical pixels are again 25 mm, so 100 horizontal
    // ones.
    EXPECT_EQ(ToDevice(v.Get(), {0, -50}), (TMSPoint{100, 0}));
    // Unrotated, nothing changes.
    ASSERT_EQ(v->SetRotation(0.0), S_OK);
    EXPECT_EQ(ToMap(v.Get(), {123, -45}), (TMSPoint{123, -45}));

    // Covers zero, negative, NaN, infinite and oversized values, with the bad value in either
    // argument. The rotation is set back to 90 first, since at 0 the density has no effect and an
    // unwanted change would not show.
    struct Case {
        double h, v;
    } bad[] = {{0.0, 3780.0}, {3780.0, -1.0}, {kNaN, 3780.0}, {3780.0, kInf}, {1e8, 3780.0}};
    ASSERT_EQ(v->SetRotation(90.0), S_OK);
    for (const Case& c : bad) {
        EXPECT_EQ(v->SetPixelDensity(c.h, c.v), E_INVALIDARG) << c.h << " " << c.v;
        EXPECT_EQ(ToMap(v.Get(), {100, 0}), (TMSPoint{0, -50})); // unchanged
    }
    ASSERT_EQ(v->SetPixelDensity(3780.0, 3780.0), S_OK);
    // With equal densities the same turn keeps the pixel count, 100 to 100, which shows that the
    // new density took effect.
    EXPECT_EQ(ToMap(v.Get(), {100, 0}), (TMSPoint{0, -100}));
}

TEST(MapViewport, BadArraysAndHugeValues)
{
    auto v = NewViewport();
    // A slanted angle mixes the two coordinates, so large inputs give results larger than either
    // input.
    ASSERT_EQ(v->SetRotation(45.0), S_OK);
    TMSPoint p{};
    TMSRect r{};
    EXPECT_EQ(v->DevToProj(nullptr, &p, 1), E_POINTER);
    EXPECT_EQ(v->ProjToDev(&p, nullptr, 1), E_POINTER);
    EXPECT_EQ(v->DevRectToProj(nullptr, &r, 1), E_POINTER);
    EXPECT_EQ(v->DevToProj(&p, &p, -1), E_INVALIDARG);
    EXPECT_EQ(v->LogicalRectTransform(&r, &r, -1, kLogicalToProj), E_INVALIDARG);
    // With a count of zero nothing is read or written, so null arrays are accepted.
    EXPECT_EQ(v->DevToProj(nullptr, nullptr, 0), S_OK);
    // At 45 degrees INT_MAX in both coordinates gives about 3.04e9 on one axis, beyond 32 bits.
    // The result must be limited before it is turned into an integer.
    for (TMSPoint q : {TMSPoint{INT_MAX, INT_MAX}, TMSPoint{INT_MIN, INT_MAX}, TMSPoint{INT_MIN, INT_MIN}}) {
        const TMSPoint d = ToDevice(v.Get(), q);
        EXPECT_LE(std::abs(d.x), kMapCoordinateLimit);
        EXPECT_LE(std::abs(d.y), kMapCoordinateLimit);
    }
    // Limited on each side, and the corner order is kept: top stays the larger value, as in the
    // input.
    const TMSRect huge{INT_MIN, INT_MAX, INT_MAX, INT_MIN};
    ASSERT_EQ(v->DevRectToProj(&huge, &r, 1), S_OK);
    EXPECT_EQ(
        r, (TMSRect{-kMapCoordinateLimit, kMapCoordinateLimit, kMapCoordinateLimit, -kMapCoordinateLimit}));
}

TEST(MapViewport, InterfacesAndReferences)
{
    // Starts non-null to show that a failed creation clears the output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateMapViewport(IID_IGeoProjection, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CreateMapViewport(IID_IMapViewport, nullptr), E_POINTER);
    RefPtr<IUnknown> unknown;
    ASSERT_EQ(CreateMapViewport(IID_IUnknown, unknown.PutVoid()), S_OK);
    auto viewport = unknown.As<IMapViewport>(IID_IMapViewport);
    ASSERT_TRUE(viewport);
    // COM identity: the IUnknown reached through any interface of an object is the same pointer.
    EXPECT_EQ(static_cast<IUnknown*>(viewport.Get()), unknown.Get());
    // `unknown` and `viewport` hold one reference each on a shared count, so AddRef makes 3 and
    // Release brings it back to 2.
    EXPECT_EQ(unknown->AddRef(), 3u);
    EXPECT_EQ(unknown->Release(), 2u);
}

// The rotation the drawing code turns lines with gives the points ProjToDev gives, for turns, pixel
// densities and points up to the coordinate limit; another implementation has none.
TEST(MapViewport, RotationForLinesMatchesProjToDev)
{
    EXPECT_FALSE(ViewportRotation(nullptr));
    auto v = NewViewport();
    for (const double degrees : {0.0, 30.0, -123.4, 270.0})
        for (const double vertical : {3780.0, 4100.0}) {
            ASSERT_EQ(v->SetPixelDensity(3780.0, vertical), S_OK);
            ASSERT_EQ(v->SetRotation(degrees), S_OK);
            const std::optional<projmath::Rotation> rotation = ViewportRotation(v.Get());
            ASSERT_TRUE(rotation);
            // The limit corners are put in by hand because the generated points stay within -20000
            // to 19999.
            std::vector<TMSPoint> points = {{0, 0},
                                            {kMapCoordinateLimit, -kMapCoordinateLimit},
                                            {-kMapCoordinateLimit, kMapCoordinateLimit}};
            // A fixed seed with unsigned arithmetic, which wraps by definition, gives the same
            // points in each run, so a reported index can be reproduced.
            std::uint32_t seed = 7;
            for (int i = 0; i < 3000; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const std::int32_t x = static_cast<std::int32_t>(seed % 40000u) - 20000;
                seed = seed * 1664525u + 1013904223u;
                points.push_back({x, static_cast<std::int32_t>(seed % 40000u) - 20000});
            }
            std::vector<TMSPoint> expected(points.size());
            // The batch conversion is the reference the separately obtained rotation is measured
            // against.
            ASSERT_EQ(v->ProjToDev(points.data(), expected.data(), static_cast<std::int32_t>(points.size())),
                      S_OK);
            for (std::size_t i = 0; i < points.size(); ++i) {
                const TMSPoint got = DevicePoint(*rotation, points[i]);
                // Exact equality with no pixel of tolerance, so lines and points drawn for the
                // same place meet. ASSERT stops at the first mismatch, and the message gives the
                // angle and the index.
                ASSERT_EQ(got.x, expected[i].x) << degrees << " " << i;
                ASSERT_EQ(got.y, expected[i].y) << degrees << " " << i;
            }
        }
}
