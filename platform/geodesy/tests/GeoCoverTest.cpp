// Rectangle unions, bounding rects with flags, and the wrap-aware rectangle and point predicates.
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Exercises covers and the rectangle predicates with small hand-made tables, mostly in raw engine
// units so that single-unit edges can be stated exactly. Longitude is a circle of 2^32 units:
// these two limits are neighbours, and a rect whose west is greater than its east runs across 180.
// Covers are built through GeoCover__add_GeoRect, which cuts such rects at 180, and are then
// compared as ordered lists, intersected, bounded or tested against other shapes. Edges belong to
// the rect, which decides most of the expected values.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

GeoRect R(std::int32_t w, std::int32_t s, std::int32_t e, std::int32_t n)
{
    GeoRect r;
    r.west = w;
    r.south = s;
    r.east = e;
    r.north = n;
    return r;
}

// A rect given in degrees.
GeoRect D(double w, double s, double e, double n)
{
    return R(deg2nrm(w), deg2nrm(s), deg2nrm(e), deg2nrm(n));
}

// A rect one unit high on the equator, for cases where longitude alone matters.
GeoRect Span(std::int32_t w, std::int32_t e)
{
    return R(w, 0, e, 0);
}

// Goes through the add function, so the result is already split, merged and sorted as the cover
// keeps it.
GeoCover Cover(std::initializer_list<GeoRect> rects)
{
    GeoCover c;
    for (const GeoRect& r : rects)
        GeoCover__add_GeoRect(&c, &r);
    return c;
}

// Counts units with both edges included, so R(0, 0, 10, 10) has 11 * 11 = 121; 64 bits keep the
// sides from overflowing.
long long Area(const GeoRect& r)
{
    return (static_cast<long long>(r.east) - r.west + 1) * (static_cast<long long>(r.north) - r.south + 1);
}

TEST(GeoCover, AddKeepsOrderedDisjointMergedRects)
{
    // Edges are inclusive, so 10 to 20 and 21 to 30 leave no unit between them and become one
    // rect. A span across 180 is stored as two, the part starting at kMin first because the list
    // is sorted by west. Closing the circle gives one rect from kMin to kMax, not two.
    struct Case {
        const char* name;
        std::vector<GeoRect> added;
        std::vector<GeoRect> expected;
    } cases[] = {
        {"touching spans merge", {Span(10, 20), Span(20, 30)}, {Span(10, 30)}},
        {"adjacent units merge", {Span(10, 20), Span(21, 30)}, {Span(10, 30)}},
        {"overlap merges", {Span(10, 25), Span(20, 30)}, {Span(10, 30)}},
        {"contained adds nothing", {Span(10, 30), Span(15, 20)}, {Span(10, 30)}},
        {"disjoint sorted by west", {Span(50, 60), Span(10, 20)}, {Span(10, 20), Span(50, 60)}},
        {"gap filled", {Span(50, 60), Span(10, 20), Span(20, 50)}, {Span(10, 60)}},
        {"across 180 splits",
         {Span(deg2nrm(170.0), deg2nrm(-170.0))},
         {Span(kMin, deg2nrm(-170.0)), Span(deg2nrm(170.0), kMax)}},
        {"spans closing the circle", {Span(kMin, 0), Span(0, kMin)}, {Span(kMin, kMax)}},
        {"stacked in latitude merge", {R(0, 0, 10, 10), R(0, 11, 10, 20)}, {R(0, 0, 10, 20)}},
        {"inverted latitude ignored", {R(0, 10, 10, 0)}, {}},
        {"latitudes clamped", {R(0, kMin, 10, kMax)}, {R(0, -0x40000000, 10, 0x40000000)}},
    };
    for (const Case& c : cases) {
        GeoCover cover;
        for (const GeoRect& r : c.added)
            GeoCover__add_GeoRect(&cover, &r);
        // Compares order as well as content: a correct union in another order or in more pieces
        // fails.
        EXPECT_EQ(cover.rects, c.expected) << c.name;
        EXPECT_EQ(cover.count(), static_cast<int>(c.expected.size())) << c.name;
    }
}

TEST(GeoCover, OverlappingRectsBecomeDisjointUnion)
{
    // The overlap is 5 to 10 both ways, 36 units, so the union must hold 121 + 121 - 36 = 206.
    const GeoRect a = R(0, 0, 10, 10), b = R(5, 5, 15, 15);
    const GeoCover cover = Cover({a, b});
    long long area = 0;
    // The pieces may be cut in more than one way, so only their total area and their being
    // pairwise disjoint are tested. Both are needed: overlapping pieces would count units twice.
    for (std::size_t i = 0; i < cover.rects.size(); ++i) {
        area += Area(cover.rects[i]);
        for (std::size_t j = i + 1; j < cover.rects.size(); ++j)
            EXPECT_FALSE(cross__GeoRect_GeoRect(&cover.rects[i], &cover.rects[j]));
    }
    EXPECT_EQ(area, Area(a) + Area(b) - Area(R(5, 5, 10, 10)));
    for (const GeoPoint p : {GeoPoint{0, 0}, GeoPoint{10, 10}, GeoPoint{15, 15}, GeoPoint{12, 6}}) {
        // The cover predicate takes a rect, so a point is given as a rect of one unit.
        const GeoRect dot = R(p.lon, p.lat, p.lon, p.lat);
        EXPECT_TRUE(cross__GeoCover_GeoRect(&cover, &dot)) << p.lon << " " << p.lat;
    }
    // Inside the bounding rect of the union but in its empty south-east corner: east of a, whose
    // edge is 10, and south of b, which starts at 5.
    const GeoRect outside = R(12, 0, 15, 4);
    EXPECT_FALSE(cross__GeoCover_GeoRect(&cover, &outside));
}

TEST(GeoCover, AssignAndIntersect)
{
    GeoCover cover = Cover({Span(1, 2), Span(8, 9)});
    // A default rect spans the world except longitude kMin, as the intersection and point cases
    // show.
    const GeoRect whole;
    EXPECT_EQ(GeoCover__asn_GeoRect(&cover, &whole), 1);
    EXPECT_EQ(cover.rects[0], whole);

    // Rects sharing one edge unit still intersect, so corners meeting at 10, 10 leave a rect of
    // that unit. Intersecting the default rect with 175 to -175 gives two pieces, the first
    // starting at kMin + 1 because the default rect lacks kMin.
    struct Case {
        const char* name;
        GeoRect start;
        GeoRect with;
        std::vector<GeoRect> expected;
    } cases[] = {
        {"overlap", R(0, 0, 10, 10), R(5, -5, 20, 5), {R(5, 0, 10, 5)}},
        {"touching edge", R(0, 0, 10, 10), R(10, 10, 20, 20), {R(10, 10, 10, 10)}},
        {"disjoint", R(0, 0, 10, 10), R(11, 0, 20, 10), {}},
        {"cover across 180 cut to its east part",
         D(170, -10, -170, 10),
         D(-175, -20, 0, 20),
         {D(-175, -10, -170, 10)}},
        {"rect across 180 keeps both parts",
         GeoRect{},
         D(175, 0, -175, 1),
         {R(kMin + 1, deg2nrm(0), deg2nrm(-175), deg2nrm(1)), R(deg2nrm(175), deg2nrm(0), kMax, deg2nrm(1))}},
    };
    for (const Case& c : cases) {
        // Assignment replaces whatever the previous case left, so one cover serves all cases.
        GeoCover__asn_GeoRect(&cover, &c.start);
        GeoCover__mul_GeoRect(&cover, &c.with);
        EXPECT_EQ(cover.rects, c.expected) << c.name;
    }
    GeoCover__clear(&cover);
    EXPECT_TRUE(cover.empty());
    EXPECT_EQ(GeoCover__asn_GeoRect(nullptr, &whole), -1);
}

TEST(GeoCover, BoundingRectAndFlags)
{
    // The bounds leave out the widest empty gap in longitude. For -100 to -90 and 90 to 100 the
    // gap over Greenwich is 180 degrees and the one across 180 is 160, so the result runs from 90
    // east to -90. In the table 0x02 is set in every case, 0x10 where more than one rect remains
    // after merging, and 0x08 where the bounds run across 180.
    struct Case {
        const char* name;
        std::vector<GeoRect> added;
        int flags;
        GeoRect bounds;
    } cases[] = {
        {"one rect", {R(0, 0, 10, 10)}, 0x02, R(0, 0, 10, 10)},
        {"not computed rect", {GeoRect{}}, 0x02, GeoRect{}},
        {"two rects", {R(0, 0, 10, 10), R(20, -5, 30, 5)}, 0x12, R(0, -5, 30, 10)},
        {"across 180", {D(170, -10, -170, 10)}, 0x1A, D(170, -10, -170, 10)},
        {"pieces near both ends", {D(-179, 0, -178, 1), D(178, 2, 179, 3)}, 0x1A, D(178, 0, -178, 3)},
        {"wide spread stays west to east", {D(-100, 0, -90, 1), D(90, 0, 100, 1)}, 0x1A, D(90, 0, -90, 1)},
        {"whole circle", {Span(kMin, 0), Span(0, kMax)}, 0x02, Span(kMin, kMax)},
        {"smaller gap across 180 loses", {D(-170, 0, -5, 1), D(5, 0, 170, 1)}, 0x12, D(-170, 0, 170, 1)},
    };
    for (const Case& c : cases) {
        GeoCover cover;
        for (const GeoRect& r : c.added)
            GeoCover__add_GeoRect(&cover, &r);
        // A rect that no case expects, so an output left unwritten fails.
        GeoRect out = R(1, 1, 1, 1);
        EXPECT_EQ(GeoCover__calc_GeoRect(&cover, &out), c.flags) << c.name;
        EXPECT_EQ(out, c.bounds) << c.name;
    }
    // Empty cover: failure and the out rect untouched.
    GeoCover empty;
    GeoRect out = R(1, 2, 3, 4);
    EXPECT_EQ(GeoCover__calc_GeoRect(&empty, &out), 0);
    EXPECT_EQ(out, R(1, 2, 3, 4));
    EXPECT_EQ(GeoCover__calc_GeoRect(nullptr, &out), 0);
}

TEST(GeoRectPredicates, CrossAndInclude)
{
    struct Case {
        const char* name;
        GeoRect a, b;
        // aInB asks for a wholly inside b; the reverse is not tested.
        bool cross, aInB;
    } cases[] = {
        {"same", R(0, 0, 10, 10), R(0, 0, 10, 10), true, true},
        {"inside", R(2, 2, 8, 8), R(0, 0, 10, 10), true, true},
        {"touching corner", R(0, 0, 10, 10), R(10, 10, 20, 20), true, false},
        {"one unit apart", R(0, 0, 10, 10), R(11, 0, 20, 10), false, false},
        {"latitudes apart", R(0, 0, 10, 10), R(0, 11, 10, 20), false, false},
        {"partly over", R(5, 5, 15, 15), R(0, 0, 10, 10), true, false},
        {"both across 180", D(170, 0, -170, 1), D(175, 0, -160, 1), true, false},
        {"east of 180 in a rect across it", D(-175, 0, -172, 1), D(170, 0, -170, 1), true, true},
        {"west of 180 in a rect across it", D(171, 0, 179, 1), D(170, 0, -170, 1), true, true},
        {"across 180 inside a wider one", D(175, 0, -175, 1), D(160, -1, -160, 2), true, true},
        {"across 180 vs Greenwich", D(170, 0, -170, 1), D(-10, 0, 10, 1), false, false},
        {"in the world rect", D(10, 10, 20, 20), GeoRect{}, true, true},
        {"across 180 misses the world rect's 180", D(170, 0, -170, 1), GeoRect{}, true, false},
        {"taller than the whole-circle span", D(170, 0, -170, 1), Span(kMin, kMax), true, false},
        {"whole circle with latitude", D(170, 0, -170, 0), R(kMin, 0, kMax, 0), true, true},
        {"inverted latitude", R(0, 10, 10, 0), R(0, 0, 10, 10), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cross__GeoRect_GeoRect(&c.a, &c.b), c.cross) << c.name;
        // Crossing must not depend on the order of the arguments, which matters most when just one
        // of the two runs across 180.
        EXPECT_EQ(cross__GeoRect_GeoRect(&c.b, &c.a), c.cross) << c.name;
        EXPECT_EQ(include__GeoRect_GeoRect(&c.a, &c.b), c.aInB) << c.name;
    }
    const GeoRect r = R(0, 0, 1, 1);
    EXPECT_FALSE(cross__GeoRect_GeoRect(nullptr, &r));
    EXPECT_FALSE(include__GeoRect_GeoRect(&r, nullptr));
}

TEST(GeoRectPredicates, PointInRect)
{
    // Longitude 180 is the unit kMin, next to kMax. A rect from 170 to -170 holds both, the
    // default rect lacks kMin, and a rect from kMin to kMax holds the whole circle.
    struct Case {
        const char* name;
        GeoPoint p;
        GeoRect r;
        bool in;
    } cases[] = {
        {"inside", {5, 5}, R(0, 0, 10, 10), true},
        {"on the corner", {10, 0}, R(0, 0, 10, 10), true},
        {"west of it", {-1, 5}, R(0, 0, 10, 10), false},
        {"north of it", {5, 11}, R(0, 0, 10, 10), false},
        {"on 180 in a rect across it", {kMin, 0}, D(170, -1, -170, 1), true},
        {"just west of 180", {kMax, 0}, D(170, -1, -170, 1), true},
        {"Greenwich not in a rect across 180", {0, 0}, D(170, -1, -170, 1), false},
        {"180 outside the world rect", {kMin, 0}, GeoRect{}, false},
        {"whole circle holds 180", {kMin, 0}, R(kMin, 0, kMax, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cross__GeoPoint_GeoRect(&c.p, &c.r), c.in) << c.name;
    EXPECT_FALSE(cross__GeoPoint_GeoRect(nullptr, &cases[0].r));
}

TEST(GeoRectPredicates, CoverAgainstCoverAndRect)
{
    const GeoCover across = Cover({D(170, -10, -170, 10)});
    const GeoCover europe = Cover({D(-10, 35, 30, 70)});
    // Two separate pieces: a rect between them must not count as crossed.
    const GeoCover pacific = Cover({D(-179, 0, -175, 5), D(100, -5, 110, 5)});
    const GeoCover empty;
    EXPECT_TRUE(cross__GeoCover_GeoCover(&across, &pacific));
    EXPECT_FALSE(cross__GeoCover_GeoCover(&across, &europe));
    EXPECT_FALSE(cross__GeoCover_GeoCover(&empty, &europe));
    EXPECT_FALSE(cross__GeoCover_GeoCover(nullptr, &europe));

    // Shares only latitudes 9 to 10 with the first cover, and both are split at 180.
    const GeoRect dateLine = D(179, 9, -179, 11);
    const GeoRect indian = D(60, -10, 80, 0);
    EXPECT_TRUE(cross__GeoCover_GeoRect(&across, &dateLine));
    EXPECT_FALSE(cross__GeoCover_GeoRect(&europe, &dateLine));
    // The rect at 60 to 80 lies within -179 to 110 and shares latitudes with both pieces, so a
    // test against plain west-to-east bounds would wrongly report a crossing.
    EXPECT_FALSE(cross__GeoCover_GeoRect(&pacific, &indian));
    EXPECT_FALSE(cross__GeoCover_GeoRect(&empty, &dateLine));
}

} // namespace
