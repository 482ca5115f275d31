// Coverage polygons of the dataset catalogue: reading the word form, point and rectangle tests (also across
// 180 degrees), and the two usage-band numberings.
#include "engine/core/Catalogue.h"

#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

using namespace ce;

namespace {

// 90 degrees are 0x40000000 units, so D is 11930464 with the remainder cut off.
constexpr std::int32_t D = 0x40000000 / 90; // one degree

GeoPoint P(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

GeoRect R(double west, double south, double east, double north)
{
    return {deg2nrm(west), deg2nrm(south), deg2nrm(east), deg2nrm(north)};
}

// A 10 x 10 degree square at (0, 0) with a 2 x 2 hole in its middle.
CoveragePolygon SquareWithHole()
{
    return {{P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, {P(4, 4), P(6, 4), P(6, 6), P(4, 6)}};
}

// The lists show the word form: a leading word, the polygon count, then per polygon the number of
// holes, the outer ring and the holes, each ring as a point count and lon, lat pairs. In the
// square with a hole, 1 hole, 4 outer points and 3 hole points give the 2 rings expected.
TEST(Catalogue, ReadsCoverageWords)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> words;
        std::size_t polygons;
        std::size_t rings; // of the first polygon
    };
    // Damage must not yield a partial polygon, but polygons completed before it are kept: hence 1
    // for the list whose second polygon claims 7 points and has none.
    const Case cases[] = {
        {"one triangle", {0, 1, 0, 3, 0, 0, D, 0, 0, D}, 1, 1},
        {"square with a hole",
         {0, 1, 1, 4, 0, 0, 9 * D, 0, 9 * D, 9 * D, 0, 9 * D, 3, D, D, 2 * D, D, D, 2 * D},
         1,
         2},
        {"two polygons", {0, 2, 0, 3, 0, 0, D, 0, 0, D, 0, 3, 5 * D, 0, 6 * D, 0, 5 * D, D}, 2, 1},
        {"no polygon", {0, 0}, 0, 0},
        {"empty", {}, 0, 0},
        {"outer ring cut short", {0, 1, 0, 3, 0, 0, D}, 0, 0},
        {"count beyond the words", {0, 1, 0, 1000000, 0, 0}, 0, 0},
        {"negative ring count", {0, 1, -1, 3, 0, 0, D, 0, 0, D}, 0, 0},
        {"second polygon damaged: the first stays", {0, 2, 0, 3, 0, 0, D, 0, 0, D, 0, 7}, 1, 1},
        {"too few points for a ring", {0, 1, 0, 2, 0, 0, D, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CoveragePolygon> polygons = ParseCoverageWords(c.words);
        ASSERT_EQ(polygons.size(), c.polygons);
        if (c.polygons) {
            EXPECT_EQ(polygons[0].size(), c.rings);
        }
    }
}

TEST(Catalogue, PointsAndRectanglesAgainstPolygons)
{
    const CoveragePolygon square = SquareWithHole();
    struct PointCase {
        GeoPoint p;
        bool inside;
    };
    // Edges count as inside, both the outer one at (0, 5) and the hole's at (4, 5), while the
    // hole's interior at (5, 5) does not.
    const PointCase points[] = {
        {P(1, 1), true}, {P(5, 5), false}, {P(11, 5), false},
        {P(0, 5), true}, {P(4, 5), true},  {P(-1, -1), false},
    };
    for (const PointCase& c : points)
        EXPECT_EQ(PolygonContains(square, c.p), c.inside) << nrm2deg(c.p.lon) << " " << nrm2deg(c.p.lat);

    struct RectCase {
        const char* what;
        GeoRect r;
        bool meets;
        bool contains;
    };
    // Containing fails once part of the rectangle lies in the hole or outside the square: 3 to 7
    // degrees surrounds the hole, so it meets without being contained.
    const RectCase rects[] = {
        {"inside", R(1, 1, 2, 2), true, true},
        {"inside the hole", R(4.5, 4.5, 5.5, 5.5), false, false},
        {"around the hole", R(3, 3, 7, 7), true, false},
        {"across an edge", R(9, 1, 11, 2), true, false},
        {"outside", R(11, 11, 12, 12), false, false},
        {"around everything", R(-1, -1, 11, 11), true, false},
        {"a point inside", R(1, 1, 1, 1), true, true},
    };
    for (const RectCase& c : rects) {
        EXPECT_EQ(PolygonMeetsRect(square, c.r), c.meets) << c.what;
        EXPECT_EQ(PolygonContainsRect(square, c.r), c.contains) << c.what;
    }

    // A polygon across 180 degrees.
    const CoveragePolygon across = {{P(179, 0), P(-179, 0), P(-179, 1), P(179, 1)}};
    // The edge from 179 to -179 runs the short way, 2 degrees wide, so longitude 0 is outside. The
    // rectangle from 179.8 to -179.8 has west greater than east and spans 0.4 degrees.
    EXPECT_TRUE(PolygonContains(across, P(179.5, 0.5)));
    EXPECT_TRUE(PolygonContains(across, P(-179.5, 0.5)));
    EXPECT_FALSE(PolygonContains(across, P(0, 0.5)));
    EXPECT_TRUE(PolygonMeetsRect(across, R(179.8, 0.2, -179.8, 0.4)));
    EXPECT_TRUE(PolygonContainsRect(across, R(179.8, 0.2, -179.8, 0.4)));
    EXPECT_FALSE(PolygonMeetsRect(across, R(170, 0, 171, 1)));
}

TEST(Catalogue, UsageBandsAndQueryLevels)
{
    struct Case {
        std::int32_t band;
        std::int32_t level;
    };
    // Bands 2 to 7 map to the level one lower, while 0 and 1 go to 7 and 8, so the pairs are
    // one-to-one and can be checked both ways.
    const Case cases[] = {{0, 7}, {1, 8}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelOfBand(c.band), c.level) << c.band;
        EXPECT_EQ(BandOfLevel(c.level), c.band) << c.level;
    }
}

} // namespace
