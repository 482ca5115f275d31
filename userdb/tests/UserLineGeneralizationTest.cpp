// A stored track or line generalised into a new route: the points within the tolerance dropped, at most
// 500 waypoints, nothing stored for an object without points.
#include "userdb/tests/UserDbFixture.h"

#include "userdb/UserLineGeneralization.h"
#include "userdb/UserPointStore.h"

#include <cmath>

namespace {

class UserLineGeneralizationTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
    }
    // A track of `count` points along the parallel 54 N, 100 units apart; every odd point `wiggle` units north.
    static std::int32_t StoreTrack(int count, int wiggle, std::int32_t id = 5)
    {
        const std::int32_t lat0 = 54 * 600000;
        UserObjectRecord r = Object(kObjTrack, id, lat0, 10 * 600000);
        r.count = static_cast<std::uint16_t>(count);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        for (int i = 0; i < count; ++i) {
            ObjectPointRecord p = Point(id, static_cast<std::uint16_t>(i + 1), lat0 + (i % 2 ? wiggle : 0),
                                        10 * 600000 + i * 100);
            EXPECT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        return id;
    }
};

TEST_F(UserLineGeneralizationTest, PointsWithinTheToleranceAreDroppedAndAtMost500Kept)
{
    struct Case {
        int points;
        int wiggle;
        double tolerance;
        int waypoints;
    } cases[] = {
        {2000, 50, 0.0, 500}, // every point needed: the first 500
        {100, 50, 100.0, 2},  // the wiggle lies within the tolerance: a straight route
        {100, 0, 0.0, 2},     // a straight track
    };
    std::int32_t trackId = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const std::int32_t track = StoreTrack(c.points, c.wiggle, trackId++);
        const std::int32_t route = GeneralizeUserLine(track, c.tolerance);
        ASSERT_NE(route, 0);
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, route, &r));
        EXPECT_EQ(r.type, 2);
        EXPECT_EQ(r.count, c.waypoints);
        const std::vector<ObjectPointRecord> points = ReadUserPoints(route);
        ASSERT_EQ(static_cast<int>(points.size()), c.waypoints);
        EXPECT_EQ(points.front().number, 1);
        EXPECT_NEAR(points.front().lat, 54 * 600000, 1);
        EXPECT_NEAR(points.front().lon, 10 * 600000, 2) << "the scaled longitude comes back within a unit";
        if (c.waypoints == 2)
            EXPECT_NEAR(points.back().lon, 10 * 600000 + (c.points - 1) * 100, 2);
    }
}

TEST_F(UserLineGeneralizationTest, ARouteStartingWhereAnotherDoesMovesOneUnitEast)
{
    const std::int32_t track = StoreTrack(10, 0);
    const std::int32_t first = GeneralizeUserLine(track, 0.0);
    const std::int32_t second = GeneralizeUserLine(track, 0.0);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    UserObjectRecord a{}, b{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, first, &a));
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, second, &b));
    EXPECT_EQ(b.firstLon, a.firstLon + 1);
}

TEST_F(UserLineGeneralizationTest, NothingIsStoredForAnObjectWithoutPoints)
{
    UserObjectRecord r = Object(kObjTrack, 8, 54 * 600000, 10 * 600000);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    EXPECT_EQ(GeneralizeUserLine(8, 0.0), 0);
    EXPECT_EQ(GeneralizeUserLine(999, 0.0), 0) << "no such object";
}

} // namespace
