// Geometry clipper: lines, areas, nodes and point sets against covers, with thinning and the date line.
#include "common/GeoClipper.h"
#include "common/IntGeoObject.h"
#include "common/tests/BlobBuilder.h"
#include "common/tests/FakeGeoObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace IntGeoObject;

namespace {

// Engine units per degree, with 0x40000000 units to 90 degrees. The division rounds down to
// 11930464, so 180 * kDeg is 2147483520 and still fits in a signed 32-bit integer.
constexpr std::int32_t kDeg = 0x40000000 / 90;

// Map coordinates equal engine units: the seam lies at 180 degrees.
class IdentityProjection : public FakeUnknown<IGeoProjection2> {
public:
    // The flag decides which route the clipper can take: whole polylines through
    // ProjectPolyline(), or points through GeoToProj().
    explicit IdentityProjection(bool offerPolyline = false) : offerPolyline_(offerPolyline) {}
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        // The class implements IGeoProjection2 in either mode but admits it only when told to, so
        // one fake can stand for both kinds of projection.
        if (iid == IID_IUnknown || iid == IID_IGeoProjection ||
            (offerPolyline_ && iid == IID_IGeoProjection2)) {
            *out = static_cast<IGeoProjection2*>(this);
            // By the COM rules the pointer handed out carries its own reference, which the caller
            // releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        // The out pointer has been set to null first, as COM requires when an interface is
        // refused.
        return E_NOINTERFACE;
    }
    HRESULT GeoToProj(const GeoPoint* points, TMSPoint* out, std::int32_t count) override
    {
        for (std::int32_t i = 0; i < count; ++i)
            out[i] = {points[i].lon, points[i].lat};
        // Counts points, not calls, so a test can tell how many points of an edge were really
        // projected.
        pointCalls += count;
        return S_OK;
    }
    HRESULT GeoRectToProj(const GeoRect* rect, GeoRect* out) override
    {
        *out = *rect;
        return S_OK;
    }
    HRESULT ProjectPolyline(const GeoPoint* points, std::int32_t count, TMapMetrics* out) override
    {
        // Replaces earlier contents, so a metrics object reused for several edges holds only the
        // latest one.
        out->points.clear();
        for (std::int32_t i = 0; i < count; ++i)
            out->points.push_back({points[i].lon, points[i].lat});
        ++polylineCalls;
        return S_OK;
    }
    // Not used by the clipper.
    HRESULT GetInit(TGeoProjectionInit*) override { return E_NOTIMPL; }
    HRESULT PutInit(const TGeoProjectionInit*) override { return E_NOTIMPL; }
    HRESULT ProjToGeo(const TMSPoint*, GeoPoint*, std::int32_t) override { return E_NOTIMPL; }
    HRESULT ProjRectToGeo(const TMSRect*, GeoRect*, std::int32_t) override { return E_NOTIMPL; }
    HRESULT GetVisibleDeviceRect(TMSRect*) override { return E_NOTIMPL; }
    HRESULT GetVisibleGeoRect(GeoRect*) override { return E_NOTIMPL; }
    HRESULT SetVisibleDeviceRect(const TMSRect*, double) override { return E_NOTIMPL; }
    int pointCalls = 0;
    int polylineCalls = 0;

private:
    bool offerPolyline_;
};

// A point set with a depth per point.
class PointSet : public IGeoMetrics {
public:
    explicit PointSet(std::vector<GeoPoint3D> points) : points_(std::move(points)) {}
    HRESULT GetType(std::int32_t* type) override
    {
        *type = kGeoMetricsPoints3D;
        return S_OK;
    }
    HRESULT GetNode(IGeoMetricsNode**) override { return E_NOTIMPL; }
    HRESULT FirstFace(IGeoMetricsFace**) override { return E_NOTIMPL; }
    HRESULT NextFace(IGeoMetricsFace**) override { return E_NOTIMPL; }
    HRESULT FirstEdge(IGeoMetricsEdge**) override { return E_NOTIMPL; }
    HRESULT NextEdge(IGeoMetricsEdge**) override { return E_NOTIMPL; }
    HRESULT GetPointCount(std::int32_t* count) override
    {
        *count = static_cast<std::int32_t>(points_.size());
        return S_OK;
    }
    // Rewinds and then shares NextPoint(), so an empty set answers S_FALSE on the first call and a
    // set can be walked more than once.
    HRESULT FirstPoint(GeoPoint3D* p) override
    {
        cursor_ = 0;
        return NextPoint(p);
    }
    HRESULT NextPoint(GeoPoint3D* p) override
    {
        // At the end the caller's point is left untouched; S_FALSE is the only sign that nothing
        // was read.
        if (cursor_ >= points_.size())
            return S_FALSE;
        *p = points_[cursor_++];
        return S_OK;
    }

private:
    std::vector<GeoPoint3D> points_;
    std::size_t cursor_ = 0;
};

// Takes west, south, east, north. With the identity projection these are left, bottom, right and
// top, with y growing upwards.
GeoRect Rect(std::int32_t w, std::int32_t s, std::int32_t e, std::int32_t n)
{
    GeoRect r;
    r.west = w;
    r.south = s;
    r.east = e;
    r.north = n;
    return r;
}

GeoCover Cover(std::initializer_list<GeoRect> rects)
{
    GeoCover c;
    for (const GeoRect& r : rects)
        GeoCover__add_GeoRect(&c, &r);
    return c;
}

using PointRun = std::vector<TMSPoint>;

// Builds an edge from map points, x becoming longitude and y latitude. Seed 0 means no identifier:
// the constructor then gets a null pointer instead of TestGuid(0).
CEdgeEntry* Edge(const PointRun& pts, std::int32_t word = 0, std::uint8_t idSeed = 0)
{
    std::vector<GeoPoint> geo;
    for (const TMSPoint& p : pts)
        geo.push_back({p.x, p.y});
    const GUID id = TestGuid(idSeed);
    return new CEdgeEntry(word, static_cast<std::int32_t>(geo.size()), geo.data(), idSeed ? &id : nullptr,
                          nullptr, 0);
}

// Edges get the seeds 1, 2, 3 in list order, so the edge a chain came from can be recognised by
// its identifier. Starting at 1 keeps clear of seed 0, which stands for no identifier.
void Line(CMetricsEntry& m, std::initializer_list<PointRun> edges, std::int32_t word = 0)
{
    m.Reset(kGeoMetricsLine);
    std::uint8_t seed = 1;
    for (const PointRun& e : edges)
        m.Edges()->Append(Edge(e, word, seed++));
}

// One face; each ring is a list of edges.
void Area(CMetricsEntry& m, std::initializer_list<std::vector<PointRun>> rings, std::int32_t word = 0)
{
    m.Reset(kGeoMetricsArea);
    auto* face = new CFaceEntry;
    m.Faces()->Append(face);
    // The first ring is the outer one; the edges of later rings get kEdgeInnerRing added to their
    // word.
    bool inner = false;
    for (const auto& edges : rings) {
        auto* ring = new CRingEntry;
        face->rings.Append(ring);
        for (const PointRun& e : edges)
            ring->edges.Append(Edge(e, word | (inner ? kEdgeInnerRing : 0)));
        // The ring's bounds come from its edges, so this has to follow the last Append().
        ring->CalcCover();
        inner = true;
    }
}

// The output as polylines of points.
std::vector<PointRun> Polylines(const TMapMetrics& out)
{
    // The output keeps the points of all polylines in one flat array, and a polyline knows only
    // its count. The running offset finds its share: counts 2 and 3 give points 0 to 1 and 2 to 4.
    std::vector<PointRun> lines;
    std::size_t at = 0;
    for (const TMSPolyline& pl : out.polylines) {
        lines.emplace_back(out.points.begin() + static_cast<std::ptrdiff_t>(at),
                           out.points.begin() + static_cast<std::ptrdiff_t>(at + pl.count));
        at += static_cast<std::size_t>(pl.count);
    }
    // Catches points that belong to no polyline.
    EXPECT_EQ(at, out.points.size());
    return lines;
}

std::vector<std::int32_t> ChainFlags(const TMapMetrics& out)
{
    std::vector<std::int32_t> flags;
    for (const TMSChain& c : out.chains)
        flags.push_back(c.flags);
    return flags;
}

std::vector<std::int32_t> ChainCounts(const TMapMetrics& out)
{
    std::vector<std::int32_t> counts;
    for (const TMSChain& c : out.chains)
        counts.push_back(c.count);
    return counts;
}

// Chain counts of each polyline add up to its points.
void ExpectConsistent(const TMapMetrics& out)
{
    // The chain index is not reset per polyline, because the chains of all polylines also lie in
    // one flat array.
    std::size_t chain = 0;
    for (const TMSPolyline& pl : out.polylines) {
        std::int32_t sum = 0;
        // at() throws if a polyline claims more chains than exist, so a wrong count fails the test
        // instead of reading past the end.
        for (std::int32_t i = 0; i < pl.chainCount; ++i)
            sum += out.chains.at(chain++).count;
        EXPECT_EQ(sum, pl.count);
    }
    // Catches chains left over that no polyline claims.
    EXPECT_EQ(chain, out.chains.size());
}

// Keeps concrete pointers so that tests can read the counters, and gives the counted objects back
// through Release().
struct Projections {
    IdentityProjection* plain = new IdentityProjection(false);
    IdentityProjection* polyline = new IdentityProjection(true);
    ~Projections()
    {
        plain->Release();
        polyline->Release();
    }
};

} // namespace

TEST(GeoClipper, Lines)
{
    const GeoCover window = Cover({Rect(0, 0, 100, 100)});
    // The expected points can be worked out by hand. In the zig-zag, (0,50) to (20,150) meets the
    // top edge y = 100 halfway, at x = 10. In the last row the line reaches x = 100 at y = 101 *
    // 100 / 300 = 33.67, which rounds to 34. In the rows with 0x01 in the word the points come out
    // from last to first, and clipping keeps that order: (50,100) is where the reversed line
    // enters.
    struct Case {
        const char* name;
        std::vector<PointRun> edges;
        std::int32_t word;
        std::vector<PointRun> lines;
        std::vector<std::int32_t> flags;
    } cases[] = {
        {"wholly inside, one chain per edge",
         {{{10, 10}, {20, 30}, {40, 50}}, {{40, 50}, {90, 90}}},
         0x08,
         {{{10, 10}, {20, 30}, {40, 50}}, {{40, 50}, {90, 90}}},
         {0x08, 0x08}},
        {"reversed edge comes out reversed",
         {{{10, 10}, {20, 30}, {40, 50}}},
         0x01 | 0x04,
         {{{40, 50}, {20, 30}, {10, 10}}},
         {0x01 | 0x04}},
        {"leaves and re-enters: two chains",
         {{{10, 50}, {150, 50}, {150, 80}, {50, 80}}},
         0,
         {{{10, 50}, {100, 50}}, {{100, 80}, {50, 80}}},
         {0, 0}},
        {"zig-zag across the top edge",
         {{{0, 50}, {20, 150}, {40, 50}, {60, 150}, {80, 50}}},
         0,
         {{{0, 50}, {10, 100}}, {{30, 100}, {40, 50}, {50, 100}}, {{70, 100}, {80, 50}}},
         {0, 0, 0}},
        {"crosses the window corner to corner", {{{-50, -50}, {150, 150}}}, 0, {{{0, 0}, {100, 100}}}, {0}},
        {"reversed and clipped",
         {{{-50, 50}, {50, 50}, {50, 150}}},
         0x01,
         {{{50, 100}, {50, 50}, {0, 50}}},
         {0x01}},
        {"rounded crossing", {{{0, 0}, {300, 101}}}, 0, {{{0, 0}, {100, 34}}}, {0}},
    };
    Projections proj;
    // Every case runs through both projections, since the result must not depend on whether the
    // polyline interface is offered. The casts give the list a common element type.
    for (IGeoProjection* projection :
         {static_cast<IGeoProjection*>(proj.plain), static_cast<IGeoProjection*>(proj.polyline)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CMetricsEntry m;
            m.Reset(kGeoMetricsLine);
            std::uint8_t seed = 1;
            for (const PointRun& e : c.edges)
                m.Edges()->Append(Edge(e, c.word, seed++));
            TMapMetrics out;
            ASSERT_EQ(ClipMetricsToRect(&m, projection, &window, &out, 0), S_OK);
            EXPECT_EQ(out.type, kMetricsLine);
            EXPECT_EQ(Polylines(out), c.lines);
            EXPECT_EQ(ChainFlags(out), c.flags);
            ExpectConsistent(out);
        }
    }
    // Without these two checks the second round could silently use the point route and test the
    // same path twice.
    EXPECT_GT(proj.polyline->polylineCalls, 0);
    EXPECT_EQ(proj.polyline->pointCalls, 0);
}

TEST(GeoClipper, ChainsCarryTheEdgeIdentifier)
{
    const GeoCover window = Cover({Rect(0, 0, 100, 100)});
    CMetricsEntry m;
    // The second edge lies wholly outside and the third is cut at x = 0, so two chains are
    // expected from three edges.
    Line(m, {{{10, 10}, {20, 20}}, {{200, 200}, {300, 300}}, {{-10, 50}, {50, 50}}});
    Projections proj;
    TMapMetrics out;
    ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, 0), S_OK);
    ASSERT_EQ(out.chains.size(), 2u);
    EXPECT_EQ(GUID::FromBytes(out.chains[0].id), TestGuid(1));
    EXPECT_EQ(GUID::FromBytes(out.chains[1].id), TestGuid(3)); // the edge away from the window gave nothing
    // The cover bounds the clipped points, not the source: west is 0 from the cut of the third
    // edge, not -10, and south is 10 from the start of the first.
    EXPECT_EQ(out.cover, Rect(0, 10, 50, 50));
}

TEST(GeoClipper, ThinningTolerance)
{
    const GeoCover window = Cover({Rect(0, 0, 1000, 1000)});
    // Distances are taken as |dx| + |dy| from the last point kept, not from the neighbour. With
    // tolerance 10, (12,11) is 3 from (10,10) and (20,10) is 10, so both go; (21,10) is 11 away
    // and stays. With tolerance 3 it is (20,10) that stays, and (21,10), 1 away from it, goes.
    const PointRun pts = {{10, 10}, {12, 11}, {12, 11}, {20, 10}, {21, 10}, {40, 40}};
    struct Case {
        const char* name;
        std::uint32_t tolerance;
        std::int32_t options;
        PointRun expected;
    } cases[] = {
        {"tolerance 0 drops only repeated points", 0, 0, {{10, 10}, {12, 11}, {20, 10}, {21, 10}, {40, 40}}},
        {"tolerance 3", 3, 0, {{10, 10}, {20, 10}, {40, 40}}},
        {"|dx| + |dy| equal to the tolerance is dropped", 10, 0, {{10, 10}, {21, 10}, {40, 40}}},
        {"no thinning keeps every point", 1000, CGeoClipper::kNoThinning, pts},
    };
    Projections proj;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetricsEntry m;
        Line(m, {pts});
        TMSPoint buffer[64];
        // The buffer size is given in bytes, not points. A clipper of its own is needed here
        // because the options are passed only through its constructor.
        CGeoClipper clipper(buffer, sizeof buffer, c.options, c.tolerance);
        TMapMetrics out;
        ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, c.tolerance, &clipper), S_OK);
        EXPECT_EQ(Polylines(out), std::vector<PointRun>{c.expected});
    }
}

TEST(GeoClipper, Areas)
{
    const GeoCover window = Cover({Rect(0, 0, 100, 100)});
    // Chain counts add up to the ring's points, closing point included. An open ring gets its
    // first point repeated as a chain of its own, as in 3 + 1; a ring that already ends where it
    // began gets none. A point shared by two edges counts once, so edges of 2 and 3 points give
    // chains of 2 and 2. The U meets y = 60 at x = 100, 70, 30 and 0, yet stays one ring of 9
    // points.
    struct Case {
        const char* name;
        std::vector<std::vector<PointRun>> rings;
        GeoCover cover;
        std::vector<PointRun> lines;
        std::vector<std::int32_t> chainCounts;
        std::vector<std::int32_t> flags;
    } cases[] = {
        {"square larger than the window gives the window's ring",
         {{{{-50, -50}, {-50, 150}, {150, 150}, {150, -50}, {-50, -50}}}},
         window,
         {{{0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}},
         {4, 1},
         {0x04, 0x04}},
        {"face inside comes out with its own points, closed",
         {{{{10, 10}, {50, 10}, {30, 40}}}},
         window,
         {{{10, 10}, {50, 10}, {30, 40}, {10, 10}}},
         {3, 1},
         {0x10, 0x04}},
        {"closed face inside is not closed again",
         {{{{10, 10}, {50, 10}}, {{50, 10}, {30, 40}, {10, 10}}}},
         window,
         {{{10, 10}, {50, 10}, {30, 40}, {10, 10}}},
         {2, 2},
         {0x10, 0}},
        {"U shape crossing the top edge four times",
         {{{{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 30}, {30, 30}, {30, 100}, {0, 100}, {0, 0}}}},
         Cover({Rect(-10, -10, 110, 60)}),
         {{{0, 0}, {100, 0}, {100, 60}, {70, 60}, {70, 30}, {30, 30}, {30, 60}, {0, 60}, {0, 0}}},
         {9},
         {0x10}},
        {"inner ring",
         {{{{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}}}, {{{40, 40}, {60, 40}, {50, 60}, {40, 40}}}},
         window,
         {{{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}}, {{40, 40}, {60, 40}, {50, 60}, {40, 40}}},
         {5, 4},
         {0x10, 0x10 | 0x02}},
        {"face away from the window",
         {{{{200, 200}, {300, 200}, {250, 300}, {200, 200}}}},
         window,
         {},
         {},
         {}},
    };
    Projections proj;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetricsEntry m;
        m.Reset(kGeoMetricsArea);
        auto* face = new CFaceEntry;
        m.Faces()->Append(face);
        bool inner = false;
        for (const auto& edges : c.rings) {
            // Built by hand because Area() takes an initializer_list, which cannot be made from
            // the vectors held in the table.
            auto* ring = new CRingEntry;
            face->rings.Append(ring);
            for (const PointRun& e : edges)
                ring->edges.Append(Edge(e, inner ? kEdgeInnerRing : 0));
            ring->CalcCover();
            inner = true;
        }
        TMapMetrics out;
        // A face that leaves nothing in the window is not an error, and S_FALSE tells it from a
        // filled result.
        const HRESULT expectHr = c.lines.empty() ? S_FALSE : S_OK;
        ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &c.cover, &out, 0), expectHr);
        EXPECT_EQ(Polylines(out), c.lines);
        EXPECT_EQ(ChainCounts(out), c.chainCounts);
        EXPECT_EQ(ChainFlags(out), c.flags);
        ExpectConsistent(out);
    }
}

TEST(GeoClipper, EdgeAwayFromTheWindowGivesOnlyItsEnds)
{
    // The middle edge lies above the window: only its two end points are projected and fed, and the
    // crossing they cause is its chain, flagged as lying outside.
    CMetricsEntry m;
    // The side from (30,10) up to (30,150) leaves at (30,100). The last edge comes back in at y =
    // 100, where x = 10 + 50 * 90 / 190 = 33.7, rounded to 34. The ring already ends at its first
    // point, so no closing chain follows.
    Area(m, {{{{10, 10}, {30, 10}}, {{30, 150}, {45, 180}, {50, 170}, {60, 200}}, {{60, 200}, {10, 10}}}});
    const GeoCover window = Cover({Rect(0, 0, 40, 100)});
    Projections proj;
    TMapMetrics out;
    ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, 0), S_OK);
    EXPECT_EQ(Polylines(out), (std::vector<PointRun>{{{10, 10}, {30, 10}, {30, 100}, {34, 100}, {10, 10}}}));
    EXPECT_EQ(ChainCounts(out), (std::vector<std::int32_t>{2, 1, 2}));
    EXPECT_EQ(ChainFlags(out), (std::vector<std::int32_t>{0x10, 0x04, 0}));
    // Two points for each edge: the first and third have no more, and the middle one has four but
    // only its ends are projected. Projecting it in full would give 8.
    EXPECT_EQ(proj.plain->pointCalls, 2 + 2 + 2);
}

TEST(GeoClipper, FaceWithoutBoundsCoversTheWindow)
{
    CMetricsEntry m;
    m.Reset(kGeoMetricsArea);
    m.Faces()->Append(new CFaceEntry); // no rings: no bounds
    const GeoCover window = Cover({Rect(0, 0, 100, 50)});
    Projections proj;
    TMSPoint buffer[16];
    // Sixteen points are enough for the five of the window's ring, so this case needs no growth.
    CGeoClipper clipper(buffer, sizeof buffer, 0, 0);
    TMapMetrics out;
    ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, 0, &clipper), S_OK);
    // With no bounds to test against, the face is taken to fill the window, and the result is the
    // window's own closed outline.
    EXPECT_EQ(Polylines(out), (std::vector<PointRun>{{{0, 0}, {0, 50}, {100, 50}, {100, 0}, {0, 0}}}));
    EXPECT_EQ(ChainFlags(out), std::vector<std::int32_t>{0x1C});
    // The outline comes from no edge, so there is no identifier to carry.
    EXPECT_TRUE(GUID::FromBytes(out.chains[0].id).IsNull());
}

TEST(GeoClipper, CoverWithSeveralRects)
{
    // The gap from x = 100 to 200 belongs to neither rect, though it lies inside the bounds of the
    // two together.
    const GeoCover cover = Cover({Rect(0, 0, 100, 100), Rect(200, 0, 300, 100)});
    Projections proj;
    CMetricsEntry line;
    Line(line, {{{-50, 50}, {350, 50}}});
    TMapMetrics out;
    ASSERT_EQ(ClipMetricsToRect(&line, proj.plain, &cover, &out, 0), S_OK);
    // One source edge gives a separate polyline for each rect, in the order of the rects, with
    // nothing drawn across the gap.
    EXPECT_EQ(Polylines(out), (std::vector<PointRun>{{{0, 50}, {100, 50}}, {{200, 50}, {300, 50}}}));

    CMetricsEntry area;
    Area(area, {{{{-50, 20}, {350, 20}, {350, 80}, {-50, 80}, {-50, 20}}}});
    ASSERT_EQ(ClipMetricsToRect(&area, proj.plain, &cover, &out, 0), S_OK);
    const std::vector<PointRun> rings = Polylines(out);
    ASSERT_EQ(rings.size(), 2u);
    // Only the size and the closing are checked, so the test does not depend on the corner at
    // which each ring starts.
    for (const PointRun& ring : rings) {
        ASSERT_EQ(ring.size(), 5u);
        EXPECT_EQ(ring.front(), ring.back());
    }
    // The cover is the union over both rects, so it spans the gap: x from 0 to 300, while y keeps
    // the strip's own 20 to 80.
    EXPECT_EQ(out.cover, Rect(0, 20, 300, 80));
}

TEST(GeoClipper, NodesAndPointSets)
{
    const GeoCover cover = Cover({Rect(0, 0, 100, 100), Rect(200, 0, 300, 100)});
    Projections proj;
    // The node at (250,0) lies exactly on the south edge of the second rect, so the edges count as
    // inside.
    struct Case {
        const char* name;
        GeoPoint position;
        HRESULT hr;
    } cases[] = {
        {"in the first rect", {50, 50}, S_OK},
        {"in the second rect", {250, 0}, S_OK},
        {"between the rects", {150, 50}, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetricsEntry m;
        m.Reset(kGeoMetricsNode);
        m.Node()->position = c.position;
        TMapMetrics out;
        EXPECT_EQ(ClipMetricsToRect(&m, proj.plain, &cover, &out, 0), c.hr);
        // The type is set even when the node is clipped away and the result is S_FALSE.
        EXPECT_EQ(out.type, kMetricsPoint);
        if (c.hr == S_OK) {
            ASSERT_EQ(out.points.size(), 1u);
            EXPECT_EQ(out.points[0], (TMSPoint{c.position.lon, c.position.lat}));
        } else {
            EXPECT_TRUE(out.points.empty());
        }
    }

    // The middle point falls into the gap. The different depths show that each surviving point
    // keeps its own z: x = 250 must come with 7.25, not 3.0.
    PointSet soundings({{50, 50, 12.5}, {150, 50, 3.0}, {250, 10, 7.25}});
    TMapMetrics out;
    ASSERT_EQ(ClipMetricsToRect(&soundings, proj.plain, &cover, &out, 0), S_OK);
    ASSERT_EQ(out.points3D.size(), 2u);
    EXPECT_EQ(out.points3D[0].x, 50);
    EXPECT_EQ(out.points3D[0].z, 12.5);
    EXPECT_EQ(out.points3D[1].x, 250);
    EXPECT_EQ(out.points3D[1].z, 7.25);
    EXPECT_TRUE(out.chains.empty());
    PointSet away({{150, 50, 3.0}});
    // Reuses the filled output on purpose: the two points of the previous call must be gone even
    // though nothing replaces them.
    EXPECT_EQ(ClipMetricsToRect(&away, proj.plain, &cover, &out, 0), S_FALSE);
    EXPECT_TRUE(out.points3D.empty());
}

TEST(GeoClipper, Results)
{
    const GeoCover window = Cover({Rect(0, 0, 100, 100)});
    Projections proj;
    TMapMetrics out;

    // Metrics that were never given a type count as success with nothing to draw, unlike a type
    // the clipper does not handle.
    CMetricsEntry none;
    EXPECT_EQ(ClipMetricsToRect(&none, proj.plain, &window, &out, 0), S_OK);

    CMetricsEntry odd;
    odd.Reset(4);
    EXPECT_EQ(ClipMetricsToRect(&odd, proj.plain, &window, &out, 0), E_UNEXPECTED);

    CMetricsEntry emptyLine;
    emptyLine.Reset(kGeoMetricsLine);
    EXPECT_EQ(ClipMetricsToRect(&emptyLine, proj.plain, &window, &out, 0), E_UNEXPECTED) << "empty estimate";

    CMetricsEntry outside;
    Line(outside, {{{200, 200}, {300, 300}}});
    // The result starts out dirty, so the empty checks below prove that a call which finds nothing
    // also clears what was there.
    out.type = kMetricsArea;
    out.points.push_back({1, 1}); // earlier contents are cleared
    EXPECT_EQ(ClipMetricsToRect(&outside, proj.plain, &window, &out, 0), S_FALSE);
    EXPECT_TRUE(out.points.empty());
    EXPECT_TRUE(out.polylines.empty());
    EXPECT_TRUE(out.chains.empty());

    EXPECT_EQ(ClipMetricsToRect(nullptr, proj.plain, &window, &out, 0), E_POINTER);
    CMetricsEntry line;
    Line(line, {{{10, 10}, {20, 20}}});
    EXPECT_EQ(ClipMetricsToRect(&line, nullptr, &window, &out, 0), E_POINTER);
}

// Growing the point buffer: in steps of 256 points through an allocator; E_OUTOFMEMORY without one.
TEST(GeoClipper, BufferGrowth)
{
    class Allocator : public IClipBufferAllocator {
    public:
        HRESULT Open() override
        {
            ++opens;
            return S_OK;
        }
        HRESULT Close() override
        {
            ++closes;
            return S_OK;
        }
        HRESULT Grow(TMSPoint** buffer, std::int32_t count, std::int32_t capacity) override
        {
            // Records each capacity asked for, so the test can check both the number of growths
            // and their size.
            capacities.push_back(capacity);
            std::vector<TMSPoint> bigger(static_cast<std::size_t>(capacity));
            // Only the points in use are carried over. The copy must come before the swap, because
            // the old buffer may be the current storage, which the swap hands to a local that dies
            // on return.
            std::copy(*buffer, *buffer + count, bigger.begin());
            storage.swap(bigger);
            *buffer = storage.data();
            return S_OK;
        }
        // Only notes the pointer: the memory belongs to the vector, and freeing it here would
        // release it twice.
        void Free(TMSPoint* buffer) override { freed = buffer; }
        std::vector<TMSPoint> storage;
        std::vector<std::int32_t> capacities;
        TMSPoint* freed = nullptr;
        int opens = 0;
        int closes = 0;
    };

    PointRun pts;
    // Neighbouring points always differ, so thinning with tolerance 0 drops none and all 600 have
    // to fit.
    for (std::int32_t i = 0; i < 600; ++i)
        pts.push_back({i, i % 2 ? 10 : 20});
    CMetricsEntry m;
    Line(m, {pts});
    const GeoCover window = Cover({Rect(0, 0, 1000, 1000)});
    Projections proj;

    // Room for 8 points, far fewer than the 600 that are coming, so both clippers run out of
    // space.
    TMSPoint small[8];
    {
        CGeoClipper fixed(small, sizeof small, 0, 0);
        TMapMetrics out;
        EXPECT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, 0, &fixed), E_OUTOFMEMORY);
        EXPECT_TRUE(out.points.empty());
    }
    // Declared outside the block so that it outlives the clipper. The checks after the block look
    // at what was freed and closed once the clipper is gone.
    Allocator allocator;
    {
        CGeoClipper growing(small, sizeof small, 0, 0, &allocator);
        TMapMetrics out;
        EXPECT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, 0, &growing), S_OK);
        EXPECT_EQ(out.points.size(), 600u);
        EXPECT_EQ(growing.Capacity() % 256, 0);
    }
    // A single growth goes straight to the needed size: 768 is 3 * 256, the first multiple of 256
    // that holds 600 points.
    EXPECT_EQ(allocator.capacities, (std::vector<std::int32_t>{768}));
    // What is given back is the grown buffer, never the caller's array on the stack.
    EXPECT_EQ(allocator.freed, allocator.storage.data());
    EXPECT_EQ(allocator.opens, 1);
    EXPECT_EQ(allocator.closes, 1);
}

// A one-off call whose size estimate proves short still succeeds: faces without bounds add the window's
// ring, which the estimate does not count.
TEST(GeoClipper, OneOffBufferGrowsPastTheEstimate)
{
    // The one face with a ring lies wholly inside and adds 4 points; each of the 20 faces without
    // rings adds 5.
    CMetricsEntry m;
    Area(m, {{{{10, 10}, {20, 10}, {20, 20}, {10, 10}}}});
    for (int i = 0; i < 20; ++i)
        m.Faces()->Append(new CFaceEntry);
    const GeoCover window = Cover({Rect(0, 0, 100, 100)});
    Projections proj;
    TMapMetrics out;
    // No clipper is passed, so the call has to provide and enlarge its own buffer.
    ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &window, &out, 0), S_OK);
    EXPECT_EQ(out.polylines.size(), 21u);
    EXPECT_EQ(out.points.size(), 4u + 20 * 5);
    ExpectConsistent(out);
}

// Bounds across the seam of the projection: far-side points are moved to the window's side first.
TEST(GeoClipper, DateLine)
{
    Projections proj;
    // The line runs from 179.5 degrees east to 179.5 west. The western window ends at 179.9, so
    // 179.5 to 179.9 is left; the eastern one begins at -179.9, so -179.9 to -179.5 is left. Taken
    // as they stand, the two ends would be 359 degrees apart.
    struct Case {
        const char* name;
        GeoRect window;
        PointRun expected;
    } cases[] = {
        {"window west of 180",
         Rect(179 * kDeg, -kDeg, 179 * kDeg + kDeg * 9 / 10, kDeg),
         {{179 * kDeg + kDeg / 2, 0}, {179 * kDeg + kDeg * 9 / 10, 0}}},
        {"window east of 180",
         Rect(-179 * kDeg - kDeg * 9 / 10, -kDeg, -179 * kDeg, kDeg),
         {{-179 * kDeg - kDeg * 9 / 10, 0}, {-179 * kDeg - kDeg / 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetricsEntry m;
        Line(m, {{{179 * kDeg + kDeg / 2, 0}, {-179 * kDeg - kDeg / 2, 0}}});
        // West greater than east is how bounds across the seam are told apart. If this did not
        // hold, the case would not exercise the shift at all.
        EXPECT_GT(m.Edges()->First()->bounds.west, m.Edges()->First()->bounds.east);
        const GeoCover cover = Cover({c.window});
        TMapMetrics out;
        ASSERT_EQ(ClipMetricsToRect(&m, proj.plain, &cover, &out, 0), S_OK);
        EXPECT_EQ(Polylines(out), std::vector<PointRun>{c.expected});
    }
}

TEST(GeoClipper, SegmentClip)
{
    TMSPoint buffer[4];
    CGeoClipper clipper(buffer, sizeof buffer, 0, 0);
    clipper.SetWindow(0, 0, 100, 50, 0);
    // Touching is enough for a result of 1, even if the segment shrinks to a point: (-50,50) below
    // the diagonal only meets the corner (0,50), and (100,50) to (200,60) keeps just its start.
    // For (0,0) to (3,200), y = 50 gives x = 0.75, rounded to 1. A result of 0 means that no part
    // lies in the window.
    struct Case {
        TMSPoint a, b;
        int result;
        TMSPoint ca, cb;
    } cases[] = {
        {{10, 10}, {20, 20}, 1, {10, 10}, {20, 20}}, {{-10, 10}, {110, 10}, 1, {0, 10}, {100, 10}},
        {{-10, -10}, {-5, 60}, 0, {}, {}},           {{50, 25}, {50, 80}, 1, {50, 25}, {50, 50}},
        {{-50, 0}, {50, 100}, 1, {0, 50}, {0, 50}},  {{0, 0}, {3, 200}, 1, {0, 0}, {1, 50}},
        {{150, 10}, {160, 10}, 0, {}, {}},           {{100, 50}, {200, 60}, 1, {100, 50}, {100, 50}},
    };
    for (const Case& c : cases) {
        // Copies, because ClipSegment() moves the points it is given to the cut positions.
        TMSPoint a = c.a;
        TMSPoint b = c.b;
        ASSERT_EQ(clipper.ClipSegment(&a, &b), c.result) << c.a.x << "," << c.a.y;
        // After a miss the points carry no meaning, so they are compared only on a hit.
        if (c.result) {
            EXPECT_EQ(a, c.ca);
            EXPECT_EQ(b, c.cb);
        }
    }
}

TEST(GeoClipper, ThinPointsBothWays)
{
    struct Case {
        bool reverse;
        PointRun expected;
    } cases[] = {
        // From the first point: (4,0) is 4 away from (0,0), kept; (6,0) is 2 from it, dropped.
        {false, {{0, 0}, {4, 0}, {10, 0}}},
        // From the last point: (6,0) is 4 away from (10,0), kept; (4,0) is 2 from it, dropped.
        {true, {{0, 0}, {6, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        PointRun pts = {{0, 0}, {4, 0}, {6, 0}, {10, 0}};
        GeoRect bounds;
        // Works in place: the kept points move to the front in their original order, even when
        // thinning starts from the end, and the return value says how many are valid. The first
        // and last points survive in both directions.
        const std::int32_t n = CGeoClipper::ThinPoints(pts.data(), 4, c.reverse, &bounds, 3);
        pts.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(pts, c.expected) << c.reverse;
        EXPECT_EQ(bounds, Rect(0, 0, 10, 0));
    }
}

// The polygon stages driven directly: a triangle poking out of the window's right side.
TEST(GeoClipper, PolygonStages)
{
    TMSPoint buffer[32];
    CGeoClipper clipper(buffer, sizeof buffer, 0, 0);
    // The window comes first, since the points are clipped against it as they are added.
    clipper.SetWindow(0, 0, 100, 100, 0);
    clipper.AddPoint(50, 20);
    clipper.AddPoint(150, 50);
    clipper.AddPoint(50, 80);
    // The last side, from (50,80) back to (50,20), exists only once the ring is ended.
    clipper.EndRing();
    // The sides cross x = 100 halfway: between y = 20 and 50 at 35, and between 50 and 80 at 65.
    // The tip at (150,50) is replaced by these two points, and the first point is not repeated at
    // this stage.
    const PointRun expected = {{50, 20}, {100, 35}, {100, 65}, {50, 80}};
    ASSERT_EQ(clipper.PointCount(), 4);
    EXPECT_EQ(PointRun(clipper.Points(), clipper.Points() + 4), expected);
    // A new ring starts behind the four points already held, so the earlier ring stays in the
    // buffer.
    EXPECT_EQ(clipper.BeginRing(-1), 4);
}
