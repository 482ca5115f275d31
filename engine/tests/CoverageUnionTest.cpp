// The union of finer datasets' coverage: overlapping datasets add up (even-odd over their plain polygons
// would cancel the overlap out), holes stay open where no other dataset covers them.
#include "engine/core/CoverageUnion.h"

#include <gtest/gtest.h>

namespace {

ce::CatalogueEntry Covering(std::vector<ce::CoveragePolygon> polygons)
{
    ce::CatalogueEntry e;
    e.coverage = std::move(polygons);
    return e;
}

ce::CoveragePolygon SquareCoverageUnionTest(std::int32_t west, std::int32_t south, std::int32_t size)
{
    return {{{west, south}, {west + size, south}, {west + size, south + size}, {west, south + size}}};
}

// Whether the point lies inside the polygons filled even-odd, as the mask is.
bool EvenOddInside(const std::vector<ce::CoveragePolygon>& polygons, GeoPoint p)
{
    bool inside = false;
    for (const ce::CoveragePolygon& polygon : polygons)
        for (const auto& ring : polygon)
            if (ce::PolygonContains({ring}, p))
                inside = !inside;
    return inside;
}

} // namespace

TEST(CoverageUnion, OverlappingDatasetsAddUp)
{
    ce::CoveragePolygon withHole = SquareCoverageUnionTest(0, 0, 100);
    withHole.push_back(SquareCoverageUnionTest(40, 40, 20)[0]);
    const ce::CatalogueEntry approach = Covering({SquareCoverageUnionTest(0, 0, 100)});
    const ce::CatalogueEntry harbour =
        Covering({SquareCoverageUnionTest(20, 20, 30)}); // inside the approach cell
    const ce::CatalogueEntry neighbour =
        Covering({SquareCoverageUnionTest(90, 0, 50)});                 // overlapping its edge
    const ce::CatalogueEntry holed = Covering({withHole});              // a hole no one else covers
    const ce::CatalogueEntry plugged =
        Covering({SquareCoverageUnionTest(45, 45, 30)});                // covers part of that hole
    ce::CatalogueEntry bounds;                                          // no coverage objects
    bounds.coverageBounds = {200, 0, 250, 50};

    const struct {
        const char* what;
        std::vector<const ce::CatalogueEntry*> datasets;
        std::vector<std::pair<GeoPoint, bool>> points;
    } cases[] = {
        {"one inside the other",
         {&approach, &harbour},
         {{{30, 30}, true}, {{10, 10}, true}, {{150, 150}, false}}},
        {"overlapping at an edge",
         {&approach, &neighbour},
         {{{95, 20}, true}, {{120, 20}, true}, {{120, 70}, false}}},
        {"a hole", {&holed}, {{{50, 50}, false}, {{10, 10}, true}}},
        {"a hole partly covered",
         {&holed, &plugged},
         {{{42, 42}, false}, {{50, 50}, true}, {{70, 70}, true}}},
        {"bounds for coverage", {&approach, &bounds}, {{{220, 20}, true}, {{150, 20}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ce::CoveragePolygon> polygons = ce::CoverageUnion(c.datasets);
        ASSERT_FALSE(polygons.empty());
        for (const auto& [p, inside] : c.points)
            EXPECT_EQ(EvenOddInside(polygons, p), inside) << p.lon << " " << p.lat;
    }
    EXPECT_TRUE(ce::CoverageUnion({}).empty());
}
