// Chain-node topology of small made-up cells.
#include "devtools/demochart/ChainNodeTopology.h"
#include "devtools/demochart/tests/SmallCell.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

using namespace demochart;
using namespace demochart::testcells;

// Checks BuildTopology on small cells whose right answer is known by hand. Features are looked up
// by object index in the fixture cell, and a missing one throws, which fails the test. The ring
// tests select references by usage, join their edges into one closed path and judge direction and
// size by its signed area. Other cases cover shared edges, truncation at the cell border, shared
// nodes and the rejection of gaps and overlaps. Record ids count from 1, so every lookup by id
// subtracts one.
const TopoFeature& FeatureOf(const Topology& t, int object)
{
    for (const TopoFeature& f : t.features)
        if (f.object == object)
            return f;
    throw std::runtime_error("no feature for object");
}

// The ring a list of edge references walks, in the direction they give.
std::vector<GridXY> Walk(const Topology& t, const std::vector<SpatialRef>& refs)
{
    std::vector<GridXY> path;
    // An edge stores its end nodes apart from its interior, so the full line is start node,
    // interior, end node, turned round when the reference says reverse.
    for (const SpatialRef& r : refs) {
        const TopoEdge& e = t.edges.at(r.rcid - 1);
        std::vector<GridXY> v;
        v.push_back(t.connectedNodes.at(e.startNode - 1));
        v.insert(v.end(), e.interior.begin(), e.interior.end());
        v.push_back(t.connectedNodes.at(e.endNode - 1));
        if (r.ornt == kOrntReverse)
            std::reverse(v.begin(), v.end());
        // Consecutive edges share a node, which must be kept once: A-B followed by B-C gives A, B,
        // C. For a closed ring the first point still appears again at the end.
        if (!path.empty()) {
            EXPECT_EQ(path.back(), v.front()) << "edges do not join";
            v.erase(v.begin());
        }
        path.insert(path.end(), v.begin(), v.end());
    }
    return path;
}

// Shoelace formula, positive for anticlockwise rings with y pointing up. The last point must
// repeat the first: (0,0), (1,0), (1,1), (0,1), (0,0) gives +1. The products are taken in double
// because grid coordinates multiplied as 32-bit integers would overflow.
double SignedArea(const std::vector<GridXY>& closed)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < closed.size(); ++i)
        sum += double(closed[i].x) * closed[i + 1].y - double(closed[i + 1].x) * closed[i].y;
    return sum / 2;
}

// Keeps the order of the references, which Walk needs to join them.
std::vector<SpatialRef> WithUsage(const TopoFeature& f, std::set<int> usages)
{
    std::vector<SpatialRef> out;
    for (const SpatialRef& r : f.refs)
        if (usages.count(r.usag))
            out.push_back(r);
    return out;
}

TEST(ChainNodeTopology, NeighbouringAreasShareTheirCommonEdge)
{
    const CellContent cell = TwoDepthsAndAnIsland();
    const Topology t = BuildTopology(cell);
    const TopoFeature& west = FeatureOf(t, 1);
    const TopoFeature& east = FeatureOf(t, 2);
    const TopoFeature& contour = FeatureOf(t, 4);

    // The contour runs along the line the two depth areas share: one edge, used by all three.
    ASSERT_EQ(contour.refs.size(), 1u);
    const int shared = contour.refs[0].rcid;
    // Keyed by object, so a size of 2 proves that both areas use the contour's edge.
    std::map<int, int> orientation;
    for (const TopoFeature* f : {&west, &east})
        for (const SpatialRef& r : f->refs)
            if (r.rcid == shared)
                orientation[f->object] = r.ornt;
    ASSERT_EQ(orientation.size(), 2u);
    EXPECT_NE(orientation[1], orientation[2]) << "each area keeps itself on the right of the shared edge";

    // No piece of linework is stored twice.
    std::set<std::vector<int32_t>> seen;
    for (const TopoEdge& e : t.edges) {
        GridXY a = t.connectedNodes[e.startNode - 1], b = t.connectedNodes[e.endNode - 1];
        // The two ends are sorted, so a straight edge stored once in each direction gives the same
        // key. The interior vertices tell apart edges that run between the same nodes by different
        // ways.
        std::vector<int32_t> key = {std::min(a, b).x, std::min(a, b).y, std::max(a, b).x, std::max(a, b).y};
        for (GridXY v : e.interior) {
            key.push_back(v.x);
            key.push_back(v.y);
        }
        EXPECT_TRUE(seen.insert(key).second) << "duplicate edge";
    }
}

TEST(ChainNodeTopology, RingsRunClockwiseOutsideAndAnticlockwiseAroundHoles)
{
    const CellContent cell = TwoDepthsAndAnIsland();
    const Topology t = BuildTopology(cell);
    const TopoFeature& west = FeatureOf(t, 1);

    // The outer ring is complete only with both usages, since its stretches along the cell border
    // are marked truncated.
    const std::vector<GridXY> outer = Walk(t, WithUsage(west, {kUsagExterior, kUsagTruncated}));
    ASSERT_GE(outer.size(), 4u);
    EXPECT_EQ(outer.front(), outer.back());
    EXPECT_LT(SignedArea(outer), 0) << "outer boundary clockwise";
    // The west area is the half of the cell square up to the middle line. The coordinate factor
    // enters twice because the area is in square grid units. The hole is not subtracted, as only
    // the outer ring is walked.
    EXPECT_NEAR(-SignedArea(outer), 0.5 * kSize * kSize * kCoordinateFactor * kCoordinateFactor, 1.0);

    const std::vector<GridXY> hole = Walk(t, WithUsage(west, {kUsagInterior}));
    ASSERT_GE(hole.size(), 4u);
    EXPECT_EQ(hole.front(), hole.back());
    EXPECT_GT(SignedArea(hole), 0) << "hole anticlockwise";
    // The hole must have the size of the island, 0.02 of the cell square.
    EXPECT_NEAR(SignedArea(hole), 0.02 * kSize * kSize * kCoordinateFactor * kCoordinateFactor, 1.0);

    // The island's own ring is the same edge, walked the other way.
    const TopoFeature& island = FeatureOf(t, 3);
    // One reference means the coast is a single closed edge that starts and ends at the same node.
    ASSERT_EQ(island.refs.size(), 1u);
    EXPECT_EQ(island.refs[0].usag, kUsagExterior);
    EXPECT_EQ(WithUsage(west, {kUsagInterior}).at(0).rcid, island.refs[0].rcid);
}

TEST(ChainNodeTopology, CellBorderEdgesAreTruncatedUnlessTheObjectEndsThere)
{
    const CellContent cell = TwoDepthsAndAnIsland();
    const Topology t = BuildTopology(cell);
    for (const SpatialRef& r : FeatureOf(t, 0).refs)
        EXPECT_EQ(r.usag, kUsagExterior) << "coverage ends at the cell border";
    int truncated = 0, exterior = 0;
    // Everything not truncated lands in the second counter, so the count of 1 also rules out
    // interior references.
    for (const SpatialRef& r : FeatureOf(t, 2).refs)
        (r.usag == kUsagTruncated ? truncated : exterior)++;
    EXPECT_GE(truncated, 1);
    EXPECT_EQ(exterior, 1) << "only the shared middle edge is a real boundary of the east area";
}

TEST(ChainNodeTopology, PointsAtOnePlaceShareANodeAndSoundingsKeepDepths)
{
    const Topology t = BuildTopology(TwoDepthsAndAnIsland());
    const TopoFeature& red = FeatureOf(t, 6);
    const TopoFeature& white = FeatureOf(t, 5);
    ASSERT_EQ(red.refs.size(), 1u);
    EXPECT_EQ(red.refs[0].rcnm, kRcnmIsolatedNode);
    EXPECT_EQ(red.refs[0].rcid, white.refs[0].rcid);

    // All soundings of the object sit in one isolated node, with depths in the order of the
    // points.
    const TopoIsolatedNode& soundings = t.isolated.at(FeatureOf(t, 7).refs[0].rcid - 1);
    ASSERT_EQ(soundings.points.size(), 2u);
    EXPECT_DOUBLE_EQ(soundings.depths[0], 7.4);
    EXPECT_DOUBLE_EQ(soundings.depths[1], 2.5);
}

TEST(ChainNodeTopology, RejectsGapsAndOverlapsInTheSkinOfTheEarth)
{
    struct Case {
        const char* what;
        // The west area ends at 0.5. A start of 0.6 leaves the strip from 0.5 to 0.6 uncovered,
        // and 0.4 covers the strip from 0.4 to 0.5 twice.
        double eastStart; // where the east depth area begins
    } cases[] = {{"gap", 0.6}, {"overlap", 0.4}};
    for (const Case& c : cases) {
        CellContent cell = MakeCell();
        cell.objects.push_back(Depth(Box(0, 0, 0.5, 1), "0", "5"));
        cell.objects.push_back(Depth(Box(c.eastStart, 0, 1, 1), "5", "10"));
        EXPECT_THROW(BuildTopology(cell), std::runtime_error) << c.what;
    }
}

} // namespace
