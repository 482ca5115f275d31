// Map projection: state, centre, scale against geodesic distances, rectangles, the seam and bad input.
#include "engine/render/ProjectionMath.h"
#include "engine/tests/EngineObjects.h"

#include "platform/geodesy/GeoCover.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Angles are integers with 0x40000000 for 90 degrees, so 85 degrees is 0x40000000 * 85 / 90 =
// 1014089500.4, cut to a whole number.
constexpr std::int32_t kLat85 = 1014089500; // 85 degrees

// Converts to double before subtracting, since the difference of two far apart int coordinates
// could overflow.
double Length(TMSPoint a, TMSPoint b)
{
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// Mercator's point scale at a latitude, relative to the equator.
double PointScale(double latDeg)
{
    // Flattening of the WGS 84 ellipsoid; e2 is the squared eccentricity that follows from it.
    const double f = 1.0 / 298.257223563;
    const double e2 = f * (2.0 - f);
    const double phi = latDeg * std::numbers::pi / 180.0;
    const double s = std::sin(phi);
    // Gives 1 at the equator and about 1.995 at 60 degrees, where a sphere would give exactly 2.
    // It grows without bound towards the poles.
    return std::sqrt(1.0 - e2 * s * s) / std::cos(phi);
}

// Extents checked here can run across 180 degrees with west greater than east, so plain
// comparisons of the edges would not do.
bool Inside(const GeoRect& r, GeoPoint p)
{
    return cross__GeoPoint_GeoRect(&p, &r);
}

} // namespace

// A projection has to be usable before any PutInit: it answers the default state and already
// projects that state's centre to the origin.
TEST(GeoProjection, NewObjectAnswersTheDefaultState)
{
    auto p = NewProjection();
    TGeoProjectionInit init;
    ASSERT_EQ(p->GetInit(&init), S_OK);
    EXPECT_EQ(init, DefaultProjectionInit());
    EXPECT_EQ(init.extent1, 2000);
    EXPECT_EQ(init.extent2, 2000);
    EXPECT_EQ(Project(p.Get(), init.centre), (TMSPoint{0, 0}));
    EXPECT_EQ(p->GetInit(nullptr), E_POINTER);
    EXPECT_EQ(p->PutInit(nullptr), E_POINTER);
}

// Each row puts a valid state first and then its own. A refused state must leave the first one
// whole, and an accepted one must read back unchanged except for a latitude held at 85 degrees.
TEST(GeoProjection, PutInitKeepsValidStatesAndRefusesOthers)
{
    const TGeoProjectionInit good = State(35000, 10.6436, 59.0951);
    struct Case {
        const char* name;
        TGeoProjectionInit in;
        HRESULT hr;
        TGeoProjectionInit kept; // GetInit afterwards
    };
    TGeoProjectionInit extents = good;
    // Values that make no sense as sizes, to show that the extent words are stored without a
    // check.
    extents.extent1 = 7;
    extents.extent2 = -3;
    TGeoProjectionInit north = good;
    north.centre.lat = deg2nrm(89.0);
    TGeoProjectionInit northKept = north;
    northKept.centre.lat = kLat85;
    TGeoProjectionInit south = good;
    // This is -90 degrees, where Mercator's y is infinite, so the centre cannot be kept there.
    south.centre.lat = -0x40000000;
    TGeoProjectionInit southKept = south;
    southKept.centre.lat = -kLat85;
    TGeoProjectionInit junkLat = good;
    // Nearly 180 degrees of latitude, beyond the pole. It is held at 85 like 89 degrees is, not
    // refused.
    junkLat.centre.lat = INT_MAX;
    TGeoProjectionInit junkLatKept = junkLat;
    junkLatKept.centre.lat = kLat85;
    TGeoProjectionInit nonSquare = good;
    nonSquare.pixelsPerMetreY = 2500;
    // Applies one change to a copy of the valid state, so rows cannot affect each other.
    const auto with = [&](auto change) {
        TGeoProjectionInit r = good;
        change(r);
        return r;
    };
    // The rows sit on both sides of each bound: scale 0 is refused and 1 accepted, density
    // kMaxPixelsPerMetre is accepted and one more refused.
    const Case cases[] = {
        {"valid", good, S_OK, good},
        {"extent words kept as given", extents, S_OK, extents},
        {"non-square pixels", nonSquare, S_OK, nonSquare},
        {"centre beyond 85 N held at 85", north, S_OK, northKept},
        {"south pole held at 85 S", south, S_OK, southKept},
        {"latitude out of range held at 85", junkLat, S_OK, junkLatKept},
        {"largest scale", with([](auto& r) { r.scale = 1; }), S_OK, with([](auto& r) { r.scale = 1; })},
        {"huge scale", with([](auto& r) { r.scale = INT_MAX; }), S_OK,
         with([](auto& r) { r.scale = INT_MAX; })},
        {"scale 0", with([](auto& r) { r.scale = 0; }), E_INVALIDARG, good},
        {"negative scale", with([](auto& r) { r.scale = -35000; }), E_INVALIDARG, good},
        {"no horizontal density", with([](auto& r) { r.pixelsPerMetreX = 0; }), E_INVALIDARG, good},
        {"negative vertical density", with([](auto& r) { r.pixelsPerMetreY = -1; }), E_INVALIDARG, good},
        {"density too high", with([](auto& r) { r.pixelsPerMetreX = kMaxPixelsPerMetre + 1; }), E_INVALIDARG,
         good},
        {"highest density", with([](auto& r) { r.pixelsPerMetreY = kMaxPixelsPerMetre; }), S_OK,
         with([](auto& r) { r.pixelsPerMetreY = kMaxPixelsPerMetre; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewProjection();
        // Without this first put, a refused state would leave the default behind and the
        // comparison with the valid state would fail.
        ASSERT_EQ(p->PutInit(&good), S_OK);
        EXPECT_EQ(p->PutInit(&c.in), c.hr);
        TGeoProjectionInit back;
        ASSERT_EQ(p->GetInit(&back), S_OK);
        EXPECT_EQ(back, c.kept);
        // Whatever was put, the centre kept is the middle of the picture.
        EXPECT_EQ(Project(p.Get(), back.centre), (TMSPoint{0, 0}));
    }
}

// Covers centres at and near 180 degrees, close to the latitude limit, and scales from 1:25 to
// 1:500,000,000.
TEST(GeoProjection, CentreIsTheOriginBothWays)
{
    const TGeoProjectionInit states[] = {
        State(25, 0.0, 0.0),       State(35000, 10.6436, 59.0951), State(1000000, -70.5, -70.0),
        State(35000, 180.0, 84.9), State(500000000, -179.99, 0.0), State(12345, 123.456, -33.3, 5929),
    };
    for (const TGeoProjectionInit& s : states) {
        SCOPED_TRACE(s.scale);
        auto p = NewProjection();
        ASSERT_EQ(p->PutInit(&s), S_OK);
        EXPECT_EQ(Project(p.Get(), s.centre), (TMSPoint{0, 0}));
        // Exact equality: the round trip must return the same integers, with no drift of even one
        // unit.
        EXPECT_EQ(Unproject(p.Get(), {0, 0}), s.centre);
    }
}

// Screen lengths match geodesic lengths at the true scale of the centre, within Mercator's change of scale
// over the line; directions match rhumb-line bearings (straight lines in Mercator).
// The isometric latitude against its textbook form in long double, pole to pole: a ten-millionth of a
// pixel at 1:25 (the largest scale a view takes) is about 1e-14.
TEST(GeoProjection, IsometricLatitudeIsExactPoleToPole)
{
    const long double f = 1.0L / 298.257223563L;
    const long double e = std::sqrt(f * (2.0L - f));
    const long double pi = std::numbers::pi_v<long double>;
    // Counts hundredths of a degree, so it runs from -89.99 in steps of 0.07 and stops just short
    // of 90. The poles themselves are left out because the value is infinite there.
    for (int i = -8999; i <= 8999; i += 7) {
        // The angle is rounded to double first and the reference is computed from that rounded
        // value. Otherwise the rounding of the input would count as an error of the function, most
        // of all near the poles, where the curve is steep.
        const double phiDouble = static_cast<double>(i / 100.0L * pi / 180.0L);
        const long double phi = phiDouble;
        const long double es = e * std::sin(phi);
        const long double expected =
            std::log(std::tan(pi / 4 + phi / 2) * std::pow((1 - es) / (1 + es), e / 2));
        // The tolerance is absolute for values up to 1 and relative above. At 89.99 degrees the
        // value is about 9.3, which allows about 9.3e-14.
        EXPECT_NEAR(projmath::IsometricLatitude(phiDouble), static_cast<double>(expected),
                    1e-14 * std::max(1.0L, std::fabs(expected)))
            << i / 100.0 << " degrees";
    }
}

// Each line starts at the centre of the view, which projects to (0, 0), so the projected end point
// alone gives both its length and its direction.
TEST(GeoProjection, ScreenDistancesAndBearingsMatchTheGround)
{
    const double lats[] = {0.0, 30.0, 59.0, -70.0, 84.9};
    const std::int32_t scales[] = {500, 35000, 1000000};
    const double bearings[] = {0.0, 45.0, 90.0, 135.0, 200.0, 300.0};
    const std::int32_t ppm = 3780;
    const double pixels = 300.0; // length of each test line on the screen
    for (double lat : lats) {
        for (std::int32_t scale : scales) {
            auto p = NewProjection();
            const TGeoProjectionInit s = State(scale, 10.0, lat, ppm);
            ASSERT_EQ(p->PutInit(&s), S_OK);
            // Ground length that fills 300 pixels: at 1:35000 it is 300 / 3780 * 35000 = 2778 m,
            // or 1.5 nautical miles, the unit the geodesic functions take.
            const double metres = pixels / ppm * scale;
            for (double bearing : bearings) {
                SCOPED_TRACE(testing::Message()
                             << "lat " << lat << " scale " << scale << " bearing " << bearing);
                GeoPoint end;
                ASSERT_EQ(DirPosComputation(&s.centre, &end, deg2rad(bearing), metres / 1852.0, 0), 0);
                // Happens for northward lines from 84.9 degrees: at 1:1,000,000 the line is 79 km
                // long and would end near 85.6 degrees.
                if (std::fabs(nrm2deg(end.lat)) >= 85.0)
                    continue; // the projection stops at 85 degrees
                const TMSPoint m = Project(p.Get(), end);
                const double ground = Length({0, 0}, m) / ppm * scale;
                // The view is true to scale at its centre only. The ratio of the point scales at
                // both ends bounds how much Mercator stretches or shrinks the line between them.
                const double scaleError = std::fabs(PointScale(nrm2deg(end.lat)) / PointScale(lat) - 1.0);
                // Adds one pixel in 300 for rounding to whole map units and a small margin to the
                // change of scale.
                EXPECT_NEAR(ground / metres, 1.0, scaleError + 1.0 / pixels + 1e-4);

                // The end point has to be computed again along the rhumb line, since a geodesic
                // with the same starting bearing is not straight on the map.
                GeoPoint rhumbEnd;
                ASSERT_EQ(RL_DirPosComputation(&s.centre, &rhumbEnd, deg2rad(bearing), metres / 1852.0), 0);
                const TMSPoint r = Project(p.Get(), rhumbEnd);
                // x comes first because bearings run clockwise from north: a point due east, with
                // y = 0, gives 90 degrees.
                double shown =
                    std::atan2(static_cast<double>(r.x), static_cast<double>(r.y)) * 180.0 / std::numbers::pi;
                // atan2 answers from -180 to 180, so bearing 300 first appears as -60.
                if (shown < 0)
                    shown += 360.0;
                double diff = std::fabs(shown - bearing);
                // Takes the short way round, so 359.9 against 0 counts as 0.1 degrees and not
                // 359.9.
                diff = std::min(diff, 360.0 - diff);
                // Half a pixel of rounding on each axis turns a line of 300 pixels by up to about
                // 0.14 degrees.
                EXPECT_LT(diff, 0.3) << "shown " << shown;
            }
        }
    }
}

// A view centred near 180 degrees sees both sides of it as one picture; the seam lies opposite the centre.
TEST(GeoProjection, LongitudesWrapAroundTheCentre)
{
    // The centres lie on both sides of 180 degrees and on it, with a centre at 0 whose positions
    // reach almost to the seam on either side.
    struct Case {
        double centre;
        std::vector<double> lons; // west to east as seen from the centre
    } cases[] = {
        {179.9, {179.5, 179.9, 179.99, -179.99, -179.5}},
        {-179.95, {179.0, 179.99, -179.95, -179.0}},
        {180.0, {179.0, -180.0, -179.0}},
        {0.0, {-179.0, -1.0, 0.0, 1.0, 179.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        auto p = NewProjection();
        const TGeoProjectionInit s = State(1000000, c.centre, 20.0);
        ASSERT_EQ(p->PutInit(&s), S_OK);
        // 100 degrees east, wrapped across 180 (plain integer addition would overflow there).
        const double perDegree = Project(p.Get(), {deg2nrm(c.centre + 100.0), s.centre.lat}).x / 100.0;
        for (double lon : c.lons) {
            const GeoPoint g{deg2nrm(lon), s.centre.lat};
            double east = lon - c.centre; // degrees east of the centre, taken the short way
            // Brings the difference into -180 to 180: from centre 179.9 to -179.99 it is -359.89,
            // which becomes 0.11 degrees east.
            east = std::remainder(east, 360.0);
            // The pixels per degree carry a rounding of half a pixel over 100 degrees, which grows
            // to 0.9 at 179 degrees. With the point's own half pixel that stays below 2.
            EXPECT_NEAR(Project(p.Get(), g).x, east * perDegree, 2.0) << lon;
            // Back within a pixel's worth of longitude.
            const GeoPoint back = Unproject(p.Get(), Project(p.Get(), g));
            // Unsigned subtraction wraps, so two longitudes just either side of 180 degrees give a
            // small signed difference and no signed overflow.
            const auto off = static_cast<std::int32_t>(static_cast<std::uint32_t>(back.lon) -
                                                       static_cast<std::uint32_t>(g.lon));
            // The quotient is the number of longitude units in one map pixel.
            EXPECT_LE(std::abs(off), kDegree / perDegree) << lon;
        }
    }
}

// The seam lies 180 degrees from the centre. A rectangle containing it has its west edge at the
// right of the map and its east edge at the left, which the result shows as west greater than
// east.
TEST(GeoProjection, GeoRectToProjMarksTheSeam)
{
    struct Case {
        const char* name;
        double centre;
        GeoRect rect;
        bool seam; // west lies east of east
    };
    GeoRect across180;
    across180.west = deg2nrm(179.5);
    across180.east = deg2nrm(-179.5);
    across180.south = deg2nrm(-1.0);
    across180.north = deg2nrm(1.0);
    GeoRect nearGreenwich = across180;
    nearGreenwich.west = deg2nrm(-0.5);
    nearGreenwich.east = deg2nrm(0.5);
    const GeoRect world; // the whole-world preset
    // The same rectangle changes its answer with the centre: the one across 180 is whole when seen
    // from 180 and split when seen from 0. The whole world is not reported as split from either
    // centre.
    const Case cases[] = {
        {"across 180 seen from 180", 180.0, across180, false},
        {"across 180 seen from 0", 0.0, across180, true},
        {"across 0 seen from 180", 180.0, nearGreenwich, true},
        {"across 0 seen from 0", 0.0, nearGreenwich, false},
        {"whole world from 0", 0.0, world, false},
        {"whole world from 33", 33.0, world, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewProjection();
        const TGeoProjectionInit s = State(50000000, c.centre, 0.0);
        ASSERT_EQ(p->PutInit(&s), S_OK);
        GeoRect out;
        ASSERT_EQ(p->GeoRectToProj(&c.rect, &out), S_OK);
        EXPECT_EQ(out.west > out.east, c.seam);
        // The seam concerns longitudes only, so south must stay below north in each row.
        EXPECT_LT(out.south, out.north);
        // The corners project inside (or onto) the rectangle on their side of the seam.
        const TMSPoint sw = Project(p.Get(), {c.rect.west, c.rect.south});
        const TMSPoint ne = Project(p.Get(), {c.rect.east, c.rect.north});
        EXPECT_LE(out.south, sw.y);
        EXPECT_GE(out.north, ne.y);
        // Left out for a split rectangle, whose west and east have changed places, and for the
        // whole world, which spans the full width whatever its corners project to.
        if (!c.seam && c.rect != world) {
            EXPECT_LE(out.west, sw.x);
            EXPECT_GE(out.east, ne.x);
        }
    }
    // The whole world spans one world width, centred.
    auto p = NewProjection();
    const TGeoProjectionInit s = State(50000000, 33.0, 0.0);
    ASSERT_EQ(p->PutInit(&s), S_OK);
    GeoRect out;
    ASSERT_EQ(p->GeoRectToProj(&world, &out), S_OK);
    // Adding INT_MIN moves the longitude by exactly 180 degrees, to the left edge of the map, and
    // half a world width is the distance to it. The sum cannot overflow because 33 degrees is
    // positive.
    const double width = 2.0 * -Project(p.Get(), {s.centre.lon + INT_MIN, 0}).x;
    EXPECT_NEAR(out.east - out.west, width, 2.0);
    EXPECT_NEAR(out.east + out.west, 0.0, 2.0);
    EXPECT_EQ(p->GeoRectToProj(nullptr, &out), E_POINTER);
    EXPECT_EQ(p->GeoRectToProj(&world, nullptr), E_POINTER);
}

// Checks both directions: each position in the map rectangle must lie in the geographic one, and
// the geographic one must not be larger than the corners require.
TEST(GeoProjection, ProjRectToGeoHoldsEveryPositionInside)
{
    struct Case {
        const char* name;
        TGeoProjectionInit state;
        // Given as left, top, right, bottom with y upwards, so top is normally the greater number.
        // The second row swaps both pairs and must work just as well.
        TMSRect rect;
    } cases[] = {
        {"harbour view", State(10000, 10.6436, 59.0951), {-960, 540, 960, -540}},
        {"corners given the other way", State(10000, 10.6436, 59.0951), {960, -540, -960, 540}},
        {"off-centre rectangle", State(200000, -70.0, -70.0), {100, -50, 700, -400}},
        {"across 180", State(3000000, 179.0, 10.0), {-400, 300, 400, -300}},
        {"near the latitude limit", State(35000, 0.0, 84.9), {-500, 500, 500, -500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewProjection();
        ASSERT_EQ(p->PutInit(&c.state), S_OK);
        GeoRect g;
        ASSERT_EQ(p->ProjRectToGeo(&c.rect, &g, 1), S_OK);
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                // Multiplies before dividing, so step 10 lands exactly on the far edge. For -960
                // to 960, step 3 gives -960 + 1920 * 3 / 10 = -384. Swapped corners only make the
                // differences negative.
                const TMSPoint m{c.rect.left + (c.rect.right - c.rect.left) * i / 10,
                                 c.rect.bottom + (c.rect.top - c.rect.bottom) * j / 10};
                EXPECT_TRUE(Inside(g, Unproject(p.Get(), m))) << m.x << "," << m.y;
            }
        }
        // Tight: the extent is no wider than the positions of the corners (and a unit of rounding).
        const GeoPoint a =
            Unproject(p.Get(), {std::min(c.rect.left, c.rect.right), std::min(c.rect.top, c.rect.bottom)});
        const GeoPoint b =
            Unproject(p.Get(), {std::max(c.rect.left, c.rect.right), std::max(c.rect.top, c.rect.bottom)});
        // Minimum and maximum make a the south-west corner and b the north-east one, whichever way
        // the rectangle was given.
        EXPECT_NEAR(g.south, a.lat, 2);
        EXPECT_NEAR(g.north, b.lat, 2);
        // Wrapped subtraction again, because the row across 180 degrees has its west and east on
        // different sides of it.
        EXPECT_NEAR(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(g.west) - static_cast<std::uint32_t>(a.lon)),
            0, 2);
        EXPECT_NEAR(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(g.east) - static_cast<std::uint32_t>(b.lon)),
            0, 2);
    }
}

// The first rectangle is wider and taller than the whole map and the second lies within it; both
// are converted in one call.
TEST(GeoProjection, ProjRectToGeoOfMoreThanTheWorld)
{
    auto p = NewProjection();
    const TGeoProjectionInit s = State(500000000, 10.0, 0.0, 5929);
    ASSERT_EQ(p->PutInit(&s), S_OK);
    // 1:500,000,000 at 5929 px/m shows the equator in about 475 pixels.
    const TMSRect rects[2] = {{-960, 540, 960, -540}, {-100, 50, 100, -50}};
    GeoRect g[2];
    ASSERT_EQ(p->ProjRectToGeo(rects, g, 2), S_OK);
    // 1920 pixels against a world of about 475: the longitudes become the full range instead of
    // wrapping round several times.
    EXPECT_EQ(g[0].west, GeoRect{}.west);
    EXPECT_EQ(g[0].east, GeoRect{}.east);
    EXPECT_GT(g[0].north, kLat85); // taller than the map: the front-end's world fit sees it
    EXPECT_LT(g[0].south, -kLat85);
    // 90 degrees is the most a latitude may reach, however tall the rectangle.
    EXPECT_LE(g[0].north, 0x40000000);
    EXPECT_GE(g[0].south, -0x40000000);
    // 200 pixels are less than half of the world's width, so the longitudes stay a true part of
    // it.
    EXPECT_NE(g[1].west, GeoRect{}.west); // a part of the world only
    EXPECT_LT(g[1].north, kLat85);

    // Failures leave a preset whole-world rectangle alone.
    GeoRect preset;
    EXPECT_EQ(p->ProjRectToGeo(rects, &preset, -1), E_INVALIDARG);
    EXPECT_EQ(p->ProjRectToGeo(nullptr, &preset, 1), E_POINTER);
    EXPECT_EQ(p->ProjRectToGeo(rects, nullptr, 1), E_POINTER);
    EXPECT_EQ(preset, GeoRect{});
    // With a count of zero the pointers are not needed, so null is accepted for both.
    EXPECT_EQ(p->ProjRectToGeo(nullptr, nullptr, 0), S_OK);
}

// No input gives a coordinate that is not a number or beyond the limits, at any state the projection takes.
TEST(GeoProjection, ExtremeInputsStayFinite)
{
    // The first state enlarges the ground as far as the limits allow, and the second shrinks the
    // whole world to well under one pixel.
    const TGeoProjectionInit states[] = {
        State(1, 0.0, 0.0, kMaxPixelsPerMetre),
        State(INT_MAX, 0.0, 84.99, 1),
        State(25, 179.99, -85.0),
        State(500000000, 0.0, 0.0),
    };
    // Includes latitudes beyond the poles and the smallest and largest integers in both
    // coordinates.
    const GeoPoint points[] = {{0, 0x40000000},    {0, -0x40000000}, {INT_MAX, INT_MAX},
                               {INT_MIN, INT_MIN}, {INT_MIN, 0},     {0x40000000, kLat85 + 1}};
    const TMSPoint maps[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {0, INT_MAX}, {INT_MAX, 0}, {1, -1}};
    for (const TGeoProjectionInit& s : states) {
        SCOPED_TRACE(s.scale);
        auto p = NewProjection();
        ASSERT_EQ(p->PutInit(&s), S_OK);
        for (const GeoPoint& g : points) {
            const TMSPoint m = Project(p.Get(), g);
            EXPECT_LE(std::abs(m.x), kMapCoordinateLimit);
            EXPECT_LE(std::abs(m.y), kMapCoordinateLimit);
        }
        for (const TMSPoint& m : maps) {
            const GeoPoint g = Unproject(p.Get(), m);
            // Even the largest map coordinate has to come back as a latitude between the poles.
            EXPECT_LE(std::abs(g.lat), 0x40000000);
        }
        GeoRect r;
        // The same rectangle is input and output, so the input must be read in full before the
        // result is written.
        ASSERT_EQ(p->GeoRectToProj(&r, &r), S_OK);
        // Equality is allowed because at the smallest scale both edges round to the same map unit.
        EXPECT_LE(r.west, r.east);
        // The width and height of this rectangle do not fit in 32 bits, so an int subtraction of
        // its edges would overflow.
        const TMSRect all{INT_MIN, INT_MAX, INT_MAX, INT_MIN};
        ASSERT_EQ(p->ProjRectToGeo(&all, &r, 1), S_OK);
        EXPECT_LE(r.south, r.north);
    }
    // Array arguments.
    auto p = NewProjection();
    GeoPoint g{};
    TMSPoint m{};
    // Null arrays are refused only when there is something to convert; a negative count is an
    // invalid argument even with good pointers.
    EXPECT_EQ(p->GeoToProj(nullptr, &m, 1), E_POINTER);
    EXPECT_EQ(p->GeoToProj(&g, nullptr, 1), E_POINTER);
    EXPECT_EQ(p->GeoToProj(&g, &m, -1), E_INVALIDARG);
    EXPECT_EQ(p->GeoToProj(nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(p->ProjToGeo(nullptr, &g, 1), E_POINTER);
    EXPECT_EQ(p->ProjToGeo(&m, &g, -2), E_INVALIDARG);
}

// A line within the limit must match GeoToProj point for point. One that runs far beyond it must
// be cut where it meets the limit, with its direction kept.
TEST(GeoProjection, ProjectPolylineAgreesWithPointsAndKeepsDirectionsBeyondTheLimit)
{
    auto p = NewProjection();
    const TGeoProjectionInit s = State(35000, 10.6436, 59.0951);
    ASSERT_EQ(p->PutInit(&s), S_OK);
    const std::vector<GeoPoint> line = {s.centre,
                                        {s.centre.lon + kDegree, s.centre.lat},
                                        {s.centre.lon - 3 * kDegree, s.centre.lat - kDegree}};
    TMapMetrics out;
    // A point left over from before, which would still be in the result if the call appended.
    out.points = {{9, 9}}; // replaced
    ASSERT_EQ(p->ProjectPolyline(line.data(), 3, &out), S_OK);
    std::vector<TMSPoint> each(3);
    ASSERT_EQ(p->GeoToProj(line.data(), each.data(), 3), S_OK);
    EXPECT_EQ(out.points, each);

    // At 1:25 a point tens of degrees away lies far beyond the coordinate limit. The line towards it must
    // leave the picture in its true direction, which a uniformly smaller scale shows within the limit.
    auto zoomed = NewProjection();
    const TGeoProjectionInit z = State(25, 10.6436, 59.0951, 5929);
    ASSERT_EQ(zoomed->PutInit(&z), S_OK);
    auto wide = NewProjection();
    TGeoProjectionInit w = z;
    // Same centre and density at a scale 100,000 times smaller, so directions are the same and
    // only lengths shrink.
    w.scale = 25 * 100000;
    ASSERT_EQ(wide->PutInit(&w), S_OK);
    // Each line starts a few units from the centre and runs off to the south-east, to the
    // north-west, and almost due south.
    struct Case {
        GeoPoint from, to;
    } cases[] = {
        {{s.centre.lon + 100, s.centre.lat - 50},
         {s.centre.lon + 120 * kDegree, s.centre.lat - 30 * kDegree}},
        {{s.centre.lon - 300, s.centre.lat + 70},
         {s.centre.lon - 100 * kDegree, s.centre.lat + 20 * kDegree}},
        {{s.centre.lon, s.centre.lat}, {s.centre.lon + 2 * kDegree, s.centre.lat - 89 * kDegree}},
    };
    for (const Case& c : cases) {
        // Goes out and comes back, so the cut is made both on leaving the limit and on returning.
        const GeoPoint run[3] = {c.from, c.to, c.from};
        ASSERT_EQ(zoomed->ProjectPolyline(run, 3, &out), S_OK);
        // At least three, not exactly three, since cutting may add points where the line leaves
        // and returns.
        ASSERT_GE(out.points.size(), 3u);
        for (const TMSPoint& q : out.points) {
            EXPECT_LE(std::abs(q.x), kMapCoordinateLimit);
            EXPECT_LE(std::abs(q.y), kMapCoordinateLimit);
        }
        // The start and end are inside the limit and must not be moved by the cutting of what lies
        // between them.
        EXPECT_EQ(out.points.front(), Project(zoomed.Get(), c.from));
        EXPECT_EQ(out.points.back(), Project(zoomed.Get(), c.from));
        const TMSPoint a = out.points[0];
        const TMSPoint b = out.points[1];
        // The cut must fall on the border itself. Holding each axis separately would bend the
        // line: with limit L, (4L, 2L) would become (L, L) at 45 degrees, while the true cut (L,
        // L/2) keeps its 26.6 degrees.
        EXPECT_TRUE(std::abs(b.x) == kMapCoordinateLimit || std::abs(b.y) == kMapCoordinateLimit);
        const TMSPoint ta = Project(wide.Get(), c.from);
        const TMSPoint tb = Project(wide.Get(), c.to);
        const double shown = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x);
        const double truth = std::atan2(static_cast<double>(tb.y) - ta.y, static_cast<double>(tb.x) - ta.x);
        // The tolerance is in radians, about 0.03 degrees.
        EXPECT_NEAR(shown, truth, 5e-4);
    }
    EXPECT_EQ(p->ProjectPolyline(line.data(), 3, nullptr), E_POINTER);
    EXPECT_EQ(p->ProjectPolyline(nullptr, 3, &out), E_POINTER);
    EXPECT_EQ(p->ProjectPolyline(line.data(), -1, &out), E_INVALIDARG);
    // The result still holds the last line, so an empty input has to clear it and not merely
    // return.
    ASSERT_EQ(p->ProjectPolyline(nullptr, 0, &out), S_OK);
    EXPECT_TRUE(out.points.empty());
}

// The visible rectangles are blank until SetVisibleDeviceRect gives one, and blank again after it
// is given null.
TEST(GeoProjection, VisibleRectanglesOnlyWhenTold)
{
    auto p = NewProjection();
    const TGeoProjectionInit s = State(50000, 179.99, 40.0);
    ASSERT_EQ(p->PutInit(&s), S_OK);
    // Distinct values, so that a failed call which wrote to the result would be noticed.
    TMSRect device{1, 2, 3, 4};
    GeoRect geo;
    EXPECT_EQ(p->GetVisibleDeviceRect(&device), OLE_E_BLANK);
    EXPECT_EQ(p->GetVisibleGeoRect(&geo), OLE_E_BLANK);
    EXPECT_EQ(device, (TMSRect{1, 2, 3, 4}));
    EXPECT_EQ(geo, GeoRect{});

    // Symmetric about the centre, which lies only 0.01 degrees from 180, less than a kilometre at
    // 40 degrees north.
    const TMSRect window{-800, 450, 800, -450};
    struct Case {
        double rotation;
    } cases[] = {{0.0}, {30.0}, {90.0}, {211.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        ASSERT_EQ(p->SetVisibleDeviceRect(&window, c.rotation), S_OK);
        ASSERT_EQ(p->GetVisibleDeviceRect(&device), S_OK);
        // The device rectangle is returned as it was given; the rotation affects only the
        // geographic one.
        EXPECT_EQ(device, window);
        ASSERT_EQ(p->GetVisibleGeoRect(&geo), S_OK);
        EXPECT_GT(geo.west, geo.east); // the view runs across 180 degrees
        // A viewport with the same rotation turns the window's corners into map positions
        // independently, so a rotation in the wrong direction would put corners outside the
        // extent.
        auto v = NewViewport();
        ASSERT_EQ(v->SetRotation(c.rotation), S_OK);
        const TMSPoint corners[4] = {{-800, 450}, {800, 450}, {800, -450}, {-800, -450}};
        TMSPoint map[4];
        ASSERT_EQ(v->DevToProj(corners, map, 4), S_OK);
        for (const TMSPoint& m : map)
            EXPECT_TRUE(Inside(geo, Unproject(p.Get(), m))) << m.x << "," << m.y;
        // Without rotation the extent must equal the plain conversion of the window, which shows
        // that it is not merely large enough.
        if (c.rotation == 0.0) {
            GeoRect direct;
            ASSERT_EQ(p->ProjRectToGeo(&window, &direct, 1), S_OK);
            EXPECT_EQ(geo, direct);
        }
    }
    EXPECT_EQ(p->SetVisibleDeviceRect(&window, std::numeric_limits<double>::quiet_NaN()), E_INVALIDARG);
    // Null is a valid argument here and takes the visible rectangle back.
    ASSERT_EQ(p->SetVisibleDeviceRect(nullptr, 0.0), S_OK);
    EXPECT_EQ(p->GetVisibleDeviceRect(&device), OLE_E_BLANK);
    EXPECT_EQ(p->GetVisibleDeviceRect(nullptr), E_POINTER);
}

// Each axis takes its own pixel density: a kilometre north and a kilometre east at the centre.
TEST(GeoProjection, EachAxisHasItsOwnDensity)
{
    auto p = NewProjection();
    TGeoProjectionInit s = State(10000, 10.0, 59.0);
    s.pixelsPerMetreX = 3000;
    s.pixelsPerMetreY = 6000;
    ASSERT_EQ(p->PutInit(&s), S_OK);
    GeoPoint north, east;
    // Course 0 follows the meridian and course 90 the parallel, so each end point moves along one
    // axis only.
    ASSERT_EQ(RL_DirPosComputation(&s.centre, &north, 0.0, 1000.0 / 1852.0), 0);
    ASSERT_EQ(RL_DirPosComputation(&s.centre, &east, deg2rad(90.0), 1000.0 / 1852.0), 0);
    // A kilometre at 1:10000 is 0.1 m on the screen: 0.1 * 6000 = 600 pixels north and 0.1 * 3000
    // = 300 east.
    EXPECT_NEAR(Project(p.Get(), north).y, 600.0, 1.0);
    EXPECT_NEAR(Project(p.Get(), east).x, 300.0, 1.0);
}

TEST(GeoProjection, InterfacesAndReferences)
{
    // Non-null at first, so that the null below shows the refused request cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateGeoProjection(IID_IMapViewport, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CreateGeoProjection(IID_IGeoProjection, nullptr), E_POINTER);

    RefPtr<IUnknown> unknown;
    ASSERT_EQ(CreateGeoProjection(IID_IUnknown, unknown.PutVoid()), S_OK);
    auto first = unknown.As<IGeoProjection>(IID_IGeoProjection);
    auto second = unknown.As<IGeoProjection2>(IID_IGeoProjection2);
    ASSERT_TRUE(first && second);
    // Both interfaces lead to the same address, so one object with one state answers for them.
    EXPECT_EQ(static_cast<IGeoProjection*>(second.Get()), first.Get());
    EXPECT_FALSE(unknown.As<IMapViewport>(IID_IMapViewport));
    EXPECT_EQ(unknown->QueryInterface(IID_IGeoProjection, nullptr), E_POINTER);
    // One reference each for unknown, first and second.
    EXPECT_EQ(unknown->AddRef(), 4u);
    // The count is back to the three holders, so the extra reference above leaves nothing behind.
    EXPECT_EQ(unknown->Release(), 3u);

    // Class identifiers of the two engine objects.
    EXPECT_EQ(CLSID_GeoProjection.ToString(), "{253F1342-4BA6-11D1-D0D3-D1C82DCCDDCF}");
    EXPECT_EQ(CLSID_MapViewport.ToString(), "{253F1341-4BA6-11D1-D0D3-D1C82DCCDDCF}");
    EXPECT_EQ(IID_IMapViewport.ToString(), "{253F130C-4BA6-11D1-D0D3-D1C82DCCDDCF}");
}

// Rounding to whole map units: halves away from zero, held within the limit, NaN to 0.
TEST(GeoProjection, RoundClampRoundsHalvesAwayFromZero)
{
    const double limit = kMapCoordinateLimit;
    // The largest double below 0.5. Rounding by adding 0.5 and taking the floor would give 1,
    // because the sum itself rounds up to 1.0.
    const double below = std::nextafter(0.5, 0.0);
    // Besides plain halves the rows hold both signed zeros, the infinities and NaN.
    // 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a fraction.
    const struct {
        double v;
        std::int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.5, 1},
        {-0.5, -1},
        {below, 0},
        {-below, 0},
        {1.5, 2},
        {-2.5, -3},
        {2.4999999, 2},
        {-7.75, -8},
        {123456.5, 123457},
        {4503599627370495.5, kMapCoordinateLimit},
        {limit + 0.4, kMapCoordinateLimit},
        {-limit - 7.0, -kMapCoordinateLimit},
        {std::numeric_limits<double>::infinity(), kMapCoordinateLimit},
        {-std::numeric_limits<double>::infinity(), -kMapCoordinateLimit},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(projmath::RoundClamp(c.v, limit), c.expected) << c.v;
    // Against the library rounding over many fractions.
    for (int i = -200000; i <= 200000; ++i) {
        // Steps of an eightieth, shifted by multiples of ten million so that large values with
        // fractions occur too. For i = 40 this is 0.5 + 5e7, which must round to 50000001.
        // Negative i give negative shifts, because % keeps the sign.
        const double v = i * 0.0125 + 1e7 * (i % 7);
        // Stops at the first mismatch instead of reporting up to 400,001 of them.
        ASSERT_EQ(projmath::RoundClamp(v, limit), static_cast<std::int32_t>(std::round(v))) << v;
    }
}

// The frame the drawing code projects with, fed the isometric latitudes a decoded cell keeps, gives the
// points GeoToProj gives, bit for bit, at every scale; another implementation has no frame.
TEST(GeoProjection, FrameWithKeptIsometricLatitudesMatchesGeoToProj)
{
    // A null projection yields an empty result instead of a frame.
    EXPECT_FALSE(ProjectionFrame(nullptr));
    RefPtr<IGeoProjection2> p = NewProjection();
    for (const std::int32_t scale : {1, 1000, 22000, 90000, 3000000}) {
        for (const double lat : {-84.0, -33.9, 0.0, 59.55, 80.5}) {
            const TGeoProjectionInit init = State(scale, -151.5, lat);
            ASSERT_EQ(p->PutInit(&init), S_OK);
            // Fetched again after each PutInit, since a frame is returned by value and belongs to
            // the state it was taken from.
            const std::optional<projmath::MercatorFrame> frame = ProjectionFrame(p.Get());
            ASSERT_TRUE(frame);
            std::vector<GeoPoint> points;
            // A fixed seed and an unsigned generator that wraps give the same points on each run,
            // so a mismatch can be repeated.
            std::uint32_t seed = 12345;
            for (int i = 0; i < 4000; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // Offsets run from -10000000 to 9999999 units, about 0.84 degrees either way. Even
                // from -84 degrees they stay short of 85, so only the two points added after the
                // loop test the limit.
                const std::int32_t dLon = static_cast<std::int32_t>(seed % 20000000u) - 10000000;
                seed = seed * 1664525u + 1013904223u;
                const std::int32_t dLat = static_cast<std::int32_t>(seed % 20000000u) - 10000000;
                points.push_back({init.centre.lon + dLon, init.centre.lat + dLat});
            }
            points.push_back({0, kLat85 + 1000}); // beyond the latitude limit
            points.push_back({INT_MIN, -kLat85 - 1000});
            std::vector<TMSPoint> expected(points.size());
            ASSERT_EQ(p->GeoToProj(points.data(), expected.data(), static_cast<std::int32_t>(points.size())),
                      S_OK);
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Takes the isometric latitude in place of the latitude, so a caller that has kept
                // it need not compute the logarithm again for each picture. The added points match
                // only if latitudes beyond 85 degrees are held the same way on both paths.
                const TMSPoint got =
                    ProjectedPoint(*frame, points[i].lon, projmath::IsometricOfLat(points[i].lat));
                // No tolerance: one unit of difference would make a line drawn from kept latitudes
                // miss a point projected through GeoToProj.
                ASSERT_EQ(got.x, expected[i].x) << scale << " " << i;
                ASSERT_EQ(got.y, expected[i].y) << scale << " " << i;
            }
        }
    }
}
