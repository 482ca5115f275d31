// Geometry entries: bounds of point runs and rings, iterators, and clearing.
#include "common/IntGeoObject.h"
#include "common/tests/BlobBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace IntGeoObject;

namespace {

// Checks the bounds of point runs, edges and rings, the First and Next iterators over edges, rings
// and faces, and the clearing of points, edges and rings. Longitudes are 32-bit units that wrap at
// 180 degrees, so INT_MIN is the 180 degree meridian and INT_MIN + kUnitsPerDegree is 179 west. A
// rectangle whose west is greater than its east therefore crosses that meridian. Truncating the
// constant keeps even 180 times its value within 32 bits.
constexpr std::int32_t kUnitsPerDegree = 0x40000000 / 90; // engine units per degree (truncated)

GeoRect BoundsRect(std::int32_t w, std::int32_t s, std::int32_t e, std::int32_t n)
{
    GeoRect r;
    r.west = w;
    r.south = s;
    r.east = e;
    r.north = n;
    return r;
}

} // namespace

// Each step between neighbouring points goes the short way round, so 179 to -179 is 2 degrees
// east. The bounds are the furthest west and east that the path reaches, not the smallest and
// largest longitude.
TEST(EdgeBounds, PointRuns)
{
    struct Case {
        const char* name;
        std::vector<GeoPoint> points;
        // 0 is S_OK. 1 is S_FALSE, for a path that closes the circle: its steps of 100, 100, 100
        // and 60 degrees east add up to 360, so no west or east end exists and both become
        // INT_MIN.
        HRESULT hr;
        GeoRect bounds;
    } cases[] = {
        {"one point", {{5, 6}}, 0, BoundsRect(5, 6, 5, 6)},
        {"same longitude", {{5, 6}, {5, -2}, {5, 9}}, 0, BoundsRect(5, -2, 5, 9)},
        {"eastward", {{10, 0}, {30, 5}, {20, -5}}, 0, BoundsRect(10, -5, 30, 5)},
        {"westward and back", {{30, 0}, {-10, 1}, {15, 2}}, 0, BoundsRect(-10, 0, 30, 2)},
        {"across 180 degrees",
         {{179 * kUnitsPerDegree, 0}, {INT_MIN + kUnitsPerDegree, 10}, {INT_MIN + 2 * kUnitsPerDegree, 20}},
         0,
         BoundsRect(179 * kUnitsPerDegree, 0, INT_MIN + 2 * kUnitsPerDegree, 20)},
        {"across 180 degrees westward",
         {{INT_MIN + kUnitsPerDegree, 0}, {178 * kUnitsPerDegree, 0}},
         0,
         BoundsRect(178 * kUnitsPerDegree, 0, INT_MIN + kUnitsPerDegree, 0)},
        {"round the whole circle",
         {{0, 0},
          {100 * kUnitsPerDegree, 0},
          {-160 * kUnitsPerDegree, 0},
          {-60 * kUnitsPerDegree, 0},
          {0, 0}},
         1,
         BoundsRect(INT_MIN, 0, INT_MIN, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoRect r;
        EXPECT_EQ(ComputeEdgeBounds(c.points.data(), static_cast<std::int32_t>(c.points.size()), &r), c.hr);
        EXPECT_EQ(r, c.bounds);
    }
    // Keeps its default value to show that refused input writes nothing to the output.
    GeoRect untouched;
    const GeoPoint p{1, 1};
    EXPECT_EQ(ComputeEdgeBounds(&p, 0, &untouched), E_INVALIDARG);
    EXPECT_EQ(ComputeEdgeBounds(nullptr, 3, &untouched), E_INVALIDARG);
    EXPECT_EQ(untouched, GeoRect{});
}

TEST(EdgeBounds, EdgeConstructor)
{
    const GeoPoint pts[] = {
        {179 * kUnitsPerDegree, 0}, {INT_MIN + kUnitsPerDegree, 10}, {INT_MIN + 2 * kUnitsPerDegree, 20}};
    // With no rectangle passed, the constructor computes the bounds from the points; with no id
    // passed, the id stays null.
    CEdgeEntry computed(0, 3, pts, nullptr, nullptr, 7);
    EXPECT_GT(computed.bounds.west, computed.bounds.east); // across 180 degrees
    EXPECT_EQ(computed.pointCount, 3);
    EXPECT_EQ(computed.capacity, 3);
    EXPECT_EQ(computed.extra, 7);
    EXPECT_TRUE(computed.id.IsNull());

    // Deliberately not the bounds of pts, so the comparison below shows that a given rectangle is
    // taken as it is and not computed again.
    const GeoRect given = BoundsRect(1, 2, 3, 4);
    const GUID id = TestGuid(9);
    CEdgeEntry kept(0x08, 3, pts, &id, &given, 0);
    EXPECT_EQ(kept.bounds, given);
    EXPECT_EQ(kept.id, id);

    // Without points the count only reserves room: capacity is 16, but pointCount stays 0 until
    // points are put in.
    CEdgeEntry room(0, 16, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(room.pointCount, 0);
    EXPECT_EQ(room.capacity, 16);
    EXPECT_EQ(room.bounds, GeoRect{}); // not computed
    // Count and capacity must drop to 0 together with the pointer, or later reads would run
    // through a null array.
    kept.FreePoints();
    EXPECT_EQ(kept.pointCount, 0);
    EXPECT_EQ(kept.capacity, 0);
    EXPECT_EQ(kept.points, nullptr);
}

// The edges form one path in list order, so the steps between them count as well as those within.
// In the second case the path goes 20 degrees east from 170 to -170 and back again, which leaves
// west at 170 and east at -170.
TEST(RingBounds, EdgesJoinedInListOrder)
{
    struct Case {
        const char* name;
        std::vector<std::vector<GeoPoint>> edges;
        HRESULT hr;
        GeoRect bounds;
    } cases[] = {
        // The join from the first edge's end (30) to the second edge's start (-20) widens the bounds.
        {"join counts", {{{0, 0}, {30, 5}}, {{-20, -5}, {0, 0}}}, 0, BoundsRect(-20, -5, 30, 5)},
        {"across 180 degrees",
         {{{170 * kUnitsPerDegree, 0}, {-170 * kUnitsPerDegree, 1}},
          {{-170 * kUnitsPerDegree, 1}, {170 * kUnitsPerDegree, 2}}},
         0,
         BoundsRect(170 * kUnitsPerDegree, 0, -170 * kUnitsPerDegree, 2)},
        {"edges without points are skipped", {{}, {{4, 4}}, {}}, 0, BoundsRect(4, 4, 4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingEntry ring;
        for (const auto& pts : c.edges)
            ring.edges.Append(
                new CEdgeEntry(0, static_cast<std::int32_t>(pts.size()), pts.data(), nullptr, nullptr, 0));
        EXPECT_EQ(ring.CalcCover(), c.hr);
        EXPECT_EQ(ring.bounds, c.bounds);
    }
    // Without a single point there is nothing to bound, so the result is an error, as for a run of
    // zero points.
    CRingEntry empty;
    EXPECT_EQ(empty.CalcCover(), E_INVALIDARG);
}

TEST(FeatureIterators, ResultsFollowTheGeometryType)
{
    CMetricsEntry line;
    // The type set here decides which iterators answer. For a line the edge calls work, while the
    // face, node and point calls return E_NOTIMPL.
    line.Reset(kGeoMetricsLine);
    const GeoPoint pts[] = {{0, 0}, {1, 1}};
    line.Edges()->Append(new CEdgeEntry(0, 2, pts, nullptr, nullptr, 0));
    line.Edges()->Append(new CEdgeEntry(0, 2, pts, nullptr, nullptr, 0));

    // Out pointers start non-null so the tests see them reset.
    CEdgeEntry someEdge(0, 0, nullptr, nullptr, nullptr, 0);
    CFaceEntry someFace;
    IGeoMetricsEdge* edge = &someEdge;
    IGeoMetricsFace* face = &someFace;
    IGeoMetricsNode* node = nullptr;
    // Next does not start an iteration by itself: without First it reports the end and clears the
    // pointer, although the list holds two edges.
    EXPECT_EQ(line.NextEdge(&edge), S_FALSE) << "Next before First";
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(line.FirstEdge(&edge), S_OK);
    EXPECT_EQ(edge, static_cast<IGeoMetricsEdge*>(line.Edges()->First()));
    EXPECT_EQ(line.NextEdge(&edge), S_OK);
    EXPECT_EQ(edge, static_cast<IGeoMetricsEdge*>(line.Edges()->Last()));
    EXPECT_EQ(line.NextEdge(&edge), S_FALSE);
    EXPECT_EQ(edge, nullptr);
    // Another call past the end reports the end again and does not wrap round to the first edge.
    EXPECT_EQ(line.NextEdge(&edge), S_FALSE);
    EXPECT_EQ(line.FirstFace(&face), E_NOTIMPL);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(line.NextFace(&face), E_NOTIMPL);
    EXPECT_EQ(line.GetNode(&node), E_NOTIMPL);
    std::int32_t n = 0;
    GeoPoint3D p3;
    EXPECT_EQ(line.GetPointCount(&n), E_NOTIMPL);
    EXPECT_EQ(line.FirstPoint(&p3), E_NOTIMPL);
    EXPECT_EQ(line.NextPoint(&p3), E_NOTIMPL);
    std::int32_t type = 0;
    EXPECT_EQ(line.GetType(&type), S_OK);
    EXPECT_EQ(type, kGeoMetricsLine);

    CMetricsEntry area;
    area.Reset(kGeoMetricsArea);
    // The type fits but the list is empty, so this is S_FALSE, in contrast to E_NOTIMPL for a call
    // that does not fit the type.
    EXPECT_EQ(area.FirstFace(&face), S_FALSE);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(area.FirstEdge(&edge), E_NOTIMPL);
    auto* f = new CFaceEntry;
    area.Faces()->Append(f);
    EXPECT_EQ(area.FirstFace(&face), S_OK);
    EXPECT_EQ(face, static_cast<IGeoMetricsFace*>(f));
    GeoRect bounds = BoundsRect(9, 9, 9, 9);
    EXPECT_EQ(f->GetBounds(&bounds), S_FALSE) << "face without rings";

    CMetricsEntry point;
    point.Reset(kGeoMetricsNode);
    // Nothing was appended: Reset alone is enough for a node entry to have its node.
    EXPECT_EQ(point.GetNode(&node), S_OK);
    EXPECT_EQ(node, static_cast<IGeoMetricsNode*>(point.Node()));
    EXPECT_EQ(point.FirstEdge(&edge), E_NOTIMPL);
    // A second Reset changes the type of an entry already in use, and GetNode stops answering.
    point.Reset(kGeoMetricsNone);
    EXPECT_EQ(point.GetNode(&node), E_NOTIMPL);
}

TEST(FeatureIterators, RingsAndEdgesOfAFace)
{
    CFaceEntry face;
    auto* outer = new CRingEntry;
    auto* inner = new CRingEntry;
    // Set by hand and larger than the points added below, which reach only (2, 1). GetBounds on
    // the face must return this stored rectangle of the first ring, without computing it from the
    // points.
    outer->bounds = BoundsRect(0, 0, 10, 10);
    face.rings.Append(outer);
    face.rings.Append(inner);
    const GeoPoint pts[] = {{0, 0}, {1, 1}, {2, 0}};
    outer->edges.Append(new CEdgeEntry(0x08, 3, pts, nullptr, nullptr, 0));
    inner->edges.Append(new CEdgeEntry(0x02, 3, pts, nullptr, nullptr, 0));
    inner->edges.Append(new CEdgeEntry(0x03, 3, pts, nullptr, nullptr, 0));

    GeoRect bounds;
    EXPECT_EQ(face.GetBounds(&bounds), S_OK);
    EXPECT_EQ(bounds, outer->bounds);

    IGeoMetricsRing* ring = nullptr;
    EXPECT_EQ(face.FirstRing(&ring), S_OK);
    EXPECT_EQ(ring, static_cast<IGeoMetricsRing*>(outer));
    // The answer depends on the ring's edges: true here with edge word 0x08, false for the next
    // ring, whose first edge has 0x02.
    EXPECT_TRUE(ring->IsExterior());
    EXPECT_EQ(face.NextRing(&ring), S_OK);
    EXPECT_FALSE(ring->IsExterior());
    IGeoMetricsEdge* edge = nullptr;
    EXPECT_EQ(ring->FirstEdge(&edge), S_OK);
    std::int32_t word = 0;
    edge->GetEdgeWord(&word);
    EXPECT_EQ(word, 0x02);
    GeoPoint first, last;
    const GeoPoint* interior = nullptr;
    std::int32_t count = 0;
    EXPECT_EQ(edge->GetFirstPoint(&first), S_OK);
    EXPECT_EQ(edge->GetLastPoint(&last), S_OK);
    // Interior points leave out both ends, so three points give one, which is pts[1].
    EXPECT_EQ(edge->GetInteriorPoints(&interior, &count), S_OK);
    EXPECT_EQ(first, pts[0]);
    EXPECT_EQ(last, pts[2]);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(interior[0], pts[1]);
    EXPECT_EQ(ring->NextEdge(&edge), S_OK);
    EXPECT_EQ(ring->NextEdge(&edge), S_FALSE);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(face.NextRing(&ring), S_FALSE);
    EXPECT_EQ(ring, nullptr);

    // The same ring answered false above, so the change comes from removing its edges alone.
    inner->ClearEdges();
    EXPECT_TRUE(inner->IsExterior()) << "a ring without edges counts as exterior";
    EXPECT_EQ(inner->NextEdge(&edge), S_FALSE);
    ClearRings(face.rings);
    EXPECT_EQ(face.rings.Count(), 0);
}

TEST(FeatureIterators, EdgeWithOnePoint)
{
    const GeoPoint p{3, 4};
    CEdgeEntry edge(0, 1, &p, nullptr, nullptr, 0);
    GeoPoint first, last;
    // Pointer and count start with values that the call must replace, so an output left unwritten
    // would fail the checks below.
    const GeoPoint* interior = &p;
    std::int32_t count = -1;
    EXPECT_EQ(edge.GetFirstPoint(&first), S_OK);
    // A single point serves as both the first and the last, which leaves no interior.
    EXPECT_EQ(edge.GetLastPoint(&last), S_OK);
    EXPECT_EQ(first, p);
    EXPECT_EQ(last, p);
    EXPECT_EQ(edge.GetInteriorPoints(&interior, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(interior, nullptr);
    // With no points there is no first point to return, so the call fails with E_FAIL and not with
    // S_FALSE.
    CEdgeEntry none(0, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(none.GetFirstPoint(&first), E_FAIL);
}
