// The turning sense of rings of vertices, and the update interface asked for without a chart manager.
#include "chartlibrary/ManualUpdateHelpers.h"

#include "chartengine/MapManager.h"

#include <gtest/gtest.h>

#include <vector>

// Feeds GetRingOrientation rings of different shapes and compares its code: 1 for the clockwise
// square, 0 for the counter-clockwise one, 2 where no turning sense exists. A second test asks
// GetManualUpdate for its interface while no chart manager is initialised.
TEST(ManualUpdateHelpers, RingOrientation)
{
    struct Case {
        const char* name;
        std::vector<GeoPoint> ring; // {lon, lat}
        int expected;
    };
    // The date line case needs wrapping 32-bit longitudes: 0x80000010 minus 0x7FFFFFF0 wraps to
    // 0x20, so the third vertex lies 32 units east of the others and the ring goes up, then right
    // and down, which is clockwise.
    const Case cases[] = {
        {"clockwise square, two top vertices", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1},
        {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0},
        {"two vertices", {{0, 0}, {1, 1}}, 2},
        {"all on one meridian", {{5, 0}, {5, 3}, {5, 1}}, 2},
        {"decided on the way back", {{0, 3}, {0, 1}, {-2, 0}}, 0},
        {"across the date line", {{0x7FFFFFF0, 0}, {0x7FFFFFF0, 10}, {static_cast<std::int32_t>(0x80000010), 5}}, 1},
        {"empty", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetRingOrientation(c.ring.data(), c.ring.size()), c.expected);
    }
    // A null pointer must give 2 even with a count of 4, without the vertices being read.
    EXPECT_EQ(GetRingOrientation(nullptr, 4), 2);
}

TEST(ManualUpdateHelpers, NoChartManagerNoUpdates)
{
    // The test depends on no other test in the same program having left an initialised manager
    // behind.
    ASSERT_FALSE(g_MapManager && g_MapManager->IsInitialized());
    IManualUpdate* updates = nullptr;
    EXPECT_EQ(GetManualUpdate(&updates, "Noaa"), E_POINTER);
    EXPECT_EQ(updates, nullptr);
}
