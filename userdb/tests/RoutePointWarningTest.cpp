// The warning before a stored route's waypoints and critical points: written to the point records, read
// back by the route load into the same waypoint values, critical points made on a leg and removed.
#include "userdb/tests/UserDbFixture.h"

#include "platform/geodesy/cmgbase.h"
#include "state/RouteRecords.h"
#include "userdb/RoutePointWarning.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/UserPointStore.h"

#include <cmath>

namespace {

// Checks that warnings and critical points survive the way from the point records into the route
// buffer. Each test starts with stored route 30 of three waypoints and an emptied PrimaryRoute,
// changes the records, and then calls LoadStoredRoute to see what the buffer receives. Waypoint n
// arrives in slot n - 1, whereas a critical point keeps its number, from 501 on, as its slot. The
// last test reloads a reversed route without asking for it again.
class RoutePointWarningTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        // PrimaryRoute and CurrentRoute outlive a single test, so a route left by an earlier one
        // has to be cleared before anything is loaded.
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        // Three waypoints along the parallel 54 N, 0.1 degree apart; the first keeps lane 20 and 10.0 kn.
        UserObjectRecord r = Object(kObjRoute, kId, DegreesToFileUnits(54.0), DegreesToFileUnits(10.0), "W");
        r.type = 2;
        r.count = 3;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        for (std::uint16_t n = 1; n <= 3; ++n) {
            ObjectPointRecord p = Point(kId, n, DegreesToFileUnits(54.0), DegreesToFileUnits(10.0 + 0.1 * (n - 1)));
            // In the first point these fields hold the route's default lane and speed, the latter
            // in tenths of a knot. ReadPointWarning takes the mode from the same place, which is
            // why a warning must not be written to point 1.
            if (n == 1) {
                p.eventMark = 20;
                p.areaMark = 100;
            }
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
    }
    // Takes degrees, longitude first, and gives the engine's units.
    static GeoPoint At(double lonDeg, double latDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }
    static constexpr std::int32_t kId = 30;
};

TEST_F(RoutePointWarningTest, AWaypointsWarningIsStoredAndLoadedAsTheWaypointsOwn)
{
    // In mode 2 the value counts tenths of a nautical mile, in mode 1 whole minutes.
    struct Case {
        int number;
        PointWarning warning;
        bool stored;
    } cases[] = {
        {2, {2, 15}, true},  // 1.5 NM
        {3, {1, 10}, true},  // 10 minutes
        {1, {1, 5}, false},  // the first point keeps the route's defaults there
        {4, {1, 5}, false},  // no such point
    };
    for (const Case& c : cases)
        EXPECT_EQ(WritePointWarning(kId, c.number, c.warning), c.stored) << c.number;
    PointWarning read;
    // Reading point 1 is not refused as writing is; what comes back as the mode is the default
    // lane.
    ASSERT_TRUE(ReadPointWarning(kId, 1, &read));
    EXPECT_EQ(read.mode, 20) << "the first point's lane default is untouched";

    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, kId, nullptr));
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.defaultLane, 20);
    EXPECT_EQ(PrimaryRoute.wp[0].warnKind, 0);
    EXPECT_EQ(PrimaryRoute.wp[1].warnKind, 2);
    EXPECT_EQ(PrimaryRoute.wp[1].warnValue, 15);
    EXPECT_EQ(PrimaryRoute.wp[2].warnKind, 1);
    EXPECT_EQ(PrimaryRoute.wp[2].warnValue, 10);
}

TEST_F(RoutePointWarningTest, ACriticalPointMadeOnALegComesBackThereWithItsWarningAndGoesWhenDeleted)
{
    // A third of the way along the second leg: 0.04 degree of longitude before its end.
    const GeoPoint picked = At(10.16, 54.0);
    // Leg 2 runs from 10.1 to 10.2 degrees. The end of the leg is passed along because the point
    // is stored by its distance back from there.
    const int number = AddCriticalPoint(kId, 2, picked, At(10.2, 54.0), PointWarning{1, 6});
    ASSERT_EQ(number, 501);
    ObjectPointRecord p{};
    ASSERT_TRUE(ReadUserPoint(kId, 501, &p));
    EXPECT_EQ(p.cog, 2) << "the waypoint that starts the leg";
    // The distance to the end of the leg in hundredths of a nautical mile: 0.04 degree is 2.4
    // minutes of longitude, times cos 54 (0.588) about 1.41 NM, so about 141.
    EXPECT_NEAR(p.sog, 0.04 * 60.0 * std::cos(54.0 * M_PI / 180.0) * 100.0, 1.0);

    // The load works the position out again from the leg and the rounded distance, hence the wider
    // tolerance in longitude.
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, kId, nullptr));
    ASSERT_EQ(PrimaryRoute.extraCount, 1);
    const WP_typ& cp = PrimaryRoute.wp[501];
    EXPECT_EQ(cp.warnKind, 1);
    EXPECT_EQ(cp.warnValue, 6);
    EXPECT_NEAR(nrm2deg(cp.lon), 10.16, 1e-3);
    EXPECT_NEAR(nrm2deg(cp.lat), 54.0, 1e-4);

    // Gives the point a note, so that the deletion can be seen to take the note along with the
    // record.
    DbObj.SaveObjectNotes(kId, 501, "Call the pilot");
    EXPECT_FALSE(DeleteCriticalPoint(kId, 3)) << "a waypoint is no critical point";
    ASSERT_TRUE(DeleteCriticalPoint(kId, 501));
    EXPECT_FALSE(ReadUserPoint(kId, 501, &p));
    EXPECT_EQ(DbObj.ReadObjectNotes(kId, 501), "");
    EXPECT_FALSE(DeleteCriticalPoint(kId, 501));
}

TEST_F(RoutePointWarningTest, NoCriticalPointIsMadeWhenTheRouteHasNoFreeNumber)
{
    // The numbers 501 to 549 can be given out, one for each of these 49 calls; the fiftieth finds
    // none left and returns -1.
    for (int i = 0; i < 49; ++i)
        ASSERT_EQ(AddCriticalPoint(kId, 1, At(10.05, 54.0), At(10.1, 54.0), PointWarning{1, 1}), 501 + i);
    EXPECT_EQ(AddCriticalPoint(kId, 1, At(10.05, 54.0), At(10.1, 54.0), PointWarning{1, 1}), -1);
}

TEST_F(RoutePointWarningTest, ReloadingEmptiesTheBufferAndLoadsItAgainInItsDirection)
{
    RequestStoredRoute(PrimaryRoute, kId, true, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, kId, nullptr));
    ASSERT_EQ(PrimaryRoute.wp[0].forward, 0);
    // Empties the waypoints but keeps the route's id and direction and sets the request again, so
    // the next LoadStoredRoute needs no new RequestStoredRoute.
    ReloadBufferedRoute(PrimaryRoute);
    EXPECT_EQ(PrimaryRoute.count, 0);
    EXPECT_TRUE(PrimaryRoute.loadRequest);
    EXPECT_TRUE(PrimaryRoute.loadReversed);
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, kId, nullptr));
    ASSERT_EQ(PrimaryRoute.count, 3);
    // Still reversed: the first waypoint in the buffer is the third one stored.
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lon), 10.2, 1e-6);
}

} // namespace
