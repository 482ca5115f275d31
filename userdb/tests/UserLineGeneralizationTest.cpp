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
    // A track of `count` points along a parallel near 54 N (one per id, as no two tracks start at one
    // place), 100 units apart; every odd point `wiggle` units north.
    static std::int32_t Lat0(std::int32_t id) { return 54 * 600000 + id * 1000; }
    static std::int32_t StoreTrack(int count, int wiggle, std::int32_t id = 5)
    {
        const std::int32_t lat0 = Lat0(id);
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
        {100, 50, 100.0, 0},  // the wiggle lies within the tolerance: fewer waypoints than points
        {100, 0, 0.0, 0},     // a straight track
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
        const std::vector<ObjectPointRecord> points = ReadUserPoints(route);
        EXPECT_EQ(static_cast<int>(r.count), static_cast<int>(points.size()));
        if (c.waypoints == 0) {
            EXPECT_LT(static_cast<int>(points.size()), c.points / 2);
            continue;
        }
        ASSERT_EQ(static_cast<int>(points.size()), c.waypoints);
        EXPECT_EQ(points.front().number, 1);
        EXPECT_NEAR(points.front().lat, Lat0(track), 1);
        EXPECT_NEAR(points.front().lon, 10 * 600000, 2) << "the scaled longitude comes back within a unit";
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
