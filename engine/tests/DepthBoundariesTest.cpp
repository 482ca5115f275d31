// Where depth areas meet: the boundaries between areas of different depth and land found from the edges
// their rings share, and which of them the safety contour runs along.
#include "engine/core/DepthBoundaries.h"
#include "engine/present/S57Codes.h"
#include "engine/render/ProjectionMath.h"

#include "FeatureBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace testfeatures;
namespace s57 = present::s57;

namespace {

RenderFeature AreaFeature(std::int32_t objl, std::vector<GeoPoint> ring,
                                      const Attributes& attributes = {})
{
    RenderFeature f = Feature(objl, kGeoMetricsArea, attributes);
    f.parts = {std::move(ring)};
    return f;
}

RenderFeature Depths(double drval1, double drval2, std::vector<GeoPoint> ring)
{
    return AreaFeature(s57::DEPARE, std::move(ring),
                                   {{s57::DRVAL1, Num(drval1)}, {s57::DRVAL2, Num(drval2)}});
}

struct DepthBoundaryRow {
    double shallow, deep;
    std::vector<GeoPoint> points;
};

} // namespace

// West to east: land, 0-5 m, 5-10 m (its ring starting in the middle of its shared eastern edge), 10-20 m
// (its ring closed by repeating its first point); a contour, a buoy and a sea area that share no
// boundary. Only the shared edges between two different sides are boundaries; the cell's outer edges are
// none.
TEST(DepthBoundaries, SharedEdgesBetweenDifferentSides)
{
    const std::vector<RenderFeature> features = {
        AreaFeature(s57::LNDARE, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
        Depths(0, 5, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}),
        Depths(5, 10, {{30, 5}, {30, 10}, {20, 10}, {20, 0}, {30, 0}}),
        Depths(10, 20, {{30, 0}, {40, 0}, {40, 10}, {30, 10}, {30, 5}, {30, 0}}),
        Line(s57::DEPCNT, {{20, 0}, {20, 10}}, {{s57::VALDCO, Num(5)}}),
        Point(s57::BOYLAT, {25, 5}),
        AreaFeature(s57::SEAARE, {{0, 0}, {40, 0}, {40, 10}, {0, 10}}),
    };
    std::vector<DepthBoundaryRow> got;
    for (const ce::DepthBoundary& b : ce::FindDepthBoundaries(features))
        got.push_back({b.shallow, b.deep, b.points});
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.deep < b.deep; });

    const double land = -std::numeric_limits<double>::infinity();
    const std::vector<DepthBoundaryRow> expected = {
        {land, 0, {{10, 0}, {10, 10}}},
        {0, 5, {{20, 0}, {20, 10}}},
        {5, 10, {{30, 0}, {30, 5}, {30, 10}}}, // one run across the start of the ring
    };
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].shallow, expected[i].shallow);
        EXPECT_EQ(got[i].deep, expected[i].deep);
        EXPECT_EQ(got[i].points, expected[i].points);
    }
}

// The safety contour runs where the shallower side lies above the displayed contour and the deeper side at
// or below it.
TEST(DepthBoundaries, SafetyContourBoundaries)
{
    const double land = -std::numeric_limits<double>::infinity();
    const struct {
        double shallow, deep, displayed;
        bool safetyContour;
    } cases[] = {
        {0, 5, 5, true},      {5, 10, 5, false},    {5, 10, 10, true},
        {0, 5, 10, false},    {land, 20, 10, true}, // deep water against land
        {land, 0, 10, false}, {2, 20, 10, true},    {10, 20, 10, false},
    };
    for (const auto& c : cases) {
        ce::DepthBoundary b;
        b.shallow = c.shallow;
        b.deep = c.deep;
        EXPECT_EQ(ce::IsSafetyContourBoundary(b, c.displayed), c.safetyContour)
            << c.shallow << " to " << c.deep << " at " << c.displayed;
    }
}

// Each boundary point has its isometric latitude beside it, whether the areas keep theirs (as a decoded
// cell does, rings of real latitudes travelled both ways) or not.
TEST(DepthBoundaries, BoundariesCarryTheIsometricLatitudesOfTheirPoints)
{
    const std::int32_t a = 640000000, b = 640100000, c = 640250000; // about 53.6 to 53.7 degrees
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept by the areas" : "computed");
        std::vector<RenderFeature> features = {
            AreaFeature(s57::LNDARE, {{0, a}, {10, a}, {10, b}, {10, c}, {0, c}}),
            Depths(0, 5, {{10, c}, {10, b}, {10, a}, {20, a}, {20, c}}),
            Depths(5, 10, {{30, b}, {30, c}, {20, c}, {20, a}, {30, a}}),
        };
        if (kept)
            for (RenderFeature& f : features)
                for (const auto& ring : f.parts) {
                    f.partIsometric.emplace_back();
                    for (const GeoPoint& p : ring)
                        f.partIsometric.back().push_back(projmath::IsometricOfLat(p.lat));
                }
        const std::vector<ce::DepthBoundary> boundaries = ce::FindDepthBoundaries(features);
        ASSERT_EQ(boundaries.size(), 2u);
        for (const ce::DepthBoundary& boundary : boundaries) {
            ASSERT_EQ(boundary.isometric.size(), boundary.points.size());
            EXPECT_GE(boundary.points.size(), 2u);
            for (std::size_t i = 0; i < boundary.points.size(); ++i)
                EXPECT_EQ(boundary.isometric[i], projmath::IsometricOfLat(boundary.points[i].lat)) << i;
        }
    }
}

// An edge that three sides share (an area given twice over in other depths): each side sees the deepest of
// the deeper others across it.
TEST(DepthBoundaries, AnEdgeOfThreeSidesLeadsToTheDeepestOther)
{
    const std::vector<RenderFeature> features = {
        AreaFeature(s57::LNDARE, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
        Depths(0, 5, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}),
        Depths(5, 10, {{10, 10}, {10, 0}, {20, 0}, {20, 10}}),
    };
    std::vector<DepthBoundaryRow> got;
    for (const ce::DepthBoundary& b : ce::FindDepthBoundaries(features))
        if (b.points.front().lon == 10 && b.points.back().lon == 10)
            got.push_back({b.shallow, b.deep, b.points});
    std::sort(got.begin(), got.end(), [](const auto& x, const auto& y) { return x.shallow < y.shallow; });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].shallow, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(got[0].deep, 5);
    EXPECT_EQ(got[1].shallow, 0);
    EXPECT_EQ(got[1].deep, 5);
}
