// The search patterns' points against the same patterns built leg by leg with GeographicLib.
#include "RouteTestSupport.h"
#include "SarPatternExpected.h"

#include "routes/SarPattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using routetest::PointOf;
using routetest::ToDegrees;
using sartest::LatLon;

// Checks the points from SarPatternPoints against the geometry of each search pattern. The tests
// fill a SarPatternInput, its start turned into engine units by PointOf, and where positions
// matter Of turns the results back into degrees so they can be measured on the ellipsoid. One test
// compares whole patterns with those built by sartest, one checks only the number of points, and
// the last two measure single legs of the returned points.
LatLon Of(const GeoPoint& g)
{
    return {ToDegrees(g.lat), ToDegrees(g.lon)};
}

// Engine units are about 2 cm: the points agree to a decimetre.
void ExpectSamePoints(const std::vector<GeoPoint>& got, const std::vector<LatLon>& want,
                      const std::string& what)
{
    // A mismatch leaves only this helper, which keeps the loop below within both vectors; the
    // caller goes on with its next case.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LT(sartest::Inverse(Of(got[i]), want[i]).nm * sartest::kMetresPerNm, 0.1)
            << what << " point " << i;
}

struct PatternCase {
    const char* name;
    int type;
    double lat, lon;
    // Course is in whole degrees, leg and width in tenths of a nautical mile: a leg of 5 is 0.5
    // NM.
    int course, legTenths, widthTenths, iterations;
};

TEST(SarPattern, EveryKindFollowsItsLegsOnTheEllipsoid)
{
    const PatternCase cases[] = {
        {"sector, default rounds", kSarSector, 59.5, 10.6, 0, 5, 10, 2},
        {"sector, one round", kSarSector, 59.5, 10.6, 45, 10, 10, 1},
        {"sector, rounds beyond two", kSarSector, -33.9, 151.3, 200, 20, 10, 9},
        {"sector, course wrapping", kSarSector, 70.0, -20.0, 350, 10, 10, 2},
        {"square, one round", kSarExpandingSquare, 59.5, 10.6, 0, 10, 10, 1},
        {"square, three rounds", kSarExpandingSquare, 10.0, -60.0, 135, 7, 10, 3},
        {"parallel, one round", kSarParallel, 60.0, 5.0, 0, 10, 20, 1},
        {"parallel, four rounds", kSarParallel, 43.2, 7.9, 310, 15, 110, 4},
    };
    for (const PatternCase& c : cases) {
        SarPatternInput in;
        in.type = c.type;
        in.start = PointOf(c.lat, c.lon);
        in.course = c.course;
        in.legTenths = c.legTenths;
        in.widthTenths = c.widthTenths;
        in.iterations = c.iterations;
        // Read back from the engine units, so that the rounding in PointOf is in both patterns and
        // does not count as a difference.
        const LatLon start = Of(in.start);
        const double leg = c.legTenths * 0.1;
        std::vector<LatLon> want;
        if (c.type == kSarSector)
            want = sartest::Sector(start, c.course, leg, c.iterations);
        else if (c.type == kSarExpandingSquare)
            want = sartest::Square(start, c.course, leg, c.iterations);
        else
            want = sartest::Parallel(start, c.course, leg, c.widthTenths * 0.1, c.iterations);
        ExpectSamePoints(SarPatternPoints(in), want, c.name);
    }
}

TEST(SarPattern, PointCountsOfEachKind)
{
    // A sector has the start and 7 points a round, 8 then 15, and stays at 15 because rounds stop
    // at two. A square has 4 a round, so 4 rounds give 17; parallel tracks give 2 a round plus 2,
    // so 3 rounds give 8.
    const struct {
        int type, iterations;
        std::size_t points;
    } cases[] = {
        {kSarSector, 1, 8},           {kSarSector, 2, 15},  {kSarSector, 50, 15}, {kSarExpandingSquare, 1, 5},
        {kSarExpandingSquare, 4, 17}, {kSarParallel, 1, 4}, {kSarParallel, 3, 8}, {kSarQrs, 16, 0},
    };
    for (const auto& c : cases) {
        SarPatternInput in;
        in.type = c.type;
        in.start = PointOf(55.0, 12.0);
        in.iterations = c.iterations;
        EXPECT_EQ(SarPatternPoints(in).size(), c.points) << c.type << " x" << c.iterations;
    }
}

// The second round of a sector turns 30 degrees after point 8; from 350 that continues at 20.
TEST(SarPattern, SectorSecondRoundTurnsThirtyDegreesPastNorth)
{
    SarPatternInput in;
    in.type = kSarSector;
    in.start = PointOf(60.0, 5.0);
    in.course = 350;
    in.legTenths = 10;
    // The iterations were left at their default, which must mean two rounds to give 15 points.
    const std::vector<GeoPoint> p = SarPatternPoints(in);
    ASSERT_EQ(p.size(), 15u);
    // The seventh leg closes the first round on the start course, 350; the eighth opens the second
    // at 350 + 30 = 380, which is 20.
    const sartest::Leg before = sartest::Inverse(Of(p[6]), Of(p[7]));
    const sartest::Leg after = sartest::Inverse(Of(p[7]), Of(p[8]));
    EXPECT_NEAR(before.azimuth, 350.0, 0.01);
    EXPECT_NEAR(after.azimuth, 20.0, 0.01);
    EXPECT_NEAR(after.nm, 1.0, 1e-4);
    // Each 2L leg of a round crosses the start point halfway.
    const LatLon start = Of(in.start);
    // Legs of 1 NM at 350 and 110 put p[2] 1 NM from the start, so the 2 NM leg at 350 + 240 =
    // 590, or 230, meets the start after 1 NM.
    const sartest::Leg across = sartest::Inverse(Of(p[2]), Of(p[3]));
    const LatLon middle = sartest::Direct(Of(p[2]), across.azimuth, across.nm / 2);
    EXPECT_LT(sartest::Inverse(middle, start).nm, 0.001);
}

// Parallel tracks, one round of 1 NM legs over a 2 NM field from 60N 005E on course 0: the start, 1 NM west
// of it, 1 NM north of that, 2 NM east of that.
TEST(SarPattern, ParallelTracksSweepTheFieldOneLegApart)
{
    SarPatternInput in;
    in.type = kSarParallel;
    in.start = PointOf(60.0, 5.0);
    in.course = 0;
    in.legTenths = 10;
    in.widthTenths = 20;
    in.iterations = 1;
    const std::vector<GeoPoint> p = SarPatternPoints(in);
    ASSERT_EQ(p.size(), 4u);
    const struct {
        double nm, azimuth;
    } legs[] = {{1.0, 270.0}, {1.0, 0.0}, {2.0, 90.0}};
    for (int i = 0; i < 3; ++i) {
        const sartest::Leg l =
            sartest::Inverse(Of(p[static_cast<std::size_t>(i)]), Of(p[static_cast<std::size_t>(i) + 1]));
        EXPECT_NEAR(l.nm, legs[i].nm, 1e-3) << i;
        // Both azimuths are folded into -180..180 so that north has no jump: a measured 359.99
        // becomes -0.01 and passes against 0.
        EXPECT_NEAR(std::fmod(l.azimuth + 180.0, 360.0) - 180.0,
                    std::fmod(legs[i].azimuth + 180.0, 360.0) - 180.0, 0.05)
            << i;
    }
}

} // namespace
