// Drawable metrics record: allocators, resizing, cover and list links.
#include "platform/geodesy/MapMetrics.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The loop runs on a record that already holds three points, so the size check after it shows
// whether a refused call disturbed existing data.
TEST(MapMetrics, AllocatorsRefuseBadCounts)
{
    // Both sides of the range are tried: zero, a negative, one past kMaxMetricsItems, and the two
    // ends of int32.
    const std::int32_t bad[] = {0, -1, kMaxMetricsItems + 1, std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::min()};
    TMapMetrics m;
    TMapMetrics__init(&m, kMetricsLine);
    ASSERT_NE(new_PMM_Points(&m, 3), nullptr);
    for (std::int32_t n : bad) {
        EXPECT_EQ(new_PMM_Points(&m, n), nullptr) << n;
        EXPECT_EQ(new_PMM_PolyPoints(&m, n), nullptr) << n;
        EXPECT_EQ(new_PMM_PolyChains(&m, n), nullptr) << n;
        EXPECT_EQ(new_PMM_3DPoints(&m, n), nullptr) << n;
        if (n != 0) { // resizing to no points is allowed
            EXPECT_NE(TMapMetrics__realloc(&m, n), 0) << n;
        }
    }
    EXPECT_EQ(m.points.size(), 3u); // a refused allocation leaves the record as it was
    EXPECT_EQ(new_PMM_Points(nullptr, 3), nullptr);
    // Only a negative count is tried here, because a link with count 0 is valid and the LinkList
    // test creates one.
    EXPECT_EQ(new__TMSLink(-1), nullptr);
}

TEST(MapMetrics, BuildLineAndCover)
{
    TMapMetrics m;
    TMapMetrics__init(&m, kMetricsLine);
    // The sizes have to agree with the polylines filled in below: {3, 2} and {2, 1} add up to the
    // 5 points and 3 chains allocated here.
    TMSPolyline* polys = new_PMM_PolyPoints(&m, 2);
    TMSChain* chains = new_PMM_PolyChains(&m, 3);
    TMSPoint* pts = new_PMM_Points(&m, 5);
    ASSERT_TRUE(polys && chains && pts);
    EXPECT_EQ(chains[2].count, 0); // zeroed
    polys[0] = {3, 2};
    polys[1] = {2, 1};
    chains[0].count = 2;
    chains[0].flags = kChainRingStart | kChainReversed;
    chains[0].id[15] = 0xAB;
    // Each edge of the cover comes from a different point: west from {-5, 7}, south from {10, -3},
    // east from {100, 0} and north from {0, 20}.
    const TMSPoint coords[] = {{-5, 7}, {10, -3}, {4, 4}, {100, 0}, {0, 20}};
    for (int i = 0; i < 5; ++i)
        pts[i] = coords[i];
    EXPECT_EQ(TMapMetrics__calcCover(&m), 0);
    EXPECT_EQ(m.cover.west, -5);
    EXPECT_EQ(m.cover.east, 100);
    EXPECT_EQ(m.cover.south, -3);
    EXPECT_EQ(m.cover.north, 20);

    del_PMM_PolyChains(&m);
    EXPECT_TRUE(m.polylines.empty());
    EXPECT_TRUE(m.chains.empty());
    EXPECT_EQ(m.points.size(), 5u);
    del_PMM_Points(&m);
    // Without points the call must fail and also reset the cover, so the edges computed above may
    // not linger.
    EXPECT_NE(TMapMetrics__calcCover(&m), 0);
    EXPECT_EQ(m.cover, GeoRect{});
}

TEST(MapMetrics, ShrinkSoundingsAndClear)
{
    TMapMetrics m;
    TMapMetrics__init(&m, kMetrics3DPoints);
    TMS3DPoint* p = new_PMM_3DPoints(&m, 100);
    ASSERT_NE(p, nullptr);
    p[0] = {1, 2, 12.5};
    p[1] = {-3, 9, 0.25};
    // Only two of the 100 soundings were filled, and the z of the second shows that kept entries
    // survive the cut.
    EXPECT_EQ(TMapMetrics__realloc(&m, 2), 0);
    ASSERT_EQ(m.points3D.size(), 2u);
    EXPECT_EQ(m.points3D[1].z, 0.25);
    EXPECT_TRUE(m.points.empty());
    EXPECT_EQ(TMapMetrics__calcCover(&m), 0);
    EXPECT_EQ(m.cover.west, -3);
    EXPECT_EQ(m.cover.north, 9);

    m.nodeData[0] = 7;
    TMapMetrics__clear(&m);
    EXPECT_EQ(m.type, kMetricsNone);
    EXPECT_TRUE(m.points3D.empty());
    EXPECT_EQ(m.nodeData[0], 0);
    EXPECT_EQ(m.cover, GeoRect{});
    TMapMetrics__clear(nullptr);
    EXPECT_NE(TMapMetrics__realloc(nullptr, 1), 0);
}

TEST(MapMetrics, LinkList)
{
    TMSLink* head = new__TMSLink(4);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->count, 4);
    EXPECT_EQ(head->next, nullptr);
    TMSLink* tail = head;
    for (int i = 0; i < 10; ++i) {
        tail->next = new__TMSLink(i);
        ASSERT_NE(tail->next, nullptr);
        tail = tail->next;
    }
    EXPECT_EQ(tail->count, 9);
    del__TMSLink(head); // frees the whole list
    del__TMSLink(nullptr);
}

} // namespace
